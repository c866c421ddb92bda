#include "editor/pose_memories.h"

#include <QLineEdit>

#include "core/setup_file.h"
#include "editor/gradual_move.h"
#include "panel/servo_channels.h"
#include "panel/value_label.h"
#include "platform/toggle_button.h"

namespace pelmora {

PoseMemories::PoseMemories(const MemoryControls &controls, ServoChannels &channels, GradualMove &move,
                           QObject *parent)
    : QObject(parent), c_(controls), channels_(channels), move_(move)
{
    setObjectName(QStringLiteral("poseMemories"));
    for (int m = 0; m < MemoryCount; ++m) {
        connect(c_.storeToggles[m], &ToggleButton::clickedByUser, this, [this, m] { storeMemory(m); });
        connect(c_.recallToggles[m], &ToggleButton::clickedByUser, this, [this, m] { recallMemory(m); });
        connect(c_.nameBoxes[m], &QLineEdit::textChanged, this, &PoseMemories::contentsChanged);
    }
}

void PoseMemories::forgetAll()
{
    for (Pose &pose : memories_)
        pose.fill(StartPosition);
}

void PoseMemories::applyMemories(const PanelSetup &setup)
{
    memories_ = setup.memories;
}

// Each name set counts as a change of the setup, as a typed one does.
void PoseMemories::applyNames(const PanelSetup &setup)
{
    for (int m = 0; m < MemoryCount; ++m)
        c_.nameBoxes[m]->setText(QString::fromStdU16String(setup.memoryNames[m]));
}

void PoseMemories::takeMemories(PanelSetup &setup) const
{
    setup.memories = memories_;
}

void PoseMemories::takeNames(PanelSetup &setup) const
{
    for (int m = 0; m < MemoryCount; ++m)
        setup.memoryNames[m] = c_.nameBoxes[m]->text().toStdU16String();
}

// A position is stored as its label text reads back: only "." is a decimal
// point, so under a locale with a decimal comma the fraction is dropped.
// Whatever the slider holds, the byte stays within 0..255.
void PoseMemories::storeMemory(int m)
{
    for (int i = 0; i < ChannelCount; ++i)
        memories_[std::size_t(m)][std::size_t(i)] = readLabelPosition(valueLabelText(channels_.position(i)));
    for (int j = 0; j < MemoryCount; ++j)
        c_.storeToggles[j]->setOn(false);
    c_.storeToggles[m]->setOn(true);
    emit contentsChanged();
}

void PoseMemories::recallMemory(int m)
{
    move_.moveTo(memories_[std::size_t(m)], [this, m] {
        for (int j = 0; j < MemoryCount; ++j)
            c_.recallToggles[j]->setOn(false);
        c_.recallToggles[m]->setOn(true);
    });
}

} // namespace pelmora
