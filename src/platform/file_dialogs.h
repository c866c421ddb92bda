#pragma once
// Open and Save As dialogs, asked for the way the program's commands ask:
// a title, a filter of "description|pattern" pairs, a preselected filter,
// a default extension and an initial file name.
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
    std::optional<FileChoice> showOpen(const FileDialogRequest &request, QWidget *owner) override;
    std::optional<FileChoice> showSave(const FileDialogRequest &request, QWidget *owner) override;
};

} // namespace pelmora
