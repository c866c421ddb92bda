#pragma once
// The 16 servo channels: their positions and the one road to the wire, what
// was last sent to each, the limits with their pull-in, the nudge bars,
// on/off, the pair links with their inversion and the servo names. Each
// change to what the setup saves is reported; the setup document decides
// what counts as saved.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

#include "core/channels.h"
#include "platform/serial_link.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace pelmora {

struct PanelSetup;
class ServoSlider;
class ToggleButton;

// The controls of the channels, wherever their pages lay them out.
struct ChannelControls {
    std::array<ServoSlider *, ChannelCount> sliders{};
    std::array<QScrollBar *, ChannelCount> nudgeBars{};
    std::array<QLineEdit *, ChannelCount> nameBoxes{};
    std::array<ToggleButton *, ChannelCount> onToggles{};
    std::array<QScrollBar *, ChannelCount> upperLimitBars{};
    std::array<QScrollBar *, ChannelCount> lowerLimitBars{};
    std::array<QLabel *, ChannelCount> upperLimitLabels{};
    std::array<QLabel *, ChannelCount> lowerLimitLabels{};
    // A pair's toggles belong to its even channel, which leads it.
    std::array<ToggleButton *, PairCount> linkToggles{};
    std::array<ToggleButton *, PairCount> invertToggles{};
    // What was last sent to each channel, as the user reads it.
    std::array<QLabel *, ChannelCount> currentValueLabels{};
};

enum class Bound { Upper, Lower };

class ServoChannels : public QObject {
    Q_OBJECT
public:
    ServoChannels(const ChannelControls &controls, SerialLink &link, QObject *parent);

    // The one road to the wire for a position: every caller has set the slider first.
    void sendPosition(int i);
    // Sets the slider (which keeps the value within its limits) and sends it.
    void moveTo(int i, double position);
    double position(int i) const;
    // Whether channel i leads a linked pair, so that its partner follows it.
    bool leadsLinkedPair(int i) const;
    // What was last sent to channel i, as its current-value label shows it.
    QString currentValueText(int i) const;

    // What a setup load applies, a section at a time in this order; the
    // loader lets events in between the sections.
    void applyPositionsAndOnOff(const PanelSetup &setup);
    void applyLimits(const PanelSetup &setup);
    void applyLinks(const PanelSetup &setup);
    void applyNames(const PanelSetup &setup);
    void applyCurrentValues(const PanelSetup &setup);
    // What a setup save takes, a section at a time; the saver lets events in
    // between the sections.
    void takePositions(PanelSetup &setup) const;
    void takeOnOff(PanelSetup &setup) const;
    void takeLimits(PanelSetup &setup) const;
    void takeLinks(PanelSetup &setup) const;
    void takeNames(PanelSetup &setup) const;
    void takeCurrentValues(PanelSetup &setup) const;

    // The bar each next nudge is judged against: at start-up and after a setup load, the bar as it stands.
    void rememberNudgeBar(int i);
    std::int16_t rememberedNudgeBar(int i) const { return nudgeBarLast_[std::size_t(i)]; }
    void setRememberedNudgeBar(int i, std::int16_t bar) { nudgeBarLast_[std::size_t(i)] = bar; }
    // How far a linked partner stands from its master, or from the master's
    // mirror when the pair is inverted.
    void setLinkOffset(int i, std::int16_t offset) { linkOffsets_[std::size_t(i)] = offset; }
    std::int16_t linkOffset(int i) const { return linkOffsets_[std::size_t(i)]; }

    // The four controls the user moves channel i with, in the order they are switched.
    std::array<QWidget *, 4> manualControls(int i) const;

    void onLimitChanged(int i, Bound bound);
    void onNudgeBarChanged(int i);
    void onServoOnToggled(int i);
    // For the even channel i, whose pair's link toggle the user clicked.
    void onLinkToggled(int i);

signals:
    // Something the setup saves has changed: a move sent, a limit, on/off, a
    // link or an inversion, a servo name.
    void contentsChanged();

private:
    ChannelControls c_;
    SerialLink &link_;
    std::array<std::int16_t, ChannelCount> nudgeBarLast_{};
    std::array<std::int16_t, ChannelCount> linkOffsets_{};
    // A partner's own link and inversion: no control shows them and nothing
    // acts on them; a setup load gives them and a save writes them back.
    std::array<bool, PairCount> partnerLinks_{};
    std::array<bool, PairCount> partnerInversions_{};
};

} // namespace pelmora
