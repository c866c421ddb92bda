// Arbitrary bytes through the setup file decoder: it must never read outside
// the input, must refuse exactly the files it says it refuses, and whatever it
// accepts must survive an encode and a second decode unchanged.
//
// Random bytes almost never make an acceptable file, so each input is also
// laid over a valid file (XOR, so an input of zeros leaves it valid): that
// reaches the accepting path without a seed corpus.
#include "core/setup_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace pelmora;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameBytes(const std::uint8_t *data, const SetupBytes &encoded, std::size_t from, std::size_t count)
{
    return std::memcmp(data + from, encoded.data() + from, count) == 0;
}

// The characters of each text record; tag and count are rewritten on encode.
bool sameTexts(const std::uint8_t *data, const SetupBytes &encoded, std::size_t from, std::size_t records,
               std::size_t length)
{
    for (std::size_t r = 0; r < records; ++r) {
        if (!sameBytes(data, encoded, from + r * (4 + length) + 4, length))
            return false;
    }
    return true;
}

void decodeAndRoundTrip(const std::uint8_t *data, std::size_t size)
{
    using namespace setup_offsets;
    const SetupDecodeResult result = decodePanelSetup({data, size});
    if (!result.setup) {
        check((size < SetupFileSize) == (result.error == SetupDecodeError::TooShort));
        return;
    }
    const PanelSetup &setup = *result.setup;
    check(size >= SetupFileSize);
    check(setup.port == 1 || setup.port == 2);
    for (std::size_t i = 0; i < 16; ++i) {
        check(std::isfinite(setup.positions[i]));
        check(setup.lower[i] >= 1 && setup.lower[i] <= 253);
        check(setup.upper[i] >= 1 && setup.upper[i] <= 254);
        check(setup.lower[i] < setup.upper[i]);
        check(setup.servoNames[i].size() == ServoNameLength);
        check(setup.oldValues[i].size() == ValueLabelLength && setup.currentValues[i].size() == ValueLabelLength);
    }

    const SetupBytes encoded = encodePanelSetup(setup);
    const SetupDecodeResult again = decodePanelSetup(encoded);
    check(again.setup && *again.setup == setup);

    // Only the Booleans (any non-zero is on) and the records' tags and counts
    // may be written differently from how they were read.
    check(sameBytes(data, encoded, Port, ServoOn - Port));
    check(sameBytes(data, encoded, Limits, Links - Limits));
    check(sameBytes(data, encoded, Memories, ServoNames - Memories));
    check(sameTexts(data, encoded, ServoNames, 16, ServoNameLength));
    check(sameTexts(data, encoded, MemoryNames, MemoryCount, MemoryNameLength));
    check(sameTexts(data, encoded, ValueLabels, 32, ValueLabelLength));
}

SetupBytes validFile()
{
    PanelSetup setup;
    setup.lower.fill(1);
    setup.upper.fill(254);
    return encodePanelSetup(setup);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    decodeAndRoundTrip(data, size);

    static const SetupBytes valid = validFile();
    SetupBytes overlaid = valid;
    for (std::size_t i = 0; i < size && i < overlaid.size(); ++i)
        overlaid[i] ^= data[i];
    decodeAndRoundTrip(overlaid.data(), overlaid.size());
    return 0;
}
