// Save Config: which control feeds which field, the dialog, the caption, and
// a save that never damages the file it replaces.
#include <QtTest>

#include <optional>
#include <unistd.h>

#include "dialogs/application.h"
#include "editor/program_texts.h"
#include "setup/setup_texts.h"
#include "setup_fixture.h"
#include "support/failing_disk.h"
#include "support/file_size_limit.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// Puts the fixture's panel on the window's controls: the memories stored
// while every slider may still take any of their positions, then the limits
// first so that every position lies within its channel's limits when it is set.
void showOnPanel(MainWindow &w, const FixturePanel &p)
{
    const QString servoTexts[16] = {QString(), QString(), QString(), QStringLiteral("Hombro\u00E9"),
                                    QStringLiteral("Shoulder left"), QStringLiteral("Arm \u03A9")};
    const QString labelTexts[16] = {"100", "164", "60.5", "80.5", "220", "40", "90", "126.5",
                                    "1",   "254", "127",  "30",   "45",  "200", "10", "250"};
    for (int m = 0; m < 20; ++m) {
        Pose pose;
        std::copy(p.memories[m].begin(), p.memories[m].end(), pose.begin());
        storePose(w, m, pose);
    }
    for (int i = 0; i < 16; ++i) {
        upperLimitBar(w, i)->setValue(p.upper[i]);
        lowerLimitBar(w, i)->setValue(p.lower[i]);
        servoSlider(w, i)->setPosition(p.positions[i]);
        servoOnToggle(w, i)->setOn(p.on[i]);
        if (!servoTexts[i].isEmpty())
            servoNameBox(w, i)->setText(servoTexts[i]);
        oldValueLabel(w, i)->setText(labelTexts[i]);
        currentValueLabel(w, i)->setText(labelTexts[i]);
    }
    // The odd channels' links are given only by a setup file.
    PanelSetup links;
    links.link = p.link;
    links.invert = p.invert;
    channels(w).applyLinks(links);
    memoryNameBox(w, 4)->setText(QStringLiteral("Wave hello"));
    memoryNameBox(w, 19)->setText(QStringLiteral("A very long memory name"));
}

} // namespace

class SetupSaveTest : public QObject {
    Q_OBJECT
private slots:
    void panelSavedAsTheFormatLaysItOut()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const FixturePanel panel;
        showOnPanel(w, panel);
        f.link.clear();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});

        setupDocument(w).saveSetup();

        const QByteArray saved = readAll(path);
        const QByteArray expected = panel.bytes();
        QCOMPARE(saved.size(), expected.size());
        for (int at = 0; at < expected.size(); ++at)
            QVERIFY2(saved[at] == expected[at], qPrintable(QStringLiteral("byte %1").arg(at)));
        QVERIFY(f.link.events.empty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora :    arm.pm2"));
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("arm.pm2"));
        QVERIFY(!setupDocument(w).isModified());
    }

    void dialogOffersTheCurrentName()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});
        setupDocument(w).saveSetup();
        setupDocument(w).saveSetup();

        QCOMPARE(f.dialogs.asked.size(), std::size_t(2));
        for (const auto &asked : f.dialogs.asked) {
            QVERIFY(asked.save);
            QCOMPARE(asked.request.filter, QStringLiteral("All Files (*.*)|*.*|Panel Setup (*.PM2)|*.pm2"));
            QCOMPARE(asked.request.filterIndex, 2);
            QCOMPARE(asked.request.defaultExt, QStringLiteral(".pm2"));
        }
        QCOMPARE(f.dialogs.asked[0].request.title, QStringLiteral("Save NoTitle.pm2"));
        QCOMPARE(f.dialogs.asked[0].request.fileName, QStringLiteral("NoTitle.pm2"));
        QCOMPARE(f.dialogs.asked[1].request.title, QStringLiteral("Save arm.pm2"));
        QCOMPARE(f.dialogs.asked[1].request.fileName, QStringLiteral("arm.pm2"));
    }

    void portFieldFollowsThePortInUse()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        port1Button(w)->click();
        QCOMPARE(controllerLink(w).port(), 1);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("p1.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("p1.pm2")});
        setupDocument(w).saveSetup();
        QCOMPARE(readAll(path).left(2), QByteArray("\x01\x00", 2));
    }

    void cancelKeepsNameAndFlag()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        setupDocument(w).setModified(true);
        setupDocument(w).saveSetup();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora : Error al guardar los datos"));
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("NoTitle.pm2"));
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(QDir(f.folder.path()).entryList(QDir::Files).isEmpty());
    }

    void existingFileLength_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::newRow("no file") << -1;
        QTest::newRow("empty file") << 0;
        QTest::newRow("shorter file") << 100;
        QTest::newRow("same length") << 1314;
        QTest::newRow("longer file") << 2000;
        QTest::newRow("longer by several megabytes") << 3 * 1024 * 1024 + 17;
    }

    // A longer file keeps the bytes after the setup; a shorter one grows to it.
    void existingFileLength()
    {
        QFETCH(int, oldSize);
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("old.pm2"));
        QByteArray old;
        for (int i = 0; i < oldSize; ++i)
            old.append(char(0xA0 + i % 50));
        if (oldSize >= 0)
            QVERIFY(writeAll(path, old));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("old.pm2")});

        setupDocument(w).saveSetup();

        const QByteArray saved = readAll(path);
        QCOMPARE(saved.size(), std::max(1314, oldSize));
        QCOMPARE(saved.left(2), QByteArray("\x02\x00", 2));
        QCOMPARE(saved.mid(1314), old.mid(1314));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora :    old.pm2"));
    }

    void failedSaveLeavesEverythingAsItWas()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        setupDocument(w).setModified(true);
        const QString missingFolder = QDir(f.folder.path()).filePath(QStringLiteral("gone/arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{missingFolder, QStringLiteral("arm.pm2")});
        setupDocument(w).saveSetup();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora : Error al guardar los datos"));
        // The chosen name stands even though the file could not be written.
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("arm.pm2"));
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(!QFileInfo::exists(missingFolder));

        // A folder in the file's place stays a folder.
        const QString folderPath = QDir(f.folder.path()).filePath(QStringLiteral("box.pm2"));
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("box.pm2")));
        f.dialogs.answers.push_back(FileChoice{folderPath, QStringLiteral("box.pm2")});
        w.setWindowTitle(QString());
        setupDocument(w).saveSetup();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora : Error al guardar los datos"));
        QVERIFY(QFileInfo(folderPath).isDir());
    }

    // A folder that takes no new file: a writable setup file there is saved
    // into itself, keeping the longer old file's tail; a refused write or
    // sync there still ends with the save-error caption.
    void lockedFolderSavesInPlace_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("saved") << int(FailingDisk::None);
        QTest::newRow("write refused") << int(FailingDisk::Write);
        QTest::newRow("sync refused") << int(FailingDisk::Sync);
    }

    void lockedFolderSavesInPlace()
    {
        QFETCH(int, refused);
        WindowFixture f;
        MainWindow &w = f.start();
        setupDocument(w).setModified(true);
        const QString folder = QDir(f.folder.path()).filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("arm.pm2"));
        const QByteArray old(2000, 'x');
        QVERIFY(writeAll(path, old));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});

        {
            FailingDisk disk{FailingDisk::Call(refused)};
            const LockedFolder locked(folder, disk);
            setupDocument(w).saveSetup();
        }

        const bool saved = refused == FailingDisk::None;
        QCOMPARE(w.windowTitle(), saved ? QStringLiteral("Pelmora :    arm.pm2") : texts::SaveFailedCaption);
        QCOMPARE(setupDocument(w).isModified(), !saved);
        if (saved) {
            const QByteArray bytes = readAll(path);
            QCOMPARE(bytes.size(), old.size());
            QCOMPARE(bytes.left(2), QByteArray("\x02\x00", 2));
            QCOMPARE(bytes.mid(1314), old.mid(1314));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("arm.pm2")});
    }

    // A disk that fills up during the save: the old file stays byte for
    // byte, whether the room ran out in the setup or in the old tail after it,
    // or the disk took every byte and refused only the sync or the close, as
    // a full network share does.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("refused");
        const int none = -1;
        QTest::newRow("no room at all") << 2000 << 0 << none;
        QTest::newRow("no room for the whole setup") << 2000 << 1000 << none;
        QTest::newRow("no room for the old tail") << 2000 << 1500 << none;
        QTest::newRow("no room for a long tail") << 3 * 1024 * 1024 + 17 << 2 * 1024 * 1024 << none;
        QTest::newRow("sync refused") << 2000 << none << int(FailingDisk::Sync);
        QTest::newRow("close refused") << 100 << none << int(FailingDisk::Close);
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, oldSize);
        QFETCH(int, room);
        QFETCH(int, refused);
        WindowFixture f;
        MainWindow &w = f.start();
        setupDocument(w).setModified(true);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("old.pm2"));
        QByteArray old;
        for (int i = 0; i < oldSize; ++i)
            old.append(char(0xA0 + i % 50));
        QVERIFY(writeAll(path, old));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("old.pm2")});

        {
            std::optional<FileSizeLimit> full;
            if (room >= 0)
                full.emplace(rlim_t(room));
            const FailingDisk disk{FailingDisk::Call(refused)};
            setupDocument(w).saveSetup();
        }

        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora : Error al guardar los datos"));
        QVERIFY(readAll(path) == old);
        QVERIFY(setupDocument(w).isModified());
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.pm2")});
    }

    // The panel is read section by section after the name is chosen: a change
    // made while the save yields is in the file, and the save still ends
    // with the setup counted as saved.
    void changeDuringTheSaveIsSaved()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});
        QTimer::singleShot(0, &w, [&w] {
            servoSlider(w, 3)->moveByUser(90);
            servoNameBox(w, 3)->setText(QStringLiteral("Elbow"));
        });
        setupDocument(w).saveSetup();

        QCOMPARE(servoSlider(w, 3)->position(), 90.0);
        const QByteArray saved = readAll(path);
        QCOMPARE(qFromLittleEndian<double>(saved.constData() + 2 + 8 * 3), 90.0);
        QCOMPARE(saved.mid(578 + 12 * 3 + 4, 8), QByteArray("Elbow   "));
        QVERIFY(!setupDocument(w).isModified());
    }

    // A save or load asked for while a save is under way is ignored.
    void secondSetupCommandDuringSaveIsIgnored()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});
        QTimer::singleShot(0, &w, [&w] {
            setupDocument(w).saveSetup();
            setupDocument(w).openSetup();
        });
        setupDocument(w).saveSetup();
        QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
        QCOMPARE(readAll(path).size(), 1314);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora :    arm.pm2"));
    }
};

QTEST_MAIN(SetupSaveTest)
#include "test_setup_save.moc"
