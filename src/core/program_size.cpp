#include "core/program_size.h"

namespace pelmora {

namespace {

// A surrogate pair is four bytes in UTF-8. A lone surrogate, which UTF-8
// cannot hold, is written as one replacement byte; two counts it on the safe side.
std::int64_t utf8Bytes(char16_t unit)
{
    if (unit < 0x80)
        return 1;
    if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
        return 2;
    return 3;
}

} // namespace

ProgramSize savedProgramSize(std::u16string_view text)
{
    ProgramSize size;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t unit = text[k];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            size.bytes += 2;
            ++size.lines;
        } else {
            size.bytes += utf8Bytes(unit);
        }
    }
    if (!text.empty() && text.back() != u'\r' && text.back() != u'\n')
        ++size.lines;
    return size;
}

bool fitsProgramFile(ProgramSize size)
{
    return size.bytes <= LargestProgramBytes && size.lines <= MostProgramLines;
}

} // namespace pelmora
