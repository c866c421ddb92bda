#include "platform/program_editor.h"

#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>

#include "core/program_size.h"
#include "platform/program_size_count.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace pelmora {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// What a key would put into the text, by the editor's own rule: nothing for
// a key that moves or deletes, nor for Ctrl or Ctrl+Shift with a key, which
// is a command (Paste, Undo) even where the event carries the key's letter.
std::optional<QString> typedText(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))
        return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return text;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return std::nullopt;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isSurrogate())
        return text;
    return std::nullopt;
}

} // namespace

ProgramEditor::ProgramEditor(QWidget *parent) : QPlainTextEdit(parent), sizeCount_(*document())
{
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { sizeCount_.countChange(position, added); });
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control: a program never needs a tab character.
    setTabChangesFocus(true);
}

QString ProgramEditor::text() const
{
    return lineFeedText().replace(QLatin1Char('\n'), CrLf);
}

// Built from the document's own characters: its plain-text export would turn
// a no-break space into a blank, and the text read here must be the one the
// positions count. Its positions are the document's.
QString ProgramEditor::lineFeedText() const
{
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

bool ProgramEditor::fitsInPlaceOfSelection(const QString &text) const
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    return fitsEdit(start, cursor.selectionEnd(), start, start, text);
}

bool ProgramEditor::fitsEdit(int takenStart, int takenEnd, int from, int to, const QString &text) const
{
    const int taken = takenEnd - takenStart;
    // A stretch after the taken one stood further on before it was taken out.
    const QTextBlock first = document()->findBlock(std::min(takenStart, from));
    const QTextBlock last = document()->findBlock(std::max(takenEnd, to + taken));
    // The lines the edit touches, whole, as they would read after it.
    QTextCursor lines(first);
    lines.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QString after = lines.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    after.remove(takenStart - first.position(), taken);
    after.replace(from - first.position(), to - from, withLineFeeds(text));
    return fitsProgramFile(sizeCount_.sizeWithLinesReplaced(first.blockNumber(), last.blockNumber(), after));
}

void ProgramEditor::setText(const QString &text)
{
    setPlainText(withLineFeeds(text));
}

// The document holds one character per line end; the CR LF text holds two.
int ProgramEditor::toCrLf(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    return documentPosition + (block.isValid() ? block.blockNumber() : 0);
}

// A position on a line's CR or LF stays at that line's end; one beyond the
// text stays at its end.
int ProgramEditor::toDocument(int crLfPosition) const
{
    if (crLfPosition <= 0)
        return 0;
    // The last line that starts at or before the position; line n starts at
    // its document position plus n in the CR LF text.
    int first = 0;
    int last = document()->blockCount() - 1;
    while (first < last) {
        const int middle = first + (last - first + 1) / 2;
        if (document()->findBlockByNumber(middle).position() + middle <= crLfPosition)
            first = middle;
        else
            last = middle - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(first);
    const int intoLine = crLfPosition - (block.position() + first);
    return block.position() + std::min(intoLine, block.length() - 1);
}

int ProgramEditor::selectionStart() const
{
    return toCrLf(textCursor().selectionStart());
}

void ProgramEditor::setSelectionStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocument(start));
    setTextCursor(cursor);
}

int ProgramEditor::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return toCrLf(cursor.selectionEnd()) - toCrLf(cursor.selectionStart());
}

void ProgramEditor::setSelectionLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const qint64 end = qint64(toCrLf(start)) + std::max(length, 0);
    cursor.setPosition(start);
    cursor.setPosition(toDocument(int(std::min<qint64>(end, INT_MAX))), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ProgramEditor::highlight(int start, int length)
{
    QScrollBar *lines = verticalScrollBar();
    const int firstShown = lines->value();
    setSelectionStart(start);
    setSelectionLength(length);
    // A line cut off at the bottom counts as run off: the view may not have
    // moved for it, but the user cannot read it.
    const int line = textCursor().block().blockNumber();
    if (lines->value() > firstShown || line >= firstShown + lines->pageStep())
        lines->setValue(line);
}

QString ProgramEditor::selectedText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, CrLf);
    return text;
}

void ProgramEditor::replaceSelection(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(withLineFeeds(text));
    setTextCursor(cursor);
}

// A key at the limit beeps: a message for every key would be in the way.
void ProgramEditor::keyPressEvent(QKeyEvent *event)
{
    const auto typed = typedText(event);
    if (typed && !fitsInPlaceOfSelection(*typed)) {
        QApplication::beep();
        return;
    }
    // Qt would keep a line separator, Shift+Enter's too, inside its line.
    if (typed && (event->matches(QKeySequence::InsertLineSeparator) || typed->contains(QChar::LineSeparator))) {
        insertPlainText(withLineFeeds(*typed));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Qt takes the selection out, then puts the committed text in place of the
// stretch that the event names around the caret; an end of that stretch
// outside the text stays at the caret.
void ProgramEditor::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty()) {
        const QTextCursor cursor = textCursor();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        const int left = document()->characterCount() - (end - start);
        const auto inText = [left](int position) { return position >= 0 && position < left; };
        const int from = inText(start + event->replacementStart()) ? start + event->replacementStart() : start;
        const int to = inText(from + event->replacementLength()) ? from + event->replacementLength() : from;
        if (!fitsEdit(start, end, std::min(from, to), std::max(from, to), committed)) {
            QApplication::beep();
            return;
        }
    }
    if (committed.contains(QChar::LineSeparator)) {
        QInputMethodEvent lineEnds(event->preeditString(), event->attributes());
        lineEnds.setCommitString(withLineFeeds(committed), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&lineEnds);
        event->setAccepted(lineEnds.isAccepted());
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ProgramEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    if (!fitsInPlaceOfSelection(source->text())) {
        emit insertionRefused();
        return;
    }
    replaceSelection(source->text());
    ensureCursorVisible();
}

bool ProgramEditor::isDragFromHere(const QDropEvent &event) const
{
    return event.source() == viewport();
}

// Qt would take the dragged text out and put it back in within one edit, and
// the size count hears of the taking out only when the edit ends: the text
// put back would be measured against lines that no longer stand, and refused
// with the dragged text already gone. So the move is made here; Qt's part of
// the drop ends as if the drag had left.
void ProgramEditor::dropEvent(QDropEvent *event)
{
    if (event->dropAction() != Qt::MoveAction || !event->mimeData()->hasText() || !isDragFromHere(*event)) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QDragLeaveEvent left;
    QPlainTextEdit::dragLeaveEvent(&left);
    if (!moveSelection(cursorForPosition(event->position().toPoint()).position(), event->mimeData()->text())) {
        emit insertionRefused();
        event->ignore();
        return;
    }
    event->accept();
}

bool ProgramEditor::moveSelection(int position, const QString &text)
{
    QTextCursor selection = textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    // Where the text lands once the selection is out; dropped onto itself, it goes back in its place.
    const int landing = position <= start ? position : position >= end ? position - (end - start) : start;
    if (!fitsEdit(start, end, landing, landing, text))
        return false;
    QTextCursor target(document());
    target.setPosition(position);
    selection.beginEditBlock();
    selection.removeSelectedText();
    target.insertText(withLineFeeds(text));
    selection.endEditBlock();
    setTextCursor(target);
    ensureCursorVisible();
    return true;
}

SteadyCaret::SteadyCaret() : flashTime_(QGuiApplication::styleHints()->cursorFlashTime())
{
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

SteadyCaret::~SteadyCaret()
{
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

} // namespace pelmora
