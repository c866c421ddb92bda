/*
 * Holds the menu bar wording as shared string constants; being inline, a constant is one object
 * across the sources that include it.
 */
#pragma once
// The main window's menu texts, in one place.
#include <QString>

namespace pelmora::texts {

// In Qt menu text an ampersand is not drawn: it marks the next letter as the keyboard mnemonic, so
// within one menu two items should not mark the same letter.
inline const QString FileMenu = QStringLiteral("&File");
inline const QString OpenSetupItem = QStringLiteral("&Open Config");
inline const QString SaveSetupItem = QStringLiteral("&Save Config");
inline const QString NewProgramItem = QStringLiteral("&New Program");
inline const QString OpenProgramItem = QStringLiteral("Open &Program");
inline const QString SaveProgramItem = QStringLiteral("Save Program");
inline const QString ExitItem = QStringLiteral("Salir/Exit");
inline const QString ControlMenu = QStringLiteral("Control");
inline const QString SetupPageItem = QStringLiteral("&Setup");
inline const QString EditPageItem = QStringLiteral("&Edit");
inline const QString HelpMenu = QStringLiteral("&Help");
inline const QString HelpTopicsItem = QStringLiteral("Help Topics");
inline const QString AboutItem = QStringLiteral("About");

} // namespace pelmora::texts
