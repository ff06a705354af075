#pragma once
// The user's settings file, taken only when it is an ordinary file.

#include <QString>
#include <optional>

namespace platform {

// When the user's settings file of the application, or of its organisation, is there and is not
// an ordinary file (a FIFO, which would hold the program up at its first setting, or a device),
// points the user's settings of this process where nothing can be read or written, so that every
// setting keeps its default and nothing takes that file's place; returns the line that says so.
// Nothing when the settings are usable. Call before any QSettings is made.
std::optional<QString> PassOverUnusableSettings(const QString& organization,
                                                const QString& application);

} // namespace platform
