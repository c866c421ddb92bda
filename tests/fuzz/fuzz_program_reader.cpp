// Arbitrary text through the program reader, stepped the way the player
// steps: every run must end, and no read may leave the played text. The text
// lives in a buffer of exactly its own size, so AddressSanitizer reports any
// character read beyond it.
#include "core/number_text.h"
#include "core/program_text.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

using namespace pelmora;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void playWholeText(std::u16string_view text)
{
    const auto length = static_cast<std::int32_t>(text.size());
    std::int64_t steps = 0;
    std::int32_t p = 1;
    while (p < length) {
        if (startsCommandLine(text, p)) {
            const CommandLine line = readCommandLine(text, p);
            if (line.kind == LineKind::Servo)
                check(line.servo >= 0 && line.servo <= 15);
            p += CommandLineAdvance;
        } else {
            const auto next = skipCommentLine(text, p);
            if (!next)
                break;
            check(*next > p + 1 && *next <= length);
            check(text[static_cast<std::size_t>(*next - 2)] == u'\n');
            p = *next;
        }
        check(++steps <= length);
    }
}

void readAtAnyPosition(std::u16string_view text)
{
    const auto length = static_cast<std::int32_t>(text.size());
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t p : {least, -7, -1, 0, 1, length - 6, length - 1, length, length + 1, most - 8, most}) {
        startsCommandLine(text, p);
        readCommandLine(text, p);
        if (const auto next = skipCommentLine(text, p))
            check(*next >= 2 && *next <= length);
    }
}

void convertLineEnds(std::u16string_view text)
{
    const std::u16string converted = withCrLfLineEnds(text);
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (converted[i] == u'\r')
            check(i + 1 < converted.size() && converted[i + 1] == u'\n');
        if (converted[i] == u'\n')
            check(i > 0 && converted[i - 1] == u'\r');
    }
    check(withCrLfLineEnds(converted) == converted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest becomes text: each byte widened to
    // a character (programs are mostly ASCII), or pairs as UTF-16 units.
    const bool wide = data[0] & 1;
    ++data;
    --size;
    const std::size_t length = wide ? size / 2 : size;
    const auto buffer = std::make_unique<char16_t[]>(length);
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = wide ? static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)) : data[i];
    const std::u16string_view text(buffer.get(), length);

    playWholeText(text);
    readAtAnyPosition(text);
    convertLineEnds(text);
    readNumber(text);
    readField(text);

    const auto bytes = std::make_unique<char[]>(size);
    std::memcpy(bytes.get(), data, size);
    readNumber(std::string_view(bytes.get(), size));
    return 0;
}
