#pragma once
// The texts of the program document, its tools and its player, in one place.
// Trailing blanks are part of them.
#include <QString>

namespace pelmora::texts {

inline const QString NoNameProgram = QStringLiteral("NoName.txt");

inline const QString ProgramFilter = QStringLiteral("All Files (*.*)|*.*|Programs ") + QStringLiteral("(*.TXT)|*.txt");
inline const QString ProgramExt = QStringLiteral(".txt");
inline const QString OpenProgramTitle = QStringLiteral("Open Program ");
inline const QString SaveProgramTitle = QStringLiteral("Guardar Programa/Save Program ");
inline const QString ProgramOpenFailed = QStringLiteral("The program %1 could not be opened: %2");
inline const QString ProgramSaveFailed = QStringLiteral("The program %1 could not be saved: %2");
inline const QString ProgramTooLarge =
    QStringLiteral("The program would be larger than the editor holds (%1 MB or %2 lines); nothing was inserted.");

// Player status
inline const QString DelayStatus = QStringLiteral("Delay ");
inline const QString PausedStatus = QStringLiteral("Paused");
inline const QString StopStatus = QStringLiteral("Stop");
inline const QString EndStatus = QStringLiteral("End");

} // namespace pelmora::texts
