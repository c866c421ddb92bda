#include "platform/safe_file_write.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// Opened under a name no other file has, so that it never takes over one.
// Returns -1 with errno set when the folder takes no new file.
int createBeside(const QString &path, QByteArray *created)
{
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2").arg(target.fileName()).arg(
            QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        *created = QFile::encodeName(target.dir().filePath(name));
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

// The system's own bound on a chain of links, beyond which it reports a loop.
constexpr int MaxLinkHops = 40;

// A link stays a link: the file it leads to is the one written, made anew
// when the link leads nowhere yet. Follows the chain to its last name, or
// returns an empty name with errno set when the chain loops or a link
// cannot be read.
QByteArray followLinks(const QByteArray &path)
{
    QByteArray name = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0)
            return errno == ENOENT ? name : QByteArray();
        if (!S_ISLNK(status.st_mode))
            return name;
        QByteArray leadsTo(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), leadsTo.data(), size_t(leadsTo.size()));
        if (length < 0)
            return {};
        leadsTo.truncate(length);
        const qsizetype slash = name.lastIndexOf('/');
        name = leadsTo.startsWith('/') || slash < 0 ? leadsTo : name.left(slash + 1) + leadsTo;
    }
    errno = ELOOP;
    return {};
}

// Empty when every byte is in place; otherwise why not.
QString saveFile(const QString &path, QByteArrayView contents, OldTail tail)
{
    const QByteArray targetName = followLinks(QFile::encodeName(path));
    if (targetName.isEmpty())
        return systemError(errno);
    const QFileInfo target(QFile::decodeName(targetName));
    if (target.exists() && !target.isFile())
        return tr("Not a regular file");
    if (target.exists() && !target.isWritable())
        return tr("The file is write-protected");

    QFile old(QFile::decodeName(targetName));
    const bool keepTail = tail == OldTail::Kept && target.size() > contents.size();
    if (keepTail && (!old.open(QIODevice::ReadOnly) || !old.seek(contents.size())))
        return old.errorString();

    QByteArray created;
    const int fd = createBeside(old.fileName(), &created);
    if (fd < 0) {
        const int refused = errno;
        if (!target.exists() || !folderRefusesNewFiles(refused))
            return systemError(refused);
        const int inPlace = calls.open(targetName.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
        return inPlace < 0 ? systemError(refused) : writeInPlace(inPlace, contents, tail);
    }
    // The new file takes the old one's place, and its permissions with it.
    struct stat oldStatus {};
    if (target.exists() && ::stat(targetName.constData(), &oldStatus) == 0)
        ::fchmod(fd, oldStatus.st_mode & 07777);
    return replaceByRename(fd, created, targetName, contents, keepTail ? &old : nullptr);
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
