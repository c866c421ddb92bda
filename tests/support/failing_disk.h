#pragma once
// A disk that refuses the chosen calls of a save while a FailingDisk lives:
// a sync or a close refused by a full network share after it took every
// write, a folder that takes no new file even from the superuser, a file
// the superuser too finds write-protected, a device that takes a few bytes
// at a time and is interrupted in between. The system's calls are put back
// when it ends.
#include <QFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_file_write.h"

namespace pelmora::testing {

class FailingDisk {
public:
    enum Call { None = -1, CreateBeside, Write, Sync, Close, WriteCheck };

    // Given a call, the disk is full at it: every such call fails.
    explicit FailingDisk(Call fullAt = None)
    {
        system_ = useFileCallsForTests(FileCalls{&open, &write, &sync, &close, &access});
        refusals_ = {};
        mostPerWrite_ = 0;
        interrupted_ = false;
        if (fullAt != None)
            refuse(fullAt, ENOSPC);
    }
    ~FailingDisk() { useFileCallsForTests(system_); }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

    // Every later call of this kind fails with the given error.
    void refuse(Call call, int error) { refusals_[call] = error; }
    // Every write takes at most this many bytes, and every other one is
    // interrupted before it takes any.
    void dribble(size_t mostPerWrite) { mostPerWrite_ = mostPerWrite; }

private:
    static int fail(Call call)
    {
        errno = refusals_[call];
        return -1;
    }
    static int open(const char *path, int flags, mode_t mode)
    {
        if ((flags & O_EXCL) && refusals_[CreateBeside])
            return fail(CreateBeside);
        return system_.open(path, flags, mode);
    }
    static ssize_t write(int fd, const void *data, size_t size)
    {
        if (refusals_[Write])
            return fail(Write);
        if (mostPerWrite_ == 0)
            return system_.write(fd, data, size);
        if ((interrupted_ = !interrupted_)) {
            errno = EINTR;
            return -1;
        }
        return system_.write(fd, data, std::min(size, mostPerWrite_));
    }
    static int sync(int fd) { return refusals_[Sync] ? fail(Sync) : system_.sync(fd); }
    static int access(const char *path, int mode)
    {
        return (mode & W_OK) && refusals_[WriteCheck] ? fail(WriteCheck) : system_.access(path, mode);
    }
    // The descriptor is released even when the close is refused, as the
    // system releases it.
    static int close(int fd)
    {
        const int closed = system_.close(fd);
        return refusals_[Close] ? fail(Close) : closed;
    }

    inline static FileCalls system_{};
    inline static std::array<int, 5> refusals_{};
    inline static size_t mostPerWrite_ = 0;
    inline static bool interrupted_ = false;
};

// A folder that takes no new file while a LockedFolder lives. The superuser
// passes a folder's permissions, so for it the disk refuses the new file as
// the folder would.
class LockedFolder {
public:
    LockedFolder(const QString &path, FailingDisk &disk) : path_(QFile::encodeName(path))
    {
        ::chmod(path_.constData(), 0555);
        if (::geteuid() == 0)
            disk.refuse(FailingDisk::CreateBeside, EACCES);
    }
    ~LockedFolder() { ::chmod(path_.constData(), 0755); }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

private:
    QByteArray path_;
};

// Takes a file's write permission away. The superuser may write the file
// all the same, so for it the disk refuses the write as it refuses a user.
// The name is bytes: it need not be text.
inline bool writeProtect(const QByteArray &path, FailingDisk &disk)
{
    if (::geteuid() == 0)
        disk.refuse(FailingDisk::WriteCheck, EACCES);
    return ::chmod(path.constData(), 0444) == 0;
}

} // namespace pelmora::testing
