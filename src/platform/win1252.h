#pragma once
// Windows-1252: the character set of every text in records, data files and the ini file.
#include <cstdint>
#include <string>
#include <string_view>

namespace varex {

// The Unicode code point of one Windows-1252 byte. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so every
// byte converts and converts back unchanged.
char32_t Win1252ToUnicode(std::uint8_t byte);

// The Windows-1252 byte of a code point, or -1 where Windows-1252 has none.
int UnicodeToWin1252(char32_t cp);

// Whole texts: Windows-1252 bytes to UTF-8 and back. Characters that Windows-1252 cannot hold
// become '?'; invalid UTF-8 bytes are taken as Windows-1252 bytes.
std::string Win1252ToUtf8(std::string_view bytes);
std::string Utf8ToWin1252(std::string_view utf8);

} // namespace varex
