// The program editor: positions counted in the CR LF text, the selection
// text, and what typing, pasting and dragging may put into a program.
#include <QLineEdit>
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>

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

// The offscreen platform runs no drag: a drag started there ends at once,
// and no drop there tells where its drag began. This editor takes a drop as
// the end of a drag of its own selection, as Qt's drag tells a real one,
// and makes the drag's data the way Qt's drag makes it.
class DraggableEditor : public ProgramEditor {
public:
    std::unique_ptr<QMimeData> dragData() const { return std::unique_ptr<QMimeData>(createMimeDataFromSelection()); }

protected:
    bool isDragFromHere(const QDropEvent &) const override { return true; }
};

// The editor shown, holding the text, with the given stretch selected.
struct EditorAt {
    EditorAt(const QString &text, int start, int length)
    {
        editor.setText(text);
        editor.show();
        editor.setSelectionStart(start < 0 ? int(text.size()) : start);
        editor.setSelectionLength(length);
    }
    DraggableEditor editor;
};

// A program with characters of every UTF-8 length, one beyond 16 bits.
const QString Accented = QStringLiteral("'Caf\u00e9 \u20ac\r\n003,127\r\n' \U0001F600 note\r\nlast");

// What a user does to a program, the way the user does it.
using Edit = std::function<void(DraggableEditor &)>;

// Keys pressed where the caret stands.
Edit pressed(const QKeySequence &keys)
{
    return [=](ProgramEditor &editor) { QTest::keySequence(&editor, keys); };
}

// A key that types a character no key sequence names.
Edit typed(const QString &character)
{
    return [=](ProgramEditor &editor) {
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key(character.front().unicode()), character, Qt::NoModifier);
    };
}

// An input method's text, committed where the caret stands, in place of the
// stretch from replaceFrom (counted from the caret) and replaceLength long.
Edit committed(const QString &text, int replaceFrom = 0, int replaceLength = 0)
{
    return [=](ProgramEditor &editor) {
        QInputMethodEvent commit;
        commit.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(&editor, &commit);
    };
}

// Selects a stretch (counted in the CR LF text) and presses the keys there.
Edit keysAt(int start, int length, const QKeySequence &keys)
{
    return [=](DraggableEditor &editor) {
        editor.setSelectionStart(start < 0 ? int(editor.text().size()) : start);
        editor.setSelectionLength(length);
        pressed(keys)(editor);
    };
}

// An input method's text, committed at the position.
Edit committedAt(int start, const QString &text)
{
    return [=](DraggableEditor &editor) {
        editor.setSelectionStart(start);
        committed(text)(editor);
    };
}

// Text pasted at the end of the program.
Edit pastedAtTheEnd(const QString &text)
{
    return [=](DraggableEditor &editor) {
        editor.setSelectionStart(int(editor.text().size()));
        QApplication::clipboard()->setText(text);
        QTest::keySequence(&editor, QKeySequence::Paste);
    };
}

// Text from elsewhere dropped below the last line.
Edit droppedBelow(const QString &text)
{
    return [=](DraggableEditor &editor) {
        QMimeData data;
        data.setText(text);
        const QPoint below = editor.viewport()->rect().bottomLeft() - QPoint(0, 1);
        QDragEnterEvent enter(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDropEvent dropped(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &dropped);
    };
}

// The stretch start..start+length (counted in the CR LF text) selected and
// dragged to the position `to` in the program as it stands, both on screen:
// a move, or a copy with Ctrl held.
Edit dragged(int start, int length, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](DraggableEditor &editor) {
        editor.setSelectionStart(to);
        QTextCursor landing = editor.textCursor();
        editor.setSelectionStart(start);
        editor.setSelectionLength(length);
        const QPoint grabbed = editor.cursorRect().center();
        const QPoint target = editor.cursorRect(landing).center();
        QVERIFY(editor.viewport()->rect().contains(grabbed));
        QVERIFY(editor.viewport()->rect().contains(target));
        const std::unique_ptr<QMimeData> data = editor.dragData();
        // What a text editor's drag offers, and what the platform makes of
        // it: a move, unless Ctrl asks for a copy.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        const Qt::DropAction action = modifiers & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
        QDragEnterEvent enter(grabbed, offered, data.get(), Qt::LeftButton, modifiers);
        enter.setDropAction(action);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent over(target, offered, data.get(), Qt::LeftButton, modifiers);
        over.setDropAction(action);
        QApplication::sendEvent(editor.viewport(), &over);
        QDropEvent dropped(target, offered, data.get(), Qt::LeftButton, modifiers);
        dropped.setDropAction(action);
        QApplication::sendEvent(editor.viewport(), &dropped);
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

// Where line n (counted from 0) of a CR LF text starts.
int lineStart(const QString &text, int line)
{
    int start = 0;
    for (int n = 0; n < line; ++n)
        start = int(text.indexOf(QStringLiteral("\r\n"), start)) + 2;
    return start;
}

// The program with the word written over the start of its first line,
// behind the comment mark, as many bytes as it covers: the size stays.
QString withWordOnLineOne(const QString &program, const QString &word)
{
    return program.first(1) + word + program.sliced(1 + word.toUtf8().size());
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

    // A key or an input method's text that would take the program past what
    // a program file may hold changes nothing; typing that keeps it within,
    // also at the limit, works. A typed line separator is a line end.
    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<Edit>("typing");
        QTest::addColumn<QString>("after");
        const QString megabyte = programOfBytes(LargestProgramBytes);
        const QString fullOfLines = programOfLines(MostProgramLines);
        const QString oneLineLeft = programOfLines(MostProgramLines - 1);
        const QString byteLeft = programOfBytes(LargestProgramBytes - 1);
        const QString lineSeparator(QChar::LineSeparator);
        QTest::newRow("1 MB, a character") << megabyte << -1 << 0 << pressed(Qt::Key_Z) << megabyte;
        QTest::newRow("1 MB, Enter") << megabyte << -1 << 0 << pressed(Qt::Key_Return) << megabyte;
        QTest::newRow("1 MB, Shift+Enter") << megabyte << -1 << 0 << pressed(Qt::SHIFT | Qt::Key_Return) << megabyte;
        QTest::newRow("1 MB, a character over a selected one")
            << megabyte << int(megabyte.size()) - 1 << 1 << pressed(Qt::Key_Z) << megabyte.chopped(1) + "z";
        QTest::newRow("1 MB, Cut, a command that gives its letter")
            << megabyte << int(megabyte.size()) - 1 << 1 << pressed(QKeySequence::Cut) << megabyte.chopped(1);
        QTest::newRow("1 MB, Backspace") << megabyte << -1 << 0 << pressed(Qt::Key_Backspace) << megabyte.chopped(1);
        QTest::newRow("100,000 lines, a character on the line after them")
            << fullOfLines << -1 << 0 << pressed(Qt::Key_Z) << fullOfLines;
        QTest::newRow("100,000 lines, Enter inside one")
            << fullOfLines << 4 << 0 << pressed(Qt::Key_Return) << fullOfLines;
        QTest::newRow("100,000 lines, a character inside one")
            << fullOfLines << 4 << 0 << pressed(Qt::Key_Z) << fullOfLines.first(4) + "z" + fullOfLines.sliced(4);
        QTest::newRow("100,000 lines, Enter over a line end")
            << fullOfLines << 7 << 2 << pressed(Qt::Key_Return) << fullOfLines;
        QTest::newRow("99,999 lines, a typed line separator ends the last")
            << oneLineLeft << -1 << 0 << typed(lineSeparator) << oneLineLeft + "\r\n";
        QTest::newRow("99,999 lines, a committed line separator ends the last")
            << oneLineLeft << -1 << 0 << committed(lineSeparator) << oneLineLeft + "\r\n";
        QTest::newRow("100,000 lines, a typed line separator inside one")
            << fullOfLines << 4 << 0 << typed(lineSeparator) << fullOfLines;
        QTest::newRow("100,000 lines, a committed line separator inside one")
            << fullOfLines << 4 << 0 << committed(lineSeparator) << fullOfLines;
        QTest::newRow("1 MB, an input method's character")
            << megabyte << -1 << 0 << committed(QStringLiteral("z")) << megabyte;
        QTest::newRow("a byte left, '\u00e9' committed over the character before the caret")
            << byteLeft << -1 << 0 << committed(QStringLiteral("\u00e9"), -1, 1) << byteLeft.chopped(1) + "\u00e9";
        QTest::newRow("a byte left, '\u00e9' committed over the character after the caret")
            << byteLeft << int(byteLeft.size()) - 1 << 0 << committed(QStringLiteral("\u00e9"), 0, 1)
            << byteLeft.chopped(1) + "\u00e9";
        QTest::newRow("a byte left, '\u00e9' committed over a selected character")
            << byteLeft << int(byteLeft.size()) - 1 << 1 << committed(QStringLiteral("\u00e9"))
            << byteLeft.chopped(1) + "\u00e9";
        QTest::newRow("1 MB, '\u00e9' committed over the character before the caret")
            << megabyte << -1 << 0 << committed(QStringLiteral("\u00e9"), -1, 1) << megabyte;
        QTest::newRow("100,000 lines, a letter and a line end committed over the line end before the caret")
            << fullOfLines << 9 << 0 << committed(QStringLiteral("z\r\n"), -1, 1)
            << fullOfLines.first(7) + "z" + fullOfLines.sliced(7);
    }

    void typingStopsAtTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(Edit, typing);
        QFETCH(QString, after);
        EditorAt at(text, start, length);
        QSignalSpy refused(&at.editor, &ProgramEditor::insertionRefused);

        typing(at.editor);

        QVERIFY(at.editor.text() == after);
        QCOMPARE(refused.size(), 0);
    }

    // A paste, a drop or a drag that would take the program past the limit
    // changes nothing and is reported once; one that just fits goes in whole.
    // A drag within the program moves its text: all of it, or none.
    void pasteAndDropStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Edit>("put");
        QTest::addColumn<QString>("after");
        const QString fitsOneLine = programOfBytes(LargestProgramBytes - 9);
        const QString fitsOneLineEnd = programOfLines(MostProgramLines - 1);
        QTest::newRow("paste filling the last bytes")
            << fitsOneLine << pastedAtTheEnd("000,001\r\n") << fitsOneLine + "000,001\r\n";
        QTest::newRow("paste a byte too long") << fitsOneLine << pastedAtTheEnd("000,0001\r\n") << fitsOneLine;
        QTest::newRow("paste a line end, written LF")
            << fitsOneLine << pastedAtTheEnd("000,001\n") << fitsOneLine + "000,001\r\n";
        QTest::newRow("paste the last line")
            << fitsOneLineEnd << pastedAtTheEnd("000,001\r\n") << fitsOneLineEnd + "000,001\r\n";
        QTest::newRow("paste a line too many") << fitsOneLineEnd << pastedAtTheEnd("000,001\r\n0") << fitsOneLineEnd;
        QTest::newRow("drop filling the last bytes")
            << fitsOneLine << droppedBelow("000,001\r\n") << fitsOneLine + "000,001\r\n";
        QTest::newRow("drop a line too many") << fitsOneLineEnd << droppedBelow("000,001\r\n000,002") << fitsOneLineEnd;

        // A word of 12 bytes dragged from line 1 to line 5, behind its comment mark.
        const auto movedToLineFive = [](const QString &program, const QString &word) {
            const QString from = withWordOnLineOne(program, word);
            const int to = lineStart(from, 4) + 1;
            const QString moved = QString(from).remove(1, word.size()).insert(to - word.size(), word);
            return std::tuple{from, dragged(1, int(word.size()), to), moved};
        };
        const QString word = QStringLiteral("wave arm up ");
        const QString twoByteWord = QStringLiteral("\u00e0\u00e9\u00e8\u00f9\u00e7\u00f1");
        for (const auto &[name, program, dragWord] :
             {std::tuple{"1 MB", programOfBytes(LargestProgramBytes), word},
              std::tuple{"10 bytes of room", programOfBytes(LargestProgramBytes - 10), word},
              std::tuple{"1 MB, two-byte characters", programOfBytes(LargestProgramBytes), twoByteWord}}) {
            const auto [from, drag, moved] = movedToLineFive(program, dragWord);
            QTest::addRow("%s, a word dragged from line 1 to line 5", name) << from << drag << moved;
        }
        const QString withWord = withWordOnLineOne(programOfBytes(LargestProgramBytes - 12), word);
        const int lineFive = lineStart(withWord, 4) + 1;
        QTest::newRow("12 bytes of room, a word copied by a drag with Ctrl")
            << withWord << dragged(1, int(word.size()), lineFive, Qt::ControlModifier)
            << QString(withWord).insert(lineFive, word);
        QTest::newRow("1 MB, a word copied by a drag with Ctrl")
            << withWordOnLineOne(programOfBytes(LargestProgramBytes), word)
            << dragged(1, int(word.size()), lineFive, Qt::ControlModifier)
            << withWordOnLineOne(programOfBytes(LargestProgramBytes), word);
        const QString fullOfLines = programOfLines(MostProgramLines);
        QTest::newRow("100,000 lines, a line end dragged from line 1 into line 5")
            << fullOfLines << dragged(7, 2, lineStart(fullOfLines, 4) + 4)
            << QString(fullOfLines).remove(7, 2).insert(lineStart(fullOfLines, 4) + 2, QStringLiteral("\r\n"));
        const int lastLine = lineStart(fullOfLines, MostProgramLines - 1);
        QTest::newRow("100,000 lines, the last line end dragged into the last line, leaving it unended")
            << fullOfLines << dragged(int(fullOfLines.size()) - 2, 2, lastLine + 4) << fullOfLines;
    }

    void pasteAndDropStopAtTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(Edit, put);
        QFETCH(QString, after);
        EditorAt at(text, -1, 0);
        QSignalSpy refused(&at.editor, &ProgramEditor::insertionRefused);

        put(at.editor);

        QVERIFY(at.editor.text() == after);
        QCOMPARE(refused.size(), after == text ? 1 : 0);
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
        const Edit wordDragged = dragged(1, 4, 19);
        QTest::newRow("a word dragged to another line") << QList{wordDragged};
        QTest::newRow("a dragged word undone") << QList{wordDragged, undo};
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
