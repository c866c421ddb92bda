// The program editor: positions counted in the CR LF text, the selection
// text, and what typing, pasting and dropping may put into a program.
#include <QLineEdit>
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

#include "editor/program_file.h"
#include "platform/program_editor.h"
#include "support/large_programs.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

const QString TwoLines = QStringLiteral("003,127\r\n127,025\r\nnote");

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The editor shown, holding the text, with the given stretch selected.
struct EditorAt {
    EditorAt(const QString &text, int start, int length)
    {
        editor.setText(text);
        editor.show();
        editor.setSelectionStart(start < 0 ? int(text.size()) : start);
        editor.setSelectionLength(length);
    }
    ProgramEditor editor;
};

// A program with characters of every UTF-8 length, one beyond 16 bits.
const QString Accented = QStringLiteral("'Caf\u00e9 \u20ac\r\n003,127\r\n' \U0001F600 note\r\nlast");

// What a user does to a program, the way the user does it.
using Edit = std::function<void(ProgramEditor &)>;

// Selects a stretch (counted in the CR LF text) and presses the keys there.
Edit keysAt(int start, int length, const QKeySequence &keys)
{
    return [=](ProgramEditor &editor) {
        editor.setSelectionStart(start < 0 ? int(editor.text().size()) : start);
        editor.setSelectionLength(length);
        QTest::keySequence(&editor, keys);
    };
}

// An input method's text, committed at the position.
Edit committedAt(int start, const QString &text)
{
    return [=](ProgramEditor &editor) {
        editor.setSelectionStart(start);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&editor, &commit);
    };
}

// A file written with the text and opened as Open Program opens it.
Edit fileOpened(const QString &text)
{
    return [=](ProgramEditor &editor) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        writeAll(path, text.toUtf8());
        QString error;
        const std::optional<QString> read = readProgramFile(path, &error);
        QVERIFY2(read, qPrintable(error));
        editor.setText(*read);
    };
}

// Whether the program, measured whole, would fit with the selection replaced.
bool fitsMeasuredWhole(const ProgramEditor &editor, const QString &replacement)
{
    return fitsProgramFile(savedSize(editor.text().replace(editor.selectionStart(), editor.selectionLength(), replacement)));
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
        QCOMPARE(editor->text(), QStringLiteral("003,127"));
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
        editor.setSelectionStart(start);
        editor.setSelectionLength(length);
        QCOMPARE(editor.selectionStart(), readStart);
        QCOMPARE(editor.selectionLength(), readLength);
        QCOMPARE(editor.selectedText(), selected);
    }

    void selectionTextReplacesAndLeavesTheCaretBehind()
    {
        ProgramEditor editor;
        editor.setText(TwoLines);
        editor.setSelectionStart(9);
        editor.setSelectionLength(7);
        editor.replaceSelection(QStringLiteral("000,001\r\n001,002"));
        QCOMPARE(editor.text(), QStringLiteral("003,127\r\n000,001\r\n001,002\r\nnote"));
        QCOMPARE(editor.selectionStart(), 25);
        QCOMPARE(editor.selectionLength(), 0);

        editor.replaceSelection(QStringLiteral("X"));
        QCOMPARE(editor.text(), QStringLiteral("003,127\r\n000,001\r\n001,002X\r\nnote"));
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
        QCOMPARE(editor.text(), text);
        editor.setText({});
        editor.replaceSelection(given);
        QCOMPARE(editor.text(), text);
        QCOMPARE(editor.selectionStart(), text.size());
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
        QCOMPARE(editor.text(), QStringLiteral("003,127\r\n127,001\r\n255,000\r\nx"));
        QCOMPARE(editor.selectionStart(), editor.text().size());
    }

    // A key that would take the program past what a program file may hold
    // changes nothing; keys that keep it within, also at the limit, work.
    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("after");
        const QString megabyte = programOfBytes(LargestProgramBytes);
        const QString fullOfLines = programOfLines(MostProgramLines);
        QTest::newRow("1 MB, a character") << megabyte << -1 << 0 << QKeySequence(Qt::Key_Z) << megabyte;
        QTest::newRow("1 MB, Enter") << megabyte << -1 << 0 << QKeySequence(Qt::Key_Return) << megabyte;
        QTest::newRow("1 MB, Shift+Enter") << megabyte << -1 << 0 << QKeySequence(Qt::SHIFT | Qt::Key_Return)
                                           << megabyte;
        QTest::newRow("1 MB, a character over a selected one")
            << megabyte << int(megabyte.size()) - 1 << 1 << QKeySequence(Qt::Key_Z) << megabyte.chopped(1) + "z";
        QTest::newRow("1 MB, Cut, a command that gives its letter")
            << megabyte << int(megabyte.size()) - 1 << 1 << QKeySequence(QKeySequence::Cut) << megabyte.chopped(1);
        QTest::newRow("1 MB, Backspace") << megabyte << -1 << 0 << QKeySequence(Qt::Key_Backspace)
                                         << megabyte.chopped(1);
        QTest::newRow("100,000 lines, a character on the line after them")
            << fullOfLines << -1 << 0 << QKeySequence(Qt::Key_Z) << fullOfLines;
        QTest::newRow("100,000 lines, Enter inside one")
            << fullOfLines << 4 << 0 << QKeySequence(Qt::Key_Return) << fullOfLines;
        QTest::newRow("100,000 lines, a character inside one")
            << fullOfLines << 4 << 0 << QKeySequence(Qt::Key_Z) << fullOfLines.first(4) + "z" + fullOfLines.sliced(4);
        QTest::newRow("100,000 lines, Enter over a line end")
            << fullOfLines << 7 << 2 << QKeySequence(Qt::Key_Return) << fullOfLines;
    }

    void typingStopsAtTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QKeySequence, key);
        QFETCH(QString, after);
        EditorAt at(text, start, length);
        QSignalSpy refused(&at.editor, &ProgramEditor::insertionRefused);

        QTest::keySequence(&at.editor, key);

        QVERIFY(at.editor.text() == after);
        QCOMPARE(refused.size(), 0);
    }

    // A paste or a drop that would take the program past the limit puts
    // nothing in and is reported once; one that just fits goes in whole.
    void pasteAndDropStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("takes");
        const QString fitsOneLine = programOfBytes(LargestProgramBytes - 9);
        const QString fitsOneLineEnd = programOfLines(MostProgramLines - 1);
        QTest::newRow("paste filling the last bytes") << fitsOneLine << "000,001\r\n" << false << true;
        QTest::newRow("paste a byte too long") << fitsOneLine << "000,0001\r\n" << false << false;
        QTest::newRow("paste a line end, written LF") << fitsOneLine << "000,001\n" << false << true;
        QTest::newRow("paste the last line") << fitsOneLineEnd << "000,001\r\n" << false << true;
        QTest::newRow("paste a line too many") << fitsOneLineEnd << "000,001\r\n0" << false << false;
        QTest::newRow("drop filling the last bytes") << fitsOneLine << "000,001\r\n" << true << true;
        QTest::newRow("drop a line too many") << fitsOneLineEnd << "000,001\r\n000,002" << true << false;
    }

    void pasteAndDropStopAtTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, given);
        QFETCH(bool, drop);
        QFETCH(bool, takes);
        EditorAt at(text, -1, 0);
        QSignalSpy refused(&at.editor, &ProgramEditor::insertionRefused);

        if (drop) {
            auto *data = new QMimeData;
            data->setText(given);
            const QPoint below = at.editor.viewport()->rect().bottomLeft() - QPoint(0, 1);
            QDragEnterEvent enter(below, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(at.editor.viewport(), &enter);
            QDropEvent dropped(below, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(at.editor.viewport(), &dropped);
            delete data;
        } else {
            QApplication::clipboard()->setText(given);
            QTest::keySequence(&at.editor, QKeySequence::Paste);
        }

        const QString saved = text + QString(given).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                         .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QVERIFY(at.editor.text() == (takes ? saved : text));
        QCOMPARE(refused.size(), takes ? 0 : 1);
    }

    // After any edit, a replacement of the selection has exactly the room
    // that the text, measured whole, leaves it: to the byte and to the line.
    void roomFollowsEveryEdit_data()
    {
        QTest::addColumn<QList<Edit>>("edits");
        const Edit accents = committedAt(3, QStringLiteral("\u00e9\u20ac\U0001F600"));
        const Edit overThreeLines = keysAt(2, 22, QKeySequence(Qt::Key_Z));
        const Edit undo = keysAt(-1, 0, QKeySequence::Undo);
        QTest::newRow("as set") << QList<Edit>{};
        QTest::newRow("accents from an input method") << QList{accents};
        QTest::newRow("Return inside a line, BackSpace joining lines")
            << QList{keysAt(4, 0, QKeySequence(Qt::Key_Return)), keysAt(9, 0, QKeySequence(Qt::Key_Backspace))};
        QTest::newRow("Delete joining lines") << QList{keysAt(7, 0, QKeySequence(Qt::Key_Delete))};
        QTest::newRow("a letter over three lines") << QList{overThreeLines};
        QTest::newRow("that undone") << QList{overThreeLines, undo};
        QTest::newRow("undone and redone") << QList{overThreeLines, undo, keysAt(-1, 0, QKeySequence::Redo)};
        QTest::newRow("two lines cut, pasted twice at the end")
            << QList{keysAt(0, 18, QKeySequence::Cut), keysAt(-1, 0, QKeySequence::Paste),
                     keysAt(-1, 0, QKeySequence::Paste)};
        QTest::newRow("accents, then all typed over")
            << QList{accents, keysAt(0, 0, QKeySequence::SelectAll), keysAt(-1, 0, QKeySequence(Qt::Key_Z))};
        QTest::newRow("accents, then a file opened")
            << QList{accents, fileOpened(Accented + QStringLiteral("\r\n\u00e9"))};
    }

    void roomFollowsEveryEdit()
    {
        QFETCH(QList<Edit>, edits);
        EditorAt at(Accented, -1, 0);
        for (const Edit &edit : edits)
            edit(at.editor);

        for (const auto &[start, length] : {std::pair{int(at.editor.text().size()), 0}, std::pair{2, 9}}) {
            at.editor.setSelectionStart(start);
            at.editor.setSelectionLength(length);
            const ProgramSize without = savedSize(at.editor.text().remove(start, length));
            const qsizetype bytesLeft = qsizetype(LargestProgramBytes - without.bytes);
            QVERIFY(at.editor.fitsInPlaceOfSelection(QString(bytesLeft, QLatin1Char('x'))));
            QVERIFY(!at.editor.fitsInPlaceOfSelection(QString(bytesLeft + 1, QLatin1Char('x'))));
            const qsizetype linesLeft = qsizetype(MostProgramLines - without.lines);
            for (const qsizetype lineEnds : {linesLeft - 1, linesLeft, linesLeft + 1}) {
                const QString lines = QStringLiteral("\r\n").repeated(lineEnds);
                QCOMPARE(at.editor.fitsInPlaceOfSelection(lines), fitsMeasuredWhole(at.editor, lines));
            }
        }
    }
};

QTEST_MAIN(ProgramEditorTest)
#include "test_program_editor.moc"
