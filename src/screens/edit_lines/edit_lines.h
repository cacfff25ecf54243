// The field line the detail edit screens draw each row as: the label
// padded to its column, " : [", the value in its brackets, "]" and the
// unit text, with the cursor row's label (and, where the screen says so,
// its value) in the field colour.
#pragma once

#include <cstdint>

namespace vrd {

struct EditLine {
    int x, y;          // where the label starts
    int label_width;
    int value_width;   // the blanks between the brackets
    int unit;          // unit text index (ui/format.h), 0 for none
};

// Where the value of a line stands.
inline int value_x(const EditLine& l) { return l.x + l.label_width + 4; }

void draw_edit_line(int n, const EditLine& l, const char* label, const char* value, bool current, bool value_marked);

// The longest of the messages first..last.
int longest_message(int first, int last);

}  // namespace vrd
