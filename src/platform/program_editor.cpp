#include "platform/program_editor.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>

#include "core/cp1252.h"
#include "platform/safe_file_write.h"

#include <algorithm>
#include <climits>

namespace pelmora {

namespace {

// Larger files are refused: a motion program is a few thousand short lines.
// The editor spends about half a kilobyte and a few microseconds on every
// line it holds, so it is the count of lines that decides how long a load
// freezes the window and how much memory it takes; the byte limit bounds the
// long lines, which cost in layout instead.
constexpr qint64 LargestProgramFile = 1024 * 1024;
constexpr qsizetype MostProgramLines = 100000;

const QString CrLf = QStringLiteral("\r\n");

// Text for the document: every line end becomes one line feed. A line
// separator (U+2028) would look like a line end in the box while staying
// inside one line of the program, so it becomes a line end too.
QString withLineFeeds(const QString &text)
{
    QString plain = text;
    plain.replace(CrLf, QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return plain;
}

} // namespace

ProgramEditor::ProgramEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control: a program never needs a tab character.
    setTabChangesFocus(true);
}

// Built from the blocks' own characters: the document's plain-text export
// would turn a no-break space into a blank, and the text read here must be
// the one the positions count.
QString ProgramEditor::Text() const
{
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += CrLf;
        text += block.text();
    }
    return text;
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

int ProgramEditor::SelStart() const
{
    return toCrLf(textCursor().selectionStart());
}

void ProgramEditor::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocument(start));
    setTextCursor(cursor);
}

int ProgramEditor::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return toCrLf(cursor.selectionEnd()) - toCrLf(cursor.selectionStart());
}

void ProgramEditor::setSelLength(int length)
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
    setSelStart(start);
    setSelLength(length);
    // A line cut off at the bottom counts as run off: the view may not have
    // moved for it, but the user cannot read it.
    const int line = textCursor().block().blockNumber();
    if (lines->value() > firstShown || line >= firstShown + lines->pageStep())
        lines->setValue(line);
}

QString ProgramEditor::SelText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, CrLf);
    return text;
}

void ProgramEditor::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(withLineFeeds(text));
    setTextCursor(cursor);
}

void ProgramEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ProgramEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    setSelText(source->text());
    ensureCursorVisible();
}

bool ProgramEditor::LoadFile(const QString &path, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Only regular files: opening a pipe would wait until something writes into it.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(tr("Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // One byte beyond the limit tells a file that is over it.
    const QByteArray bytes = file.read(LargestProgramFile + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (bytes.size() > LargestProgramFile)
        return refuse(tr("The file is larger than %1 MB.").arg(LargestProgramFile / (1024 * 1024)));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromStdU16String(fromCp1252(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    text = withLineFeeds(text);
    const qsizetype lines = text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
    if (lines > MostProgramLines)
        return refuse(tr("The file has more than %1 lines.").arg(MostProgramLines));
    setPlainText(text);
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

bool ProgramEditor::SaveFile(const QString &path, QString *error) const
{
    return writeFileSafely(path, Text().toUtf8(), OldTail::Dropped, error);
}

} // namespace pelmora
