/*
 * Holds the wording the main window shows, as constants that buildMenus, the constructor and the
 * other handlers can share. Being inline, each is one object for the whole program, however many
 * sources include the header. The two file filters are lists of caption and pattern pairs split by
 * bars, which is not the form Qt's own file dialog takes.
 */
#pragma once
// The main window's own texts, in one place. Trailing blanks are part of them.
#include <QString>

namespace pelmora::texts {

inline const QString Caption = QStringLiteral("Pelmora 2 ");
inline const QString NoTitleSetup = QStringLiteral("NoTitle.pm2");
inline const QString NoNameProgram = QStringLiteral("NoName.txt");

// Setup files
inline const QString SetupFilter = QStringLiteral("All Files (*.*)|*.*|Panel Setup ") + QStringLiteral("(*.PM2)|*.pm2");
// The dot belongs to the extension, and it has to agree with the pattern in SetupFilter and the
// ending of NoTitleSetup.
inline const QString SetupExt = QStringLiteral(".pm2");
inline const QString SaveSetupTitle = QStringLiteral("Save ");
inline const QString OpenSetupTitle = QStringLiteral("Open Control Panel ");
inline const QString SavedCaption = QStringLiteral("Pelmora :    ");
inline const QString SaveFailedCaption = QStringLiteral("Pelmora : Error al guardar los datos");
inline const QString OpenFailedCaption = QStringLiteral("Pelmora: Error al leer los datos");
// A bare name without a folder: used as it stands, it would be looked up in the working directory.
inline const QString DefaultSetupFile = QStringLiteral("default.pm2");

// Program files
inline const QString ProgramFilter = QStringLiteral("All Files (*.*)|*.*|Programs ") + QStringLiteral("(*.TXT)|*.txt");
inline const QString ProgramExt = QStringLiteral(".txt");
inline const QString OpenProgramTitle = QStringLiteral("Open Program ");
inline const QString SaveProgramTitle = QStringLiteral("Guardar Programa/Save Program ");
// Fill both places with one arg call. With chained calls, a file named a%2.txt would have the
// reason put into its name.
inline const QString ProgramOpenFailed = QStringLiteral("The program %1 could not be opened: %2");
inline const QString ProgramSaveFailed = QStringLiteral("The program %1 could not be saved: %2");
inline const QString ProgramTooLarge =
    QStringLiteral("The program would be larger than the editor holds (%1 MB or %2 lines); nothing was inserted.");

// Player status
inline const QString DelayStatus = QStringLiteral("Delay ");
inline const QString PausedStatus = QStringLiteral("Paused");
inline const QString StopStatus = QStringLiteral("Stop");
inline const QString EndStatus = QStringLiteral("End");

// Menus
inline const QString FileMenu = QStringLiteral("&File");
// The letter after the ampersand is the item's mnemonic. Within one menu the letters should
// differ, as O, S, N and P do here, because a shared letter only moves the highlight between its
// items. Shortcut keys are not part of these texts; buildMenus sets them.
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
