#pragma once
// A slider that holds a floating position. Code may set any value; the slider
// keeps it within Min..Max. Only the user's moves raise userChanged.
#include <QSlider>
#include <memory>

class QMouseEvent;

namespace pelmora {

class ServoSlider : public QSlider {
    Q_OBJECT
public:
    explicit ServoSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ServoSlider() override;

    double Value() const { return value_; }
    void setValue(double value);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMin(int min);
    void setMax(int max);

    void Refresh() { update(); }

    // The user's own move, as a drag or a click would make it.
    void moveByUser(int position);

signals:
    void userChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void raiseUserChange();
    void keepWithinBounds();
    void passHeldBackRelease();

    double value_ = 0;
    bool settingFromCode_ = false;
    bool pressing_ = false;
    std::unique_ptr<QMouseEvent> heldBackRelease_;
};

} // namespace pelmora
