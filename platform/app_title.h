#pragma once
// Texts of the error report that do not depend on the window toolkit.

#include <string>
#include <string_view>

namespace platform {

// The application's title from the program's path: the file name without its folder, cut at its
// first point, every character after the first in lower case ("/usr/bin/VIEWER.EXE" -> "Viewer").
std::string ApplicationTitle(std::string_view programPath);

// The error box's text for a message: a period is appended when the message is not empty and its
// last character sorts after '.'.
std::string ErrorBoxText(std::string_view message);

} // namespace platform
