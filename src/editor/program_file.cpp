#include "editor/program_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/cp1252.h"
#include "core/program_size.h"
#include "platform/program_size_count.h"
#include "platform/safe_file_write.h"

namespace pelmora {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("pelmora::ProgramFile", text); }

} // namespace

std::optional<QString> readProgramFile(const QString &path, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only regular files: opening a pipe would wait until something writes into it.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(tr("Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // One byte beyond the limit tells a file that is over it.
    const QByteArray bytes = file.read(LargestProgramBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (bytes.size() > LargestProgramBytes)
        return refuse(tr("The file is larger than %1 MB.").arg(LargestProgramMegabytes));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromStdU16String(fromCp1252(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    text = withLineFeeds(text);
    // Measured as the editor will hold it and save it, so that the editor
    // never holds a program that could not be opened again.
    const ProgramSize size = savedSize(text);
    if (size.lines > MostProgramLines)
        return refuse(tr("The file has more than %1 lines.").arg(MostProgramLines));
    if (size.bytes > LargestProgramBytes)
        return refuse(tr("The file is larger than %1 MB once saved with UTF-8 text and CR LF line ends.").arg(LargestProgramMegabytes));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

bool writeProgramFile(const QString &path, const QString &text, QString *error)
{
    return writeFileSafely(path, text.toUtf8(), OldTail::Dropped, error);
}

} // namespace pelmora
