#pragma once
// A slider that holds a floating position. Code may set any value; the slider
// keeps it within its bounds. Only the user's moves raise userChanged.
#include <QSlider>
#include <deque>
#include <memory>

class QMouseEvent;

namespace pelmora {

class ServoSlider : public QSlider {
    Q_OBJECT
public:
    explicit ServoSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ServoSlider() override;

    // The floating position; the slider's own value() is its whole part.
    double position() const { return value_; }
    void setPosition(double value);

    void setLowerBound(int min);
    void setUpperBound(int max);

    // The user's own move, as a drag or a click would make it.
    void moveByUser(int position);

signals:
    void userChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void raiseUserChange();
    void keepWithinBounds();
    void holdBack(QMouseEvent *event);
    void handOn(QMouseEvent *event);
    void pass(QMouseEvent *event);

    double value_ = 0;
    bool settingFromCode_ = false;
    bool raisingUserChange_ = false;
    bool handlingButton_ = false;
    std::deque<std::unique_ptr<QMouseEvent>> heldBack_;
};

} // namespace pelmora
