#pragma once
// The program as a document: its text in the editor, its file's name,
// whether it has changed since it was last opened or saved, and the values
// last written into it; New, Open and Save Program.
#include <QObject>
#include <QString>
#include <array>

#include "core/channels.h"

class QLabel;
class QWidget;

namespace pelmora {

class ElidedLabel;
class FileDialogs;
struct FileChoice;
class MotionClock;
struct PanelSetup;
class ProgramEditor;

struct ProgramControls {
    ProgramEditor *editor;
    ElidedLabel *nameLabel;
    // What was last written into the program for each channel, as the user reads it.
    std::array<QLabel *, ChannelCount> oldValueLabels{};
};

class ProgramDocument : public QObject {
    Q_OBJECT
public:
    ProgramDocument(const ProgramControls &controls, MotionClock &clock, FileDialogs &fileDialogs, QWidget *window,
                    QObject *parent);

    // The document as the program starts with it.
    void start();

    QString fileName() const { return fileName_; }
    // The text as it was last opened or saved.
    QString savedText() const { return savedText_; }
    bool isChanged() const { return changed_; }
    void markChanged() { changed_ = true; }
    // Counts edits typed since the last check as a change. Never clears the
    // flag: lines an insert tool put in stay a change even when the text has
    // come back to what was saved.
    void noteEdits();
    // Shows the file's name on the page.
    void showName();

    // What was last written into the program for channel i, as its old-value
    // label shows it; a new program has none.
    QString oldValueText(int i) const;
    void setOldValueText(int i, const QString &text);
    // The old values as a setup load applies them and a save takes them.
    void applyOldValues(const PanelSetup &setup);
    void takeOldValues(PanelSetup &setup) const;

    void newProgram();
    void openProgram();
    // Returns whether the program was written to a file.
    bool saveProgram();

    // Offers the program for saving; returns when the prompt has closed, and
    // whether the command that asked may go on: not when the user asked for a
    // save that did not write the file.
    bool offerToSave();
    // Counts the edits typed since the last check, then offers the program
    // for saving when it has changed; whether the command that asked may go on.
    bool mayReplace();

signals:
    // A new program leaves the panel setup without a file name.
    void newProgramStarted();

private:
    // The program now stands in this file, as it is in the editor.
    void takeFile(const FileChoice &file);
    ProgramControls c_;
    MotionClock &clock_;
    FileDialogs &fileDialogs_;
    QWidget *window_;
    QString fileName_;
    QString savedText_;
    bool changed_ = false;
};

} // namespace pelmora
