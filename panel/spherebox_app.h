#pragma once
// The program: both windows, the message loop, the exit code.

// Creates the control panel (which creates the view window), runs the message loop and returns
// the exit code.
int RunSpherebox(int argc, char** argv);
