#include "platform/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace pelmora {

namespace {

// "All Files (*.*)|*.*|Programs (*.TXT)|*.txt" becomes Qt's name filters,
// each description followed by its pattern in parentheses.
QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return filters;
}

} // namespace

QtFileDialogs::QtFileDialogs() : folder_(QCoreApplication::applicationDirPath()) {}

std::optional<FileChoice> QtFileDialogs::run(const FileDialogRequest &request, QWidget *owner, bool save)
{
    QFileDialog dialog(owner, request.title, folder_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name typed for a file that does not exist is handed back: the
    // command that asked reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.resize(720, 460);
    const QStringList filters = nameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    QString ext = request.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    folder_ = chosen.absolutePath();
    return FileChoice{chosen.filePath(), chosen.fileName()};
}

std::optional<FileChoice> QtFileDialogs::showOpen(const FileDialogRequest &request, QWidget *owner)
{
    return run(request, owner, false);
}

std::optional<FileChoice> QtFileDialogs::showSave(const FileDialogRequest &request, QWidget *owner)
{
    return run(request, owner, true);
}

} // namespace pelmora
