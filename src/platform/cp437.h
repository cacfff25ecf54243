// CP437, the PC's character set: the Unicode glyph of every code, and UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace vrd::plat {

// The glyph of a CP437 code; code 0 is shown as a blank.
char32_t cp437_to_unicode(uint8_t code);

// The CP437 code of a glyph, or -1 when it has none.
int unicode_to_cp437(char32_t c);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t c);

}  // namespace vrd::plat
