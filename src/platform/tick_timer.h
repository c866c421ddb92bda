#pragma once
// The tick clock of every wait: a precise timer that runs or stands still,
// with a period in milliseconds.
#include <QTimer>

namespace pelmora {

class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject *parent = nullptr);

    bool isRunning() const { return timer_.isActive(); }
    void setRunning(bool on);
    int interval() const { return timer_.interval(); }
    void setInterval(int ms);

signals:
    void tick();

private:
    QTimer timer_;
};

} // namespace pelmora
