#pragma once
// A program on disk: the program's text as Save Program writes it, UTF-8 with
// CR LF line ends, and as Open Program reads it back.
#include <QString>
#include <optional>

namespace pelmora {

// Reads a program file: UTF-8 when it is valid UTF-8, Windows-1252
// otherwise; any line end becomes CR LF. Anything but a regular file, and a
// file too large to be a program (over 1 MB or 100,000 lines, also as it
// would be saved), is refused. Returns the text, or nothing and says why.
std::optional<QString> readProgramFile(const QString &path, QString *error);

// Writes the program's text, its line ends CR LF already, as UTF-8. A write
// that fails leaves an existing file as it was.
bool writeProgramFile(const QString &path, const QString &text, QString *error);

} // namespace pelmora
