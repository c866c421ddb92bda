// Handlers started inside the yields of other handlers: each pair ends, the
// clock stops, the wire carries whole messages and nothing the user did is lost.
#include <QtTest>

#include <QLabel>
#include <QtEndian>
#include <functional>

#include "core/messages.h"
#include "dialogs/application.h"
#include "editor/program_texts.h"
#include "setup/setup_texts.h"
#include "setup_fixture.h"
#include "support/panel_checks.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

const QString Program = QStringLiteral("003,090\r\n127,010\r\n003,091\r\n");

enum class Operation {
    Run,
    Recall,
    LoadSetup,
    SaveSetup,
    SwitchToPort1,
    SwitchToPort2,
    InsertValues,
    SmoothMovement,
    InsertPause,
    NewProgram,
    OpenProgram,
    Exit,
    CloseWindow,
    NarrowLimit,
    ToggleLink,
    Stop,
    PauseTwice,
};

const QList<std::pair<Operation, const char *>> Outer{
    {Operation::Run, "run"},
    {Operation::Recall, "recall"},
    {Operation::LoadSetup, "load"},
    {Operation::SaveSetup, "save"},
    {Operation::SwitchToPort1, "port 1"},
};

const QList<std::pair<Operation, const char *>> Inner{
    {Operation::Run, "play"},
    {Operation::Recall, "recall"},
    {Operation::LoadSetup, "load"},
    {Operation::SaveSetup, "save"},
    {Operation::SwitchToPort1, "port 1"},
    {Operation::SwitchToPort2, "port 2"},
    {Operation::InsertValues, "insert values"},
    {Operation::SmoothMovement, "smooth movement"},
    {Operation::InsertPause, "insert pause"},
    {Operation::NewProgram, "new program"},
    {Operation::OpenProgram, "open program"},
    {Operation::Exit, "exit"},
    {Operation::CloseWindow, "close"},
    {Operation::NarrowLimit, "limit"},
    {Operation::ToggleLink, "link"},
    {Operation::Stop, "stop"},
    {Operation::PauseTwice, "pause twice"},
};

struct Scene {
    WindowFixture f;
    MainWindow *w = nullptr;
    QString setupPath;
    QString savePath;
    QString programPath;

    Scene()
    {
        w = &f.start();
        tickTimer(*w)->setInterval(1);
        gradualMove(*w).setStartPose(filledPose(127));
        choosePauseTicks(*w, 1);
        Pose first = poseMemories(*w).memory(0);
        first[0] = 150;
        first[3] = 100;
        storePose(*w, 0, first);
        f.openProgram(QStringLiteral("walk.txt"), Program);
        const QDir folder(f.folder.path());
        setupPath = folder.filePath(QStringLiteral("arm.pm2"));
        writeAll(setupPath, FixturePanel().bytes());
        savePath = folder.filePath(QStringLiteral("saved.pm2"));
        programPath = folder.filePath(QStringLiteral("other.txt"));
        writeAll(programPath, QByteArray("005,040\r\n127,003\r\n005,041\r\n"));
        f.link.clear();
        // Any prompt an operation raises is answered No, whichever of two
        // nested operations raised it and whichever prompt came first.
        f.modals.allow<SaveChangesPrompt>(answerNo);
    }

    // Runs the operation as the user starts it.
    void start(Operation op)
    {
        switch (op) {
        case Operation::Run:
            editPage(*w)->playButton->click();
            break;
        case Operation::Recall:
            memoryRecallToggle(*w, 0)->click();
            break;
        case Operation::LoadSetup:
            f.dialogs.answers.push_back(FileChoice{setupPath, QStringLiteral("arm.pm2")});
            action(*w, "openSetupAction")->trigger();
            break;
        case Operation::SaveSetup:
            f.dialogs.answers.push_back(FileChoice{savePath, QStringLiteral("saved.pm2")});
            action(*w, "saveSetupAction")->trigger();
            break;
        case Operation::SwitchToPort1:
            port1Button(*w)->click();
            break;
        case Operation::SwitchToPort2:
            port2Button(*w)->click();
            break;
        case Operation::InsertValues:
            editPage(*w)->insertValuesButton->click();
            break;
        case Operation::SmoothMovement:
            editPage(*w)->smoothMovementButton->click();
            break;
        case Operation::InsertPause:
            editPage(*w)->insertPauseButton->click();
            break;
        case Operation::NewProgram:
            editPage(*w)->newProgramButton->click();
            break;
        case Operation::OpenProgram:
            f.dialogs.answers.push_back(FileChoice{programPath, QStringLiteral("other.txt")});
            editPage(*w)->openProgramButton->click();
            break;
        case Operation::Exit:
            action(*w, "exitAction")->trigger();
            break;
        case Operation::CloseWindow:
            w->close();
            break;
        case Operation::NarrowLimit:
            upperLimitBar(*w, 0)->setValue(100);
            break;
        case Operation::ToggleLink:
            linkToggle(*w, 0)->click();
            break;
        case Operation::Stop:
            editPage(*w)->stopButton->click();
            break;
        case Operation::PauseTwice:
            editPage(*w)->pauseButton->click();
            editPage(*w)->pauseButton->click();
            break;
        }
    }

    // The inner operation starts from the outer one's third tick, or from
    // its first yield when it does not wait on the clock. It is started from
    // its own event, never from inside the tick: a timer's handler is not
    // entered again while it runs, and the inner operation waits on ticks too.
    void startDuring(Operation outer, Operation inner, bool &started)
    {
        const auto begin = [this, inner, &started] {
            started = true;
            start(inner);
        };
        if (outer == Operation::Run || outer == Operation::Recall) {
            auto ticks = std::make_shared<int>(0);
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(tickTimer(*w), &TickTimer::tick, w, [this, ticks, connection, begin] {
                if (++*ticks != 3)
                    return;
                QObject::disconnect(*connection);
                QTimer::singleShot(0, w, begin);
            });
        } else {
            QTimer::singleShot(0, w, begin);
        }
    }
};

bool isRun(Operation op)
{
    return op == Operation::Run;
}

} // namespace

class InterleavingTest : public QObject {
    Q_OBJECT
private slots:
    void innerDuringOuter_data()
    {
        QTest::addColumn<Operation>("outer");
        QTest::addColumn<Operation>("inner");
        for (const auto &[outer, outerName] : Outer)
            for (const auto &[inner, innerName] : Inner)
                QTest::addRow("%s during %s", innerName, outerName) << outer << inner;
    }

    void innerDuringOuter()
    {
        QFETCH(Operation, outer);
        QFETCH(Operation, inner);
        Scene s;
        MainWindow &w = *s.w;
        bool started = false;
        s.startDuring(outer, inner, started);

        s.start(outer);
        // Let an inner operation that found nothing to wait on run now.
        QTRY_VERIFY(started);

        QVERIFY(!tickTimer(w)->isRunning());
        QVERIFY(wellFormed(s.f.link));
        const bool exited = inner == Operation::Exit || inner == Operation::CloseWindow;
        QCOMPARE(s.f.exits, exited ? 1 : 0);
        QCOMPARE(s.f.link.port(), int(controllerLink(w).port()));
        QVERIFY(s.f.link.isOpen());
        if (isRun(outer) || isRun(inner)) {
            const QString status = editPage(w)->playerStatusLabel->text();
            QVERIFY2(status == texts::EndStatus || status == texts::StopStatus, qPrintable(status));
        }
        // The odd channel never leads a pair: a link toggled during a move
        // leaves channel 0 leading and channel 1 locked.
        if (inner == Operation::ToggleLink)
            QVERIFY(!servoSlider(w, 1)->isEnabled());
        if (inner == Operation::NarrowLimit)
            QVERIFY(servoSlider(w, 0)->position() <= 100);
    }

    // A move started inside another one ends first; the outer move goes on
    // to where it would have gone alone, and the clock runs for its waits
    // until it ends.
    void nestedMovesEachReachTheirTargets()
    {
        Scene alone;
        memoryRecallToggle(*alone.w, 0)->click();
        Scene s;
        MainWindow &w = *s.w;
        storePose(w, 1, withPosition(filledPose(127), 5, 140));
        QTimer::singleShot(3, &w, [&w] { memoryRecallToggle(w, 1)->click(); });

        memoryRecallToggle(w, 0)->click();

        QCOMPARE(servoSlider(w, 0)->position(), servoSlider(*alone.w, 0)->position());
        QCOMPARE(servoSlider(w, 3)->position(), servoSlider(*alone.w, 3)->position());
        QCOMPARE(servoSlider(w, 5)->position(), 140.0);
        QVERIFY(!tickTimer(w)->isRunning());
        QVERIFY(wellFormed(s.f.link));
    }

    // Two port choices, the second made while the first one yields: the
    // port in use is the one chosen last, and it is open.
    void portChosenDuringPortSwitch_data()
    {
        QTest::addColumn<bool>("secondChoiceIsPort2");
        QTest::newRow("1 then 2") << true;
        QTest::newRow("1 then 1") << false;
    }

    void portChosenDuringPortSwitch()
    {
        QFETCH(bool, secondChoiceIsPort2);
        Scene s;
        MainWindow &w = *s.w;
        QTimer::singleShot(0, &w, [&] {
            if (secondChoiceIsPort2)
                port2Button(w)->click();
            else
                port1Button(w)->click();
        });

        port1Button(w)->click();

        const int chosen = secondChoiceIsPort2 ? 2 : 1;
        QCOMPARE(int(controllerLink(w).port()), chosen);
        QCOMPARE(s.f.link.port(), chosen);
        QVERIFY(s.f.link.isOpen());
    }

    // A change the save could not take any more, because its section was
    // already written, must leave the setup counted as changed: otherwise
    // the next Open Config would drop it without offering to save.
    void changeAfterItsSectionWasSavedIsNotLost()
    {
        Scene s;
        MainWindow &w = *s.w;
        setupDocument(w).setModified(false);
        // Moves channel 3 one step at every yield of the save.
        QTimer nudge;
        nudge.setInterval(0);
        connect(&nudge, &QTimer::timeout, &w, [&w] { servoSlider(w, 3)->moveByUser(int(servoSlider(w, 3)->position()) + 1); });
        nudge.start();
        s.f.dialogs.answers.push_back(FileChoice{s.savePath, QStringLiteral("saved.pm2")});

        setupDocument(w).saveSetup();
        nudge.stop();

        const QByteArray saved = readAll(s.savePath);
        QCOMPARE(saved.size(), 1314);
        const double savedPosition = qFromLittleEndian<double>(saved.constData() + 2 + 8 * 3);
        QVERIFY(savedPosition != servoSlider(w, 3)->position());
        QVERIFY(setupDocument(w).isModified());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora :    saved.pm2"));
    }

    // Nothing changed while the save ran: the setup counts as saved.
    void quietSaveClearsTheChange()
    {
        Scene s;
        MainWindow &w = *s.w;
        servoSlider(w, 3)->moveByUser(90);
        QVERIFY(setupDocument(w).isModified());
        s.f.dialogs.answers.push_back(FileChoice{s.savePath, QStringLiteral("saved.pm2")});

        setupDocument(w).saveSetup();

        QVERIFY(!setupDocument(w).isModified());
        QCOMPARE(qFromLittleEndian<double>(readAll(s.savePath).constData() + 2 + 8 * 3), 90.0);
    }

    // A failed save keeps the change flag as it was, even when the panel
    // was changed while the save ran.
    void failedSaveKeepsTheChange_data()
    {
        QTest::addColumn<bool>("changedBefore");
        QTest::newRow("changed before") << true;
        QTest::newRow("unchanged before") << false;
    }

    void failedSaveKeepsTheChange()
    {
        QFETCH(bool, changedBefore);
        Scene s;
        MainWindow &w = *s.w;
        setupDocument(w).setModified(changedBefore);
        // A folder in place of the file: the write fails.
        s.f.dialogs.answers.push_back(FileChoice{s.f.folder.path(), QStringLiteral("folder")});

        setupDocument(w).saveSetup();

        QCOMPARE(setupDocument(w).isModified(), changedBefore);
        QCOMPARE(w.windowTitle(), texts::SaveFailedCaption);
    }
};

QTEST_MAIN(InterleavingTest)
#include "test_interleaving.moc"
