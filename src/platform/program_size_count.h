#pragma once
// The size a document's text takes as a saved program, kept line by line as
// the text changes. Asking what a replacement would make of it costs the
// lines it touches, not the whole program: a key in a program of 100,000
// lines must not copy and measure all of them.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "core/program_size.h"

class QTextDocument;

namespace pelmora {

// The saved size of a text whose line ends may be CR LF, lone CR or lone LF.
ProgramSize savedSize(QStringView text);

// The text as the editor's document holds it, every line end one line feed.
// Whatever the document shows as a line end, or breaks its lines at, counts
// as one: a text is measured in this form before it reaches the document.
QString withLineFeeds(const QString &text);

class ProgramSizeCount {
public:
    // Counts the document as it is; countChange must then hear of every change.
    explicit ProgramSizeCount(const QTextDocument &document);

    // Recounts the lines a change reached, as the document's contentsChange
    // reports it: from position on, added characters long.
    void countChange(int position, int added);

    // The saved size once the lines first to last, whole, are replaced by
    // lines, whose line ends are line feeds.
    ProgramSize sizeWithLinesReplaced(int first, int last, QStringView lines) const;

private:
    const QTextDocument &document_;
    // The UTF-8 bytes of every line, its line end left out, and their sum.
    std::vector<std::int64_t> lineBytes_;
    std::int64_t bytes_ = 0;
};

} // namespace pelmora
