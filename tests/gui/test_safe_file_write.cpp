// Writing a file whole or not at all: a disk that refuses late, a device
// that takes a few bytes at a time, and a folder that takes no new file.
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

#include "platform/safe_file_write.h"
#include "setup_fixture.h"
#include "support/failing_disk.h"

using namespace pelmora;
using namespace pelmora::testing;

Q_DECLARE_METATYPE(pelmora::OldTail)

namespace {

constexpr int ThreeMegabytes = 3 * 1024 * 1024 + 17;

QByteArray bytesOf(int size, char first)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i)
        bytes.append(char(first + i % 23));
    return bytes;
}

int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).count()); }

// What the file holds after a save that went through.
QByteArray saved(const QByteArray &contents, const QByteArray &old, OldTail tail)
{
    return tail == OldTail::Kept ? contents + old.mid(contents.size()) : contents;
}

// A folder holding one file, "walk.txt", unless its size is negative.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("walk.txt"));
    QByteArray old;

    explicit Folder(int oldSize) : old(bytesOf(std::max(oldSize, 0), 'a'))
    {
        if (oldSize >= 0)
            QVERIFY(writeAll(path, old));
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    struct stat status() const
    {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status;
    }
};

} // namespace

class SafeFileWriteTest : public QObject {
    Q_OBJECT
private slots:
    // A refused write, sync or close is reported, and leaves no descriptor
    // open and nothing beside the file. Beside the old file, where the disk
    // takes every byte and refuses only at the end as a full network share
    // does, the old file stays byte for byte; written in place, it can no
    // longer be kept whole, but the refusal is reported all the same.
    void refusalIsReported_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<OldTail>("tail");
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("write refused") << int(FailingDisk::Write) << OldTail::Dropped << 2000 << false;
        QTest::newRow("sync refused") << int(FailingDisk::Sync) << OldTail::Dropped << 2000 << false;
        QTest::newRow("close refused") << int(FailingDisk::Close) << OldTail::Dropped << 2000 << false;
        QTest::newRow("sync refused, old tail kept") << int(FailingDisk::Sync) << OldTail::Kept << 2000 << false;
        QTest::newRow("close refused, long old tail kept")
            << int(FailingDisk::Close) << OldTail::Kept << ThreeMegabytes << false;
        QTest::newRow("sync refused, no old file") << int(FailingDisk::Sync) << OldTail::Dropped << -1 << false;
        QTest::newRow("in place, write refused") << int(FailingDisk::Write) << OldTail::Dropped << 2000 << true;
        QTest::newRow("in place, sync refused") << int(FailingDisk::Sync) << OldTail::Kept << 2000 << true;
        QTest::newRow("in place, close refused") << int(FailingDisk::Close) << OldTail::Dropped << 100 << true;
    }

    void refusalIsReported()
    {
        QFETCH(int, call);
        QFETCH(OldTail, tail);
        QFETCH(int, oldSize);
        QFETCH(bool, inPlace);
        Folder folder(oldSize);
        const int descriptors = openDescriptors();
        FailingDisk disk{FailingDisk::Call(call)};
        if (inPlace)
            disk.refuse(FailingDisk::CreateBeside, EACCES);

        QString error;
        QVERIFY(!writeFileSafely(folder.path, bytesOf(1314, 'A'), tail, &error));

        QCOMPARE(error, qt_error_string(ENOSPC));
        QCOMPARE(folder.files(), oldSize < 0 ? QStringList() : QStringList{QStringLiteral("walk.txt")});
        if (!inPlace && oldSize >= 0)
            QVERIFY(readAll(folder.path) == folder.old);
        QCOMPARE(openDescriptors(), descriptors);
    }

    // A device that takes a few bytes at a time, interrupted in between, still
    // gets every byte, the old tail's too.
    void shortAndInterruptedWrites_data()
    {
        QTest::addColumn<OldTail>("tail");
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("mostPerWrite");
        QTest::newRow("old tail dropped") << OldTail::Dropped << 2000 << 7;
        QTest::newRow("old tail kept") << OldTail::Kept << 2000 << 7;
        QTest::newRow("long old tail kept") << OldTail::Kept << ThreeMegabytes << 4093;
    }

    void shortAndInterruptedWrites()
    {
        QFETCH(OldTail, tail);
        QFETCH(int, oldSize);
        QFETCH(int, mostPerWrite);
        Folder folder(oldSize);
        FailingDisk disk;
        disk.dribble(size_t(mostPerWrite));
        const QByteArray contents = bytesOf(1314, 'A');

        QString error;
        QVERIFY2(writeFileSafely(folder.path, contents, tail, &error), qPrintable(error));

        QVERIFY(readAll(folder.path) == saved(contents, folder.old, tail));
        QCOMPARE(folder.files(), QStringList{QStringLiteral("walk.txt")});
    }

    // The new file takes the old one's place: its permissions, and a link
    // that led to it stays a link to it.
    void replacementKeepsWhatTheOldFileWas()
    {
        Folder folder(2000);
        QCOMPARE(::chmod(QFile::encodeName(folder.path).constData(), 0640), 0);
        const QString link = folder.dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(folder.path, link));

        QVERIFY(writeFileSafely(link, "new", OldTail::Dropped, nullptr));

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(folder.path), QByteArray("new"));
        QCOMPARE(folder.status().st_mode & 07777, mode_t(0640));
        QCOMPARE(folder.files().size(), 2);
    }

    // A link that leads nowhere yet, directly, through another link or by a
    // relative name, gets its file made where it leads, and stays a link; a
    // loop of links, or a link into a folder that does not exist, fails and
    // changes nothing.
    void linkLeadingNowhere_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("leadsTo");
        QTest::addColumn<bool>("written");
        QTest::newRow("dangling") << QStringList{"link.txt>new.txt"} << "new.txt" << true;
        QTest::newRow("dangling, absolute") << QStringList{"link.txt>/new.txt"} << "new.txt" << true;
        QTest::newRow("dangling, through a link") << QStringList{"link.txt>hop.txt", "hop.txt>sub/new.txt"}
                                                  << "sub/new.txt" << true;
        QTest::newRow("into a missing folder") << QStringList{"link.txt>gone/new.txt"} << "" << false;
        QTest::newRow("loop") << QStringList{"link.txt>hop.txt", "hop.txt>link.txt"} << "" << false;
        QTest::newRow("to itself") << QStringList{"link.txt>link.txt"} << "" << false;
    }

    void linkLeadingNowhere()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, leadsTo);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        for (const QString &link : links) {
            const QStringList ends = link.split(QLatin1Char('>'));
            // "/name" stands for the name inside the test's folder, by its absolute path.
            const QString target = ends[1].startsWith(QLatin1Char('/')) ? dir.path() + ends[1] : ends[1];
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(ends[0])).constData()), 0);
        }
        const auto entries = [&dir] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        QString error;

        QCOMPARE(writeFileSafely(dir.filePath(QStringLiteral("link.txt")), "new", OldTail::Dropped, &error), written);

        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
        if (written) {
            QCOMPARE(readAll(dir.filePath(leadsTo)), QByteArray("new"));
            QCOMPARE(readAll(dir.filePath(QStringLiteral("link.txt"))), QByteArray("new"));
        } else {
            QVERIFY(!error.isEmpty());
            QCOMPARE(entries(), before);
        }
    }

    // A folder that takes no new file: a writable file there is written in
    // place (the same file, its inode unchanged), the old tail kept or
    // dropped as asked. The disk refuses the new file with the error such a
    // folder gives: the superuser passes a folder's permissions, and a
    // read-only file system cannot be mounted here.
    void folderTakingNoNewFile_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<OldTail>("tail");
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<bool>("written");
        QTest::newRow("longer file, tail dropped") << EACCES << OldTail::Dropped << 2000 << true;
        QTest::newRow("longer file, tail kept") << EACCES << OldTail::Kept << 2000 << true;
        QTest::newRow("shorter file, tail kept") << EACCES << OldTail::Kept << 100 << true;
        QTest::newRow("shorter file, tail dropped") << EPERM << OldTail::Dropped << 100 << true;
        QTest::newRow("read-only file system") << EROFS << OldTail::Kept << 2000 << true;
        QTest::newRow("no file to write into") << EACCES << OldTail::Dropped << -1 << false;
        QTest::newRow("folder out of room") << ENOSPC << OldTail::Kept << 2000 << false;
    }

    void folderTakingNoNewFile()
    {
        QFETCH(int, refusal);
        QFETCH(OldTail, tail);
        QFETCH(int, oldSize);
        QFETCH(bool, written);
        Folder folder(oldSize);
        const ino_t inode = folder.status().st_ino;
        FailingDisk disk;
        disk.refuse(FailingDisk::CreateBeside, refusal);
        const QByteArray contents = bytesOf(1314, 'A');

        QString error;
        const bool done = writeFileSafely(folder.path, contents, tail, &error);

        QCOMPARE(done, written);
        QCOMPARE(error, written ? QString() : qt_error_string(refusal));
        if (oldSize < 0)
            QVERIFY(!QFileInfo::exists(folder.path));
        else
            QVERIFY(readAll(folder.path) == (written ? saved(contents, folder.old, tail) : folder.old));
        QCOMPARE(folder.status().st_ino, inode);
    }
};

QTEST_GUILESS_MAIN(SafeFileWriteTest)
#include "test_safe_file_write.moc"
