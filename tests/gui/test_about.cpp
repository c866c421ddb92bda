// The About dialog: its texts, how it closes, its links, and its showing at start-up.
#include <QDesktopServices>
#include <QtTest>

#include "dialogs/about_dialog.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

// Stands in for the user's browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// The tests hand a callback to the fixture's modals before they open the dialog. The callback
// looks at the dialog, stores what it saw in locals and closes it, and the checks follow once the
// trigger has returned.
class AboutTest : public QObject {
    Q_OBJECT
    UrlRecorder urls_;

private slots:
    void initTestCase()
    {
        // Qt calls the handler by its name, so open must stay a slot that takes a QUrl. The
        // registration holds for the whole process.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls_, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    // QtTest runs this before each data row as well, so a row of links sees only the address its
    // own click opened.
    void init() { urls_.opened.clear(); }

    void captionAndVersion()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QString caption, version;
        QWidget *owner = nullptr;
        QStringList cutOff;
        // A failed QCOMPARE returns from the function it stands in. In this lambda it would skip
        // the close below, so the values are only collected here.
        f.modals.expect<AboutDialog>([&](AboutDialog *about) {
            caption = about->windowTitle();
            version = about->versionLabel->text();
            owner = about->parentWidget();
            // right() is left + width - 1: in a dialog 400 wide, a label ending at 399 fits and
            // one ending at 400 is cut off.
            for (QLabel *label : about->findChildren<QLabel *>())
                if (label->width() < label->sizeHint().width() || label->geometry().right() >= about->width())
                    cutOff << label->objectName();
            about->close();
        });
        action(w, "aboutAction")->trigger();

        QCOMPARE(caption, QStringLiteral("Acerca de Pelmora2"));
        QCOMPARE(version, QStringLiteral("Versión 2.1"));
        QCOMPARE(owner, &w);
        QCOMPARE(cutOff, QStringList());
        // A closed dialog must be deleted, not just hidden, or each opening would leave another
        // child on the window.
        QVERIFY(w.findChildren<AboutDialog *>().isEmpty());
    }

    void closesWithKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }

    void closesWithKey()
    {
        QFETCH(int, key);
        WindowFixture f;
        MainWindow &w = f.start();
        bool active = false;
        bool closedByKey = false;
        f.modals.expect<AboutDialog>([&](AboutDialog *about) {
            // focusWidget() can be null until the window is active, so the key has to wait for
            // that.
            active = QTest::qWaitForWindowActive(about);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            closedByKey = !about->isVisible();
            // Closes the dialog if the key did not; closedByKey is already set, so the test still
            // fails.
            if (!closedByKey)
                about->close();
        });
        action(w, "aboutAction")->trigger();

        QVERIFY(active);
        QVERIFY(closedByKey);
    }

    void links_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QUrl>("address");
        const QUrl web(QStringLiteral("https://www.example.com/pelmora2/"));
        QTest::newRow("logo") << "logoLink" << web;
        QTest::newRow("web address") << "webLink" << web;
        QTest::newRow("bottom line") << "bottomLink" << web;
        QTest::newRow("mail address") << "mailLink" << QUrl(QStringLiteral("mailto:pelmora2@example.com"));
    }

    void links()
    {
        QFETCH(QString, control);
        QFETCH(QUrl, address);
        WindowFixture f;
        MainWindow &w = f.start();
        bool found = false;
        bool openAfterClick = false;
        f.modals.expect<AboutDialog>([&](AboutDialog *about) {
            if (auto *target = about->findChild<QWidget *>(control)) {
                found = true;
                QTest::mouseClick(target, Qt::LeftButton);
                // Read before the close below, since a link must leave the dialog open.
                openAfterClick = about->isVisible();
            }
            about->close();
        });
        action(w, "aboutAction")->trigger();

        QVERIFY(found);
        // Comparing the whole list also catches an address opened twice.
        QCOMPARE(urls_.opened, QList<QUrl>{address});
        QVERIFY(openAfterClick);
    }

    void pressDraggedOffIsNoClick()
    {
        WindowFixture f;
        AboutDialog about(f.urls, nullptr);
        about.show();
        QWidget *logo = about.findChild<QWidget *>(QStringLiteral("logoLink"));
        QTest::mousePress(logo, Qt::LeftButton);
        // The position is relative to the logo, so (-5, -5) lies just outside its top left corner.
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(urls_.opened.isEmpty());
    }

    void startupShowsItOnce()
    {
        WindowFixture f;
        MainWindow &w = f.create();
        QStringList shown;
        // Taking any QWidget puts the title of an unexpected modal into the list too, where the
        // comparison with a single title fails.
        f.modals.allow<QWidget>([&shown](QWidget *modal) {
            shown << modal->windowTitle();
            modal->close();
        });
        w.start();

        QCOMPARE(shown, QStringList{QStringLiteral("Acerca de Pelmora2")});
    }
};

QTEST_MAIN(AboutTest)
#include "test_about.moc"
