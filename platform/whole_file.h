#pragma once
// Files written all at once.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Writes the bytes to a new file that takes the place of the one at path only once all of it is
// on disk: a failure (no permission, no folder, a full disk) leaves the old file untouched.
// Returns the reason of a failure.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace platform
