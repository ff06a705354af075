#pragma once
// Files that are not what a program expects: FIFOs that hold a reader up, and a disk that is
// nearly full.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

// Watches a FIFO for a reader that opens it, until stopped. A writer can open a FIFO without
// waiting only while a reader has it open, and then lets that reader go on: whatever opened it
// is released, so that the test fails instead of hanging.
class FifoWatch {
public:
    explicit FifoWatch(const QString& fifo) : path_(QFile::encodeName(fifo)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stopped_) {
                const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    opened_ = true;
                    ::close(writer);
                }
                stop_.wait_for(lock, std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoWatch() { Stop(); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    // Ends the watch; whether anything opened the FIFO meanwhile.
    bool Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return opened_;
    }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};

// A tmpfs of 1 MB mounted on a folder of its own, which needs root; unmounted at the end.
class SmallDisk {
public:
    SmallDisk() {
        if (::geteuid() != 0) {
            why_ = "mounting a small disk needs root";
            return;
        }
        const QByteArray folder = QFile::encodeName(dir_.path());
        if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m") != 0) {
            why_ = std::string("mount of a tmpfs refused: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why there is no disk, for GTEST_SKIP; empty when it is mounted.
    const std::string& WhyNot() const { return why_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Fills the disk with a file of its own until only about `left` bytes are free.
    bool FillLeaving(qint64 left) const {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &disk) != 0)
            return false;
        const qint64 free = static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
        QFile filler(FilePath(QStringLiteral("filler")));
        if (free <= left || !filler.open(QIODevice::WriteOnly))
            return false;
        return filler.write(QByteArray(free - left, 'x')) == free - left && filler.flush();
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string why_;
};
