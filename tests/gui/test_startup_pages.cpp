// Start-up defaults, the two pages under the servo panel, the name boxes and leaving the program.
#include <QtTest>

#include "panel/frm_program_texts.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// The page whose controls a click in the page area would reach.
QWidget *pageInFront(FrmProgram &w)
{
    QWidget *client = w.centralWidget();
    QWidget *hit = client->childAt(w.FrmSetup()->geometry().center());
    for (QWidget *page : {static_cast<QWidget *>(w.FrmSetup()), static_cast<QWidget *>(w.FrmEdit())})
        if (hit == page || page->isAncestorOf(hit))
            return page;
    return hit;
}

QWidget *otherVisibleWindow(const FrmProgram &w)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible())
            return top;
    return nullptr;
}

} // namespace

class StartupPagesTest : public QObject {
    Q_OBJECT
private slots:
    void startupDefaults()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        for (const Pose &pose : w.state.PoseMemory)
            for (std::uint8_t entry : pose)
                QCOMPARE(entry, std::uint8_t(127));
        QVERIFY(!w.state.SetupChanged);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora 2 "));
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(w.state.SetupFileName, QStringLiteral("NoTitle.pm2"));
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("NoName.txt"));
        QCOMPARE(w.state.PauseTicks, std::int16_t(0));
        QVERIFY(w.state.SavedProgramText.isEmpty());
        QCOMPARE(pageInFront(w), w.FrmEdit());
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(w.ScrServo(i)->value(), 500);
            QCOMPARE(w.state.NudgeBarLast[i], std::int16_t(0));
            QCOMPARE(w.ScrLiMin(i)->value(), 1);
            QCOMPARE(w.ScrLiMax(i)->value(), 254);
            QVERIFY(w.ServoON(i)->Value());
            for (QWidget *control : w.manualControls(i))
                QVERIFY(control->isEnabled());
        }
        // Only the preamble reached the board: the initial on state sends nothing.
        QCOMPARE(f.link.wire(), QStringLiteral("000000"));
    }

    void pagesByShortcut()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        w.state.ProgramFileName = QStringLiteral("walk.txt");
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), w.FrmSetup());
        // The setup page does not refresh the program's name.
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("NoName.txt"));

        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), w.FrmEdit());
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("walk.txt"));
        QVERIFY(!w.state.SetupChanged);
    }

    // Text boxes copy with Ctrl+C; in this window the menu's shortcut comes first.
    void pageShortcutsWinOverTextBoxes_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("program editor") << "RtbEdit";
        QTest::newRow("servo name box") << "TxtNameServo_4";
        QTest::newRow("memory name box") << "TxtNameMemo_2";
    }

    void pageShortcutsWinOverTextBoxes()
    {
        QFETCH(QString, focus);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *box = w.findChild<QWidget *>(focus);
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), w.FrmSetup());
        w.MenuEdit_Click();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), w.FrmEdit());
    }

    void choosingThePageInFrontAgain()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.MenuSetup->trigger();
        w.MenuSetup->trigger();
        QCOMPARE(pageInFront(w), w.FrmSetup());
        w.MenuEdit->trigger();
        w.MenuEdit->trigger();
        QCOMPARE(pageInFront(w), w.FrmEdit());
    }

    // Only what is on screen takes the keyboard: Tab round the whole window
    // from either page stops at visible controls only.
    void tabStopsOnlyAtControlsOnScreen_data()
    {
        QTest::addColumn<bool>("setupInFront");
        QTest::newRow("setup page in front") << true;
        QTest::newRow("edit page in front") << false;
    }

    void tabStopsOnlyAtControlsOnScreen()
    {
        QFETCH(bool, setupInFront);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, setupInFront ? Qt::Key_C : Qt::Key_E, Qt::ControlModifier);
        QWidget *front = setupInFront ? static_cast<QWidget *>(w.FrmSetup()) : w.FrmEdit();
        QWidget *behind = setupInFront ? static_cast<QWidget *>(w.FrmEdit()) : w.FrmSetup();
        QWidget *start = w.TxtNameServo(0);
        start->setFocus(Qt::TabFocusReason);

        QList<QWidget *> stops;
        for (int k = 0; k < 1000; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now);
            if (now == start)
                break;
            QVERIFY2(now->isVisible() && !behind->isAncestorOf(now), qPrintable(now->objectName()));
            stops << now;
        }
        QCOMPARE(QApplication::focusWidget(), start);
        // The round reaches the page in front as well as the panel.
        QVERIFY(std::any_of(stops.cbegin(), stops.cend(), [front](QWidget *s) { return front->isAncestorOf(s); }));
    }

    // Switching pages takes the keyboard off the page that goes behind.
    void focusLeavesThePageGoingBehind_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("toSetup");
        QTest::newRow("program editor, to setup") << "RtbEdit" << true;
        QTest::newRow("memory name box, to setup") << "TxtNameMemo_2" << true;
        QTest::newRow("link toggle, to edit") << "TglLink_2" << false;
    }

    void focusLeavesThePageGoingBehind()
    {
        QFETCH(QString, focus);
        QFETCH(bool, toSetup);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!toSetup)
            w.MenuSetup->trigger();
        auto *control = w.findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        const QString programBefore = w.RtbEdit()->Text();
        f.link.clear();

        QTest::keyClick(QApplication::focusWidget(), toSetup ? Qt::Key_C : Qt::Key_E, Qt::ControlModifier);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY(now->isVisible());
        QWidget *front = toSetup ? static_cast<QWidget *>(w.FrmSetup()) : w.FrmEdit();
        QVERIFY(front->isAncestorOf(now) || w.Frame1()->isAncestorOf(now));
        // Typing lands on what is on screen, never in the program behind.
        QTest::keyClicks(now, QStringLiteral("x "));
        QCOMPARE(w.RtbEdit()->Text(), programBefore);
        if (toSetup)
            QVERIFY(!control->isVisible());
    }

    // The limits on the page behind keep their values.
    void pageBehindKeepsItsControls()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.MenuSetup->trigger();
        w.ScrLiMax(6)->setValue(200);
        w.MenuEdit->trigger();
        QCOMPARE(w.ScrLiMax(6)->value(), 200);
        QCOMPARE(w.LblMax(6)->text(), QStringLiteral("200"));
    }

    void leavingWithNothingUnsavedIsSilent_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Salir/Exit by Ctrl+Q") << "ctrl+q";
        QTest::newRow("Salir/Exit from the menu") << "menu";
        QTest::newRow("close box") << "close";
    }

    // With nothing unsaved there is nothing to ask: leaving is immediate.
    void leavingWithNothingUnsavedIsSilent()
    {
        QFETCH(QString, how);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.link.clear();

        // A prompt that opened anyway is recorded and closed, so the test cannot hang on it.
        auto prompted = std::make_shared<bool>(false);
        whenModalOpens([prompted](QWidget *modal) {
            *prompted = true;
            modal->close();
        }, 50);
        if (how == QLatin1String("ctrl+q"))
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else if (how == QLatin1String("menu"))
            w.MenuExit->trigger();
        else
            QVERIFY(w.close());

        QCOMPARE(f.exits, 1);
        QVERIFY(!*prompted);
        QCOMPARE(otherVisibleWindow(w), nullptr);
        QVERIFY(f.dialogs.asked.empty());
        QVERIFY(f.link.writes().isEmpty());
    }

    void typingANameChangesTheSetup()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QVERIFY(!w.state.SetupChanged);
        QTest::keyClick(w.TxtNameServo(5), Qt::Key_X);
        QCOMPARE(w.TxtNameServo(5)->text(), QStringLiteral("Servo 5x"));
        QVERIFY(w.state.SetupChanged);
        QCOMPARE(f.link.wire(), QStringLiteral("000000"));
    }
};

QTEST_MAIN(StartupPagesTest)
#include "test_startup_pages.moc"
