#pragma once
// Drawing into a file without showing a window.

#include "command_line.h"

// Exit codes of the program.
inline constexpr int kExitFault = 1;   // the drawing faulted, or there is no display
inline constexpr int kExitRefused = 2; // a bad option, scene or output file

// Sets up the panel with the command's scene and options, draws as Start does and writes the
// picture; prints what went wrong, if anything, on standard error. Needs the application
// object. Returns the exit code.
int RenderPicture(const CommandLine& command);
