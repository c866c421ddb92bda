/*
 * Converts between UTF-16 and one-byte Windows-1252. Bytes 0x80 to 0x9F go through one table,
 * which decoding indexes and encoding searches; other bytes equal their code units. Decoding keeps
 * every byte, while encoding is lossy.
 */
#include "core/cp1252.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined stand for the C1
// control of the same number, so every byte survives a round trip.
constexpr std::array<char16_t, 32> HighControls{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

char encode(char16_t c)
{
    // U+0080 fails this test and is not in the table either, so it becomes "?": byte 0x80 is the
    // euro sign.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    const auto found = std::find(HighControls.begin(), HighControls.end(), c);
    if (found == HighControls.end())
        return '?';
    // The table index is the offset from 0x80: U+0178 at index 31 gives 0x9F.
    return static_cast<char>(0x80 + (found - HighControls.begin()));
}

} // namespace

bool isSurrogatePairAt(std::u16string_view text, std::size_t i)
{
    const auto isHigh = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isLow = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    // The bound is tested first, so a high surrogate ending the text reads nothing past it.
    return i + 1 < text.size() && isHigh(text[i]) && isLow(text[i + 1]);
}

std::u16string fromCp1252(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, byte 0x80 would otherwise be -128 and miss the table range.
        const auto b = static_cast<unsigned char>(byte);
        text.push_back(b >= 0x80 && b <= 0x9F ? HighControls[b - 0x80] : char16_t{b});
    }
    return text;
}

std::string toCp1252(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSurrogatePairAt(text, i)) {
            bytes.push_back('?');
            // Steps over the low half; a lone surrogate gets its "?" from encode.
            ++i;
            continue;
        }
        bytes.push_back(encode(text[i]));
    }
    return bytes;
}

} // namespace pelmora
