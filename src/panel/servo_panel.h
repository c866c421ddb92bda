#pragma once
// The servo panel: 16 channel columns of slider, nudge bar, name and on/off.
// It lays the controls out and exposes them; the concerns give them behaviour.
#include <QFrame>
#include <QLineEdit>
#include <array>

#include "core/channels.h"
#include "platform/servo_slider.h"
#include "platform/small_scroll_bar.h"
#include "platform/toggle_button.h"

namespace pelmora {

// One channel's column: its slider, nudge bar, name box and on/off toggle.
class ServoColumn : public QWidget {
    Q_OBJECT
public:
    ServoColumn(int channel, QWidget *parent);

    ServoSlider *servoSlider;
    SmallScrollBar *nudgeBar;
    QLineEdit *nameBox;
    ToggleButton *onToggle;
};

class ServoPanel : public QFrame {
    Q_OBJECT
public:
    explicit ServoPanel(QWidget *parent);

    std::array<ServoColumn *, ChannelCount> columns{};
};

} // namespace pelmora
