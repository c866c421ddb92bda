#pragma once
// A request from outside to end the program: SIGTERM (kill, a shutdown),
// SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that terminal
// closed, a logout). Left to their default these end the process on the
// spot, leaving the serial port's lock file behind; caught here, they arrive
// as a Qt signal from the event loop, where the program can end as it does
// on Exit.
#include <QObject>

class QSocketNotifier;

namespace pelmora {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: the process has one handler for each signal.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    void received();

private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};

} // namespace pelmora
