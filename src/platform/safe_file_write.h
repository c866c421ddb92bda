#pragma once
// Writing a whole file so that a failure part-way never costs the user the
// file that was there: the new bytes go into a file beside the old one, which
// replaces it only when every byte has been written.
#include <QByteArrayView>
#include <QString>

namespace pelmora {

// What happens to an older file's bytes beyond the new contents.
enum class OldTail { Dropped, Kept };

// Refuses a path that names something other than a regular file (a folder,
// a pipe, a device) or a write-protected file. Returns false and says why.
bool writeFileSafely(const QString &path, QByteArrayView contents, OldTail tail, QString *error);

} // namespace pelmora
