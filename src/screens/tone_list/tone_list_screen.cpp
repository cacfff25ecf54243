/*
 * Edits the tone list in place: two option rows on top, then the entries, each with a name and two
 * tones. One form holds it all, with its cells numbered in a single run, and small helpers turn a
 * cell into screen row and column and back. Drawing also keeps the cursor for the next visit, and
 * the up and down moves take their column from that kept cursor.
 */
#include "screens/tone_list/tone_list_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "radio/tone.h"
#include "screens/edit_lines/edit_lines.h"
#include "screens/tone_box/tone_box.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Where the screen stands, kept from one visit to the next.
struct ToneListCursor {
    uint8_t row = 0;     // 0, 1 the options; 2..17 the entries
    uint8_t column = 0;  // entries: 0 name, 1 tone A, 2 tone B
};

ToneListCursor g_tone_list_cursor;

constexpr int kRows = 18;
constexpr int kColumns = 3;
constexpr int kCells = 2 + kToneListRecords * kColumns;
// The option labels are read as kFirstLabel and kFirstLabel + 1, so these two messages have to
// stay next to each other.
constexpr int kMsgTitle = 235, kFirstLabel = 236, kMsgTones = 239, kMsgNumber = 18;
constexpr int kMsgName = 238;
constexpr int kBoxX = 20, kBoxY = 0, kBoxWidth = 47, kBoxHeight = 24;
constexpr int kLabelX = 22, kOptionY = 3, kTonesX = 45, kTonesY = 5, kHeadingX = 23, kHeadingY = 6;
constexpr int kListX = 22, kFirstListY = 7;
// The first columns inside the brackets that draw prints from kListX; the brackets open at 29, 45
// and 56, so change that pattern and these together.
constexpr int kColumnX[kColumns] = {30, 46, 57};
constexpr uint16_t kF2Char = 60;  // key_char of the F2 key itself, not Space

// An option's row and cell have the same number; an entry's row takes three cells. Cell 9 gives
// row 2 + 7 / 3 = 4 and column 7 % 3 = 1, and cell_of(4, 1) gives 9 again.
int row_of(int cell) { return cell < 2 ? cell : 2 + (cell - 2) / kColumns; }
int column_of(int cell) { return cell < 2 ? 0 : (cell - 2) % kColumns; }
int cell_of(int row, int column) { return row < 2 ? row : 2 + (row - 2) * kColumns + column; }
int entry_of(int cell) { return row_of(cell) - 2; }

uint16_t record(int e) { return uint16_t(kToneList + kToneListRecordSize * e); }

// The columns' settings of a tone list record, in the screen's order.
const Setting& column_setting(int column) {
    static constexpr const char* kNames[kColumns] = {"name", "tone_a", "tone_b"};
    return *find_setting(record_settings("tone_list"), kNames[column]);
}

// Set only while tone_list_screen runs: choose_tone is handed the form and the cell but not the
// list, which it needs to move the cursor on.
PickList* g_at = nullptr;

// F2 itself on a tone column picks the tone from the box; Esc in the box
// leaves the screen as well, Alt alone in it is ignored.
void choose_tone(const Form& form, int cell, int16_t cmd) {
    if (cmd != CMD_F2 || g_keys.key_char != kF2Char) return;
    ValueText text;
    form.rows[size_t(cell)].text(form, cell, text);
    tone_box(text);
    if (g_keys.cmd == CMD_MENU) {
        g_keys.cmd = CMD_NONE;
        return;
    }
    if (g_keys.cmd != CMD_ENTER) return;
    // The tone goes through the cell's own store function, then the cursor steps to the next cell,
    // and from the last cell back to the first.
    form.rows[size_t(cell)].store(form, cell, text, kToneText);
    if (g_at) g_at->row = wrap_step(cell, kCells, 1);
}

void legend(const Form& form, int cell, int& set, int& variant) {
    if (row_offer(form, cell) != offer_yes)
        set = legend_move, variant = shift_none;
    else if (cell < 2)
        set = legend_move_select, variant = shift_select;
    else if (column_of(cell) == 0)
        set = legend_store, variant = shift_none;
    else
        set = legend_cursor_store_tone, variant = shift_none;
}

void draw(const Form& form, const PickList& at) {
    const int row = row_of(at.row);
    // The column is kept only on an entry row. column_of gives 0 for an option, so keeping it
    // there would send the cursor back to the names after each pass over the options.
    g_tone_list_cursor.row = uint8_t(row);
    if (row >= 2) g_tone_list_cursor.column = uint8_t(column_of(at.row));
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(kMsgTitle));
    const int label_width = longest_message(kFirstLabel, kFirstLabel + 1);
    const int value_width = std::max({1, setting_width(*form.rows[0].setting), setting_width(*form.rows[1].setting)});
    for (int r = 0; r < 2; ++r) {
        ValueText value;
        form.rows[size_t(r)].text(form, r, value);
        if (row_offer(form, r) != offer_yes) std::snprintf(value, sizeof value, "*");
        draw_edit_line(n, {kLabelX, kOptionY + r, label_width, value_width, 0}, msg(kFirstLabel + r), value, r == row,
                       r == row);
    }
    // 18 columns from 45 end at 62, which centres the text over both tone fields, brackets
    // included.
    char line[81];
    center_text(msg(kMsgTones), line, 18);
    win_text(n, kTonesX, kTonesY, line);
    // Each heading is padded and cut to a fixed width, so that a long message cannot push the next
    // heading off its column.
    std::snprintf(line, sizeof line, "%-4.4s %-14.14s  %-9.9s  %-9.9s", msg(kMsgNumber), msg(kMsgName), msg(kMsgDecode),
                  msg(kMsgEncode));
    win_text(n, kHeadingX, kHeadingY, line);
    for (int e = 0; e < kToneListRecords; ++e) {
        const int y = kFirstListY + e;
        std::snprintf(line, sizeof line, " %2d :  [          ]    [     ]    [     ] ", e + 1);
        win_text(n, kListX, y, line);
        for (int c = 0; c < kColumns; ++c) {
            ValueText text;
            const int cell = cell_of(e + 2, c);
            form.rows[size_t(cell)].text(form, cell, text);
            win_text(n, kColumnX[c], y, text);
        }
    }
    if (row >= 2) win_attr_run(n, kListX + 1, kFirstListY + row - 2, colour_field, 2);
    win_close(n);
}

// Takes the column from the kept cursor, since an option cell has none: from tone B of the last
// entry, three steps down lead over both options to tone B of the first entry.
void down(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, 1), g_tone_list_cursor.column); }
void up(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, -1), g_tone_list_cursor.column); }
void step_column(PickList& at, int delta) {
    if (at.row >= 2) at.row = cell_of(row_of(at.row), wrap_step(column_of(at.row), kColumns, delta));
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, down},
    {CMD_UP, up},
    {CMD_RIGHT, [](PickList& at) { step_column(at, 1); }},
    {CMD_LEFT, [](PickList& at) { step_column(at, -1); }},
};

}  // namespace

void reset_tone_list_screen() { g_tone_list_cursor = {}; }

void tone_list_screen() {
    const std::span<const Setting> options = section_settings("tone_list_options");
    FormRow rows[kCells];
    for (int cell = 0; cell < kCells; ++cell) {
        if (cell < 2) {
            rows[cell] = row_of(options[size_t(cell)], kLabelX + longest_message(kFirstLabel, kFirstLabel + 1) + 4, kOptionY + cell);
            // Locked, it shows one "*".
            rows[cell].width = 1;
        } else {
            const int c = column_of(cell);
            rows[cell] = row_of(column_setting(c), kColumnX[c], kFirstListY + entry_of(cell), record(entry_of(cell)));
            // Enter stores the text shown, typed or not.
            rows[cell].unchanged = unchanged_stored;
            if (c > 0) rows[cell].choose = choose_tone;
        }
        rows[cell].legend = legend;
    }
    Form form = window_form(rows, win_sub_screen, draw, kMoves);
    form.image = g_image.bytes;
    PickList at{kCells, cell_of(g_tone_list_cursor.row, g_tone_list_cursor.column)};
    g_at = &at;
    // The box covers the clock's row.
    const uint8_t clock_off = g_screen.clock_off;
    // The earlier value is put back after the run, not 0, so that a clock already off stays off.
    g_screen.clock_off = 1;
    run_form_over(win_sub_save, form, at);
    g_screen.clock_off = clock_off;
    g_at = nullptr;
}

}  // namespace vrd
