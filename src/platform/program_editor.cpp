#include "platform/program_editor.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "core/cp1252.h"
#include "core/program_text.h"

namespace pelmora {

namespace {

QString toPlainLineFeeds(const QString &crLfText)
{
    QString plain = crLfText;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

} // namespace

ProgramEditor::ProgramEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString ProgramEditor::Text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void ProgramEditor::setText(const QString &text)
{
    setPlainText(toPlainLineFeeds(text));
}

// The document holds one character per line end; the CR LF text holds two.
int ProgramEditor::toCrLf(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    return documentPosition + (block.isValid() ? block.blockNumber() : 0);
}

int ProgramEditor::toDocument(int crLfPosition) const
{
    if (crLfPosition <= 0)
        return 0;
    int lineStart = 0; // CR LF position of the current block's start
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1; // without its line end
        const bool last = !block.next().isValid();
        if (last || crLfPosition <= lineStart + length)
            return block.position() + std::min(crLfPosition - lineStart, length);
        // A position between CR and LF, or on the LF, stays at the line's end.
        if (crLfPosition < lineStart + length + 2)
            return block.position() + length;
        lineStart += length + 2;
    }
    return 0;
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
    const int end = toDocument(toCrLf(start) + std::max(length, 0));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString ProgramEditor::SelText() const
{
    QString text = textCursor().selection().toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void ProgramEditor::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(toPlainLineFeeds(text));
    setTextCursor(cursor);
}

bool ProgramEditor::LoadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        const std::u16string wide = fromCp1252(std::string_view(bytes.constData(), size_t(bytes.size())));
        text = QString::fromStdU16String(wide);
    }
    setText(text);
    return true;
}

bool ProgramEditor::SaveFile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Text().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pelmora
