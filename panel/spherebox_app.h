#pragma once
// The program: both windows, the message loop, the exit code.

#include <functional>

// Creates the control panel (which creates the view window), runs the message loop and returns
// the exit code. `started` runs once both windows exist, before the panel is shown: it adds
// what the program offers beyond the panel.
int RunSpherebox(int argc, char** argv, const std::function<void()>& started = {});
