// The layer check run on small trees: a tree in the folder order passes, and
// every include planted against it is named by its file, line and text,
// however the include reaches the folder or spells the Qt header.
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int CheckMilliseconds = 60'000;

// A tree in the folder order that uses what the order allows: the folders
// before its own by either bracket form, a quoted name beside its file,
// standard and system headers everywhere, Qt outside core/, and a Qt
// include in core/ that is only a comment.
struct Tree {
    QTemporaryDir dir;

    Tree()
    {
        write(u"src/core/messages.h"_s, "#pragma once\n#include <cstdint>\n#include <vector>\n");
        write(u"src/core/messages.cpp"_s, "#include \"core/messages.h\"\n"
                                          "#include \"messages.h\"\n"
                                          "\n"
                                          "#include <queue>\n"
                                          "#include <sys/queue.h>\n"
                                          "#include <linux/quota.h>\n"
                                          "#include <sys/stat.h>\n"
                                          "// #include <QString>\n");
        write(u"src/platform/serial_link.h"_s, "#pragma once\n"
                                               "#include <QObject>\n"
                                               "#include <QtCore/qstring.h>\n"
                                               "#include <qglobal.h>\n"
                                               "#include <core/messages.h>\n");
        write(u"src/panel/servo_channels.h"_s, "#pragma once\n#include <QWidget>\n#include \"platform/serial_link.h\"\n");
        write(u"src/panel/servo_channels.cpp"_s, "#include \"servo_channels.h\"\n"
                                                 "#include <QtWidgets>\n"
                                                 "#include <platform/serial_link.h>\n");
        write(u"src/window/main_window.h"_s, "#pragma once\n#include \"panel/servo_channels.h\"\n");
        write(u"src/app/main.cpp"_s, "#include <QApplication>\n#include \"window/main_window.h\"\n");
    }

    void write(const QString &name, const QByteArray &text) const
    {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(name).path()));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }

    // Adds the line at the end of the file and says where it stands:
    // "file:line: text".
    QString plant(const QString &name, const QString &line) const
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadWrite))
            return {};
        const int number = int(file.readAll().count('\n')) + 1;
        if (file.write(line.toUtf8() + '\n') < 0)
            return {};
        return u"%1:%2: %3"_s.arg(name).arg(number).arg(line);
    }
};

struct Outcome {
    int exitCode = -1;
    QString output;
};

// The check as scripts/test.sh runs it, on the given tree.
Outcome check(const QString &tree)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"bash"_s, {QStringLiteral(PELMORA_SOURCE_DIR "/scripts/check-layers.sh"), tree});
    if (!process.waitForFinished(CheckMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return {-1, u"the check did not end"_s};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// What the planted includes break, by the file each is planted in.
struct Planted {
    const char *name;
    QString file;
    QString include;
};

const QList<Planted> &plantedBreaks()
{
    static const QList<Planted> breaks{
        {"later folder, angle brackets", u"src/panel/servo_channels.cpp"_s, u"#include <window/main_window.h>"_s},
        {"later folder, quotes", u"src/panel/servo_channels.h"_s, u"#include \"window/main_window.h\""_s},
        {"core includes platform, angle brackets", u"src/core/messages.cpp"_s, u"#include <platform/serial_link.h>"_s},
        {"climbing out and back in, quotes", u"src/panel/servo_channels.cpp"_s,
         u"#include \"panel/../window/main_window.h\""_s},
        {"climbing out and back in, angle brackets", u"src/core/messages.h"_s,
         u"#include <core/../panel/servo_channels.h>"_s},
        {"climbing from the file's own folder", u"src/panel/servo_channels.cpp"_s,
         u"#include \"../window/main_window.h\""_s},
        {"climbing from the file's own folder into an earlier one", u"src/window/main_window.h"_s,
         u"#include \"../panel/servo_channels.h\""_s},
        {"qstring.h in core", u"src/core/messages.cpp"_s, u"#include <qstring.h>"_s},
        {"qglobal.h in core", u"src/core/messages.h"_s, u"#include <qglobal.h>"_s},
        {"a class header in core", u"src/core/messages.cpp"_s, u"#include <QString>"_s},
        {"a class header in core, quotes", u"src/core/messages.cpp"_s, u"#include \"QByteArray\""_s},
        {"a module header in core", u"src/core/messages.cpp"_s, u"#include <QtWidgets>"_s},
        {"a module folder in core", u"src/core/messages.cpp"_s, u"#include <QtCore/qstring.h>"_s},
        {"a module folder climbed through in core", u"src/core/messages.cpp"_s,
         u"#include <QtCore/../QtCore/qglobal.h>"_s},
        {"the install folder in core", u"src/core/messages.cpp"_s, u"#include <qt6/QtCore/QString>"_s},
        {"a spaced directive in core", u"src/core/messages.cpp"_s, u"  #  include<QtCore>  // the core module"_s},
        {"an include named by a macro", u"src/core/messages.cpp"_s, u"#include MESSAGES_HEADER"_s},
    };
    return breaks;
}

} // namespace

class CheckLayersTest : public QObject {
    Q_OBJECT
private slots:
    // Standard and system headers, Qt outside core/, earlier folders by
    // either form and names beside the file pass; so does the program's own
    // tree.
    void treeInOrderPasses_data()
    {
        QTest::addColumn<bool>("ownTree");
        QTest::newRow("a small tree") << false;
        QTest::newRow("the program's own tree") << true;
    }

    void treeInOrderPasses()
    {
        QFETCH(bool, ownTree);
        const Tree tree;

        const Outcome outcome = check(ownTree ? QStringLiteral(PELMORA_SOURCE_DIR) : tree.dir.path());

        QVERIFY2(outcome.output.isEmpty(), qPrintable(outcome.output));
        QCOMPARE(outcome.exitCode, 0);
    }

    // Each planted include fails the check, named by its file, line and text.
    void plantedIncludeIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        for (const Planted &planted : plantedBreaks())
            QTest::newRow(planted.name) << planted.file << planted.include;
    }

    void plantedIncludeIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        const Tree tree;
        const QString where = tree.plant(file, include);
        QVERIFY(!where.isEmpty());

        const Outcome outcome = check(tree.dir.path());

        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.output.contains(where + u": "_s), qPrintable(outcome.output));
    }

    // All of them in one tree, several to a file: every one is named at its
    // own line, and nothing else in the tree is named but the folders they
    // make include each other.
    void everyPlantedIncludeIsNamed()
    {
        const Tree tree;
        QStringList wheres;
        for (const Planted &planted : plantedBreaks()) {
            wheres.append(tree.plant(planted.file, planted.include));
            QVERIFY(!wheres.last().isEmpty());
        }

        const Outcome outcome = check(tree.dir.path());

        QCOMPARE(outcome.exitCode, 1);
        for (const QString &where : std::as_const(wheres))
            QVERIFY2(outcome.output.contains(where + u": "_s), qPrintable(where + u"\n"_s + outcome.output));
        const QString prefix = u"check-layers: "_s;
        for (const QString &line : outcome.output.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(prefix + u"src/"_s))
                continue;
            const bool planted = std::any_of(wheres.cbegin(), wheres.cend(), [&](const QString &where) {
                return line.startsWith(prefix + where + u": "_s);
            });
            QVERIFY2(planted, qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(CheckLayersTest)
#include "test_check_layers.moc"
