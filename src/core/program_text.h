#pragma once
// The motion program's text: fixed-width command lines ("003,127" CR LF),
// read one at a time by the player at a running position.
//
// Positions count from 1 in the played text; every CR LF counts as two.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

inline constexpr int CommandLineAdvance = 9;
// A played line is marked with its CR but without its LF.
inline constexpr int CommandLineHighlight = 8;
inline constexpr std::int16_t DelayServoField = 127;
// How a written delay line begins: its servo field and the separator.
inline constexpr std::string_view DelayLineStart = "127,";
inline constexpr std::int16_t NoOpServoField = 255;

enum class LineKind { Servo, Delay, NoOp, OutOfFormat };

struct CommandLine {
    LineKind kind = LineKind::OutOfFormat;
    std::int16_t servo = 0; // the servo field as read
    std::int16_t value = 0; // the value field as read

    friend bool operator==(const CommandLine &, const CommandLine &) = default;
};

// True when the character at p (1-based) is a decimal digit: a command line.
bool startsCommandLine(std::u16string_view text, std::int32_t p);

// Skips the comment line whose first character stands at p. Returns the
// position of the first character of the next line, or nullopt when the skip
// reached the last character of the text (the run ends).
std::optional<std::int32_t> skipCommentLine(std::u16string_view text, std::int32_t p);

// Reads the command line at p: servo field p..p+2, value field p+4..p+6
// (fewer characters when the text ends sooner; the separator is never read).
// A field that reads outside the 16-bit range makes the line OutOfFormat, as
// does a servo field other than 0..15, 127 and 255.
CommandLine readCommandLine(std::u16string_view text, std::int32_t p);

// A field read as a number, rounded halves to even, as a 16-bit integer;
// nullopt when it does not fit.
std::optional<std::int16_t> readField(std::u16string_view field);

// The lines the insert tools write, each ended with CR LF.
std::string servoLineText(int channel, double value);
std::string delayLineText(std::int16_t ticks);

// Every line end (CR LF, lone LF, lone CR) as CR LF.
std::u16string withCrLfLineEnds(std::u16string_view text);

} // namespace pelmora
