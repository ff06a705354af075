// Whole files: every step of a write checked, the old file kept whole when one fails, and no
// special file read or replaced.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "special_files.h"
#include "whole_file.h"

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The kind of node at path, as lstat sees it; 0 when there is none.
mode_t KindAt(const QString& path) {
    struct stat node {};
    return ::lstat(QFile::encodeName(path).constData(), &node) == 0 ? node.st_mode & S_IFMT : 0;
}

int gWrites = 0; // calls of the failing sinks' write

platform::FileSteps Failing(int step, int error) {
    static int failure = 0;
    failure = error;
    gWrites = 0;
    platform::FileSteps steps = platform::SystemFileSteps();
    switch (step) {
    case 0: // the disk is full at once
        steps.write = [](int, const void*, std::size_t) -> ssize_t {
            errno = failure;
            return -1;
        };
        break;
    case 1: // part of it is written, then the disk is full
        steps.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            if (gWrites++ == 0)
                return ::write(fd, data, size / 2);
            errno = failure;
            return -1;
        };
        break;
    case 2: // the device takes nothing and says nothing
        steps.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
        break;
    case 3: // the disk refuses what the cache held
        steps.sync = [](int) {
            errno = failure;
            return -1;
        };
        break;
    case 4: // a network file system tells only at the close
        steps.close = [](int fd) {
            ::close(fd);
            errno = failure;
            return -1;
        };
        break;
    default: // the new file cannot take the old one's place
        steps.rename = [](const char*, const char*) {
            errno = failure;
            return -1;
        };
        break;
    }
    return steps;
}

TEST(WholeFile, AFailingStepKeepsTheOldFileWholeAndSaysWhy) {
    const struct {
        const char* what;
        int step;
        int error;
    } cases[] = {{"write", 0, ENOSPC}, {"short write", 1, ENOSPC}, {"write of nothing", 2, ENOSPC},
                 {"sync", 3, EIO},     {"close", 4, EDQUOT},       {"rename", 5, EXDEV}};
    const QByteArray bytes(100000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.png"));
        WriteFile(old, "the old picture");
        const QString fresh = dir.filePath(QStringLiteral("new.png"));
        for (const QString& path : {old, fresh}) {
            const std::optional<QString> error =
                platform::WriteWholeFile(path, bytes, Failing(c.step, c.error));
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, qt_error_string(c.error));
        }
        EXPECT_EQ(Contents(old), "the old picture");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("old.png")});
    }
}

// On a real disk with a few kilobytes free, small and large files alike.
TEST(WholeFile, AFullDiskKeepsTheOldFileWholeAndSaysNoSpace) {
    const SmallDisk disk;
    if (!disk.WhyNot().empty())
        GTEST_SKIP() << disk.WhyNot();
    const QString old = disk.FilePath(QStringLiteral("old.png"));
    const QByteArray before(3000, 'o');
    WriteFile(old, before);
    ASSERT_TRUE(disk.FillLeaving(8192));
    for (const qsizetype size : {qsizetype{12000}, qsizetype{16000}, qsizetype{300000}}) {
        SCOPED_TRACE(size);
        const std::optional<QString> error = platform::WriteWholeFile(old, QByteArray(size, 'n'));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->toStdString(), "No space left on device");
        EXPECT_EQ(Contents(old), before);
    }
    EXPECT_EQ(QDir(disk.FilePath(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("old.png")}));
    // What fits is written.
    EXPECT_FALSE(platform::WriteWholeFile(old, "small"));
    EXPECT_EQ(Contents(old), "small");
}

// A FIFO, a device or a folder in the output's place is refused by name and left as it was.
TEST(WholeFile, AnOutputThatIsNoOrdinaryFileIsRefusedAndLeftAsItIs) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), at("null.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), at("full.png")));
    ASSERT_TRUE(QFile::link(at("fifo.png"), at("tofifo.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(
            ::mknod(QFile::encodeName(at("device.png")).constData(), S_IFCHR | 0600, makedev(1, 3)),
            0);
    }
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"fifo.png", "it is a FIFO, not an ordinary file"},
        {"null.png", "it leads to /dev/null, a character device, not an ordinary file"},
        {"full.png", "it leads to /dev/full, a character device, not an ordinary file"},
        {"tofifo.png", "it leads to %1, a FIFO, not an ordinary file"},
        {"folder.png", "it is a folder, not an ordinary file"},
        {"device.png", "it is a character device, not an ordinary file"},
    };
    for (const auto& c : cases) {
        if (!root && QLatin1String(c.name) == QLatin1String("device.png"))
            continue;
        SCOPED_TRACE(c.name);
        const mode_t kind = KindAt(at(c.name));
        const FifoWatch watch(at("fifo.png"));
        const std::optional<QString> error = platform::WriteWholeFile(at(c.name), "picture");
        ASSERT_TRUE(error);
        EXPECT_EQ(*error,
                  QString::fromLatin1(c.reason).replace(QStringLiteral("%1"), at("fifo.png")));
        EXPECT_EQ(KindAt(at(c.name)), kind);
        QByteArray read;
        EXPECT_EQ(platform::ReadWholeFile(at(c.name), 100, read), error);
        EXPECT_TRUE(read.isEmpty());
    }
    EXPECT_EQ(QFileInfo(at("null.png")).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              root ? 5 : 4);
}

// A link to an ordinary file is followed: the file it leads to is replaced, keeping its
// permissions, and the link stays.
TEST(WholeFile, ALinkLeadsToTheFileReplacedWithItsPermissions) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.spherebox"));
    const QString link = dir.filePath(QStringLiteral("link.spherebox"));
    WriteFile(target, "old");
    ASSERT_TRUE(
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_FALSE(platform::WriteWholeFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A link to nothing yet leads to where the new file is made.
    const QString later = dir.filePath(QStringLiteral("later.spherebox"));
    ASSERT_TRUE(QFile::link(later, dir.filePath(QStringLiteral("dangling.spherebox"))));
    ASSERT_FALSE(platform::WriteWholeFile(dir.filePath(QStringLiteral("dangling.spherebox")), "x"));
    EXPECT_EQ(Contents(later), "x");
}

TEST(WholeFile, ReadingStopsOneBytePastTheMost) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ten"));
    WriteFile(path, "0123456789");
    QByteArray bytes;
    ASSERT_FALSE(platform::ReadWholeFile(path, 4, bytes));
    EXPECT_EQ(bytes, "01234");
    ASSERT_FALSE(platform::ReadWholeFile(path, 10, bytes));
    EXPECT_EQ(bytes, "0123456789");
    const std::optional<QString> missing =
        platform::ReadWholeFile(dir.filePath(QStringLiteral("none")), 10, bytes);
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, qt_error_string(ENOENT));
}

} // namespace
