// Name boxes show a name from its start whenever the user is not editing it.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

class NameBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheStartOutsideEditing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *memo = memoryNameBox(w, 3);
        QLineEdit *servo = servoNameBox(w, 12);

        // Set from code while not focused, as a setup load does.
        servo->setText(QStringLiteral("Shoulder"));
        QCOMPARE(servo->cursorPosition(), 0);
        // Set again to the text it holds, as a second load of the same file
        // does: no change to report, and still the start.
        const QSignalSpy servoChanges(servo, &QLineEdit::textChanged);
        servo->setText(QStringLiteral("Shoulder"));
        QCOMPARE(servo->cursorPosition(), 0);
        QCOMPARE(servoChanges.count(), 0);

        // Edited by the user: the caret follows the typing, then the box
        // shows the start again once the focus moves on.
        memo->setFocus();
        memo->end(false);
        QTest::keyClicks(memo, QStringLiteral(" left arm"));
        QCOMPARE(memo->text(), QStringLiteral("Memo 4 left arm"));
        QCOMPARE(memo->cursorPosition(), memo->text().size());
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(!memo->hasFocus());
        QCOMPARE(memo->cursorPosition(), 0);
        QVERIFY(setupDocument(w).isModified());
    }

    // Text dragged onto a box the user is not editing: the caret shows where
    // it will land, it lands there, and the box then shows the start again.
    void dropLandsWhereItIsDropped()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QLineEdit *memo = memoryNameBox(w, 3);
        QVERIFY(!memo->hasFocus());
        // Past the text's end, inside the box.
        const QPoint end(memo->width() - 2, memo->height() / 2);
        QMimeData text;
        text.setText(QStringLiteral("!"));

        QDragEnterEvent enter(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(memo->cursorPosition(), memo->text().size());
        QDropEvent drop(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo, &drop);

        QCOMPARE(memo->text(), QStringLiteral("Memo 4!"));
        QCOMPARE(memo->cursorPosition(), 0);
    }
};

QTEST_MAIN(NameBoxTest)
#include "test_name_box.moc"
