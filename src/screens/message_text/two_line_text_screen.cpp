#include "screens/message_text/two_line_text_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kBoxX = 18, kBoxY = 6, kBoxWidth = 38, kBoxHeight = 6;
constexpr int kFrameX = 20, kTextX = 21, kFirstY = 9;

// The text, its title, help words and legend are the catalogue's; the
// screen shows it as two lines of half its length each.
const Setting& text_setting() { return *find_setting("two_line_text", "text"); }
int text_length() { return text_setting().size; }
int line_length() { return text_length() / 2; }
uint8_t* text_bytes() { return g_image.bytes + text_setting().at; }

void draw() {
    const int n = win_sub_screen;
    const int line_width = line_length();
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(text_setting().row.label));
    for (int line = 0; line < 2; ++line) {
        char text[kTwoLineText.size + 1];
        text_of_image(text_bytes() + line * line_width, line_width, text);
        char shown[kTwoLineText.size + 3];
        std::snprintf(shown, sizeof shown, "[%-*s]", line_width, text);
        win_text(n, kFrameX, kFirstY + line, shown);
    }
    show_legend(n, text_setting().row.legend_set, text_setting().row.legend_variant);
    win_close(n);
}

// The text's pad byte stands where nothing is typed.
void store(uint8_t* to, const char* text, int count) {
    const uint8_t pad = text_setting().pad;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = uint8_t(text[i]);
        to[i] = c == 0 || c == 0xFF ? pad : c;
    }
}

}  // namespace

void two_line_text_screen() {
    const int length_all = text_length();
    const int line_width = line_length();
    int line = 0;
    win_open(win_sub_save);
    for (;;) {
        g_keys.help_chapter = text_setting().row.help_chapter;
        g_keys.help_topic = text_setting().row.help_topic;
        draw();
        char text[kTwoLineText.size + 1] = {};  // the place the catalogue takes the text from
        int16_t length;
        if (line == 0) {
            text_of_image(text_bytes(), length_all, text);
            length = edit_two_rows(kTextX, kFirstY, colour_window, length_all, field_text_point, text);
        } else {
            text_of_image(text_bytes() + line_width, line_width, text);
            length = edit_line(kTextX, kFirstY + 1, colour_window, line_width, field_text_point, text);
        }
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ESC || cmd == CMD_MENU) break;
        if (cmd == CMD_UP || cmd == CMD_DOWN) {
            line = 1 - line;
            continue;
        }
        if (cmd != CMD_ENTER) continue;
        int next = 1 - line;
        if (length >= 0 && line == 0) {
            store(text_bytes(), text, length_all);
            // Typing that ran on into the second line stays on the first.
            if (length > line_width) next = 0;
        } else if (length >= 0) {
            store(text_bytes() + line_width, text, line_width);
        }
        blank_to_empty(text_bytes(), length_all);
        line = next;
    }
    win_close(win_sub_save);
}

}  // namespace vrd
