/*
 * Draws one row of a detail edit screen in two passes: first label, brackets and unit as one text,
 * then the value over the blanks between the brackets.
 */
#include "screens/edit_lines/edit_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/language.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/window.h"

namespace vrd {

void draw_edit_line(int n, const EditLine& l, const char* label, const char* value, bool current, bool value_marked) {
    char line[81];
    std::snprintf(line, sizeof line, "%-*.*s", l.label_width, l.label_width, label);
    const int at = int(std::strlen(line));
    bracket_field(std::span<char>(line + at, sizeof line - size_t(at)), l.value_width);
    append_unit(line, l.unit);
    win_text(n, l.x, l.y, line);
    ValueText shown;
    // Padding fills the whole field, so "12" in a width of 5 goes out with three blanks; at most
    // 40 characters of the value are taken.
    std::snprintf(shown, sizeof shown, "%-*.*s", l.value_width, std::min(l.value_width, 40), value);
    win_text(n, value_x(l), l.y, shown);
    if (current) win_attr_run(n, l.x, l.y, colour_field, l.label_width);
    if (value_marked) win_attr_run(n, value_x(l), l.y, colour_field, l.value_width);
}

int longest_message(int first, int last) {
    // Starting from 0 makes an empty range, with first above last, give 0.
    int longest = 0;
    for (int m = first; m <= last; ++m) longest = std::max(longest, int(std::strlen(msg(m))));
    return longest;
}

}  // namespace vrd
