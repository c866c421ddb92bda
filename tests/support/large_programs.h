#pragma once
// Programs at the size limits: as many lines, or as many bytes as saved,
// as a program may hold.
#include <QString>

#include "core/program_size.h"

namespace pelmora::testing {

// Servo lines, each ended.
inline QString programOfLines(qint64 lines)
{
    QString text;
    text.reserve(qsizetype(lines) * 9);
    for (qint64 k = 0; k < lines; ++k)
        text += QStringLiteral("%1,090\r\n").arg(k % 16, 3, 10, QLatin1Char('0'));
    return text;
}

// Comment lines of 65 bytes with their CR LF, then a shorter last line
// without a line end: the saved form is exactly the given size.
inline QString programOfBytes(qint64 bytes)
{
    const QString line = QLatin1Char('\'') + QString(62, QLatin1Char('x')) + QStringLiteral("\r\n");
    return line.repeated(qsizetype(bytes / line.size())) + QString(qsizetype(bytes % line.size()), QLatin1Char('y'));
}

} // namespace pelmora::testing
