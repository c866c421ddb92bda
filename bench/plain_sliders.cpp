// A plain Qt Widgets program: one window of 16 sliders in a row, Qt's
// defaults otherwise. The first-frame benchmark starts it beside the program,
// as the floor of what any Qt window costs to appear. Linked with Qt Widgets
// alone, so that it loads no more than a Qt program must.
#include <QApplication>
#include <QHBoxLayout>
#include <QSlider>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    for (int n = 0; n < 16; ++n)
        row->addWidget(new QSlider(Qt::Vertical));
    window.show();
    return QApplication::exec();
}
