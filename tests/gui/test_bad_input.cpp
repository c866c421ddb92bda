// Bad input through the window: odd program text, damaged or vanishing setup
// files, a port that never opens. Each gets a clear outcome and harms nothing.
#include <QtTest>

#include <QLabel>
#include <QRandomGenerator>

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

QString randomText(quint32 seed, int length, bool allCodeUnits)
{
    QRandomGenerator random(seed);
    QString text;
    for (int k = 0; k < length; ++k)
        text += QChar(char16_t(allCodeUnits ? random.bounded(0x10000) : random.bounded(256)));
    return text;
}

QByteArray randomBytes(quint32 seed, int length)
{
    QRandomGenerator random(seed);
    QByteArray bytes(length, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A sound port field before random bytes, with each channel's two limits put
// in order (lower first), as every file the program writes has them.
QByteArray randomAfterPort(quint32 seed)
{
    QByteArray bytes = QByteArray("\x02\x00", 2) + randomBytes(seed, 1312);
    for (int at = 162; at < 194; at += 2) {
        if (quint8(bytes[at]) > quint8(bytes[at + 1]))
            std::swap(bytes[at], bytes[at + 1]);
    }
    return bytes;
}

void openSetup(WindowFixture &f, const QString &path)
{
    setupDocument(*f.window).setModified(false);
    f.dialogs.answers.push_back(FileChoice{path, QFileInfo(path).fileName()});
    setupDocument(*f.window).openSetup();
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void oddProgramText_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("wire");
        QTest::newRow("huge fields") << QStringLiteral("999,999\r\n1e9,005\r\n003,1e9\r\n003,9e9\r\n-1e9,00\r\n1e9,5\r\n") << QString();
        QTest::newRow("hex beyond 16 bits") << QStringLiteral("&HFFFFFFFF\r\n&O7777777777\r\n") << QString();
        QTest::newRow("hex in the value") << QStringLiteral("003,&HFFFFFFFF\r\n004,090\r\n")
                                          << QStringLiteral("ff030f ff045a");
        QTest::newRow("exponent in the value") << QStringLiteral("003,9e4\r\n003,1e2\r\n") << QStringLiteral("ff0364");
        QTest::newRow("NUL characters") << QStringLiteral("003,0") + QChar(0) + QStringLiteral("9\r\n") + QChar(0)
                                                 + QStringLiteral("\r\n004,090\r\n")
                                        << QStringLiteral("ff0301 ff045a");
        QTest::newRow("only CR") << QStringLiteral("\r") << QString();
        QTest::newRow("only LF") << QStringLiteral("\n") << QString();
        QTest::newRow("only line ends") << QStringLiteral("\r\n\r\n\n\r\r") << QString();
        QTest::newRow("surrogate pairs in comments")
            << QStringLiteral("'\U0001F600\U0001F916 arm\r\n003,090\r\n'\U0001D11E\r\n004,090")
            << QStringLiteral("ff035a ff045a");
        QTest::newRow("lone surrogates") << QStringLiteral("'") + QChar(0xD800) + QStringLiteral("\r\n")
                                                 + QChar(0xDC00) + QStringLiteral("\r\n003,090\r\n")
                                         << QStringLiteral("ff035a");
        QTest::newRow("very long comment") << QStringLiteral("'") + QString(200000, QLatin1Char('x'))
                                                  + QStringLiteral("\r\n003,090\r\n")
                                           << QStringLiteral("ff035a");
        QTest::newRow("long digit line") << QString(3000, QLatin1Char('9')) << QString();
        QTest::newRow("last line cut short") << QStringLiteral("003,090\r\n004,") << QStringLiteral("ff035a ff0401");
        QTest::newRow("line separators") << QStringLiteral("003,090") + QChar(0x2028) + QStringLiteral("004,091")
                                         << QStringLiteral("ff035a ff045b");
    }

    // A run over any text ends with "End", stops the clock, and sends only
    // whole messages for channels that exist.
    void oddProgramText()
    {
        QFETCH(QString, program);
        QFETCH(QString, wire);
        WindowFixture f;
        MainWindow &w = f.start();
        gradualMove(w).setStartPose(filledPose(127));
        tickTimer(w)->setInterval(1);
        programEditor(w)->setText(program);
        f.link.clear();

        editPage(w)->playButton->click();

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(editPage(w)->playerStatusLabel->text(), texts::EndStatus);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void randomProgramText_data()
    {
        QTest::addColumn<QString>("program");
        for (quint32 seed = 1; seed <= 6; ++seed) {
            QTest::addRow("bytes %u", seed) << randomText(seed, 3000, false);
            QTest::addRow("code units %u", seed) << randomText(seed, 3000, true);
        }
        // Mostly digits and separators: many lines read as commands.
        QRandomGenerator random(42);
        QString commands;
        const QString alphabet = QStringLiteral("0123456789,.-+eE&HhO \r\n'");
        for (int k = 0; k < 4000; ++k)
            commands += alphabet[random.bounded(alphabet.size())];
        QTest::newRow("command-like") << commands;
    }

    // The whole text, then a stretch selected in its middle: each run ends,
    // and a selection played is given back as it was.
    void randomProgramText()
    {
        QFETCH(QString, program);
        WindowFixture f;
        MainWindow &w = f.start();
        gradualMove(w).setStartPose(filledPose(127));
        tickTimer(w)->setInterval(1);
        programEditor(w)->setText(program);
        f.link.clear();

        editPage(w)->playButton->click();
        QCOMPARE(editPage(w)->playerStatusLabel->text(), texts::EndStatus);
        QVERIFY(!tickTimer(w)->isRunning());

        programEditor(w)->setSelectionStart(100);
        programEditor(w)->setSelectionLength(500);
        const int start = programEditor(w)->selectionStart();
        const int length = programEditor(w)->selectionLength();
        editPage(w)->playButton->click();
        QCOMPARE(editPage(w)->playerStatusLabel->text(), texts::EndStatus);
        QCOMPARE(programEditor(w)->selectionStart(), start);
        QCOMPARE(programEditor(w)->selectionLength(), length);
        QVERIFY(!tickTimer(w)->isRunning());
        QVERIFY(wellFormed(f.link));
    }

    // A program replaced by odd text while it plays: the run reads only its
    // own copy and ends; the box keeps what was put in.
    void textReplacedDuringRun()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        gradualMove(w).setStartPose(filledPose(127));
        tickTimer(w)->setInterval(1);
        programEditor(w)->setText(QStringLiteral("003,090\r\n127,005\r\n003,091\r\n127,005\r\n003,092\r\n"));
        f.link.clear();
        bool replaced = false;
        connect(tickTimer(w), &TickTimer::tick, &w, [&] {
            if (!replaced) {
                replaced = true;
                programEditor(w)->setText(QStringLiteral("\r"));
            }
        });

        editPage(w)->playButton->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a ff035b ff035c"));
        QCOMPARE(editPage(w)->playerStatusLabel->text(), texts::EndStatus);
        QCOMPARE(programEditor(w)->text(), QStringLiteral("\r\n"));
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void damagedSetupFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        const QByteArray good = FixturePanel().bytes();
        // Cut at the start of every section, and one byte into it.
        for (const int at : {0, 2, 130, 162, 194, 258, 578, 770, 1090}) {
            QTest::addRow("cut at %d", at) << good.left(at) << true;
            QTest::addRow("cut at %d + 1", at) << good.left(at + 1) << true;
        }
        QTest::newRow("last byte missing") << good.left(1313) << true;
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::addRow("random %u", seed) << randomBytes(seed, 1314) << true;
        // The decoder reads on past a sound port field, and noise that fits
        // every field is a setup like any other.
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::addRow("random after port %u", seed) << randomAfterPort(seed) << false;
    }

    // A damaged file is refused whole: nothing of it reaches the panel or
    // the wire, and the caption says it could not be read. A file that is
    // taken is taken whole, and the wire carries only whole messages.
    void damagedSetupFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        WindowFixture f;
        MainWindow &w = f.start();
        tickTimer(w)->setInterval(1);
        servoSlider(w, 3)->moveByUser(90);
        const PanelPicture before(w);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("bad.pm2"));
        QVERIFY(writeAll(path, bytes));
        f.link.clear();

        openSetup(f, path);

        if (w.windowTitle() == texts::OpenFailedCaption) {
            QVERIFY(f.link.events.empty());
            QVERIFY(PanelPicture(w) == before);
        } else {
            QVERIFY(!refused);
            QCOMPARE(w.windowTitle(), application::WindowCaption);
            QVERIFY(!setupDocument(w).isModified());
            QVERIFY(wellFormed(f.link));
            QVERIFY(f.link.writes().size() >= 16);
        }
        QVERIFY(!tickTimer(w)->isRunning());
    }

    // A folder where a file was expected: the load is refused, the save fails,
    // and both say so in the caption.
    void folderChosenAsSetupFile()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 3)->moveByUser(90);
        const PanelPicture before(w);
        f.link.clear();

        openSetup(f, f.folder.path());
        QVERIFY(f.link.events.empty());
        QVERIFY(PanelPicture(w) == before);
        QCOMPARE(w.windowTitle(), texts::OpenFailedCaption);

        setupDocument(w).setModified(true);
        f.dialogs.answers.push_back(FileChoice{f.folder.path(), QStringLiteral("folder")});
        setupDocument(w).saveSetup();
        QCOMPARE(w.windowTitle(), texts::SaveFailedCaption);
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(QFileInfo(f.folder.path()).isDir());
    }

    // The file is overwritten with rubbish, or removed, while the load is
    // half-way: the panel ends as the file stood when the load read it.
    void setupFileChangesDuringLoad_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("overwritten") << false;
        QTest::newRow("removed") << true;
    }

    void setupFileChangesDuringLoad()
    {
        QFETCH(bool, removed);
        WindowFixture f;
        MainWindow &w = f.start();
        const FixturePanel panel;
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        QVERIFY(writeAll(path, panel.bytes()));
        bool changed = false;
        // The names are set after the positions and limits: the file is
        // gone or different by then.
        connect(servoNameBox(w, 0), &QLineEdit::textChanged, &w, [&] {
            if (changed)
                return;
            changed = true;
            if (removed)
                QFile::remove(path);
            else
                writeAll(path, randomBytes(7, 40));
        });

        openSetup(f, path);

        QVERIFY(changed);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(lowerLimitBar(w, i)->value(), int(panel.lower[i]));
            QCOMPARE(upperLimitBar(w, i)->value(), int(panel.upper[i]));
        }
        QCOMPARE(servoNameBox(w, 4)->text(), QStringLiteral("Shoulder"));
        QCOMPARE(poseMemories(w).memories()[19][7], quint8(9));
        QCOMPARE(w.windowTitle(), application::WindowCaption);
        QVERIFY(!setupDocument(w).isModified());
    }

    // Neither port ever opens: the window starts, moves, plays, loads and
    // switches ports without a crash; nothing reaches a wire, and the
    // window says once that the link is not usable.
    void portThatFailsAtEveryStep()
    {
        WindowFixture f;
        f.link.failingPorts = {1, 2};
        MainWindow &w = f.start();
        QVERIFY(!f.link.isOpen());
        QVERIFY(!linkMessage(w)->text().isEmpty());
        tickTimer(w)->setInterval(1);
        choosePauseTicks(w, 1);
        gradualMove(w).setStartPose(filledPose(127));

        servoSlider(w, 3)->moveByUser(90);
        servoOnToggle(w, 4)->click();
        nudgeBar(w, 5)->setValue(nudgeBar(w, 5)->value() + 1);
        storePose(w, 2, withPosition(poseMemories(w).memory(2), 0, 140));
        memoryRecallToggle(w, 2)->click();
        programEditor(w)->setText(QStringLiteral("003,100\r\n127,002\r\n"));
        editPage(w)->playButton->click();
        port1Button(w)->click();
        port2Button(w)->setEnabled(true);
        port2Button(w)->click();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        FixturePanel panel;
        panel.port = 1;
        QVERIFY(writeAll(path, panel.bytes()));
        openSetup(f, path);

        QCOMPARE(f.link.writes(), QList<QByteArray>());
        QVERIFY(wellFormed(f.link));
        QVERIFY(!f.link.isOpen());
        QCOMPARE(editPage(w)->playerStatusLabel->text(), texts::EndStatus);
        QVERIFY(!tickTimer(w)->isRunning());
        QCOMPARE(servoSlider(w, 0)->position(), 100.0);
        QCOMPARE(int(controllerLink(w).port()), 1);
    }
};

QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
