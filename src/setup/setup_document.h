#pragma once
// The panel setup as a document: Save Config writes the panel to a file,
// Open Config and the default setup at start-up load one into it, and the
// setup knows whether it has changes no file holds.
#include <QObject>
#include <QString>

class QWidget;

namespace pelmora {

class ControllerLink;
class FileDialogs;
class InsertTools;
class PoseMemories;
class ProgramDocument;
class ServoChannels;

class SetupDocument : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        ServoChannels &channels;
        ControllerLink &link;
        PoseMemories &memories;
        ProgramDocument &program;
        InsertTools &insertTools;
        FileDialogs &fileDialogs;
        // Its title says how the last save or open went.
        QWidget *window;
        QString programFolder;
    };
    SetupDocument(const Collaborators &collaborators, QObject *parent);

    // The setup as the program starts with it: no file name, nothing unsaved.
    void start();

    QString fileName() const { return fileName_; }
    void forgetFileName();

    // Whether the setup holds changes that no file has: the channels, the
    // memories and the port choice report each change, and a load or a save
    // decides what counts as saved.
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Returns whether the setup was written to a file.
    bool saveSetup();
    void openSetup();
    // The setup file in the program's folder, when there is one.
    void loadDefaultSetup();

    // Offers the setup for saving; returns when the prompt has closed, and
    // whether the command that asked may go on.
    bool offerToSave();
    // Offers the setup for saving when it has changed.
    bool mayReplace();

private:
    // Returns false (and applies nothing) when the file cannot be read or is refused.
    bool loadSetupFile(const QString &path);

    Collaborators peers_;
    QString fileName_;
    bool modified_ = false;
    bool busy_ = false;
};

} // namespace pelmora
