#include "screens/test_frequency/test_frequency_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/catalogue.h"
#include "data/defaults.h"
#include "data/image.h"
#include "radio/frequency.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {

namespace {

// The cell being edited, kept from one visit to the next.
struct TestFrequencyCursor {
    uint8_t entry = 0;   // 0..15
    uint8_t column = 0;  // 0 receive, 1 transmit
};

TestFrequencyCursor g_test_frequency_cursor;

constexpr int kMsgReceive = 557;
constexpr int kMsgTransmit = 558;
constexpr int kLeaveMessages[] = {454, 455, 456, kMsgPressKey};

constexpr int kBoxX = 21;
constexpr int kBoxY = 2;
constexpr int kBoxHeight = 21;
constexpr int kTitleRow = 5;
constexpr int kFirstRow = 6;
constexpr int kNumberX = 24;
constexpr int kReceiveX = 30;
constexpr int kTitleWidth = 10;  // column titles longer than this widen the gap
constexpr int kRightmost = 79;

constexpr int kLeaveX = 15;
constexpr int kLeaveY = 6;
constexpr int kLeaveHeight = 9;
constexpr int kLeaveTextRow = 8;

struct Layout {
    char titles[2][40];  // "Rx Freq [MHz]", "Tx Freq [MHz]"
    int w;               // the gap between the two frequency columns
    int box_width;
};

// The gap is 3, plus what each column title has beyond ten characters.
// The box reaches past the transmit title, which would otherwise run over
// its right frame, but never past the screen's last column.
Layout layout_of() {
    Layout l{};
    l.w = 3;
    for (int column = 0; column < 2; ++column) {
        std::snprintf(l.titles[column], sizeof l.titles[column], "%s %s",
                      msg(column == 0 ? kMsgReceive : kMsgTransmit), "[MHz]");
        l.w += std::max(0, int(std::strlen(l.titles[column])) - kTitleWidth);
    }
    // One blank between the transmit title and the frame.
    const int frame_after_title = l.w + 42 + int(std::strlen(l.titles[1])) + 1;
    l.box_width = std::min(std::max(l.w + 33, frame_after_title - kBoxX + 1), kRightmost - kBoxX + 1);
    const int room = kBoxX + l.box_width - 2 - (l.w + 42);
    l.titles[1][std::clamp(room, 0, int(sizeof l.titles[1]) - 1)] = 0;
    return l;
}

int column_x(int column, int w) { return column == 0 ? kReceiveX : w + 41; }

// The form's rows are the cells, receive and transmit of each entry in
// turn, so that Enter goes from receive to transmit to the next receive.
int entry_of(int row) { return row / 2; }
int column_of(int row) { return row % 2; }

constexpr int kCells = kTestEntries * 2;

void next_entry(PickList& at) { at.row = (at.row + 2) % kCells; }
void previous_entry(PickList& at) { at.row = (at.row + kCells - 2) % kCells; }
void other_column(PickList& at) { at.row ^= 1; }

constexpr PickMove kMoves[] = {
    {CMD_DOWN, next_entry}, {CMD_UP, previous_entry}, {CMD_LEFT, other_column}, {CMD_RIGHT, other_column},
};

void draw_screen(const Form& form, const Layout& l, const TestFrequencyCursor& at) {
    const int n = win_test_screen;
    const int w = l.w;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.box_width, kBoxHeight, msg(form.rows[0].label));
    win_text(n, kReceiveX, kTitleRow, l.titles[0]);
    win_text(n, w + 42, kTitleRow, l.titles[1]);
    char line[80];
    for (int entry = 0; entry < kTestEntries; ++entry) {
        std::snprintf(line, sizeof line, "%2d : [         ]%*s[         ]", entry + 1, w, "");
        win_text(n, kNumberX, kFirstRow + entry, line);
    }
    for (int row = 0; row < kCells; ++row) {
        ValueText text;
        form.rows[size_t(row)].text(form, row, text);
        win_text(n, form.rows[size_t(row)].x, form.rows[size_t(row)].y, text);
    }
    win_attr_run(n, kNumberX, kFirstRow + at.entry, colour_field, 2);
    show_legend(n, legend_store, shift_none);
    win_close(n);
}

// A store that left the table without any receive frequency brings back
// the band's defaults; a refused one keeps the cursor where it is.
int store_cell(const Form& form, int row, char* text, int length) {
    const FormRow& r = form.rows[size_t(row)];
    if (store_typed_setting(*r.setting, form.image + r.base, text, length) == 0) return 0;
    if (test_table_empty(g_image)) band_default_table(program_view());
    return 1;
}

// The cursor is kept for the next visit as it moves, whichever way the
// screen is left.
void draw_form(const Form& form, const PickList& at) {
    g_test_frequency_cursor = {uint8_t(entry_of(at.row)), uint8_t(column_of(at.row))};
    draw_screen(form, *static_cast<const Layout*>(form.context), g_test_frequency_cursor);
}

void leaving_box() {
    int longest = 0;
    for (int n : kLeaveMessages) longest = std::max(longest, int(std::strlen(msg(n))));
    const int width = longest + 6;
    win_open(kBoxWindow);
    box_plain(kBoxWindow, kLeaveX, kLeaveY, width, kLeaveHeight, colour_window);
    const int count = int(std::size(kLeaveMessages));
    for (int i = 0; i < count; ++i) {
        // An empty line stands before the last message.
        const int row = kLeaveTextRow + i + (i == count - 1 ? 1 : 0);
        char line[81];
        center_text(msg(kLeaveMessages[i]), line, width - 2);
        win_text(kBoxWindow, kLeaveX + 1, row, line);
    }
    win_close(kBoxWindow);
    wait_any_key();
}

}  // namespace

void reset_test_frequency_screen() { g_test_frequency_cursor = {}; }

void test_frequency_screen() {
    const TestFrequencyCursor& at = g_test_frequency_cursor;
    Layout l = layout_of();
    const RecordList& table = test_frequency_list();
    FormRow rows[kCells];
    for (int row = 0; row < kCells; ++row) {
        const uint16_t entry = uint16_t(table.base + table.size * entry_of(row));
        rows[row] = row_of(table.settings[size_t(column_of(row))], column_x(column_of(row), l.w), kFirstRow + entry_of(row), entry);
        rows[row].store = store_cell;
    }
    Form form = window_form(rows, win_test_screen, draw_form, kMoves, &l);
    form.image = g_image.bytes;
    PickList cell{kCells, at.entry * 2 + at.column};
    win_open(win_test_save);
    run_form(form, cell);
    leaving_box();
    win_close(win_test_save);
}

}  // namespace vrd
