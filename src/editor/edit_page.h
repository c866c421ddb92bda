#pragma once
// The edit page: current and old values, pause step and speeds, the 20 pose
// memories, the program editor with its tools, the player and the program
// file buttons. It lays the controls out and exposes them; the window gives
// them behaviour.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "platform/elided_label.h"
#include "platform/program_editor.h"
#include "platform/servo_slider.h"
#include "platform/status_label.h"
#include "platform/toggle_button.h"

namespace pelmora {

class MemoryRow : public QObject {
    Q_OBJECT
public:
    MemoryRow(int memory, QWidget *page);

    QLineEdit *TxtNameMemo;
    ToggleButton *TglMemo;
    ToggleButton *TglPlay;
};

class EditPage : public QFrame {
    Q_OBJECT
public:
    explicit EditPage(QWidget *parent);

    std::array<QLabel *, 16> Label25{};
    std::array<QLabel *, 16> LblPreloadServo{};
    std::array<QLabel *, 16> LblPreloadValue{};

    ServoSlider *GSPausa;
    QLabel *LblPause;
    ToggleButton *TglRapid;
    ToggleButton *TglSlow;
    ToggleButton *TglSlow2;
    QFrame *Line1;

    std::array<MemoryRow *, 20> memories{};

    QToolButton *Image7;
    QToolButton *Image1;
    QToolButton *Image9;
    ProgramEditor *RtbEdit;

    QPushButton *CmdPlay;
    QPushButton *CmdStop;
    QPushButton *CmdPause;
    QLabel *Label15;
    StatusLabel *LblSending;

    // The file's name; its whole path a hover away.
    ElidedLabel *LblNameEdit;
    QPushButton *EditNew;
    QPushButton *EditOpen;
    QPushButton *EditSave;
};

} // namespace pelmora
