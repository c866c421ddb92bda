#pragma once
// The setup page: limits of every channel, pair links, the port choice.
// It lays the controls out and exposes them; the concerns give them behaviour.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <array>

#include "core/channels.h"
#include "platform/small_scroll_bar.h"
#include "platform/toggle_button.h"

namespace pelmora {

// One channel's limits: the upper and the lower bar, each with its value and caption.
class LimitColumn : public QWidget {
    Q_OBJECT
public:
    LimitColumn(int channel, QWidget *parent);

    QLabel *upperLabel;
    SmallScrollBar *upperBar;
    QLabel *upperCaption;
    QLabel *lowerLabel;
    SmallScrollBar *lowerBar;
    QLabel *lowerCaption;
};

class SetupPage : public QGroupBox {
    Q_OBJECT
public:
    explicit SetupPage(QWidget *parent);

    std::array<LimitColumn *, ChannelCount> limits{};
    // A pair's toggles, named for its even channel, which leads it.
    std::array<ToggleButton *, PairCount> linkToggles{};
    std::array<ToggleButton *, PairCount> invertToggles{};
    QRadioButton *port1Button;
    QRadioButton *port2Button;
    QLabel *makerLogo;
};

} // namespace pelmora
