/*
 * Gives test cases typed handles on a running window by searching its tree of child objects, so a
 * case needs no access to the window's own members. The small accessors rest on two lookups, one
 * by object name and one by type alone, and hold no state: each call searches again. The helpers
 * at the end combine these accessors into whole user actions, such as storing a pose, or into
 * values to compare. Object names here must match those the window sets, since a mismatch shows up
 * only when a test runs.
 */
#pragma once
// The window's controls, found by their objectNames, and its concerns,
// found by their types: what a test drives and asks.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "core/setup_file.h"
#include "core/timing.h"
#include "editor/edit_page.h"
#include "editor/gradual_move.h"
#include "editor/insert_tools.h"
#include "editor/motion_clock.h"
#include "editor/pose_memories.h"
#include "editor/program_document.h"
#include "editor/program_player.h"
#include "panel/controller_link.h"
#include "panel/servo_channels.h"
#include "panel/servo_panel.h"
#include "platform/program_editor.h"
#include "platform/servo_slider.h"
#include "platform/tick_timer.h"
#include "platform/toggle_button.h"
#include "setup/setup_document.h"
#include "setup/setup_page.h"
#include "window/main_window.h"

namespace pelmora::testing {

// The window keeps ownership of what is returned, so the pointer is good only while that window
// and its child live.
template <typename T>
T *named(const QWidget &w, const QString &name)
{
    // The search goes through all descendants, not just direct children, and needs both the name
    // and the type to match. A right name with the wrong T finds nothing.
    T *found = w.findChild<T *>(name);
    // The message carries the name that was looked up. Where Qt asserts are compiled out, a failed
    // lookup returns null to the caller instead of stopping here.
    Q_ASSERT_X(found, "named", qPrintable(name));
    return found;
}
template <typename T>
T *named(const QWidget &w, const char *name, int index)
{
    // Joins name and index with an underscore, so "servoSlider" and 3 look up "servoSlider_3". The
    // index is not range-checked; one without a control fails in the lookup above.
    return named<T>(w, QLatin1String(name) + QLatin1Char('_') + QString::number(index));
}
template <typename T>
T &concern(const QWidget &w)
{
    // With no name given, the first descendant of type T is taken, so this suits types the window
    // holds once. The widget passed in is not itself a candidate.
    T *found = w.findChild<T *>();
    Q_ASSERT(found);
    return *found;
}

inline ServoSlider *servoSlider(const QWidget &w, int i) { return named<ServoSlider>(w, "servoSlider", i); }
inline QScrollBar *nudgeBar(const QWidget &w, int i) { return named<QScrollBar>(w, "nudgeBar", i); }
inline QLineEdit *servoNameBox(const QWidget &w, int i) { return named<QLineEdit>(w, "servoNameBox", i); }
inline ToggleButton *servoOnToggle(const QWidget &w, int i) { return named<ToggleButton>(w, "servoOnToggle", i); }
inline QScrollBar *upperLimitBar(const QWidget &w, int i) { return named<QScrollBar>(w, "upperLimitBar", i); }
inline QScrollBar *lowerLimitBar(const QWidget &w, int i) { return named<QScrollBar>(w, "lowerLimitBar", i); }
inline QLabel *upperLimitLabel(const QWidget &w, int i) { return named<QLabel>(w, "upperLimitLabel", i); }
inline QLabel *lowerLimitLabel(const QWidget &w, int i) { return named<QLabel>(w, "lowerLimitLabel", i); }
inline ToggleButton *linkToggle(const QWidget &w, int i) { return named<ToggleButton>(w, "linkToggle", i); }
inline ToggleButton *invertToggle(const QWidget &w, int i) { return named<ToggleButton>(w, "invertToggle", i); }
inline QRadioButton *port1Button(const QWidget &w) { return named<QRadioButton>(w, QStringLiteral("port1Button")); }
inline QRadioButton *port2Button(const QWidget &w) { return named<QRadioButton>(w, QStringLiteral("port2Button")); }
inline QLabel *currentValueLabel(const QWidget &w, int i) { return named<QLabel>(w, "currentValueLabel", i); }
inline QLabel *oldValueLabel(const QWidget &w, int i) { return named<QLabel>(w, "oldValueLabel", i); }
inline QLineEdit *memoryNameBox(const QWidget &w, int m) { return named<QLineEdit>(w, "memoryNameBox", m); }
inline ToggleButton *memoryStoreToggle(const QWidget &w, int m) { return named<ToggleButton>(w, "memoryStoreToggle", m); }
inline ToggleButton *memoryRecallToggle(const QWidget &w, int m) { return named<ToggleButton>(w, "memoryRecallToggle", m); }
inline ProgramEditor *programEditor(const QWidget &w) { return named<ProgramEditor>(w, QStringLiteral("programEditor")); }
inline ServoPanel *servoPanel(const QWidget &w) { return named<ServoPanel>(w, QStringLiteral("servoPanel")); }
inline SetupPage *setupPage(const QWidget &w) { return named<SetupPage>(w, QStringLiteral("setupPage")); }
inline EditPage *editPage(const QWidget &w) { return named<EditPage>(w, QStringLiteral("editPage")); }
inline TickTimer *tickTimer(const QWidget &w) { return named<TickTimer>(w, QStringLiteral("tickTimer")); }
inline QLabel *linkMessage(const QWidget &w) { return named<QLabel>(w, QStringLiteral("linkMessage")); }
// An action is not a widget, but it is found the same way as long as it sits in the window's
// object tree.
inline QAction *action(const QWidget &w, const char *name) { return named<QAction>(w, QLatin1String(name)); }

inline ServoChannels &channels(const QWidget &w) { return concern<ServoChannels>(w); }
inline ControllerLink &controllerLink(const QWidget &w) { return concern<ControllerLink>(w); }
inline MotionClock &motionClock(const QWidget &w) { return concern<MotionClock>(w); }
inline GradualMove &gradualMove(const QWidget &w) { return concern<GradualMove>(w); }
inline PoseMemories &poseMemories(const QWidget &w) { return concern<PoseMemories>(w); }
inline ProgramDocument &programDocument(const QWidget &w) { return concern<ProgramDocument>(w); }
inline InsertTools &insertTools(const QWidget &w) { return concern<InsertTools>(w); }
inline ProgramPlayer &player(const QWidget &w) { return concern<ProgramPlayer>(w); }
inline SetupDocument &setupDocument(const QWidget &w) { return concern<SetupDocument>(w); }

// Every channel's link and inversion as a save takes them: an even channel's
// from its pair's toggles, an odd one's as a setup file gave them.
inline PanelSetup takenLinks(const QWidget &w)
{
    PanelSetup links;
    channels(w).takeLinks(links);
    return links;
}

inline Pose filledPose(std::uint8_t position)
{
    Pose pose;
    pose.fill(position);
    return pose;
}
// The pose is taken by value, so the caller's own is unchanged: withPosition(filledPose(100), 3,
// 20) yields 100 everywhere except 20 at index 3. Channels count from 0.
inline Pose withPosition(Pose pose, int channel, std::uint8_t position)
{
    pose[std::size_t(channel)] = position;
    return pose;
}

// Moves the pause step slider, as the user does, to the step that waits these ticks.
inline void choosePauseTicks(const QWidget &w, std::int16_t ticks)
{
    const auto step = std::find(PauseStepTable.begin(), PauseStepTable.end(), ticks);
    Q_ASSERT(step != PauseStepTable.end());
    // The slider's value is the index in the table, not the tick count: ticks found in the third
    // entry move it to 2.
    editPage(w)->pauseStepSlider->moveByUser(int(step - PauseStepTable.begin()));
}

// Stores the pose in memory m as the user does: the sliders stand at the
// pose when the store toggle is clicked. The sliders are put back after,
// and nothing is sent.
inline void storePose(const QWidget &w, int m, const Pose &pose)
{
    // Held as double, as the sliders report it, so a fractional position is put back without
    // rounding.
    std::array<double, 16> before{};
    for (int i = 0; i < 16; ++i) {
        // Must be read before the next line overwrites it.
        before[std::size_t(i)] = servoSlider(w, i)->position();
        servoSlider(w, i)->setPosition(pose[std::size_t(i)]);
    }
    // The click emits its signals before it returns, while the sliders still stand at the pose.
    // Restoring them any earlier would store the old positions instead.
    memoryStoreToggle(w, m)->click();
    for (int i = 0; i < 16; ++i)
        servoSlider(w, i)->setPosition(before[std::size_t(i)]);
}

// Which document a save-changes prompt is raised for.
enum class Document { Program, Setup };
inline bool offerToSave(const QWidget &w, Document document)
{
    // The result is the chosen document's own answer, passed on unchanged. A case that expects the
    // prompt has to plan its reply beforehand.
    return document == Document::Program ? programDocument(w).offerToSave() : setupDocument(w).offerToSave();
}

} // namespace pelmora::testing
