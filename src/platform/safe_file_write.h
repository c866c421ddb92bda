#pragma once
// Writing a whole file so that a failure part-way never costs the user the
// file that was there: the new bytes go into a file beside the old one, which
// replaces it only when every byte has been written, synced to the disk and
// closed without complaint. A network share may take every write and report
// a full server only at the sync or the close.
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace pelmora {

// What happens to an older file's bytes beyond the new contents.
enum class OldTail { Dropped, Kept };

// Refuses a path that names something other than a regular file (a folder,
// a pipe, a device) or a write-protected file. Returns false and says why.
// A symbolic link stays in place: the file it leads to is written, and made
// when the link leads nowhere yet, whatever bytes its name holds; a chain is
// followed as far as the system follows one (40 links), and a loop is
// refused.
// A folder that takes no new file (a read-only one) cannot hold the file
// beside the old one: a writable old file there is written in place instead,
// where a failure can no longer keep it whole but is reported all the same.
bool writeFileSafely(const QString &path, QByteArrayView contents, OldTail tail, QString *error);

// The system calls a save makes on the files it writes, in one place so that
// a test can stand in a disk that refuses a sync or a close, which no local
// disk can be made to do, or a write-protected file, which the superuser
// may write.
struct FileCalls {
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*access)(const char *path, int mode);
};

// For tests only: every save goes through these calls from now on. Returns
// the ones in use before, to be put back.
FileCalls useFileCallsForTests(const FileCalls &calls);

} // namespace pelmora
