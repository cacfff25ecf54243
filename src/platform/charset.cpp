#include "platform/charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace vrd::plat {
namespace {

// "UTF-8", "utf8" and the like.
bool names_utf8(std::string_view codeset) {
    std::string s;
    for (char c : codeset)
        if (c != '-') s += c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    return s == "utf8";
}

}  // namespace

bool locale_is_utf8() {
    // Asked of a locale object of its own, so that the program's own
    // locale (the C locale its text handling assumes) stays as it is.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0))) {
        const bool utf8 = names_utf8(nl_langinfo_l(CODESET, loc));
        freelocale(loc);
        return utf8;
    }
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(var);
        if (!name || !*name) continue;
        std::string_view n = name;
        const size_t dot = n.find('.');
        if (dot == std::string_view::npos) return false;
        n = n.substr(dot + 1);
        return names_utf8(n.substr(0, n.find('@')));
    }
    return false;
}

}  // namespace vrd::plat
