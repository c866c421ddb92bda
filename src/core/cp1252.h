#pragma once
// Windows-1252, the one-byte code page of setup files and of program files
// that are not UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

std::u16string fromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes "?".
std::string toCp1252(std::u16string_view text);

} // namespace pelmora
