// Writing a file whole or not at all: a disk that refuses late, a device
// that takes a few bytes at a time, and a folder that takes no new file.
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_file_write.h"
#include "setup_fixture.h"
#include "support/failing_disk.h"

using namespace pelmora;
using namespace pelmora::testing;

Q_DECLARE_METATYPE(pelmora::OldTail)

namespace {

// What stands where a chain of links ends, before the save.
enum class Stands { Nothing, File, WriteProtectedFile, Pipe };

} // namespace

Q_DECLARE_METATYPE(Stands)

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

// The old file a chain of links leads to: 2,000 bytes, readable and
// writable by its owner alone.
const QByteArray OldBytes = bytesOf(2000, 'a');
constexpr mode_t OldMode = 0600;

// Names by their bytes, as the system takes them: not every name is text.
// A pipe reads as empty rather than waiting for a writer.
QByteArray bytesAt(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

struct stat statusOf(const QByteArray &path)
{
    struct stat status {};
    ::lstat(path.constData(), &status);
    return status;
}

// Every name under a folder, in its subfolders too, without following links.
QByteArrayList entriesUnder(const QByteArray &folder, const QByteArray &prefix = {})
{
    QByteArrayList entries;
    DIR *const dir = ::opendir(folder.constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        entries.append(prefix + name);
        if (S_ISDIR(statusOf(folder + '/' + name).st_mode))
            entries += entriesUnder(folder + '/' + name, prefix + name + '/');
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A temporary folder whose names need not be text. QTemporaryDir removes
// only the names it can decode, so everything in it is removed by its bytes
// first.
struct FolderOfNames {
    QTemporaryDir dir;
    QByteArray root = QFile::encodeName(dir.path()) + '/';

    FolderOfNames() = default;
    FolderOfNames(const FolderOfNames &) = delete;
    FolderOfNames &operator=(const FolderOfNames &) = delete;
    ~FolderOfNames()
    {
        constexpr int OpenFolders = 16;
        ::nftw(
            root.constData(),
            [](const char *path, const struct stat *, int, FTW *walk) { return walk->level > 0 ? ::remove(path) : 0; },
            OpenFolders, FTW_DEPTH | FTW_PHYS);
    }
};

// "link.txt" leading to the end through the given number of links in all.
QByteArrayList chainOf(int links, const QByteArray &end)
{
    QByteArrayList made;
    QByteArray from = "link.txt";
    for (int hop = 1; hop < links; ++hop) {
        const QByteArray next = "hop" + QByteArray::number(hop);
        made.append(from + '>' + next);
        from = next;
    }
    made.append(from + '>' + end);
    return made;
}

// The errors a file system gives for a name it does not take: the row then
// cannot be shown here.
bool nameRefused(int error)
{
    return error == EILSEQ || error == ENAMETOOLONG || error == EINVAL || error == EPERM || error == EOPNOTSUPP;
}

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

    // A save through links writes where the chain ends, made there when
    // nothing is there yet, and leaves every link a link; an old file keeps
    // its mode and, where asked, its tail. A name the chain ends at is taken
    // as its bytes, text or not, up to the longest a folder takes, and a
    // chain is followed as far as the system follows one. What the system
    // would refuse (a loop, a folder that does not exist, a chain longer
    // than it follows) fails and changes nothing; so does a pipe or a
    // write-protected file at the end. Both kinds of save, the one that
    // keeps a longer old file's tail and the one that drops it, go through
    // here.
    void saveThroughLinks_data()
    {
        QTest::addColumn<QByteArrayList>("links");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<Stands>("stands");
        QTest::addColumn<QString>("error");
        QTest::addColumn<OldTail>("tail");
        const QString loop = qt_error_string(ELOOP);
        const QString pipe = QStringLiteral("Not a regular file");
        const QString protectedFile = QStringLiteral("The file is write-protected");
        const QByteArray notText = "caf\xe9";
        const QByteArray longest = QByteArray(251, 'n') + ".txt";
        const QByteArray longestNotText = QByteArray(251, '\xe9') + ".txt";
        const QByteArray twoByteCharacters = QString(125, QChar(0xE9)).toUtf8() + "x.txt";
        struct Row {
            const char *name;
            QByteArrayList links;
            QByteArray folder;
            QByteArray target;
            Stands stands;
            QString error;
        };
        const Row rows[] = {
            {"dangling", chainOf(1, "new.txt"), "", "new.txt", Stands::Nothing, ""},
            {"dangling, absolute", {"link.txt>/new.txt"}, "", "new.txt", Stands::Nothing, ""},
            {"dangling, through a link", {"link.txt>hop.txt", "hop.txt>sub/new.txt"}, "", "sub/new.txt", Stands::Nothing, ""},
            {"into a missing folder", chainOf(1, "gone/new.txt"), "", "", Stands::Nothing, qt_error_string(ENOENT)},
            {"loop", {"link.txt>hop.txt", "hop.txt>link.txt"}, "", "", Stands::Nothing, loop},
            {"to itself", {"link.txt>link.txt"}, "", "", Stands::Nothing, loop},
            {"to a file", chainOf(1, "walk.txt"), "", "walk.txt", Stands::File, ""},
            {"to a file whose name is not UTF-8", chainOf(1, notText + ".txt"), "", notText + ".txt", Stands::File, ""},
            {"to a pipe whose name is not UTF-8", chainOf(1, notText + ".txt"), "", notText + ".txt", Stands::Pipe, pipe},
            {"to a write-protected file whose name is not UTF-8", chainOf(1, notText + ".txt"), "", notText + ".txt",
             Stands::WriteProtectedFile, protectedFile},
            {"into a folder whose name is not UTF-8", chainOf(1, notText + "/new.txt"), notText, notText + "/new.txt",
             Stands::Nothing, ""},
            {"through links whose names are not UTF-8, by relative names",
             {"link.txt>" + notText + "/hop" + notText, notText + "/hop" + notText + ">../walk" + notText},
             notText, "walk" + notText, Stands::File, ""},
            {"39 links to a file", chainOf(39, "walk.txt"), "", "walk.txt", Stands::File, ""},
            {"40 links to a file", chainOf(40, "walk.txt"), "", "walk.txt", Stands::File, ""},
            {"41 links to a file", chainOf(41, "walk.txt"), "", "walk.txt", Stands::File, loop},
            {"40 links leading nowhere", chainOf(40, "new.txt"), "", "new.txt", Stands::Nothing, ""},
            {"41 links leading nowhere", chainOf(41, "new.txt"), "", "", Stands::Nothing, loop},
            {"to a new file with a 255-byte name", chainOf(1, longest), "", longest, Stands::Nothing, ""},
            {"to a file with a 255-byte name", chainOf(1, longest), "", longest, Stands::File, ""},
            {"to a file with a 255-byte name that is not UTF-8", chainOf(1, longestNotText), "", longestNotText,
             Stands::File, ""},
            {"a new file with a 246-byte name, no link", {}, "", QByteArray(242, 'n') + ".txt", Stands::Nothing, ""},
            {"a file with a 255-byte name of two-byte characters, no link", {}, "", twoByteCharacters, Stands::File, ""},
        };
        for (const Row &row : rows) {
            for (const OldTail tail : {OldTail::Dropped, OldTail::Kept}) {
                const QByteArray name =
                    QByteArray(row.name) + (tail == OldTail::Kept ? ", old tail kept" : ", old tail dropped");
                QTest::newRow(name.constData()) << row.links << row.folder << row.target << row.stands << row.error << tail;
            }
        }
    }

    void saveThroughLinks()
    {
        QFETCH(QByteArrayList, links);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, target);
        QFETCH(Stands, stands);
        QFETCH(QString, error);
        QFETCH(OldTail, tail);
        const FolderOfNames names;
        const QByteArray &root = names.root;
        FailingDisk disk;
        int refused = ::mkdir((root + "sub").constData(), 0755);
        if (refused == 0 && !folder.isEmpty())
            refused = ::mkdir((root + folder).constData(), 0755);
        for (const QByteArray &link : links) {
            if (refused != 0)
                break;
            const qsizetype split = link.indexOf('>');
            // "/name" stands for the name inside the test's folder, by its absolute path.
            const QByteArray leadsTo = link.at(split + 1) == '/' ? root + link.mid(split + 2) : link.mid(split + 1);
            refused = ::symlink(leadsTo.constData(), (root + link.left(split)).constData());
        }
        if (refused == 0 && stands == Stands::Pipe)
            refused = ::mkfifo((root + target).constData(), 0644);
        if (refused == 0 && (stands == Stands::File || stands == Stands::WriteProtectedFile)) {
            const int fd = ::open((root + target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OldMode);
            refused = fd < 0 ? -1 : 0;
            if (fd >= 0) {
                QCOMPARE(::write(fd, OldBytes.constData(), size_t(OldBytes.size())), ssize_t(OldBytes.size()));
                QCOMPARE(::close(fd), 0);
            }
        }
        if (refused == 0 && stands == Stands::WriteProtectedFile)
            QVERIFY(writeProtect(root + target, disk));
        if (refused != 0 && nameRefused(errno))
            QSKIP(qPrintable(QStringLiteral("The file system here refuses the names this case needs: ") + qt_error_string(errno)));
        QCOMPARE(refused, 0);
        const QByteArray saveTo = root + (links.isEmpty() ? target : QByteArray("link.txt"));
        const QByteArrayList before = entriesUnder(root);
        const struct stat old = statusOf(root + target);
        const QByteArray contents = bytesOf(1314, 'A');

        QString why;
        QCOMPARE(writeFileSafely(QFile::decodeName(saveTo), contents, tail, &why), error.isEmpty());

        QCOMPARE(why, error);
        for (const QByteArray &link : links)
            QVERIFY2(S_ISLNK(statusOf(root + link.left(link.indexOf('>'))).st_mode), link.constData());
        const bool oldFile = stands == Stands::File || stands == Stands::WriteProtectedFile;
        const QByteArray oldBytes = oldFile ? OldBytes : QByteArray();
        if (!error.isEmpty()) {
            QCOMPARE(entriesUnder(root), before);
            if (!target.isEmpty()) {
                QVERIFY(bytesAt(root + target) == oldBytes);
                QCOMPARE(statusOf(root + target).st_mode, old.st_mode);
            }
            return;
        }
        QByteArrayList after = before;
        if (stands == Stands::Nothing) {
            after.append(target);
            std::sort(after.begin(), after.end());
        }
        QCOMPARE(entriesUnder(root), after);
        QVERIFY(bytesAt(root + target) == saved(contents, oldBytes, tail));
        QVERIFY(bytesAt(saveTo) == saved(contents, oldBytes, tail));
        if (stands == Stands::File)
            QCOMPARE(statusOf(root + target).st_mode & 07777, OldMode);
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
