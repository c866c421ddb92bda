// Opening the controller link at start-up and switching ports, and the
// message that says when the link cannot be used.
#include <QLabel>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include "setup_fixture.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;
using Kind = RecordingLink::Event::Kind;

// Each test gives the recording link its faults, then starts the window or clicks a port button. A
// port in failingPorts does not open; one in refusingPorts opens but takes no bytes. Results are
// read from two sides: the events and bytes the link recorded, and the window's buttons, message
// label and port number. Faults set before start() shape the start-up, while those set later show
// only at the next opening or write.
class ControllerLinkTest : public QObject {
    Q_OBJECT
private slots:
    // Port 2 is the first choice at start-up: it gets the three zero bytes of the preamble once,
    // and the empty wire of port 1 shows that nothing was written there.
    void startupWithPort2Working()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QCOMPARE(f.link.wire(2), QStringLiteral("000000"));
        QCOMPARE(f.link.wire(1), QString());
        QCOMPARE(controllerLink(w).port(), 2);
        QVERIFY(port2Button(w)->isEnabled());
        QVERIFY(port2Button(w)->isChecked());
    }

    void startupFallsBackToPort1_data()
    {
        QTest::addColumn<bool>("port2Opens");
        QTest::addColumn<QString>("onPort1");
        QTest::addColumn<QList<Kind>>("events");
        // Start-up resumes with the preamble after the failed opening, so
        // port 1 hears it twice, in two writes.
        QTest::newRow("port 2 does not open")
            << false << "000000 000000" << QList<Kind>{Kind::OpenFailed, Kind::Open, Kind::Write, Kind::Write};
        // After a failed preamble it resumes with the yield behind it.
        QTest::newRow("port 2 takes no preamble")
            << true << "000000" << QList<Kind>{Kind::Open, Kind::Close, Kind::Open, Kind::Write};
    }

    void startupFallsBackToPort1()
    {
        // This flag picks the set that port 2 goes into. True means refusingPorts, so the opening
        // works and the write fails; false means failingPorts, so the opening itself fails.
        QFETCH(bool, port2Opens);
        QFETCH(QString, onPort1);
        QFETCH(QList<Kind>, events);
        WindowFixture f;
        (port2Opens ? f.link.refusingPorts : f.link.failingPorts) = {2};
        MainWindow &w = f.start();
        // The order matters as well as the content. A refused write leaves no Write event, only
        // the Close that follows it, and a failed opening is followed by no Close.
        QCOMPARE(f.link.kinds(), events);
        QCOMPARE(f.link.wire(1), onPort1);
        QCOMPARE(controllerLink(w).port(), 1);
        QVERIFY(f.link.isOpen());
        // After the fallback the buttons do not show the port in use: port 2 stays checked but
        // disabled, and port 1 is unchecked but can be chosen. Only the controller link's port
        // number tells that port 1 is open.
        QVERIFY(port2Button(w)->isChecked());
        QVERIFY(!port2Button(w)->isEnabled());
        QVERIFY(port1Button(w)->isEnabled());
        QVERIFY(!port1Button(w)->isChecked());
        QVERIFY(linkMessage(w)->text().isEmpty());
        QVERIFY(!linkMessage(w)->isVisible());
        servoSlider(w, 2)->moveByUser(100);
        // Channel 2 at position 100 gives ff 02 64. The space in front is there because wire()
        // puts one between messages, and the preamble came first.
        QCOMPARE(f.link.wire(1), onPort1 + QStringLiteral(" ff0264"));
    }

    void noUsablePortAtAll_data()
    {
        QTest::addColumn<QSet<int>>("failing");
        QTest::addColumn<QSet<int>>("refusing");
        QTest::addColumn<QString>("reasons");
        // The reasons stand in the order the ports were tried, port 2 before port 1, joined by a
        // semicolon.
        QTest::newRow("neither opens") << QSet<int>{1, 2} << QSet<int>{} << "port 2 refused; port 1 refused";
        QTest::newRow("port 2 takes nothing, port 1 does not open")
            << QSet<int>{1} << QSet<int>{2} << "port 2 takes nothing; port 1 refused";
        QTest::newRow("neither takes the preamble")
            << QSet<int>{} << QSet<int>{1, 2} << "port 2 takes nothing; port 1 takes nothing";
    }

    void noUsablePortAtAll()
    {
        QFETCH(QSet<int>, failing);
        QFETCH(QSet<int>, refusing);
        QFETCH(QString, reasons);
        WindowFixture f;
        f.link.failingPorts = failing;
        f.link.refusingPorts = refusing;
        MainWindow &w = f.start();
        QVERIFY(f.link.writes().isEmpty());
        QVERIFY2(linkMessage(w)->text().contains(reasons), qPrintable(linkMessage(w)->text()));
        QVERIFY(linkMessage(w)->isVisible());
        // The port number stays at the last port tried, even though that one is not usable either.
        QCOMPARE(controllerLink(w).port(), 1);
        QVERIFY(!port2Button(w)->isEnabled());
        // The panel stays usable; messages are dropped, not queued.
        servoSlider(w, 2)->moveByUser(100);
        QVERIFY(f.link.writes().isEmpty());
        // The label follows the slider although the message for the move went nowhere.
        QCOMPARE(currentValueLabel(w, 2)->text(), QStringLiteral("100"));
    }

    // The message appears when the link cannot be used, is replaced when a
    // later opening fails for another reason, and goes when one succeeds,
    // whether the port choice or a setup load opened the port.
    void linkMessageSaysWhatIsTrueNow()
    {
        WindowFixture f;
        // Port 2 still works, so start-up succeeds without a message; port 1 stays unable to open
        // for the whole test.
        f.link.failingPorts = {1};
        MainWindow &w = f.start();
        QLabel *message = linkMessage(w);
        // Gives an empty string when the message is visible and contains the text, otherwise the
        // label's own text, so that a failing QCOMPARE prints what was really shown.
        auto shows = [message](const QString &text) {
            return message->isVisible() && message->text().contains(text) ? QString() : message->text();
        };
        // Writes a setup file that names the given port and opens it through the window. The file
        // choice must be queued before openSetup(), which takes its answer from the scripted
        // dialogs.
        auto load = [&f, &w](qint16 port) {
            FixturePanel panel;
            panel.port = port;
            const QString path = QDir(f.folder.path()).filePath(QStringLiteral("port%1.pm2").arg(port));
            QVERIFY(writeAll(path, panel.bytes()));
            f.dialogs.answers.push_back(FileChoice{path, QFileInfo(path).fileName()});
            setupDocument(w).setModified(false);
            setupDocument(w).openSetup();
        };
        QVERIFY(!message->isVisible());

        QTest::mouseClick(port1Button(w), Qt::LeftButton);
        QCOMPARE(shows(QStringLiteral("could not be opened (port 1 refused)")), QString());
        QTest::mouseClick(port2Button(w), Qt::LeftButton);
        QVERIFY(message->text().isEmpty());
        QVERIFY(!message->isVisible());
        // Drops what was recorded so far, so that the wire holds only the next move: channel 3 at
        // 30 is ff 03 1e.
        f.link.clear();
        servoSlider(w, 3)->moveByUser(30);
        QCOMPARE(f.link.wire(2), QStringLiteral("ff031e"));

        // Port 2 is already open here, so the fault shows only when the next move is written. The
        // link is then closed, and the message says "was closed" instead of "could not be opened".
        f.link.refusingPorts = {2};
        servoSlider(w, 3)->moveByUser(31);
        QCOMPARE(shows(QStringLiteral("was closed (port 2 takes nothing)")), QString());
        QTest::mouseClick(port1Button(w), Qt::LeftButton);
        QCOMPARE(shows(QStringLiteral("could not be opened (port 1 refused)")), QString());

        // Only port 2 is made usable again. Loading a setup for port 2 therefore clears the
        // message, and loading one for port 1 brings it back.
        f.link.refusingPorts.clear();
        load(2);
        QVERIFY(message->text().isEmpty());
        QVERIFY(!message->isVisible());
        load(1);
        QCOMPARE(shows(QStringLiteral("could not be opened (port 1 refused)")), QString());
    }

    // However long, the message takes no room from the fixed layout: it lies
    // in the menu bar beside the menus, and what does not fit is a hover away.
    void linkMessageKeepsTheWindowSize()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The size is taken while no message is shown; port 1 is made to fail only afterwards.
        const QSize window = w.size();
        QCOMPARE(w.centralWidget()->size(), QSize(780, 510));
        f.link.failingPorts = {1};
        QTest::mouseClick(port1Button(w), Qt::LeftButton);
        QLabel *message = linkMessage(w);
        QVERIFY(message->isVisible());
        // Lets pending layout work run first, since a change of size would otherwise come after
        // the checks.
        QCoreApplication::processEvents();

        QCOMPARE(w.size(), window);
        QCOMPARE(w.centralWidget()->size(), QSize(780, 510));
        QMenuBar *bar = w.menuBar();
        QCOMPARE(message->parentWidget(), bar);
        const QRect help = bar->actionGeometry(named<QMenu>(w, QStringLiteral("helpMenu"))->menuAction());
        QVERIFY(!help.isEmpty() && bar->rect().contains(help));
        // Qt's menu bar shows this button when its entries do not fit. It must be missing or
        // hidden, or the message would have pushed a menu out of the bar.
        const auto *extension = bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
        QVERIFY(message->geometry().left() > help.right());
        QVERIFY(bar->rect().contains(message->geometry()));
        // Makes sure the text really is too long for the label, otherwise the tooltip check below
        // would prove little.
        QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) > message->width());

        QTest::mouseMove(message, message->rect().center());
        // A tooltip comes up after a delay, so the check is repeated until it is visible.
        QTRY_VERIFY(QToolTip::isVisible());
        // Compared as plain text, so that markup or escaped characters in the tooltip make no
        // difference.
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), message->text());
        QToolTip::hideText();
    }

    // The message stands out from the menus in dark red, whatever colour the
    // menu bar gives its own texts.
    void linkMessageIsDarkRed()
    {
        WindowFixture f;
        f.link.failingPorts = {1};
        MainWindow &w = f.start();
        QTest::mouseClick(port1Button(w), Qt::LeftButton);
        QLabel *message = linkMessage(w);
        QVERIFY(message->isVisible());

        const QImage drawn = w.menuBar()->grab(message->geometry()).toImage();
        int red = 0;
        int other = 0;
        // The corner pixel stands for the background, and pixels of exactly that colour are
        // skipped.
        const QColor background = drawn.pixelColor(0, 0);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                if (c == background)
                    continue;
                // Dark red means a red part of at least 96 with green and blue each below a third
                // of it: (139, 0, 0) counts, as 0 is below 46. A dark pixel such as (40, 40, 40)
                // counts as other. Blended edge pixels such as (200, 150, 150) count as neither.
                if (c.red() >= 96 && c.green() < c.red() / 3 && c.blue() < c.red() / 3)
                    ++red;
                else if (c.red() < 64)
                    ++other;
            }
        }
        QVERIFY2(red > 0, "no dark red in the message");
        QCOMPARE(other, 0);
    }

    void choosingPorts_data()
    {
        QTest::addColumn<bool>("port2Fails");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("setupChanged");
        QTest::addColumn<QList<Kind>>("events");
        // After the fallback, Com 1: nothing closed or reopened, nothing written.
        QTest::newRow("com1 after fallback") << true << "1" << 1 << true << QList<Kind>{};
        // Port 2 in use, Com 1: switch without preamble, setup changed.
        QTest::newRow("com1 from port 2") << false << "1" << 1 << true << QList<Kind>{Kind::Close, Kind::Open};
        // Port 1 chosen, then Com 2: switch back, setup flag left as it was
        // (cleared before each click).
        QTest::newRow("com2 from chosen port 1")
            << false << "12" << 2 << false << QList<Kind>{Kind::Close, Kind::Open, Kind::Close, Kind::Open};
        QTest::newRow("com2 while on port 2") << false << "2" << 2 << false << QList<Kind>{};
    }

    void choosingPorts()
    {
        QFETCH(bool, port2Fails);
        QFETCH(QString, clicks);
        QFETCH(int, port);
        QFETCH(bool, setupChanged);
        QFETCH(QList<Kind>, events);

        WindowFixture f;
        if (port2Fails)
            f.link.failingPorts = {2};
        MainWindow &w = f.start();
        // Forgets the start-up, so that the expected events are only those caused by the clicks.
        f.link.clear();
        for (QChar c : clicks) {
            QRadioButton *option = c == QLatin1Char('1') ? port1Button(w) : port2Button(w);
            if (c == QLatin1Char('2'))
                f.link.failingPorts.clear();
            // Cleared before each click, so the final check speaks of the last click alone. With
            // "12" the choice of port 1 marks the setup changed, and the click on port 2 must
            // leave it unmarked.
            setupDocument(w).setModified(false);
            QTest::mouseClick(option, Qt::LeftButton);
        }
        QCOMPARE(port1Button(w)->isChecked(), clicks.endsWith(QLatin1Char('1')));
        QCOMPARE(controllerLink(w).port(), port);
        // The recording link is asked too, so the window's idea of the port and the port really in
        // use must agree.
        QCOMPARE(f.link.port(), port);
        QCOMPARE(setupDocument(w).isModified(), setupChanged);
        QCOMPARE(f.link.kinds(), events);
    }
};

QTEST_MAIN(ControllerLinkTest)
#include "test_controller_link.moc"
