#pragma once
// The program as started from the command line.

#include <functional>

// Reads the arguments and draws into a file, prints help or the version, or opens the windows;
// `attach` adds what the program offers beyond the panel once the windows exist. Returns the
// exit code.
int RunProgram(int argc, char** argv, const std::function<void()>& attach);
