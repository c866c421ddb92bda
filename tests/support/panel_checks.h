#pragma once
// Checks on the whole window that several tests share.
#include <QList>
#include <QStringList>
#include <array>

#include "support/window_parts.h"
#include "support/fakes.h"

namespace pelmora::testing {

// Every message is three bytes: the preamble, or the sync byte, a channel
// and a position that can never be taken for the sync byte.
inline bool wellFormed(const RecordingLink &link)
{
    for (const auto &e : link.events) {
        if (e.kind != RecordingLink::Event::Write && e.kind != RecordingLink::Event::Dropped)
            continue;
        if (e.bytes.size() != 3)
            return false;
        const auto byte = [&e](int k) { return quint8(e.bytes[k]); };
        const bool preamble = e.bytes == QByteArray(3, '\0');
        if (!preamble && (byte(0) != SyncByte || byte(1) >= 16 || byte(2) == SyncByte))
            return false;
    }
    return true;
}

// What a setup load may change, to compare before and after a refused file.
struct PanelPicture {
    QList<double> positions;
    QList<int> limits;
    QList<bool> toggles;
    QStringList texts;
    std::array<Pose, 20> memories;
    QString program;

    explicit PanelPicture(const MainWindow &w) : memories(poseMemories(w).memories()), program(programEditor(w)->text())
    {
        const PanelSetup links = takenLinks(w);
        for (int i = 0; i < 16; ++i) {
            positions << servoSlider(w, i)->position();
            limits << lowerLimitBar(w, i)->value() << upperLimitBar(w, i)->value();
            toggles << servoOnToggle(w, i)->isOn() << links.link[i] << links.invert[i];
            texts << servoNameBox(w, i)->text() << oldValueLabel(w, i)->text() << currentValueLabel(w, i)->text();
        }
        for (int m = 0; m < 20; ++m)
            texts << memoryNameBox(w, m)->text();
    }
    bool operator==(const PanelPicture &) const = default;
};

} // namespace pelmora::testing
