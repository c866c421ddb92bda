#include "platform/safe_file_write.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pelmora {

namespace {

// The tail of a large old file passes through in pieces of this size, so a
// save never holds more of it than this in memory.
constexpr qint64 TailChunk = 1024 * 1024;

// A device may take part of a write: the rest is offered again, and the
// device's own error ends it.
bool writeAll(QIODevice &file, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool copyTail(QFile &old, QSaveFile &file)
{
    QByteArray chunk(TailChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = old.read(chunk.data(), chunk.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (!writeAll(file, chunk.constData(), read))
            return false;
    }
}

QString tr(const char *text) { return QCoreApplication::translate("pelmora::SafeFileWrite", text); }

// Empty when every byte is in place; otherwise why not.
QString replaceFile(const QString &path, QByteArrayView contents, OldTail tail)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return tr("Not a regular file");
    if (target.exists() && !target.isWritable())
        return tr("The file is write-protected");

    QFile old(path);
    const bool keepTail = tail == OldTail::Kept && target.exists() && target.size() > contents.size();
    if (keepTail && (!old.open(QIODevice::ReadOnly) || !old.seek(contents.size())))
        return old.errorString();

    // Unbuffered, every write reaches the system at once and a full disk
    // shows as a failed write here. Nothing is left for commit() to flush:
    // commit() renames the new file into place even when its own final flush
    // fails, which would leave the user a cut-short file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (!writeAll(file, contents.data(), contents.size()) || (keepTail && !copyTail(old, file)))
        return old.error() != QFileDevice::NoError ? old.errorString() : file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

bool writeFileSafely(const QString &path, QByteArrayView contents, OldTail tail, QString *error)
{
    const QString why = replaceFile(path, contents, tail);
    if (error)
        *error = why;
    return why.isEmpty();
}

} // namespace pelmora
