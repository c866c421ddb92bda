// The program editor: positions counted in the CR LF text, the selection
// text, and program files in and out.
#include <QLineEdit>
#include <QtTest>

#include <QClipboard>
#include <QTemporaryDir>

#include "platform/program_editor.h"

using namespace pelmora;

namespace {

const QString TwoLines = QStringLiteral("003,127\r\n127,025\r\nnote");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class ProgramEditorTest : public QObject {
    Q_OBJECT
private slots:
    // A program never holds a tab typed by accident: Tab moves on to the next control.
    void tabMovesTheFocusOn()
    {
        QWidget window;
        auto *editor = new ProgramEditor(&window);
        auto *next = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        editor->setText(QStringLiteral("003,127"));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->Text(), QStringLiteral("003,127"));
        QVERIFY(next->hasFocus());
    }

    void selectionCountsCrLfAsTwo_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readLength");
        QTest::addColumn<QString>("selected");
        QTest::newRow("second line with its CR") << 9 << 8 << 9 << 7 << "127,025";
        QTest::newRow("across a line end") << 4 << 10 << 4 << 10 << "127\r\n127,0";
        QTest::newRow("last line") << 18 << 4 << 18 << 4 << "note";
        QTest::newRow("on the CR stays at the line end") << 7 << 0 << 7 << 0 << "";
        QTest::newRow("on the LF stays at the line end") << 8 << 2 << 7 << 2 << "\r\n";
        QTest::newRow("beyond the text") << 500 << 3 << 22 << 0 << "";
        QTest::newRow("length beyond the text") << 16 << 500 << 16 << 6 << "\r\nnote";
        QTest::newRow("negative") << -3 << -1 << 0 << 0 << "";
        QTest::newRow("whole text") << 0 << 22 << 0 << 22 << TwoLines;
    }

    void selectionCountsCrLfAsTwo()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, readStart);
        QFETCH(int, readLength);
        QFETCH(QString, selected);

        ProgramEditor editor;
        editor.setText(TwoLines);
        editor.setSelStart(start);
        editor.setSelLength(length);
        QCOMPARE(editor.SelStart(), readStart);
        QCOMPARE(editor.SelLength(), readLength);
        QCOMPARE(editor.SelText(), selected);
    }

    void selectionTextReplacesAndLeavesTheCaretBehind()
    {
        ProgramEditor editor;
        editor.setText(TwoLines);
        editor.setSelStart(9);
        editor.setSelLength(7);
        editor.setSelText(QStringLiteral("000,001\r\n001,002"));
        QCOMPARE(editor.Text(), QStringLiteral("003,127\r\n000,001\r\n001,002\r\nnote"));
        QCOMPARE(editor.SelStart(), 25);
        QCOMPARE(editor.SelLength(), 0);

        editor.setSelText(QStringLiteral("X"));
        QCOMPARE(editor.Text(), QStringLiteral("003,127\r\n000,001\r\n001,002X\r\nnote"));
    }

    void everyLineEndBecomesCrLf_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "a\nb\n" << "a\r\nb\r\n";
        QTest::newRow("CR") << "a\rb" << "a\r\nb";
        QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb";
        QTest::newRow("blank lines") << "\n\r\n\r" << "\r\n\r\n\r\n";
        QTest::newRow("line separator") << QStringLiteral("a") + QChar::LineSeparator + "b" << "a\r\nb";
        QTest::newRow("no-break space kept") << QStringLiteral("a") + QChar::Nbsp + "b"
                                             << QStringLiteral("a") + QChar::Nbsp + "b";
    }

    void everyLineEndBecomesCrLf()
    {
        QFETCH(QString, given);
        QFETCH(QString, text);
        ProgramEditor editor;
        editor.setText(given);
        QCOMPARE(editor.Text(), text);
        editor.setText({});
        editor.setSelText(given);
        QCOMPARE(editor.Text(), text);
        QCOMPARE(editor.SelStart(), text.size());
    }

    void typedAndPastedLineEndsAreLineEnds()
    {
        ProgramEditor editor;
        editor.show();
        QTest::keyClicks(&editor, QStringLiteral("003,127"));
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&editor, QStringLiteral("127,001"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("255,000") + QChar::LineSeparator + QStringLiteral("x"));
        editor.paste();
        QCOMPARE(editor.Text(), QStringLiteral("003,127\r\n127,001\r\n255,000\r\nx"));
        QCOMPARE(editor.SelStart(), editor.Text().size());
    }

    void loadsUtf8OrWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii CR LF") << QByteArray("003,127\r\n127,025\r\n") << "003,127\r\n127,025\r\n";
        QTest::newRow("LF only") << QByteArray("003,127\n127,025") << "003,127\r\n127,025";
        QTest::newRow("utf-8 comment") << QByteArray("'Caf\xc3\xa9\r\n003,127\r\n") << "'Café\r\n003,127\r\n";
        QTest::newRow("windows-1252 comment") << QByteArray("'Caf\xe9 \x80\r\n") << "'Café €\r\n";
        QTest::newRow("cut utf-8 sequence") << QByteArray("003,127 \xc3") << "003,127 Ã";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void loadsUtf8OrWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        writeAll(path, bytes);

        ProgramEditor editor;
        editor.setText(QStringLiteral("old"));
        QString error;
        QVERIFY(editor.LoadFile(path, &error));
        QCOMPARE(editor.Text(), text);
    }

    void failedLoadKeepsTheText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent-folder/program.txt");
        QTest::newRow("a folder") << QDir::tempPath();
        if (QFile::exists(QStringLiteral("/dev/zero")))
            QTest::newRow("a device without end") << QStringLiteral("/dev/zero");
    }

    void failedLoadKeepsTheText()
    {
        QFETCH(QString, path);
        ProgramEditor editor;
        editor.setText(TwoLines);
        QString error;
        QVERIFY(!editor.LoadFile(path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(editor.Text(), TwoLines);
    }

    void savesUtf8WithCrLf()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        ProgramEditor editor;
        editor.setText(QStringLiteral("'Café\n003,127\n"));
        QString error;
        QVERIFY(editor.SaveFile(path, &error));
        QCOMPARE(readAll(path), QByteArray("'Caf\xc3\xa9\r\n003,127\r\n"));

        QVERIFY(!editor.SaveFile(folder.filePath(QStringLiteral("missing/program.txt")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(ProgramEditorTest)
#include "test_program_editor.moc"
