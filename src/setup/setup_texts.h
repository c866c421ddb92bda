#pragma once
// The texts of the panel setup document, in one place. Trailing blanks are
// part of them.
#include <QString>

namespace pelmora::texts {

inline const QString NoTitleSetup = QStringLiteral("NoTitle.pm2");
inline const QString SetupFilter = QStringLiteral("All Files (*.*)|*.*|Panel Setup ") + QStringLiteral("(*.PM2)|*.pm2");
inline const QString SetupExt = QStringLiteral(".pm2");
inline const QString SaveSetupTitle = QStringLiteral("Save ");
inline const QString OpenSetupTitle = QStringLiteral("Open Control Panel ");
inline const QString SavedCaption = QStringLiteral("Pelmora :    ");
inline const QString SaveFailedCaption = QStringLiteral("Pelmora : Error al guardar los datos");
inline const QString OpenFailedCaption = QStringLiteral("Pelmora: Error al leer los datos");
inline const QString DefaultSetupFile = QStringLiteral("default.pm2");

} // namespace pelmora::texts
