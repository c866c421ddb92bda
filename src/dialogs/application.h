#pragma once
// The program's own title and version, as its dialogs show them.
#include <QString>

namespace pelmora::application {

inline const QString Title = QStringLiteral("Pelmora2");
constexpr int VersionMajor = 2;
constexpr int VersionMinor = 1;

} // namespace pelmora::application
