#pragma once
// How large a motion program may grow. Open Program takes nothing larger, and
// the editor holds nothing larger, so every program saved opens again.
#include <cstdint>
#include <string_view>

namespace pelmora {

// A motion program is a few thousand short lines. The editor spends about
// half a kilobyte and a few microseconds on every line it holds, so the line
// count decides how long a load freezes the window and how much memory it
// takes; the byte limit bounds the long lines, which cost in layout instead.
inline constexpr std::int64_t LargestProgramMegabytes = 1;
inline constexpr std::int64_t LargestProgramBytes = LargestProgramMegabytes * 1024 * 1024;
inline constexpr std::int64_t MostProgramLines = 100000;

// A program as Save Program writes it: UTF-8 with CR LF line ends.
struct ProgramSize {
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
};

// The saved size of a text whose line ends may be CR LF, lone CR or lone LF:
// each becomes CR LF. A last line without a line end counts as a line.
ProgramSize savedProgramSize(std::u16string_view text);

bool fitsProgramFile(ProgramSize size);

} // namespace pelmora
