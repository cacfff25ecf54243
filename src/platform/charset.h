// The character set the terminal is read and written in, as the locale
// names it.
#pragma once

namespace vrd::plat {

// Whether the character set of the locale the environment sets (LC_ALL,
// LC_CTYPE, LANG) is UTF-8. A locale that is not installed is judged by
// the character set its name gives ("en_US.UTF-8").
bool locale_is_utf8();

}  // namespace vrd::plat
