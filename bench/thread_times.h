#pragma once
// Where this process's processor time goes: all of it, the thread that runs
// the window, and how often the other threads (Qt's X event reader, thread
// pools) were woken.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <ctime>

namespace pelmora::bench {

struct ProcessTimes {
    double allSeconds = 0;
    double mainSeconds = 0;
    long otherWakeups = 0;
};

inline double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Call it from the thread that runs the window.
inline ProcessTimes processTimes()
{
    ProcessTimes times{clockSeconds(CLOCK_PROCESS_CPUTIME_ID), clockSeconds(CLOCK_THREAD_CPUTIME_ID), 0};
    const QString mainThread = QString::number(QCoreApplication::applicationPid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (tid == mainThread)
            continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                times.otherWakeups += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return times;
}

} // namespace pelmora::bench
