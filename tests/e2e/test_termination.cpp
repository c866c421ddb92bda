// The real program ended from outside by a signal, as a kill, Ctrl+C or a
// closed terminal ends it: it leaves as Exit leaves, with status 0, and the
// lock file of its serial port goes with it, so that another user can open
// the port afterwards.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "support/pseudo_terminal.h"

using pelmora::testing::PseudoTerminal;

namespace {

constexpr int TimeoutMs = 20000;

// What the process holds open, by the paths its descriptors lead to.
QStringList openFiles(qint64 pid)
{
    QStringList paths;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t size = ::readlink(qPrintable(fds.filePath(fd)), target, sizeof target);
        if (size > 0)
            paths << QString::fromLocal8Bit(target, size);
    }
    return paths;
}

// Points both ports of the program at the pseudo-terminals given.
void pointPortsAt(QProcess &program, const PseudoTerminal &port1, const PseudoTerminal &port2)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_COM1"), port1.slavePath());
    env.insert(QStringLiteral("PELMORA_COM2"), port2.slavePath());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
}

} // namespace

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramAsExitDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsTheProgramAsExitDoes()
    {
        QFETCH(int, signal);

        PseudoTerminal port1;
        PseudoTerminal port2;
        QVERIFY(port1.isValid() && port2.isValid());
        QProcess program;
        pointPortsAt(program, port1, port2);
        program.start(QStringLiteral(PELMORA_EXECUTABLE), {});
        QVERIFY(program.waitForStarted(TimeoutMs));
        QString lock;
        // A failed case leaves no lock behind for the next one.
        const auto stop = qScopeGuard([&program, &lock] {
            program.kill();
            program.waitForFinished();
            if (!lock.isEmpty())
                QFile::remove(lock);
        });

        // Port 2 is open once it has heard the zero preamble; the About
        // dialog is up by then.
        QCOMPARE(port2.read(3, TimeoutMs).toHex(' '), QByteArray(3, '\0').toHex(' '));
        const QStringList held = openFiles(program.processId());
        QVERIFY2(held.contains(port2.slavePath()), qPrintable(held.join(u' ')));
        // The port's lock file lies in the system's lock folder, named after
        // the device's path below /dev; where no lock folder can be written
        // there is none.
        const QString lockName = QStringLiteral("LCK..") + port2.slavePath().mid(5).replace(u'/', u'_');
        for (const QString &path : held) {
            if (QFileInfo(path).fileName() == lockName)
                lock = path;
        }
        if (lock.isEmpty())
            qWarning("%s: no lock file held; only the exit is checked", qPrintable(port2.slavePath()));

        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY2(program.waitForFinished(TimeoutMs), "the program asked something or hung");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        if (!lock.isEmpty())
            QVERIFY2(!QFile::exists(lock), qPrintable(lock));
    }

    // Started with SIGHUP ignored (as nohup starts a program), the program
    // keeps ignoring it and still catches the others.
    void signalIgnoredAtStartStaysIgnored()
    {
        PseudoTerminal port1;
        PseudoTerminal port2;
        QVERIFY(port1.isValid() && port2.isValid());
        QProcess program;
        pointPortsAt(program, port1, port2);
        program.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        program.start(QStringLiteral(PELMORA_EXECUTABLE), {});
        QVERIFY(program.waitForStarted(TimeoutMs));
        const auto stop = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        // The handlers are in place before the port hears its preamble.
        QCOMPARE(port2.read(3, TimeoutMs).toHex(' '), QByteArray(3, '\0').toHex(' '));

        const auto mask = [&program](const char *field) {
            QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
            if (!status.open(QIODevice::ReadOnly))
                return quint64(0);
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith(field))
                    return line.mid(qsizetype(qstrlen(field))).trimmed().toULongLong(nullptr, 16);
            return quint64(0);
        };
        const auto bit = [](int signal) { return quint64(1) << (signal - 1); };
        QVERIFY(mask("SigIgn:") & bit(SIGHUP));
        QVERIFY(!(mask("SigCgt:") & bit(SIGHUP)));
        QVERIFY(mask("SigCgt:") & bit(SIGTERM));
        QVERIFY(mask("SigCgt:") & bit(SIGINT));

        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        QVERIFY2(program.waitForFinished(TimeoutMs), "the program asked something or hung");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TerminationTest)
#include "test_termination.moc"
