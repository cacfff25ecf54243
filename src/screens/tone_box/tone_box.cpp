#include "screens/tone_box/tone_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kBoxX = 59;
constexpr int kBoxY = 4;
constexpr int kBoxWidth = 19;
constexpr int kBoxHeight = 14;
constexpr int kFirstListRow = 7;
constexpr int kShownRows = 10;
constexpr int kTopMost = kToneRows - kShownRows;  // 73
constexpr int kEntryX = 60;
constexpr int kColumnStep = 6;
constexpr int kListRight = 76;
constexpr int kLegendSet = 23;
constexpr int kLegendVariant = 6;

// The box, row by row from its top border (CP437).
constexpr const char* kBoxRows[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA      SQ/DSQ     \xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xB6",
    "\xBA     \xB3     \xB3     \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr int kListRowPattern = 3;

struct Cursor {
    int column = 0;  // 0 CTCSS, 1 DCS normal, 2 DCS inverted
    int row = 0;     // 0..9 within the rows shown
    int top = 0;     // list row shown first, 0..73
};

void line_up(Cursor& c) {
    if (c.row > 0)
        --c.row;
    else if (c.top > 0)
        --c.top;
}
void line_down(Cursor& c) {
    if (c.row < kShownRows - 1)
        ++c.row;
    else if (c.top < kTopMost)
        ++c.top;
}
void column_left(Cursor& c) { c.column = (c.column + kToneColumns - 1) % kToneColumns; }
void column_right(Cursor& c) { c.column = (c.column + 1) % kToneColumns; }
void page_down(Cursor& c) {
    c.top = std::min(c.top + kShownRows, kTopMost);
    c.row = 0;
}
void page_up(Cursor& c) {
    c.top = std::max(c.top - kShownRows, 0);
    c.row = 0;
}
void first_row(Cursor& c) {
    c.top = 0;
    c.row = 0;
}
void last_row(Cursor& c) {
    c.top = kTopMost;
    c.row = kShownRows - 1;
}

struct Move {
    int16_t cmd;
    void (*apply)(Cursor&);
};

constexpr Move kMoves[] = {
    {CMD_UP, line_up},       {CMD_SHIFT_F2, line_up},  {CMD_DOWN, line_down}, {CMD_F2, line_down},
    {CMD_LEFT, column_left}, {CMD_RIGHT, column_right}, {CMD_F7, page_down},  {CMD_PGDN, page_down},
    {CMD_F8, page_up},       {CMD_PGUP, page_up},      {CMD_HOME, first_row}, {CMD_END, last_row},
};

const char* entry_text(int column, int list_row) { return kToneTable[size_t(kToneRows * column + list_row)].text; }

void list_line(int list_row, char* out, size_t size) {
    std::snprintf(out, size, "%s\xB3%s\xB3%s", entry_text(0, list_row), entry_text(1, list_row),
                  entry_text(2, list_row));
}

void draw_list_row(int i, int top) {
    char line[32];
    list_line(top + i, line, sizeof line);
    win_text(kToneBoxWindow, kEntryX, kFirstListRow + i, line);
}

void draw_box() {
    for (int y = 0; y < kBoxHeight; ++y) {
        const int pattern = y < kListRowPattern ? y : y == kBoxHeight - 1 ? kListRowPattern + 1 : kListRowPattern;
        win_text_attr(kToneBoxWindow, kBoxX, kBoxY + y, colour_window, kBoxRows[pattern]);
    }
    win_shadow(kToneBoxWindow, kBoxX, kBoxY, kBoxWidth, kBoxHeight);
    for (int i = 0; i < kShownRows; ++i) draw_list_row(i, 0);
    show_legend(kToneBoxWindow, kLegendSet, kLegendVariant);
}

void mark_entry(const Cursor& c, uint8_t attr) {
    win_attr_run(kToneBoxWindow, kEntryX + kColumnStep * c.column, kFirstListRow + c.row, attr, kToneText);
}

// Brings the list from the old cursor to the new one: a step of one line
// at an edge scrolls the rows and draws only the line that came in. The
// old entry loses its mark first, so that scrolling cannot carry it along.
void show_move(const Cursor& old, const Cursor& now) {
    win_open(kToneBoxWindow);
    mark_entry(old, colour_window);
    if (now.top != old.top) {
        char line[32];
        const int last = kFirstListRow + kShownRows - 1;
        if (now.top == old.top + 1 && old.row == kShownRows - 1) {
            list_line(now.top + kShownRows - 1, line, sizeof line);
            win_scroll_up(kToneBoxWindow, kEntryX, kFirstListRow, kListRight, last, line);
        } else if (now.top == old.top - 1 && old.row == 0) {
            list_line(now.top, line, sizeof line);
            win_scroll_down(kToneBoxWindow, kEntryX, kFirstListRow, kListRight, last, line);
        } else {
            for (int i = 0; i < kShownRows; ++i) draw_list_row(i, now.top);
        }
    }
    mark_entry(now, colour_field);
    win_close(kToneBoxWindow);
}

}  // namespace

void tone_box(char* text) {
    Keys& k = g_keys;
    Cursor cursor;
    win_open(kToneBoxSaveWindow);
    win_open(kToneBoxWindow);
    draw_box();
    mark_entry(cursor, colour_field);
    win_close(kToneBoxWindow);
    for (;;) {
        read_command();
        if (k.cmd == CMD_ESC || k.cmd == CMD_MENU) break;
        if (k.cmd == CMD_SHIFT) {
            // Shift went down or up: the legend line shows the keys it gives.
            win_open(kToneBoxWindow);
            redraw_legend(kToneBoxWindow);
            win_close(kToneBoxWindow);
            continue;
        }
        if (k.cmd == CMD_ENTER) {
            if (text) std::snprintf(text, kToneText + 1, "%s", entry_text(cursor.column, cursor.top + cursor.row));
            break;
        }
        const Move* m =
            std::find_if(std::begin(kMoves), std::end(kMoves), [&](const Move& e) { return e.cmd == k.cmd; });
        if (m == std::end(kMoves)) continue;
        const Cursor old = cursor;
        m->apply(cursor);
        show_move(old, cursor);
    }
    win_close(kToneBoxSaveWindow);
}

}  // namespace vrd
