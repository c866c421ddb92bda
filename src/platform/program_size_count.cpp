#include "platform/program_size_count.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <numeric>

namespace pelmora {

ProgramSize savedSize(QStringView text)
{
    return savedProgramSize(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
}

// A line separator (U+2028) would look like a line end in the box while
// staying inside one line of the program, so it becomes a line end too. The
// document itself breaks lines at a paragraph separator and at its two frame
// marks; as line feeds they are counted where a program's size is measured.
QString withLineFeeds(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar lineEnd : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator),
                                QChar(u'\uFDD0'), QChar(u'\uFDD1')})
        plain.replace(lineEnd, QLatin1Char('\n'));
    return plain;
}

ProgramSizeCount::ProgramSizeCount(const QTextDocument &document) : document_(document)
{
    countChange(0, document.characterCount());
}

void ProgramSizeCount::countChange(int position, int added)
{
    // A change report may count the document's closing paragraph mark too.
    const int lastPosition = document_.characterCount() - 1;
    const QTextBlock first = document_.findBlock(std::min(position, lastPosition));
    const QTextBlock last = document_.findBlock(std::min(position + added, lastPosition));
    std::vector<std::int64_t> counted;
    for (QTextBlock line = first; line != last.next(); line = line.next())
        counted.push_back(savedSize(line.text()).bytes);
    // The lines after the change are those after it before, moved on by as
    // many lines as it added.
    const qsizetype grown = document_.blockCount() - qsizetype(lineBytes_.size());
    const auto from = lineBytes_.begin() + first.blockNumber();
    const auto to = lineBytes_.begin() + (last.blockNumber() + 1 - grown);
    bytes_ += std::reduce(counted.begin(), counted.end(), std::int64_t{0}) - std::reduce(from, to, std::int64_t{0});
    // A change within a line moves no other line's count.
    const auto kept = std::min(counted.size(), std::size_t(to - from));
    const auto keptEnd = std::copy_n(counted.begin(), kept, from);
    if (kept < counted.size())
        lineBytes_.insert(keptEnd, counted.begin() + qsizetype(kept), counted.end());
    else
        lineBytes_.erase(keptEnd, to);
}

ProgramSize ProgramSizeCount::sizeWithLinesReplaced(int first, int last, QStringView lines) const
{
    // Counted with a line end after every line, the last one too, sizes add
    // up line by line.
    const ProgramSize replacement = savedSize(lines.toString() + QLatin1Char('\n'));
    const auto lineCount = std::int64_t(lineBytes_.size());
    const std::int64_t replaced = last + 1 - first;
    const std::int64_t replacedBytes =
        std::reduce(lineBytes_.begin() + first, lineBytes_.begin() + last + 1, std::int64_t{0}) + 2 * replaced;
    const ProgramSize ended{bytes_ + 2 * lineCount - replacedBytes + replacement.bytes,
                            lineCount - replaced + replacement.lines};
    // The last line is saved without its line end, and an empty one is no line.
    const bool endsWithEmptyLine = last + 1 == lineCount ? lines.isEmpty() || lines.back() == u'\n'
                                                         : lineBytes_.back() == 0;
    return {ended.bytes - 2, ended.lines - (endsWithEmptyLine ? 1 : 0)};
}

} // namespace pelmora
