#pragma once
// The edit page: current and old values, pause step and speeds, the 20 pose
// memories, the program editor with its tools, the player and the program
// file buttons. It lays the controls out and exposes them; the concerns
// give them behaviour.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "core/channels.h"
#include "platform/elided_label.h"
#include "platform/program_editor.h"
#include "platform/servo_slider.h"
#include "platform/status_label.h"
#include "platform/toggle_button.h"

namespace pelmora {

// One pose memory's controls: its name box, store toggle and recall toggle.
class MemoryRow : public QObject {
    Q_OBJECT
public:
    MemoryRow(int memory, QWidget *page);

    QLineEdit *nameBox;
    ToggleButton *storeToggle;
    ToggleButton *recallToggle;
};

class EditPage : public QFrame {
    Q_OBJECT
public:
    explicit EditPage(QWidget *parent);

    std::array<QLabel *, ChannelCount> channelNumberLabels{};
    std::array<QLabel *, ChannelCount> currentValueLabels{};
    std::array<QLabel *, ChannelCount> oldValueLabels{};

    ServoSlider *pauseStepSlider;
    QLabel *pauseStepLabel;
    ToggleButton *fastToggle;
    ToggleButton *slowToggle;
    ToggleButton *slowerToggle;
    QFrame *separator;

    std::array<MemoryRow *, MemoryCount> memories{};

    QToolButton *insertValuesButton;
    QToolButton *smoothMovementButton;
    QToolButton *insertPauseButton;
    ProgramEditor *programEditor;

    QPushButton *playButton;
    QPushButton *stopButton;
    QPushButton *pauseButton;
    QLabel *sendingCaption;
    StatusLabel *playerStatusLabel;

    // The file's name; its whole path a hover away.
    ElidedLabel *programNameLabel;
    QPushButton *newProgramButton;
    QPushButton *openProgramButton;
    QPushButton *saveProgramButton;
};

} // namespace pelmora
