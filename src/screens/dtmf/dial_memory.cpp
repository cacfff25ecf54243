// The dial memory: 32 entries of a name and a number, in two halves of
// sixteen, visited in entry order, name before number.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/derived.h"
#include "data/catalogue.h"
#include "data/image.h"
#include "radio/setting_codec.h"
#include "screens/dtmf/dtmf_screen.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Where the dial memory stands, kept from one visit to the next.
struct DialMemoryCursor {
    uint8_t column = 0;  // 0 left name, 1 left number, 2 right name, 3 right number
    uint8_t row = 0;     // 0..15
};

DialMemoryCursor g_dial_cursor;

constexpr int kMsgTitle = 362, kMsgNumberCol = 18, kMsgName = 363, kMsgNumber = 364;
constexpr int kBoxX = 1, kBoxY = 1, kBoxWidth = 78, kBoxHeight = 21;
constexpr int kHalfX[] = {4, 41};
constexpr int kHeadingY = 4, kFirstY = 5;
constexpr int kHalfRows = 16;
constexpr int kNumberSymbols = 16;
constexpr int kCells = kDialEntries * 2;
constexpr uint16_t kHelpChapter = 1230, kHelpTopic = 198;

// e is not checked and has to lie between 0 and kDialEntries - 1.
uint8_t* entry_bytes(int e) { return g_image.bytes + kDialMemory + kDialRecordSize * e; }

// A cell of the form is entry * 2 + (0 name, 1 number); on screen it is a
// column (0 left name .. 3 right number) and a row.
int entry_of(int cell) { return cell / 2; }
bool is_number(int cell) { return cell % 2 == 1; }
// Cell 37 is the number of entry 18, counted from 0, so it stands in column 18 / 16 * 2 + 1 = 3
// and row 2. cell_at goes the other way: (1 * 16 + 2) * 2 + 1 = 37. The cursor moves rely on the
// two being exact inverses.
int column_of(int cell) { return entry_of(cell) / kHalfRows * 2 + cell % 2; }
int row_of(int cell) { return entry_of(cell) % kHalfRows; }
int cell_at(int column, int row) { return ((column / 2) * kHalfRows + row) * 2 + column % 2; }

void name_text(int e, char* out) { text_of_image(entry_bytes(e) + dial_name, kNameSize, out); }

void cell_text(const Form&, int cell, ValueText& out) {
    if (is_number(cell))
        dial_number_text(entry_of(cell), out);
    else
        name_text(entry_of(cell), out);
}

int store_cell(const Form&, int cell, char* text, int length) {
    const int e = entry_of(cell);
    uint8_t* b = entry_bytes(e);
    if (is_number(cell)) {
        if (has_space(text, kNumberSymbols)) return 1;
        store_dial_number(e, text);
    } else {
        store_typed_text(*find_setting(record_settings("dial_memory"), "name"), b + dial_name, length == 0 ? "" : text);
    }
    mark_dial_used(g_image, e);
    return 0;
}

void draw(const Form&, const PickList& at) {
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(kMsgTitle));
    char line[81];
    for (int half = 0; half < 2; ++half) {
        const int x = kHalfX[half];
        std::snprintf(line, sizeof line, "%-4.4s%-12.12s %-18.18s", msg(kMsgNumberCol), msg(kMsgName), msg(kMsgNumber));
        win_text(n, x, kHeadingY, line);
        for (int row = 0; row < kHalfRows; ++row) {
            const int e = half * kHalfRows + row;
            std::snprintf(line, sizeof line, "%2d [          ] [                ]", e + 1);
            win_text(n, x, kFirstY + row, line);
            char text[kNumberSymbols + 1];
            name_text(e, text);
            win_text(n, x + 4, kFirstY + row, text);
            dial_number_text(e, text);
            win_text(n, x + 17, kFirstY + row, text);
        }
    }
    win_attr_run(n, kHalfX[column_of(at.row) / 2], kFirstY + row_of(at.row), colour_field, 2);
    win_close(n);
    g_dial_cursor.column = uint8_t(column_of(at.row));
    g_dial_cursor.row = uint8_t(row_of(at.row));
}

// Down and Up run on into the next or previous column at the ends.
void down(PickList& at) {
    const int c = column_of(at.row), r = row_of(at.row);
    // From row 15 of the left names Down goes to row 0 of the left numbers, and from row 15 of the
    // right numbers back to the very first cell.
    at.row = r == kHalfRows - 1 ? cell_at((c + 1) % 4, 0) : cell_at(c, r + 1);
}
void up(PickList& at) {
    const int c = column_of(at.row), r = row_of(at.row);
    at.row = r == 0 ? cell_at((c + 3) % 4, kHalfRows - 1) : cell_at(c, r - 1);
}
void right(PickList& at) { at.row = cell_at((column_of(at.row) + 1) % 4, row_of(at.row)); }
void left(PickList& at) { at.row = cell_at((column_of(at.row) + 3) % 4, row_of(at.row)); }

constexpr PickMove kMoves[] = {{CMD_DOWN, down}, {CMD_UP, up}, {CMD_RIGHT, right}, {CMD_LEFT, left}};

}  // namespace

void reset_dial_memory_screen() { g_dial_cursor = {}; }

void store_dial_number(int e, const char* text) {
    uint8_t* b = entry_bytes(e);
    const int n = text_length_upto(kNumberSymbols, text);
    // Emptying the number empties the entry.
    if (n == 0) std::fill(b + dial_name, b + dial_name + kNameSize, 0xFF);
    pack_dial_symbols(b + dial_number, text, n);
}

void dial_number_text(int e, char out[17]) { dial_symbols_text(entry_bytes(e) + dial_number, out); }

void dial_memory_screen() {
    FormRow rows[kCells];
    for (int cell = 0; cell < kCells; ++cell) {
        FormRow& r = rows[cell];
        r.kind = row_typed;
        r.x = kHalfX[column_of(cell) / 2] + (is_number(cell) ? 17 : 4);
        r.y = kFirstY + row_of(cell);
        r.type = is_number(cell) ? field_dtmf : field_text;
        r.width = is_number(cell) ? kNumberSymbols : kNameSize;
        r.help_chapter = kHelpChapter;
        r.help_topic = kHelpTopic;
        r.legend_set = legend_store;
        r.text = cell_text;
        r.store = store_cell;
    }
    Form form = window_form(rows, win_sub_screen, draw, kMoves);
    PickList at{kCells, cell_at(g_dial_cursor.column, g_dial_cursor.row)};
    run_form_over(win_sub_save, form, at);
}

}  // namespace vrd
