// Start-up defaults, the two pages under the servo panel, the name boxes and leaving the program.
#include <QtTest>

#include "dialogs/application.h"
#include "editor/program_texts.h"
#include "setup/setup_texts.h"
#include "support/keyboard.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// The page whose controls a click in the page area would reach.
QWidget *pageInFront(MainWindow &w)
{
    QWidget *client = w.centralWidget();
    // childAt takes coordinates of the widget it is called on, and geometry() is relative to the
    // page's parent, so the two agree as long as the page is a direct child of the central widget.
    // It returns the deepest visible child at that point, often a box or label inside a page,
    // which is why the loop below also tests ancestry.
    QWidget *hit = client->childAt(setupPage(w)->geometry().center());
    for (QWidget *page : {static_cast<QWidget *>(setupPage(w)), static_cast<QWidget *>(editPage(w))})
        if (hit == page || page->isAncestorOf(hit))
            return page;
    // Neither page was hit: the stray widget, or null for an empty spot, goes back to the caller,
    // so a comparison with the expected page fails instead of passing by accident.
    return hit;
}

// Finds a visible top-level window besides the main one, modal or not, and gives null when there
// is none. The exit test uses it to show that leaving opened no window.
QWidget *otherVisibleWindow(const MainWindow &w)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible())
            return top;
    return nullptr;
}

} // namespace

// Each test slot builds its own WindowFixture, so page, focus and document state do not carry over
// from one test or data row to the next. A slot ending in _data supplies the rows for the slot of
// the same name.
class StartupPagesTest : public QObject {
    Q_OBJECT
private slots:
    void startupDefaults()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        for (const Pose &pose : poseMemories(w).memories())
            for (std::uint8_t entry : pose)
                QCOMPARE(entry, std::uint8_t(127));
        QVERIFY(!setupDocument(w).isModified());
        // Before a setup is saved or loaded the caption carries no file name, although the
        // document already answers NoTitle.pm2. The trailing space is part of the compared text.
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora 2 "));
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("NoTitle.pm2"));
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("NoName.txt"));
        QCOMPARE(motionClock(w).pauseTicks(), std::int16_t(0));
        QVERIFY(programDocument(w).savedText().isEmpty());
        QCOMPARE(pageInFront(w), editPage(w));
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(nudgeBar(w, i)->value(), 500);
            // The channels keep their own copy of the nudge bar's value, so control and copy are
            // checked separately and must agree from the start.
            QCOMPARE(channels(w).rememberedNudgeBar(i), std::int16_t(500));
            QCOMPARE(lowerLimitBar(w, i)->value(), 1);
            QCOMPARE(upperLimitBar(w, i)->value(), 254);
            QVERIFY(servoOnToggle(w, i)->isOn());
            for (QWidget *control : channels(w).manualControls(i))
                QVERIFY(control->isEnabled());
        }
        // Only the preamble reached the board: the initial on state sends nothing.
        QCOMPARE(f.link.wire(), QStringLiteral("000000"));
    }

    void pagesByShortcut()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        // Qt matches window shortcuts only in the active window, so a key sent before activation
        // could go unnoticed by the menu.
        QVERIFY(QTest::qWaitForWindowActive(&w));

        f.openProgram(QStringLiteral("walk.txt"), QStringLiteral("003,090\r\n"));
        // A planted text makes a refresh visible: Ctrl+C must leave it alone, while Ctrl+E must
        // replace it with the document's file name, walk.txt.
        editPage(w)->programNameLabel->setText(QStringLiteral("stale"));
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), setupPage(w));
        // The setup page does not refresh the program's name.
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("stale"));

        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), editPage(w));
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("walk.txt"));
        QVERIFY(!setupDocument(w).isModified());
    }

    // Text boxes copy with Ctrl+C; in this window the menu's shortcut comes first.
    void pageShortcutsWinOverTextBoxes_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("program editor") << "programEditor";
        QTest::newRow("servo name box") << "servoNameBox_4";
        QTest::newRow("memory name box") << "memoryNameBox_2";
    }

    void pageShortcutsWinOverTextBoxes()
    {
        QFETCH(QString, focus);
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The row holds an object name; the null check below turns a renamed control into a test
        // failure instead of a crash.
        auto *box = w.findChild<QWidget *>(focus);
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), setupPage(w));
        // The first shortcut left the setup page in front. The edit page has to come back before a
        // box on it can take the focus again.
        action(w, "editPageAction")->trigger();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(pageInFront(w), editPage(w));
    }

    void choosingThePageInFrontAgain()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Triggering twice tells choosing a page from toggling between pages: a toggle would end
        // on the other page after the second call.
        action(w, "setupPageAction")->trigger();
        action(w, "setupPageAction")->trigger();
        QCOMPARE(pageInFront(w), setupPage(w));
        action(w, "editPageAction")->trigger();
        action(w, "editPageAction")->trigger();
        QCOMPARE(pageInFront(w), editPage(w));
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
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, setupInFront ? Qt::Key_C : Qt::Key_E, Qt::ControlModifier);
        QWidget *front = setupInFront ? static_cast<QWidget *>(setupPage(w)) : editPage(w);
        QWidget *behind = setupInFront ? static_cast<QWidget *>(editPage(w)) : setupPage(w);
        // The round starts from a box on the servo panel, which stays on screen whichever page is
        // in front, so both rows can use the same start.
        QWidget *start = servoNameBox(w, 0);
        start->setFocus(Qt::TabFocusReason);

        const QList<QWidget *> round = tabRound();
        // The round closes on the control it started from.
        QCOMPARE(round.last(), start);
        for (QWidget *stop : round) {
            QVERIFY(stop);
            // isVisible() stays true for a widget that is merely covered by another, so the page
            // behind is also ruled out by ancestry. The object name identifies the offending
            // control when the check fails.
            QVERIFY2(stop->isVisible() && !behind->isAncestorOf(stop), qPrintable(stop->objectName()));
        }
        // The round reaches the page in front as well as the panel.
        QVERIFY(std::any_of(round.cbegin(), round.cend(), [front](QWidget *s) { return front->isAncestorOf(s); }));
    }

    // Switching pages takes the keyboard off the page that goes behind.
    void focusLeavesThePageGoingBehind_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("toSetup");
        QTest::newRow("program editor, to setup") << "programEditor" << true;
        QTest::newRow("memory name box, to setup") << "memoryNameBox_2" << true;
        QTest::newRow("link toggle, to edit") << "linkToggle_2" << false;
    }

    void focusLeavesThePageGoingBehind()
    {
        QFETCH(QString, focus);
        QFETCH(bool, toSetup);
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window starts on the edit page, so a row that leaves the setup page must bring it
        // forward first; its link toggle could not take the focus while off screen.
        if (!toSetup)
            action(w, "setupPageAction")->trigger();
        auto *control = w.findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus(Qt::TabFocusReason);
        // Proves that the focus really was on the control, since otherwise the later checks could
        // pass without any focus having moved.
        QCOMPARE(QApplication::focusWidget(), control);
        const QString programBefore = programEditor(w)->text();
        f.link.clear();

        QTest::keyClick(QApplication::focusWidget(), toSetup ? Qt::Key_C : Qt::Key_E, Qt::ControlModifier);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY(now->isVisible());
        QWidget *front = toSetup ? static_cast<QWidget *>(setupPage(w)) : editPage(w);
        // The focus may land on the page now in front or on the servo panel, as both are on
        // screen; which control gets it is left open.
        QVERIFY(front->isAncestorOf(now) || servoPanel(w)->isAncestorOf(now));
        // Typing lands on what is on screen, never in the program behind.
        QTest::keyClicks(now, QStringLiteral("x "));
        QCOMPARE(programEditor(w)->text(), programBefore);
        // Both rows that go to the setup page start from a control on the edit page, which must
        // now be hidden and not just covered.
        if (toSetup)
            QVERIFY(!control->isVisible());
    }

    // The limits on the page behind keep their values.
    void pageBehindKeepsItsControls()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        action(w, "setupPageAction")->trigger();
        // 200 differs from the start-up limit of 254, so a page switch that reset the bar would
        // show up below.
        upperLimitBar(w, 6)->setValue(200);
        action(w, "editPageAction")->trigger();
        QCOMPARE(upperLimitBar(w, 6)->value(), 200);
        QCOMPARE(upperLimitLabel(w, 6)->text(), QStringLiteral("200"));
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
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Drops what start-up sent, so the final check on writes covers only the act of leaving.
        f.link.clear();

        // A prompt that opened anyway is recorded and closed, so the test cannot hang on it.
        bool prompted = false;
        // Registered for QWidget, the base of all dialog classes, so the handler is not tied to
        // one kind of prompt. It must be in place before leaving, because a modal prompt would
        // block the calls below.
        f.modals.allow<QWidget>([&prompted](QWidget *modal) {
            prompted = true;
            modal->close();
        });
        if (how == QLatin1String("ctrl+q"))
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else if (how == QLatin1String("menu"))
            action(w, "exitAction")->trigger();
        else
            QVERIFY(w.close());

        // Exactly one exit is expected by each route; a route that ran the exit twice would count
        // 2.
        QCOMPARE(f.exits, 1);
        QVERIFY(!prompted);
        QCOMPARE(otherVisibleWindow(w), nullptr);
        QVERIFY(f.dialogs.asked.empty());
        QVERIFY(f.link.writes().isEmpty());
    }

    void typingANameChangesTheSetup()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Starting from an unmodified setup ties the flag checked below to the single key typed.
        QVERIFY(!setupDocument(w).isModified());
        QTest::keyClick(servoNameBox(w, 5), Qt::Key_X);
        // The box starts as "Servo 5" and the key goes in at its end; without Shift, Key_X types a
        // lower-case x.
        QCOMPARE(servoNameBox(w, 5)->text(), QStringLiteral("Servo 5x"));
        QVERIFY(setupDocument(w).isModified());
        QCOMPARE(f.link.wire(), QStringLiteral("000000"));
    }
};

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StartupPagesTest)
#include "test_startup_pages.moc"
