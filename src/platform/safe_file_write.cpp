#include "platform/safe_file_write.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

FileCalls calls{
    [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void *data, size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char *path, int mode) { return ::access(path, mode); },
};

// The tail of a large old file passes through in pieces of this size, so a
// save never holds more of it than this in memory.
constexpr qint64 TailChunk = 1024 * 1024;

QString tr(const char *text) { return QCoreApplication::translate("pelmora::SafeFileWrite", text); }

QString systemError(int code) { return qt_error_string(code); }

// A device may take part of a write, or be interrupted before it takes any:
// the rest is offered again, and the device's own error ends it. Empty when
// every byte went out; otherwise why not.
QString writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = calls.write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return systemError(errno);
        if (written == 0)
            return systemError(ENOSPC);
        data += written;
        size -= written;
    }
    return {};
}

QString copyTail(QFile &old, int fd)
{
    QByteArray chunk(TailChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = old.read(chunk.data(), chunk.size());
        if (read < 0)
            return old.errorString();
        if (read == 0)
            return {};
        if (const QString why = writeAll(fd, chunk.constData(), read); !why.isEmpty())
            return why;
    }
}

// The bytes count as written only once the disk has them and the close has
// not complained: a full network share says so at these two steps alone.
// The descriptor is closed in every case.
QString syncAndClose(int fd)
{
    int synced = 0;
    do
        synced = calls.sync(fd);
    while (synced < 0 && errno == EINTR);
    const QString syncRefused = synced < 0 ? systemError(errno) : QString();
    const QString closeRefused = calls.close(fd) < 0 ? systemError(errno) : QString();
    return syncRefused.isEmpty() ? closeRefused : syncRefused;
}

// The longest name the folder takes, in bytes.
qsizetype longestName(const QByteArray &folder)
{
    const long longest = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// The start of a name in at most the given bytes, cut between two UTF-8
// characters rather than inside one, so that a file manager that shows the
// file in passing shows no broken character.
QByteArray startOfName(const QByteArray &name, qsizetype most)
{
    if (name.size() <= most)
        return name;
    constexpr int LongestTail = 3;
    qsizetype end = most;
    for (int back = 0; back < LongestTail && end > 0 && (uchar(name.at(end)) & 0xC0) == 0x80; ++back)
        --end;
    return name.left(end);
}

// Opened under a name no other file has, so that it never takes over one,
// in the target's folder so that a rename can put it in the target's place.
// A target whose name fills the folder's bound lends only its start: the
// dots and the random digits must fit too. Returns -1 with errno set when
// the folder takes no new file.
int createBeside(const QByteArray &target, QByteArray *created)
{
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    constexpr qsizetype Added = 1 + 1 + 8;
    const QByteArray name =
        startOfName(target.mid(folder.size()), std::max<qsizetype>(longestName(folder) - Added, 0));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        *created = folder + '.' + name + '.' + digits;
        const int fd = calls.open(created->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The old file is left alone whatever fails: the new one replaces it only
// when it is whole on the disk.
QString replaceByRename(int fd, const QByteArray &created, const QByteArray &target, QByteArrayView contents,
                        QFile *oldTail)
{
    QString why = writeAll(fd, contents.data(), contents.size());
    if (why.isEmpty() && oldTail)
        why = copyTail(*oldTail, fd);
    if (why.isEmpty())
        why = syncAndClose(fd);
    else
        calls.close(fd);
    if (why.isEmpty() && ::rename(created.constData(), target.constData()) != 0)
        why = systemError(errno);
    if (!why.isEmpty())
        ::unlink(created.constData());
    return why;
}

// The old tail stays where it is unless it is dropped, and it is dropped
// only once the new bytes are all in: a failed write leaves as much of the
// old file as it can.
QString writeInPlace(int fd, QByteArrayView contents, OldTail tail)
{
    QString why = writeAll(fd, contents.data(), contents.size());
    if (why.isEmpty() && tail == OldTail::Dropped && ::ftruncate(fd, contents.size()) != 0)
        why = systemError(errno);
    if (why.isEmpty())
        return syncAndClose(fd);
    calls.close(fd);
    return why;
}

// A folder the user may not add to, or a read-only mount: the file itself is
// then the only place the bytes can go. Any other refusal (no room, too many
// files open) would refuse them in place too.
bool folderRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The system's own bound on a chain of links: it follows this many, and
// reports a loop at one more.
constexpr int MaxLinkHops = 40;

// A link stays a link: the file it leads to is the one written, made anew
// when the link leads nowhere yet. Follows the chain to its last name, or
// returns an empty name with errno set when the chain loops or a link
// cannot be read. The name stays the link's own bytes, which need not be
// text in any encoding.
QByteArray followLinks(const QByteArray &path)
{
    QByteArray name = path;
    for (int hop = 0;; ++hop) {
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0)
            return errno == ENOENT ? name : QByteArray();
        if (!S_ISLNK(status.st_mode))
            return name;
        if (hop == MaxLinkHops) {
            errno = ELOOP;
            return {};
        }
        QByteArray leadsTo(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), leadsTo.data(), size_t(leadsTo.size()));
        if (length < 0)
            return {};
        leadsTo.truncate(length);
        const qsizetype slash = name.lastIndexOf('/');
        name = leadsTo.startsWith('/') || slash < 0 ? leadsTo : name.left(slash + 1) + leadsTo;
    }
}

// Empty when every byte is in place; otherwise why not.
QString saveFile(const QString &path, QByteArrayView contents, OldTail tail)
{
    // Every check and every call below names the target by these bytes: a
    // name decoded to text and back may no longer be the file the rename
    // replaces.
    const QByteArray target = followLinks(QFile::encodeName(path));
    if (target.isEmpty())
        return systemError(errno);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return tr("Not a regular file");
    if (exists && calls.access(target.constData(), W_OK) != 0)
        return tr("The file is write-protected");

    QFile old;
    const bool keepTail = exists && tail == OldTail::Kept && status.st_size > contents.size();
    if (keepTail) {
        const int oldFd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        if (oldFd < 0)
            return systemError(errno);
        if (!old.open(oldFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(oldFd);
            return old.errorString();
        }
        if (!old.seek(contents.size()))
            return old.errorString();
    }

    QByteArray created;
    const int fd = createBeside(target, &created);
    if (fd < 0) {
        const int refused = errno;
        if (!exists || !folderRefusesNewFiles(refused))
            return systemError(refused);
        const int inPlace = calls.open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
        return inPlace < 0 ? systemError(refused) : writeInPlace(inPlace, contents, tail);
    }
    // The new file takes the old one's place, and its permissions with it.
    if (exists)
        ::fchmod(fd, status.st_mode & 07777);
    return replaceByRename(fd, created, target, contents, keepTail ? &old : nullptr);
}

} // namespace

bool writeFileSafely(const QString &path, QByteArrayView contents, OldTail tail, QString *error)
{
    const QString why = saveFile(path, contents, tail);
    if (error)
        *error = why;
    return why.isEmpty();
}

FileCalls useFileCallsForTests(const FileCalls &replacement)
{
    const FileCalls before = calls;
    calls = replacement;
    return before;
}

} // namespace pelmora
