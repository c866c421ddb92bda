#pragma once
// The tools that write program lines at the caret: the current values, a
// smooth movement from the values last written to the current ones, and a
// pause. Each leaves the clipboard alone, and none lets the program grow
// beyond what Open Program takes.
#include <QObject>

class QWidget;

namespace pelmora {

class GradualMove;
class MotionClock;
class ProgramDocument;
class ProgramEditor;
class ServoChannels;

class InsertTools : public QObject {
    Q_OBJECT
public:
    InsertTools(ProgramEditor *editor, ServoChannels &channels, MotionClock &clock, GradualMove &move,
                ProgramDocument &program, QWidget *window, QObject *parent);

    void insertCurrentValues();
    void insertSmoothMovement();
    void insertPause();
    void reportProgramTooLarge();

private:
    // Whether the text fits in place of the editor's selection; says so when
    // it does not, and then nothing is to be inserted.
    bool programHasRoomFor(const QString &text);

    ProgramEditor *editor_;
    ServoChannels &channels_;
    MotionClock &clock_;
    GradualMove &move_;
    ProgramDocument &program_;
    QWidget *window_;
};

} // namespace pelmora
