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

class AboutTest : public QObject {
    Q_OBJECT
    UrlRecorder urls_;

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls_, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void init() { urls_.opened.clear(); }

    void captionAndVersion()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QString caption, version;
        QWidget *owner = nullptr;
        QStringList cutOff;
        whenModalOpens([&](QWidget *modal) {
            auto *about = qobject_cast<AboutDialog *>(modal);
            if (about) {
                caption = about->windowTitle();
                version = about->versionLabel->text();
                owner = about->parentWidget();
                for (QLabel *label : about->findChildren<QLabel *>())
                    if (label->width() < label->sizeHint().width() || label->geometry().right() >= about->width())
                        cutOff << label->objectName();
            }
            modal->close();
        });
        action(w, "aboutAction")->trigger();

        QCOMPARE(caption, QStringLiteral("Acerca de Pelmora2"));
        QCOMPARE(version, QStringLiteral("Versión 2.1"));
        QCOMPARE(owner, &w);
        QCOMPARE(cutOff, QStringList());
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
        whenModalOpens([&](QWidget *modal) {
            active = QTest::qWaitForWindowActive(modal);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            closedByKey = !modal->isVisible();
            if (!closedByKey)
                modal->close();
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
        whenModalOpens([&](QWidget *modal) {
            if (auto *target = modal->findChild<QWidget *>(control)) {
                found = true;
                QTest::mouseClick(target, Qt::LeftButton);
                openAfterClick = modal->isVisible();
            }
            modal->close();
        });
        action(w, "aboutAction")->trigger();

        QVERIFY(found);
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
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(urls_.opened.isEmpty());
    }

    void startupShowsItOnce()
    {
        WindowFixture f;
        MainWindow &w = f.create();
        QStringList shown;
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, [&shown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown << modal->windowTitle();
                modal->close();
            }
        });
        closer.start();
        w.start();
        closer.stop();

        QCOMPARE(shown, QStringList{QStringLiteral("Acerca de Pelmora2")});
    }
};

QTEST_MAIN(AboutTest)
#include "test_about.moc"
