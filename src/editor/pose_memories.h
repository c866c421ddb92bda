#pragma once
// The 20 pose memories and their names: a store takes the panel's positions,
// a recall moves the servos there gradually.
#include <QObject>
#include <array>

#include "core/pose.h"

class QLineEdit;

namespace pelmora {

class GradualMove;
struct PanelSetup;
class ServoChannels;
class ToggleButton;

struct MemoryControls {
    std::array<QLineEdit *, MemoryCount> nameBoxes{};
    std::array<ToggleButton *, MemoryCount> storeToggles{};
    std::array<ToggleButton *, MemoryCount> recallToggles{};
};

class PoseMemories : public QObject {
    Q_OBJECT
public:
    PoseMemories(const MemoryControls &controls, ServoChannels &channels, GradualMove &move, QObject *parent);

    const std::array<Pose, MemoryCount> &memories() const { return memories_; }
    const Pose &memory(int m) const { return memories_[std::size_t(m)]; }
    // Every memory back at the middle position.
    void forgetAll();

    // What a setup load applies and a save takes: the memories, then, after
    // the events let in between, their names.
    void applyMemories(const PanelSetup &setup);
    void applyNames(const PanelSetup &setup);
    void takeMemories(PanelSetup &setup) const;
    void takeNames(PanelSetup &setup) const;

    void storeMemory(int m);
    void recallMemory(int m);

signals:
    // Something the setup saves has changed: a memory stored, a memory name.
    void contentsChanged();

private:
    MemoryControls c_;
    ServoChannels &channels_;
    GradualMove &move_;
    std::array<Pose, MemoryCount> memories_{};
};

} // namespace pelmora
