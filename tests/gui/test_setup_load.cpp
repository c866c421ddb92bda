// Open Config and the default setup: a file onto the panel and the wire,
// the port switch, and damaged files refused whole.
#include <QtTest>

#include <cmath>
#include <limits>

#include "dialogs/application.h"
#include "editor/program_texts.h"
#include "setup/setup_texts.h"
#include "setup_fixture.h"
#include "support/panel_checks.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;
using Kind = RecordingLink::Event::Kind;

namespace {

// The messages of the closing send: every channel in order, each linked
// master followed by its partner.
const QString FixtureSends = QStringLiteral("ff0064 ff01a4 ff01a4 ff023c ff0350 ff0350 ff04dc ff0528 ff065a "
                                            "ff077e ff0801 ff09fe ff0a7f ff0b1e ff0c2d ff0dc8 ff0e0a ff0ffa");

// Writes the bytes into the window fixture's own folder and returns the full path, ready to be
// given as a file choice. That folder is also where a starting window finds its default setup, so
// a file meant for that must be written before the start.
QString writeFixture(WindowFixture &f, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(f.folder.path()).filePath(name);
    writeAll(path, bytes);
    return path;
}

// Chooses the file in Open Config; the panel counts as saved, so no prompt.
void open(WindowFixture &f, const QString &path)
{
    setupDocument(*f.window).setModified(false);
    // Queued before the call, because openSetup takes its answer from the dialog while it runs.
    // The load is over when openSetup returns, so callers can check the panel at once.
    f.dialogs.answers.push_back(FileChoice{path, QFileInfo(path).fileName()});
    setupDocument(*f.window).openSetup();
}

} // namespace

// Most slots write a setup file, made from FixturePanel or damaged on purpose, and give it to
// openSetup through a prepared dialog answer. The file is checked as a whole first; then port,
// limits, positions, names, links and memories reach the panel, and a closing send puts every
// channel on the wire. Slots compare the panel with the same FixturePanel that made the bytes, or
// with a PanelPicture taken earlier. The recorded link is cleared before the load, so that only
// the load's own traffic counts.
class SetupLoadTest : public QObject {
    Q_OBJECT
private slots:
    void fixtureReachesPanelAndWire()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Serves twice, as the source of the file's bytes and as the expected values below.
        const FixturePanel panel;
        const QString path = writeFixture(f, QStringLiteral("arm.pm2"), panel.bytes());
        // Kept so that the check after the load can show that a good file leaves the caption
        // alone.
        const QString caption = w.windowTitle();
        f.link.clear();

        open(f, path);

        QCOMPARE(f.link.wire(), FixtureSends);
        // Reads the links of all sixteen channels. The toggles could not show this, since only
        // even channels have them.
        const PanelSetup links = takenLinks(w);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(servoSlider(w, i)->position(), panel.positions[i]);
            QCOMPARE(servoOnToggle(w, i)->isOn(), panel.on[i]);
            QCOMPARE(lowerLimitBar(w, i)->value(), int(panel.lower[i]));
            QCOMPARE(upperLimitBar(w, i)->value(), int(panel.upper[i]));
            // The slider's own range must follow the limit bars, or positions would be held to the
            // old range.
            QCOMPARE(servoSlider(w, i)->minimum(), int(panel.lower[i]));
            QCOMPARE(servoSlider(w, i)->maximum(), int(panel.upper[i]));
            QCOMPARE(links.link[i], panel.link[i]);
            QCOMPARE(links.invert[i], panel.invert[i]);
            if (i % 2 == 0) {
                QCOMPARE(linkToggle(w, i)->isOn(), panel.link[i]);
                QCOMPARE(invertToggle(w, i)->isOn(), panel.invert[i]);
            }
            // The file holds one Latin-1 byte for each character, so the accented letter of
            // channel 3 must survive, as must the trailing blank.
            QCOMPARE(servoNameBox(w, i)->text(), QString::fromLatin1(panel.servoNames[i]));
            // Shown from its start, not scrolled to its filling blanks.
            QCOMPARE(servoNameBox(w, i)->cursorPosition(), 0);
        }
        QCOMPARE(servoNameBox(w, 0)->text(), QStringLiteral("Servo 0 "));
        QCOMPARE(servoNameBox(w, 3)->text(), QStringLiteral("Hombro\u00E9 "));
        for (int m = 0; m < 20; ++m) {
            QCOMPARE(memoryNameBox(w, m)->text(), QString::fromLatin1(panel.memoryNames[m]));
            QCOMPARE(memoryNameBox(w, m)->cursorPosition(), 0);
            for (int s = 0; s < 16; ++s)
                QCOMPARE(poseMemories(w).memories()[m][s], panel.memories[m][s]);
        }
        // Channel 0 is inverted: 254 - 100 + 10 = 164, the a4 sent for channel 1. Channel 2 is
        // direct: 60.5 + 20 = 80.5, which goes to the even 80, hex 50, for channel 3.
        QCOMPARE(channels(w).linkOffset(0), std::int16_t(10));
        QCOMPARE(channels(w).linkOffset(2), std::int16_t(20));
        // Sending a position marks the setup changed, yet after Open the panel equals its file and
        // must count as saved.
        QVERIFY(!setupDocument(w).isModified());
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("arm.pm2"));
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(f.dialogs.asked.back().request.title, QStringLiteral("Open Control Panel "));
        // Counted from one, so 2 picks the Panel Setup entry.
        QCOMPARE(f.dialogs.asked.back().request.filterIndex, 2);
        QCOMPARE(f.dialogs.asked.back().request.filter, QStringLiteral("All Files (*.*)|*.*|Panel Setup (*.PM2)|*.pm2"));
        QCOMPARE(f.dialogs.asked.back().request.defaultExt, QStringLiteral(".pm2"));
        // The name offered is the one from before the load; arm.pm2 becomes current only through
        // the choice.
        QCOMPARE(f.dialogs.asked.back().request.fileName, QStringLiteral("NoTitle.pm2"));
        QVERIFY(!f.dialogs.asked.back().save);
    }

    // The program's own save gives back the file it loaded, byte for byte.
    void loadedFixtureSavesBackUnchanged()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QByteArray fixture = FixturePanel().bytes();
        open(f, writeFixture(f, QStringLiteral("in.pm2"), fixture));
        const QString out = QDir(f.folder.path()).filePath(QStringLiteral("out.pm2"));
        // A second name, so that the comparison reads what the save wrote and not the untouched
        // input.
        f.dialogs.answers.push_back(FileChoice{out, QStringLiteral("out.pm2")});
        setupDocument(w).saveSetup();
        QCOMPARE(readAll(out), fixture);
    }

    // Save, change everything, open: the saved panel comes back, also where
    // the panel's limits before the load were narrower or crossed the file's.
    void roundTripThroughTheWindow()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        open(f, writeFixture(f, QStringLiteral("in.pm2"), FixturePanel().bytes()));
        // Taken before the save, as the state that must come back after everything below has been
        // altered.
        const PanelPicture saved(w);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("round.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("round.pm2")});
        setupDocument(w).saveSetup();

        // Starts from the present links and alters link and invert only.
        PanelSetup unlinked = takenLinks(w);
        for (int i = 0; i < 16; ++i) {
            unlinked.link[i] = false;
            unlinked.invert[i] = !unlinked.invert[i];
        }
        // The odd channels' links are given only by a setup file.
        channels(w).applyLinks(unlinked);
        for (int i = 0; i < 16; ++i) {
            servoOnToggle(w, i)->setOn(!servoOnToggle(w, i)->isOn());
            // The range is opened before the position is set. Channel 4, for one, is limited to
            // 200..250 and would hold 127 at 200.
            lowerLimitBar(w, i)->setValue(1);
            upperLimitBar(w, i)->setValue(254);
            servoSlider(w, i)->setPosition(127);
            servoNameBox(w, i)->setText(QStringLiteral("x%1").arg(i));
        }
        for (int m = 0; m < 20; ++m)
            storePose(w, m, filledPose(3));
        // Channel 4 (file 200..250) below the file's pair, channel 5 (file
        // 20..60, at 40) between limits that exclude its position.
        upperLimitBar(w, 4)->setValue(100);
        // Channel 5 now runs from 100 to 150 while the file wants 40. A load that set positions
        // ahead of limits would leave it at 100.
        lowerLimitBar(w, 5)->setValue(100);
        upperLimitBar(w, 5)->setValue(150);
        for (int m = 0; m < 20; ++m)
            memoryNameBox(w, m)->setText(QStringLiteral("m"));
        // A stale offset that the load must replace: with -7 left in force, channel 1 would be
        // sent 254 - 100 - 7 = 147 instead of 164.
        for (int i = 0; i < 16; ++i)
            channels(w).setLinkOffset(i, -7);
        f.link.clear();

        open(f, path);

        // Only the end is compared, which leaves room for messages sent while the limits change.
        // The closing send has to come last.
        QVERIFY(f.link.wire().endsWith(FixtureSends));
        // Compared part by part, so that a failure tells which group of the panel did not come
        // back.
        const PanelPicture loaded(w);
        QCOMPARE(loaded.positions, saved.positions);
        QCOMPARE(loaded.limits, saved.limits);
        QCOMPARE(loaded.toggles, saved.toggles);
        QCOMPARE(loaded.texts, saved.texts);
        QVERIFY(loaded.memories == saved.memories);
    }

    // Each bar of the file is set against the limits the panel shows at that
    // moment; the file's pair stands whatever they were.
    void limitsAgainstThePanel_data()
    {
        QTest::addColumn<int>("panelLower");
        QTest::addColumn<int>("panelUpper");
        QTest::addColumn<int>("fileLower");
        QTest::addColumn<int>("fileUpper");
        QTest::newRow("within the panel's") << 1 << 254 << 100 << 150;
        // 149 is the highest lower limit that still fits under the panel's upper limit of 150.
        QTest::newRow("lower one below the panel's upper") << 1 << 150 << 149 << 200;
        // The file's own pair 150..200 is valid, but its lower limit meets the panel's old upper
        // limit and leaves no range between them.
        QTest::newRow("lower equal to the panel's upper") << 1 << 150 << 150 << 200;
        QTest::newRow("lower above the panel's upper") << 1 << 150 << 180 << 200;
        // The mirrored case: the file's upper limit of 100 meets the panel's old lower limit of
        // 100.
        QTest::newRow("upper equal to the panel's lower") << 100 << 254 << 20 << 100;
        QTest::newRow("upper below the panel's lower") << 100 << 254 << 20 << 60;
    }

    void limitsAgainstThePanel()
    {
        QFETCH(int, panelLower);
        QFETCH(int, panelUpper);
        QFETCH(int, fileLower);
        QFETCH(int, fileUpper);
        constexpr int channel = 10;
        WindowFixture f;
        MainWindow &w = f.start();
        // Each panel pair of the table includes the starting position 127, so preparing the limits
        // does not push the slider.
        upperLimitBar(w, channel)->setValue(panelUpper);
        lowerLimitBar(w, channel)->setValue(panelLower);
        FixturePanel panel;
        panel.lower[channel] = quint8(fileLower);
        panel.upper[channel] = quint8(fileUpper);
        // One above the file's lower limit. In the row 180..200 this is 181, which the panel's old
        // upper limit of 150 would have held back.
        panel.positions[channel] = fileLower + 1;
        f.link.clear();

        open(f, writeFixture(f, QStringLiteral("limits.pm2"), panel.bytes()));

        QCOMPARE(lowerLimitBar(w, channel)->value(), fileLower);
        QCOMPARE(upperLimitBar(w, channel)->value(), fileUpper);
        QCOMPARE(lowerLimitLabel(w, channel)->text(), QString::number(fileLower));
        QCOMPARE(upperLimitLabel(w, channel)->text(), QString::number(fileUpper));
        QCOMPARE(servoSlider(w, channel)->minimum(), fileLower);
        QCOMPARE(servoSlider(w, channel)->maximum(), fileUpper);
        QCOMPARE(servoSlider(w, channel)->position(), double(fileLower + 1));
        // Channel 11 directly after channel 10 marks the closing send, where channels go out in
        // order. For a lower limit of 100 the text is "ff0a65 ff0b".
        QVERIFY(f.link.wire().contains(QString::asprintf("ff0a%02x ff0b", fileLower + 1)));
    }

    // Every load shows the names from their start, also a name that comes
    // back as the box already holds it, from the file just saved or opened;
    // only a name the load changes counts as a change.
    void namesFromTheirStartAfterEveryLoad_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("changesAtTheLast");
        // The panel's own names differ from what their file gives back, so the first load changes
        // the text once. From the second load on, box and file agree and no change is raised.
        QTest::newRow("saved, opened once") << true << 1 << 1;
        QTest::newRow("saved, opened twice") << true << 2 << 0;
        QTest::newRow("saved, opened three times") << true << 3 << 0;
        QTest::newRow("another file, opened twice") << false << 2 << 0;
    }

    void namesFromTheirStartAfterEveryLoad()
    {
        QFETCH(bool, savedFirst);
        QFETCH(int, opens);
        QFETCH(int, changesAtTheLast);
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("names.pm2"));
        if (savedFirst)
            f.saveSetup(QStringLiteral("names.pm2"));
        else
            writeFixture(f, QStringLiteral("names.pm2"), FixturePanel().bytes());

        // Runs one time less than the row says, because the last open is the one the spies watch:
        // for three opens, two happen here.
        for (int n = 1; n < opens; ++n)
            open(f, path);
        // Made after the earlier loads, so that their changes are not counted. One servo box and
        // one memory box stand for the others.
        const QSignalSpy servoChanges(servoNameBox(w, 10), &QLineEdit::textChanged);
        const QSignalSpy memoryChanges(memoryNameBox(w, 19), &QLineEdit::textChanged);
        open(f, path);

        QCOMPARE(servoChanges.count(), changesAtTheLast);
        QCOMPARE(memoryChanges.count(), changesAtTheLast);
        for (int i = 0; i < 16; ++i) {
            // The start of the name must be shown without the load giving the box the focus.
            QVERIFY(!servoNameBox(w, i)->hasFocus());
            QCOMPARE(servoNameBox(w, i)->cursorPosition(), 0);
        }
        for (int m = 0; m < 20; ++m) {
            QVERIFY(!memoryNameBox(w, m)->hasFocus());
            QCOMPARE(memoryNameBox(w, m)->cursorPosition(), 0);
        }
    }

    void portSwitch_data()
    {
        QTest::addColumn<bool>("port2Fails");
        QTest::addColumn<bool>("choosePort1");
        QTest::addColumn<int>("filePort");
        QTest::addColumn<int>("portAfter");
        QTest::addColumn<QList<Kind>>("before");
        QTest::addColumn<QString>("preamble");
        // The window starts on port 2, so port 1 has to be clicked first. The switch closes the
        // old port, opens the new one and writes the preamble before any position.
        QTest::newRow("port 1 in use, file names 2")
            << false << true << 2 << 2 << QList<Kind>{Kind::Close, Kind::Open, Kind::Write} << "000000";
        QTest::newRow("port 2 in use, file names 1")
            << false << false << 1 << 1 << QList<Kind>{Kind::Close, Kind::Open, Kind::Write} << "000000";
        // Port 2 refuses at the start and again at the load, so the link ends on port 1 and the
        // preamble and all positions go there.
        QTest::newRow("port 2 unusable, file names 2")
            << true << false << 2 << 1 << QList<Kind>{Kind::Close, Kind::Open, Kind::Write} << "000000";
        // Nothing is reopened when the port stays the same: the first event is already a write,
        // and no preamble goes out.
        QTest::newRow("file names the port in use") << false << false << 2 << 2 << QList<Kind>{Kind::Write} << "";
    }

    void portSwitch()
    {
        QFETCH(bool, port2Fails);
        QFETCH(bool, choosePort1);
        QFETCH(int, filePort);
        QFETCH(int, portAfter);
        QFETCH(QList<Kind>, before);
        QFETCH(QString, preamble);

        WindowFixture f;
        if (port2Fails)
            f.link.failingPorts = {2};
        MainWindow &w = f.start();
        if (choosePort1)
            port1Button(w)->click();
        // Noted before the load, because the file switches the link but leaves the option buttons
        // as they are, even where they then differ from the port in use.
        const bool option1 = port1Button(w)->isChecked();
        const bool option2 = port2Button(w)->isChecked();
        FixturePanel panel;
        panel.port = qint16(filePort);
        f.link.clear();

        open(f, writeFixture(f, QStringLiteral("port.pm2"), panel.bytes()));

        // Just the first events are compared; the writes of the closing send follow them.
        QCOMPARE(f.link.kinds().mid(0, before.size()), before);
        QCOMPARE(f.link.port(), portAfter);
        QCOMPARE(controllerLink(w).port(), portAfter);
        QCOMPARE(f.link.wire(), (preamble.isEmpty() ? QString() : preamble + ' ') + FixtureSends);
        // The wire of this one port equals the whole wire, so nothing went to the port left
        // behind.
        QCOMPARE(f.link.wire(portAfter), f.link.wire());
        QCOMPARE(port1Button(w)->isChecked(), option1);
        QCOMPARE(port2Button(w)->isChecked(), option2);
    }

    // What a click on the toggles would do, the load leaves undone.
    void togglesTakeTheirStateOnly()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        open(f, writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes()));

        // Channel 6 shows off, keeps its controls and hears no off message.
        QVERIFY(!servoOnToggle(w, 6)->isOn());
        QVERIFY(servoSlider(w, 6)->isEnabled());
        QVERIFY(nudgeBar(w, 6)->isEnabled());
        QVERIFY(lowerLimitBar(w, 6)->isEnabled());
        // Position 0 is the off message, which a click would have sent. The closing send still
        // gives channel 6 its position 90, hex 5a, although it shows off.
        QVERIFY(!f.link.wire().contains(QStringLiteral("ff0600")));
        QVERIFY(f.link.wire().contains(QStringLiteral("ff065a")));
        // The linked partner's slider is held by its master; the rest stays.
        QVERIFY(!servoSlider(w, 1)->isEnabled());
        QVERIFY(nudgeBar(w, 1)->isEnabled());
        // The linked master's invert toggle is out of sight after the load, though its state has
        // been taken.
        QVERIFY(invertToggle(w, 0)->isHidden());
    }

    void nudgeReferencePerChannel()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Moves two bars off their rest of 500, so that a reference left at 500 would show.
        nudgeBar(w, 0)->setValue(520);
        nudgeBar(w, 5)->setValue(480);
        open(f, writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes()));
        // Compared with what the bar shows now and not with 520, since the rule is that reference
        // and bar agree after a load.
        QCOMPARE(channels(w).rememberedNudgeBar(0), std::int16_t(nudgeBar(w, 0)->value()));
        QCOMPARE(channels(w).rememberedNudgeBar(5), std::int16_t(nudgeBar(w, 5)->value()));
        QCOMPARE(channels(w).rememberedNudgeBar(9), std::int16_t(500));

        f.link.clear();
        // One step up from 40 gives 41, hex 29. A step measured from a reference that does not
        // match the bar would make the servo jump.
        nudgeBar(w, 5)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0529"));
    }

    void emptyProgramGetsStartPoseAndSixteenLines()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The empty editor is the condition for getting all sixteen lines; a program with text
        // takes the road of the next slot.
        QVERIFY(programEditor(w)->text().isEmpty());
        open(f, writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes()));

        // Program lines round halves up, so channel 2 at 60.5 is written as 061, while the wire
        // carries 60.
        QCOMPARE(programEditor(w)->text(), QStringLiteral("000,100\r\n001,164\r\n002,061\r\n003,081\r\n"
                                                     "004,220\r\n005,040\r\n006,090\r\n007,127\r\n"
                                                     "008,001\r\n009,254\r\n010,127\r\n011,030\r\n"
                                                     "012,045\r\n013,200\r\n014,010\r\n015,250\r\n"));
        // The start pose rounds halves to even as the wire does: channel 2 is 60 here and channel
        // 7 is 126, where their program lines say 061 and 127.
        const Pose startPose{100, 164, 60, 80, 220, 40, 90, 126, 1, 254, 127, 30, 45, 200, 10, 250};
        QVERIFY(gradualMove(w).startPose() == startPose);
        QVERIFY(programDocument(w).isChanged());
        QCOMPARE(oldValueLabel(w, 2)->text(), QStringLiteral("60.5"));
    }

    // Into a program that already holds lines go only the channels whose
    // loaded old-value label differs from the text the closing send writes:
    // "40 " (blank-filled) is not "40", "60." is not "60.5".
    void nonEmptyProgramGetsTheChangedChannels()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(QStringLiteral("255,000\r\n"));
        // Seven characters and the two of the line end make 9, so the cursor stands after the
        // existing line and new lines follow it.
        programEditor(w)->setSelectionStart(9);
        // Kept for comparison: a program that already has lines must keep its start pose.
        const Pose startPose = gradualMove(w).startPose();
        QVERIFY(!programDocument(w).isChanged());
        open(f, writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes()));

        // The file's old-value labels hold three characters. Channels at three-digit whole
        // positions, such as 0 at 100 or 4 at 220, match their label and add no line; shorter or
        // fractional ones differ and do.
        QCOMPARE(programEditor(w)->text(), QStringLiteral("255,000\r\n002,061\r\n003,081\r\n005,040\r\n006,090\r\n"
                                                     "007,127\r\n008,001\r\n011,030\r\n012,045\r\n014,010\r\n"));
        QVERIFY(gradualMove(w).startPose() == startPose);
        QVERIFY(programDocument(w).isChanged());
        // After the closing send the old-value labels have caught up with the current ones on all
        // channels, also those that added no line.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(oldValueLabel(w, i)->text(), currentValueLabel(w, i)->text());
    }

    void defaultSetup_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("default.pm2") << "default.pm2" << true << true;
        // The default setup is found whatever the case of its name.
        QTest::newRow("Default.PM2") << "Default.PM2" << true << true;
        QTest::newRow("no default file") << "other.pm2" << true << false;
        QTest::newRow("damaged default.pm2") << "default.pm2" << false << false;
    }

    void defaultSetup()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, valid);
        QFETCH(bool, loaded);

        WindowFixture f;
        const QByteArray bytes = FixturePanel().bytes();
        // Written before the start, because the window looks for its default setup while starting.
        // Cut to 1000 bytes, the file is too short to be a setup.
        writeAll(QDir(f.folder.path()).filePath(fileName), valid ? bytes : bytes.left(1000));
        MainWindow &w = f.start();

        // The preamble comes from opening the port at the start, so it is there even when no setup
        // is loaded.
        QCOMPARE(f.link.wire(), loaded ? QStringLiteral("000000 ") + FixtureSends : QStringLiteral("000000"));
        QCOMPARE(servoSlider(w, 4)->position(), loaded ? 220.0 : 127.0);
        // Unlike a file chosen in Open Config, a loaded default leaves the setup marked as changed
        // and without a file name of its own.
        QCOMPARE(setupDocument(w).isModified(), loaded);
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("NoTitle.pm2"));
        // A damaged default is passed over silently: the caption shows no reading error.
        QCOMPARE(w.windowTitle(), application::WindowCaption);
    }

    void refusedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = FixturePanel().bytes();
        // Replaces as many bytes as it puts in, on a copy, so the file keeps its length and the
        // poked value is the only reason for refusal.
        auto poked = [&good](int at, QByteArray with) { return QByteArray(good).replace(at, with.size(), with); };
        auto position = [&poked](double value) {
            QByteArray b(8, '\0');
            // Positions are eight-byte little-endian doubles after the two bytes of the port, so
            // channel 9 starts at 2 + 8 * 9 = 74.
            qToLittleEndian(std::bit_cast<quint64>(value), b.data());
            return poked(2 + 8 * 9, b);
        };
        QTest::newRow("empty") << QByteArray();
        // A full setup has 1314 bytes.
        QTest::newRow("one byte short") << good.left(1313);
        // The length is given because a plain literal would end at its first zero byte.
        QTest::newRow("port 0") << poked(0, QByteArray("\x00\x00", 2));
        QTest::newRow("port 3") << poked(0, QByteArray("\x03\x00", 2));
        QTest::newRow("port -1") << poked(0, QByteArray("\xff\xff", 2));
        // The limits lie in pairs from byte 162, lower before upper, so channel 7 has its lower
        // limit at 162 + 14 = 176.
        QTest::newRow("lower limit 0") << poked(162 + 2 * 7, QByteArray(1, '\0'));
        // 254 is the top of the range, so no upper limit could lie above this one.
        QTest::newRow("lower limit 254") << poked(162 + 2 * 7, QByteArray(1, char(254)));
        QTest::newRow("upper limit 0") << poked(163 + 2 * 15, QByteArray(1, '\0'));
        QTest::newRow("upper limit 255") << poked(163, QByteArray(1, char(255)));
        // Hex C8 over 64 is a lower limit of 200 with an upper limit of 100; each value alone is
        // allowed.
        QTest::newRow("lower limit above upper") << poked(162 + 2 * 2, QByteArray("\xC8\x64"));
        // Equal limits are refused too, as they would leave the slider no range.
        QTest::newRow("lower limit equal to upper") << poked(162 + 2 * 4, QByteArray("\xC8\xC8"));
        QTest::newRow("NaN position") << position(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinite position") << position(-std::numeric_limits<double>::infinity());
        // Each channel has fourteen bytes from 1090 on, and sixteen of them end at 1314. The text
        // would read as a number, nine thousand million, so being a number is not enough.
        QTest::newRow("old-value label 9e9") << poked(1090 + 14 * 6 + 4, QByteArray("9e9"));
    }

    // Nothing of a refused file reaches the panel or the wire.
    void refusedFile()
    {
        QFETCH(QByteArray, bytes);
        WindowFixture f;
        MainWindow &w = f.start();
        // The fixture names port 2. Being on port 1 makes a load that switches the port before
        // refusing the file visible.
        port1Button(w)->click();
        // Takes the panel away from its starting state, so that a refusal which reset the panel
        // would show in the comparison.
        servoSlider(w, 3)->moveByUser(90);
        const PanelPicture before(w);
        f.link.clear();

        open(f, writeFixture(f, QStringLiteral("bad.pm2"), bytes));

        // Looks at all events and not only the writes, so closing or reopening the port would fail
        // here as well.
        QVERIFY(f.link.events.empty());
        QVERIFY(PanelPicture(w) == before);
        QCOMPARE(controllerLink(w).port(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora: Error al leer los datos"));
        QVERIFY(!setupDocument(w).isModified());
    }

    void longerFileReadsAsItsSetup()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        // 1314 + 686 = 2000 bytes. The surplus is ignored, while a single missing byte is refused.
        open(f, writeFixture(f, QStringLiteral("long.pm2"), FixturePanel().bytes() + QByteArray(686, '\xff')));
        QCOMPARE(f.link.wire(), FixtureSends);
        QCOMPARE(w.windowTitle(), application::WindowCaption);
    }

    void missingOrCancelledFile()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString missing = QDir(f.folder.path()).filePath(QStringLiteral("none.pm2"));
        f.link.clear();
        open(f, missing);
        // The failed open must not leave an empty file behind.
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora: Error al leer los datos"));
        // The chosen name becomes current although the file could not be read.
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("none.pm2"));

        // The caption is put back so that the error text checked below can only come from the
        // second call.
        w.setWindowTitle(application::WindowCaption);
        setupDocument(w).setModified(false);
        setupDocument(w).openSetup();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora: Error al leer los datos"));
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("none.pm2"));
        QVERIFY(f.link.events.empty());
    }

    // Open Config offers to save a changed setup under its current name.
    void changedSetupIsOfferedForSaving()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 3)->moveByUser(90);
        QVERIFY(setupDocument(w).isModified());
        f.dialogs.answers.push_back(
            FileChoice{writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes()), QStringLiteral("arm.pm2")});
        QString asked;
        // Registered before the call, because the prompt opens and waits inside openSetup.
        f.modals.expect<SaveChangesPrompt>([&asked](SaveChangesPrompt *prompt) {
            asked = prompt->questionLabel->text();
            // No goes on with the load and drops the changed panel; the position 220 below shows
            // that the file came in.
            answerNo(prompt);
        });
        // Called directly, since the helper open would clear the changed flag and no prompt would
        // come.
        setupDocument(w).openSetup();
        QVERIFY2(asked.contains(QStringLiteral("NoTitle.pm2")), qPrintable(asked));
        QCOMPARE(servoSlider(w, 4)->position(), 220.0);
        QVERIFY(!setupDocument(w).isModified());
    }

    // A save or load asked for while a load is under way is ignored.
    void secondSetupCommandDuringLoadIsIgnored()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = writeFixture(f, QStringLiteral("arm.pm2"), FixturePanel().bytes());
        f.link.clear();
        // A zero timer fires as soon as the load yields to the event loop, so both commands arrive
        // in the middle of it.
        QTimer::singleShot(0, &w, [&w] {
            setupDocument(w).openSetup();
            setupDocument(w).saveSetup();
        });
        open(f, path);
        // One dialog in all: neither the second open nor the save got as far as asking for a file.
        QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
        QCOMPARE(f.link.wire(), FixtureSends);
    }
};

QTEST_MAIN(SetupLoadTest)
#include "test_setup_load.moc"
