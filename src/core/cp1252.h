#pragma once
// Windows-1252, the one-byte code page of setup files and of program files
// that are not UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

std::u16string fromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes "?".
std::string toCp1252(std::u16string_view text);

// True when text[i] and text[i + 1] make one character outside the basic
// plane: the code page stores it as one "?", so it counts as one character.
bool isSurrogatePairAt(std::u16string_view text, std::size_t i);

} // namespace pelmora
