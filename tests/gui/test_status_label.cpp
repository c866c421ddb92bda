// The status label draws its text where a plain label draws the same text:
// centred, with its blanks, in its own font.
#include <QtTest>

#include <QLabel>

#include "platform/status_label.h"

using namespace pelmora;

namespace {

// The smallest rectangle holding every pixel that differs from the corner's.
QRect inked(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool within(int a, int b, int tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class StatusLabelTest : public QObject {
    Q_OBJECT
private slots:
    void drawsTheTextWhereALabelDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        for (const bool bold : {false, true}) {
            const char *weight = bold ? "bold" : "plain";
            for (const char *text : {"255", "Delay 250", "Delay 1", "Delay 32767", "Paused", "Stop", "End"})
                QTest::addRow("%s %s", text, weight) << QString::fromLatin1(text) << bold;
        }
    }

    void drawsTheTextWhereALabelDoes()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QWidget page;
        QFont font = page.font();
        font.setBold(bold);
        font.setPointSizeF(9.75);
        page.setFont(font);
        QLabel plain(text, &page);
        plain.setAlignment(Qt::AlignCenter);
        plain.setGeometry(0, 0, 89, 17);
        StatusLabel status(QStringLiteral("255"), &page);
        status.setGeometry(0, 20, 89, 17);
        // Drawn once with another text first, as a run rewrites it.
        inked(status);
        status.setText(text);

        const QRect expected = inked(plain);
        const QRect drawn = inked(status);
        QVERIFY(!expected.isEmpty());
        // Glyphs laid out one run at a time may land a pixel apart.
        QVERIFY2(within(drawn.left(), expected.left(), 1) && within(drawn.right(), expected.right(), 1) &&
                     within(drawn.top(), expected.top(), 1) && within(drawn.bottom(), expected.bottom(), 1),
                 qPrintable(QStringLiteral("drawn %1,%2 %3x%4, a label draws %5,%6 %7x%8")
                                .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    }

    // A new font is taken up at once, not drawn from what the old one laid out.
    void followsAChangedFont()
    {
        QWidget page;
        StatusLabel status(QStringLiteral("Delay 12"), &page);
        status.setGeometry(0, 0, 160, 40);
        const int before = inked(status).width();
        QFont larger = status.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        status.setFont(larger);
        QVERIFY(inked(status).width() > before * 3 / 2);
    }

    // Free text of more pieces than the label keeps is drawn whole, also
    // when the pieces kept start afresh in the middle of it.
    void freeTextOfManyPieces()
    {
        QWidget page;
        QString words;
        for (int n = 0; n < 100; ++n)
            words += QString(QChar(u'a' + n % 26)) + QChar(u'a' + n / 26) + QString::number(n % 10);
        QLabel plain(words, &page);
        plain.setAlignment(Qt::AlignCenter);
        plain.setGeometry(0, 0, 2000, 20);
        StatusLabel status(words, &page);
        status.setGeometry(0, 0, 2000, 20);

        const QRect expected = inked(plain);
        const QRect drawn = inked(status);
        QVERIFY(within(drawn.left(), expected.left(), 2));
        QVERIFY(within(drawn.right(), expected.right(), 2));
    }

    // It fills its own background: a repaint of it needs nothing beneath.
    void fillsItsBackground()
    {
        QWidget page;
        StatusLabel status(QStringLiteral("Delay 5"), &page);
        QVERIFY(status.autoFillBackground());
        QVERIFY(status.palette().brush(status.backgroundRole()).isOpaque());
    }
};

QTEST_MAIN(StatusLabelTest)
#include "test_status_label.moc"
