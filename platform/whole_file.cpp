#include "whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What kind of thing a mode that is not an ordinary file's says the path is.
QString KindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("something");
}

// The system's text for the error number of the last call that failed.
QString SystemError(int error) {
    return qt_error_string(error);
}

// Closes the file and removes the half-written one, keeping the error of the step that failed.
QString Abandon(int fd, const QByteArray& temporary, int error) {
    if (fd >= 0)
        ::close(fd);
    ::unlink(temporary.constData());
    return SystemError(error);
}

// Creates a file of a new name beside `target`, for writing only; -1 with errno set on failure.
int CreateBeside(const QByteArray& target, mode_t mode, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename lasting; a folder that cannot be flushed has lost nothing of the file.
void SyncFolderOf(const QByteArray& target) {
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileSteps SystemFileSteps() {
    return {::write, ::fsync, ::close, ::rename};
}

std::optional<QString> NotOrdinaryFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0)
        return std::nullopt;
    if (S_ISREG(link.st_mode))
        return std::nullopt;
    if (!S_ISLNK(link.st_mode))
        return QStringLiteral("it is %1, not an ordinary file").arg(KindOf(link.st_mode));
    struct stat target {};
    // A link to nothing leads to where a new file will be made.
    if (::stat(name.constData(), &target) != 0 || S_ISREG(target.st_mode))
        return std::nullopt;
    return QStringLiteral("it leads to %1, %2, not an ordinary file")
        .arg(QFileInfo(path).canonicalFilePath(), KindOf(target.st_mode));
}

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes,
                                      const FileSteps& steps) {
    if (std::optional<QString> refusal = NotOrdinaryFile(path))
        return refusal;
    // The file a link leads to is replaced, and the link stays.
    const QFileInfo info(path);
    const QString resolved = !info.isSymLink() ? path
                             : info.exists()   ? info.canonicalFilePath()
                                               : info.symLinkTarget();
    const QByteArray target = QFile::encodeName(resolved);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;

    QByteArray temporary;
    // A new file gets the permissions the user's umask gives; a replaced one keeps its own.
    const int fd = CreateBeside(target, replacing ? 0600 : 0666, temporary);
    if (fd < 0)
        return SystemError(errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return Abandon(fd, temporary, errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = steps.write(fd, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Abandon(fd, temporary, errno);
        // A device that takes nothing and says no error would loop for ever.
        if (written == 0)
            return Abandon(fd, temporary, ENOSPC);
        data += written;
        left -= written;
    }
    // Only what reached the disk may take the old file's place.
    if (steps.sync(fd) != 0)
        return Abandon(fd, temporary, errno);
    if (steps.close(fd) != 0)
        return Abandon(-1, temporary, errno);
    if (steps.rename(temporary.constData(), target.constData()) != 0)
        return Abandon(-1, temporary, errno);
    SyncFolderOf(target);
    return std::nullopt;
}

std::optional<QString> ReadWholeFile(const QString& path, qint64 most, QByteArray& bytes) {
    bytes.clear();
    if (std::optional<QString> refusal = NotOrdinaryFile(path))
        return refusal;
    const QByteArray name = QFile::encodeName(path);
    // Without waiting: a FIFO opened for reading waits for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SystemError(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return SystemError(error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return QStringLiteral("it is %1, not an ordinary file").arg(KindOf(opened.st_mode));
    }
    // The file stays unblocking: a kernel file that would wait for data says so instead.
    char chunk[65536];
    while (bytes.size() <= most) {
        const qint64 wanted = std::min<qint64>(sizeof chunk, most + 1 - bytes.size());
        const ssize_t got = ::read(fd, chunk, static_cast<std::size_t>(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return SystemError(error);
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace platform
