#include "screens/message_text/two_line_text_screen.h"

#include <cstdio>

#include "data/catalogue.h"
#include "data/image.h"
#include "text/language.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kBoxX = 18, kBoxY = 6, kBoxWidth = 38, kBoxHeight = 6;
constexpr int kFrameX = 20, kTextX = 21, kFirstY = 9;

// The text, its title, help words and legend are the catalogue's; the
// screen shows it as two lines of half its length each. Row 0 edits the
// whole text, running on into the second line; row 1 the second line.
const Setting& text_setting() { return *find_setting("two_line_text", "text"); }
int text_length() { return text_setting().size; }
int line_length() { return text_length() / 2; }
uint8_t* text_bytes() { return g_image.bytes + text_setting().at; }

uint8_t* row_bytes(int row) { return text_bytes() + row * line_length(); }
int row_length(int row) { return row == 0 ? text_length() : line_length(); }

void draw(const Form& form, const PickList&) {
    const int n = form.window;
    const int line_width = line_length();
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(form.rows[0].label));
    for (int line = 0; line < 2; ++line) {
        char text[kTwoLineText.size + 1];
        text_of_image(row_bytes(line), line_width, text);
        char shown[kTwoLineText.size + 3];
        std::snprintf(shown, sizeof shown, "[%-*s]", line_width, text);
        win_text(n, kFrameX, kFirstY + line, shown);
    }
    win_close(n);
}

// An edited line is stored with the text's pad byte where nothing is
// typed; typing that ran on into the second line stays on the first. Any
// Enter makes a blank text the empty one.
int store_row(const Form&, int row, char* text, int length) {
    if (length >= 0) {
        const uint8_t pad = text_setting().pad;
        uint8_t* to = row_bytes(row);
        for (int i = 0; i < row_length(row); ++i) {
            const uint8_t c = uint8_t(text[i]);
            to[i] = c == 0 || c == 0xFF ? pad : c;
        }
    }
    blank_to_empty(text_bytes(), text_length());
    return row == 0 && length > line_length() ? 1 : 0;
}

void other_line(PickList& at) { at.row = 1 - at.row; }
constexpr PickMove kMoves[] = {{CMD_UP, other_line}, {CMD_DOWN, other_line}};

FormRow line_row(int row) {
    FormRow r = row_of(text_setting(), kTextX, kFirstY + row);
    r.type = field_text_point;
    r.width = row_length(row);
    r.two_lines = row == 0;
    r.field = {uint16_t(text_setting().at + row * line_length()), uint8_t(row_length(row))};
    r.text = nullptr;  // the runner edits the field's own bytes
    r.store = store_row;
    r.unchanged = unchanged_stored;
    return r;
}

}  // namespace

void two_line_text_screen() {
    const FormRow rows[] = {line_row(0), line_row(1)};
    Form form = window_form(rows, win_sub_screen, draw, kMoves);
    form.image = g_image.bytes;
    PickList at{2, 0};
    run_form_over(win_sub_save, form, at);
}

}  // namespace vrd
