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

constexpr int kMsgTitle = 432;
constexpr int kBoxX = 18, kBoxY = 6, kBoxWidth = 38, kBoxHeight = 6;
constexpr int kFrameX = 20, kTextX = 21, kFirstY = 9;
constexpr int kLine = 32;
constexpr int kText = kLine * 2;
constexpr uint16_t kHelpChapter = 12, kHelpTopic = 259;  // a topic whose fields keep lower case

uint8_t* text_bytes() { return g_image.run(kTwoLineText); }

void draw() {
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(kMsgTitle));
    for (int line = 0; line < 2; ++line) {
        char text[kLine + 1];
        text_of_image(text_bytes() + line * kLine, kLine, text);
        char shown[kLine + 3];
        std::snprintf(shown, sizeof shown, "[%-*s]", kLine, text);
        win_text(n, kFrameX, kFirstY + line, shown);
    }
    show_legend(n, 19, 0);
    win_close(n);
}

// The text's pad byte, as the catalogue gives it, stands where nothing is typed.
void store(uint8_t* to, const char* text, int count) {
    const uint8_t pad = find_setting("two_line_text", "text")->pad;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = uint8_t(text[i]);
        to[i] = c == 0 || c == 0xFF ? pad : c;
    }
}

}  // namespace

void two_line_text_screen() {
    int line = 0;
    win_open(win_sub_save);
    for (;;) {
        g_keys.help_chapter = kHelpChapter;
        g_keys.help_topic = kHelpTopic;
        draw();
        char text[kText + 1] = {};
        int16_t length;
        if (line == 0) {
            text_of_image(text_bytes(), kText, text);
            length = edit_two_rows(kTextX, kFirstY, colour_window, kText, field_text_point, text);
        } else {
            text_of_image(text_bytes() + kLine, kLine, text);
            length = edit_line(kTextX, kFirstY + 1, colour_window, kLine, field_text_point, text);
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
            store(text_bytes(), text, kText);
            // Typing that ran on into the second line stays on the first.
            if (length > kLine) next = 0;
        } else if (length >= 0) {
            store(text_bytes() + kLine, text, kLine);
        }
        blank_to_empty(text_bytes(), kText);
        line = next;
    }
    win_close(win_sub_save);
}

}  // namespace vrd
