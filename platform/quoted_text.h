#pragma once
// A text the user typed, quoted for a message about it.

#include <QString>
#include <string>

namespace platform {

// The text in double quotes, cut at 40 characters, with control, format (such as direction
// overrides) and separator characters, which would garble the message around it, made visible
// as '?'.
std::string QuotedText(const QString& text);

} // namespace platform
