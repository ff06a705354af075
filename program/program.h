#pragma once
// The program as started from the command line.

// Reads the arguments and draws into a file, prints help or the version, or opens the windows
// with their menu and gestures. Returns the exit code.
int RunProgram(int argc, char** argv);
