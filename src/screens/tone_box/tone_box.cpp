#include "screens/tone_box/tone_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "text/legend_sets.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr ListBoxPlace kBox{.x = 59, .y = 4, .width = 19, .height = 14, .first_row = 7, .rows = 10};
constexpr int kTopMost = kToneRows - kBox.rows;  // 73
constexpr int kEntryX = 60;
constexpr int kColumnStep = 6;
constexpr int kListRight = 76;

// The box, row by row from its top border (CP437).
constexpr const char* kBoxRows[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA      SQ/DSQ     \xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xB6",
    "\xBA     \xB3     \xB3     \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr int kListRowPattern = 3;

// The list's row is the entry's row in the table, its top the row shown
// first (0..73), its column 0 CTCSS, 1 DCS normal, 2 DCS inverted.
int shown_row(const PickList& l) { return l.row - l.top; }

void line_up(PickList& l) {
    if (shown_row(l) > 0) {
        --l.row;
    } else if (l.top > 0) {
        --l.top;
        --l.row;
    }
}
void line_down(PickList& l) {
    if (shown_row(l) < kBox.rows - 1) {
        ++l.row;
    } else if (l.top < kTopMost) {
        ++l.top;
        ++l.row;
    }
}
void column_left(PickList& l) { l.column = wrap_step(l.column, kToneColumns, -1); }
void column_right(PickList& l) { l.column = wrap_step(l.column, kToneColumns, 1); }
void page_down(PickList& l) {
    l.top = std::min(l.top + kBox.rows, kTopMost);
    l.row = l.top;
}
void page_up(PickList& l) {
    l.top = std::max(l.top - kBox.rows, 0);
    l.row = l.top;
}
void first_row(PickList& l) {
    l.top = 0;
    l.row = 0;
}
void last_row(PickList& l) {
    l.top = kTopMost;
    l.row = kToneRows - 1;
}

// Shift went down or up: the legend line shows the keys it gives.
void shift_changed(PickList&) {
    win_open(kToneBoxWindow);
    redraw_legend(kToneBoxWindow);
    win_close(kToneBoxWindow);
}

constexpr PickMove kMoves[] = {
    {CMD_UP, line_up},       {CMD_SHIFT_F2, line_up},  {CMD_DOWN, line_down}, {CMD_F2, line_down},
    {CMD_LEFT, column_left}, {CMD_RIGHT, column_right}, {CMD_F7, page_down},  {CMD_PGDN, page_down},
    {CMD_F8, page_up},       {CMD_PGUP, page_up},      {CMD_HOME, first_row}, {CMD_END, last_row},
    {CMD_SHIFT, shift_changed},
};

const char* entry_text(int column, int list_row) { return kToneTable[size_t(kToneRows * column + list_row)].text; }

void list_line(int list_row, char* out, size_t size) {
    std::snprintf(out, size, "%s\xB3%s\xB3%s", entry_text(0, list_row), entry_text(1, list_row),
                  entry_text(2, list_row));
}

void draw_list_row(int i, int top) {
    char line[32];
    list_line(top + i, line, sizeof line);
    win_text(kToneBoxWindow, kEntryX, kBox.first_row + i, line);
}

void draw_box() {
    for (int y = 0; y < kBox.height; ++y) {
        const int pattern = y < kListRowPattern ? y : y == kBox.height - 1 ? kListRowPattern + 1 : kListRowPattern;
        win_text_attr(kToneBoxWindow, kBox.x, kBox.y + y, colour_window, kBoxRows[pattern]);
    }
    win_shadow(kToneBoxWindow, kBox.x, kBox.y, kBox.width, kBox.height);
    for (int i = 0; i < kBox.rows; ++i) draw_list_row(i, 0);
    show_legend(kToneBoxWindow, legend_tone_box, shift_move);
}

void mark_entry(const PickList& l, uint8_t attr) {
    win_attr_run(kToneBoxWindow, kEntryX + kColumnStep * l.column, kBox.first_row + shown_row(l), attr, kToneText);
}

// Brings the list from the old cursor to the new one: a step of one line
// at an edge scrolls the rows and draws only the line that came in. The
// old entry loses its mark first, so that scrolling cannot carry it along.
void show_move(const PickList& old, const PickList& now) {
    win_open(kToneBoxWindow);
    mark_entry(old, colour_window);
    if (now.top != old.top) {
        char line[32];
        const int last = kBox.first_row + kBox.rows - 1;
        if (now.top == old.top + 1 && shown_row(old) == kBox.rows - 1) {
            list_line(now.top + kBox.rows - 1, line, sizeof line);
            win_scroll_up(kToneBoxWindow, kEntryX, kBox.first_row, kListRight, last, line);
        } else if (now.top == old.top - 1 && shown_row(old) == 0) {
            list_line(now.top, line, sizeof line);
            win_scroll_down(kToneBoxWindow, kEntryX, kBox.first_row, kListRight, last, line);
        } else {
            for (int i = 0; i < kBox.rows; ++i) draw_list_row(i, now.top);
        }
    }
    mark_entry(now, colour_field);
    win_close(kToneBoxWindow);
}

// The whole box first, then only what each key changed.
void draw_tone_list(const PickList& now, const PickList* before) {
    if (before) {
        show_move(*before, now);
        return;
    }
    win_open(kToneBoxWindow);
    draw_box();
    mark_entry(now, colour_field);
    win_close(kToneBoxWindow);
}

bool take_tone(PickList& l) {
    if (char* text = static_cast<char*>(l.context))
        std::snprintf(text, kToneText + 1, "%s", entry_text(l.column, l.row));
    return true;
}

}  // namespace

void tone_box(char* text) {
    PickList list{kToneRows, 0, 0, 0, text};
    win_open(kToneBoxSaveWindow);
    run_pick_list(list, {draw_tone_list, take_tone, kMoves});
    win_close(kToneBoxSaveWindow);
}

}  // namespace vrd
