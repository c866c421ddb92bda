#pragma once
// Open and Save As dialogs, asked for the way the program's commands ask:
// a title, a filter of "description|pattern" pairs, a preselected filter,
// a default extension and an initial file name. The first dialog opens in
// the program's folder and every later one, Open or Save As, in the folder of
// the file chosen last, so a bare name typed in a Save As lands beside the
// file the user was just working with.
#include <QString>
#include <optional>

class QWidget;

namespace pelmora {

struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1; // 1-based
    QString defaultExt;
    QString fileName;
};

struct FileChoice {
    QString path;  // the full path chosen
    QString title; // the file's name without its folder
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Both return nothing on Cancel.
    virtual std::optional<FileChoice> showOpen(const FileDialogRequest &request, QWidget *owner) = 0;
    virtual std::optional<FileChoice> showSave(const FileDialogRequest &request, QWidget *owner) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QtFileDialogs();
    std::optional<FileChoice> showOpen(const FileDialogRequest &request, QWidget *owner) override;
    std::optional<FileChoice> showSave(const FileDialogRequest &request, QWidget *owner) override;

private:
    std::optional<FileChoice> run(const FileDialogRequest &request, QWidget *owner, bool save);
    QString folder_;
};

} // namespace pelmora
