#pragma once
// Files read and written all at once, never blocking on a special file.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <sys/types.h>

namespace platform {

// The system calls a whole file is written with, one by one: a test hands in ones that fail as
// a full disk or a broken device would.
struct FileSteps {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The system's own calls.
FileSteps SystemFileSteps();

// Why the path cannot be taken as a file to read or replace: it, or what its link leads to, is
// there and is not an ordinary file ("it is a FIFO, not an ordinary file"). Nothing when it is an
// ordinary file or there is nothing there. Looks at the name only, never opens it.
std::optional<QString> NotOrdinaryFile(const QString& path);

// Writes the bytes to a new file beside the one at path, which takes its place only once every
// step (writing, flushing to the disk, closing) has succeeded: any failure (no permission, no
// folder, a full disk) leaves the old file whole. A link is followed, and the file it leads to is
// replaced; a path that is not an ordinary file is refused and left as it is. Returns the reason
// of a failure, as the system says it ("No space left on device").
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes,
                                      const FileSteps& steps = SystemFileSteps());

// Reads the ordinary file at path into `bytes`, stopping after `most` + 1 bytes, so that the
// caller tells a larger file without reading all of it. A file that is not ordinary is refused
// before it is opened, and it is opened without waiting, so that a FIFO put there meanwhile cannot
// block either. Returns the reason of a failure.
std::optional<QString> ReadWholeFile(const QString& path, qint64 most, QByteArray& bytes);

} // namespace platform
