#pragma once
// The program's own title, version and help file, as its windows show them.
// The version and the help file's name come from the build.
#include <QString>

namespace pelmora::application {

inline const QString Title = QStringLiteral("Pelmora2");
// The main window's title; the trailing blank is part of it.
inline const QString WindowCaption = QStringLiteral("Pelmora 2 ");
constexpr int VersionMajor = PELMORA_VERSION_MAJOR;
constexpr int VersionMinor = PELMORA_VERSION_MINOR;
inline const QString Version = QString::number(VersionMajor) + QStringLiteral(".") + QString::number(VersionMinor);
// The help file lives beside the executable.
inline const QString HelpFileName = QStringLiteral(PELMORA_HELP_FILE);

} // namespace pelmora::application
