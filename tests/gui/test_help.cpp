// Help Topics (F1): the help file at its contents, the help window's own
// notice when the file is missing, and the engine's errors.
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "dialogs/help_window.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// A window like the fixture's, but with the real help engine.
struct HelpFixture {
    DialogAnswers modals;
    RecordingLink link;
    ScriptedFileDialogs dialogs;
    HelpWindowEngine help;
    UrlOpener urls;
    QTemporaryDir folder;
    // Declared last and so destroyed first, while the link, dialogs and help engine that it was
    // given still exist.
    std::unique_ptr<MainWindow> window;

    // The answer for the about box is registered before start(), because the box opens during that
    // call and has to be closed for it to return. The check afterwards fails if the box never
    // came.
    MainWindow &start(const QString &helpFile)
    {
        window = std::make_unique<MainWindow>(Services{link, dialogs, help, urls, folder.path(), helpFile, [] {}});
        modals.expect<AboutDialog>(closeWindow);
        window->start();
        modals.checkAllOpened(__FILE__, __LINE__);
        return *window;
    }
};

// Presses F1 on the window and reports any message box that the press opened
// (closing it, so that the press returns).
QString pressF1(MainWindow &w)
{
    // Stays empty when no box opens; otherwise it holds title and text joined by a bar, so a
    // failing comparison shows which box it was.
    QString box;
    DialogAnswers boxes;
    boxes.allow<QMessageBox>([&box](QMessageBox *modal) {
        box = modal->windowTitle() + QLatin1Char('|') + modal->text();
        modal->close();
    });
    QTest::keyClick(&w, Qt::Key_F1);
    // Runs what the key press left queued while the box handler is still in place, so a box that
    // opens late is caught too.
    QCoreApplication::processEvents();
    return box;
}

// Reads the help from the source tree, so the test needs no installed copy. PELMORA_SOURCE_DIR
// must be a string literal, as it is joined to the path at compile time.
QString shippedHelpFile()
{
    return QStringLiteral(PELMORA_SOURCE_DIR "/src/app/help/pelmora2-help.html");
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void f1ShowsTheHelpFile()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        // Qt shortcuts fire only in an active window, so a key press sent before this wait could
        // be lost.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(pressF1(w), QString());
        // The whole list is compared, so one press must show the file exactly once.
        QCOMPARE(f.help.shown, QStringList{QDir(f.folder.path()).filePath(application::HelpFileName)});
    }

    void engineErrorIsShown()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.help.error = QStringLiteral("The help engine stopped.");
        QString title, text;
        // Starts as Critical so that the NoIcon expected below can only have come from the box
        // itself.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QMessageBox::StandardButtons buttons;
        // Registered before the action is triggered, because the box is modal and trigger()
        // returns only once it is closed.
        f.modals.expect<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->close();
        });
        action(w, "helpTopicsAction")->trigger();

        QCOMPARE(title, QStringLiteral("Pelmora2"));
        QCOMPARE(text, QStringLiteral("The help engine stopped."));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void opensAtTheContents()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("help.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The contents stand below a long introduction, so "at the contents" is not just "at the top".
        file.write("<html><body>");
        for (int i = 0; i < 200; ++i)
            file.write("<p>Introduction</p>");
        file.write("<h1><a name=\"contents\"></a>Contents</h1>");
        // Text below the heading lets it scroll to the top of the view, and keeps the end of the
        // page a different position from the contents.
        for (int i = 0; i < 200; ++i)
            file.write("<p>Topic</p>");
        file.write("</body></html>");
        file.close();

        HelpFixture f;
        MainWindow &w = f.start(path);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(pressF1(w), QString());
        QWidget *window = f.help.window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QScrollBar *bar = f.help.browser()->verticalScrollBar();
        const int contents = bar->value();
        QVERIFY(contents > 0);

        // Moves away from the contents and hides the window, so the second F1 has to show the same
        // window again and scroll back, not merely leave it as it was.
        bar->setValue(bar->maximum());
        window->hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(pressF1(w), QString());
        QCOMPARE(f.help.window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(bar->value(), contents);
    }

    void missingHelpFile()
    {
        HelpFixture f;
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("no-such-help.html"));
        MainWindow &w = f.start(path);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // No message box may open; the notice stands in the help window instead.
        QCOMPARE(pressF1(w), QString());
        QVERIFY(f.help.window()->isVisible());
        QCOMPARE(f.help.browser()->toPlainText(),
                 QStringLiteral("The help file %1 could not be found.").arg(QDir::toNativeSeparators(path)));
    }

    void shippedHelpHasEveryTopic_data()
    {
        // One row for each topic, so a failure names the topic that is missing.
        QTest::addColumn<QString>("topic");
        for (const char *topic : {"contents", "servo-panel", "setup-page", "edit-page", "memories", "gradual-move",
                                  "program-lines", "player", "files"})
            QTest::newRow(topic) << QString::fromLatin1(topic);
    }

    void shippedHelpHasEveryTopic()
    {
        QFETCH(QString, topic);
        QFile file(shippedHelpFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        QStringList anchors, links;
        // Qt keeps anchors and links as character formats, so every fragment of every block is
        // visited to collect them.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                anchors << format.anchorNames();
                if (!format.anchorHref().isEmpty())
                    links << format.anchorHref();
            }
        // Each topic needs a target, and each except the contents needs a link to it as well:
        // "player" needs the anchor player and a link to #player.
        QVERIFY(anchors.contains(topic));
        if (topic != QLatin1String("contents"))
            QVERIFY(links.contains(QLatin1Char('#') + topic));
    }
};

QTEST_MAIN(HelpTest)
#include "test_help.moc"
