#include "screens/tone_list/tone_list_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "radio/tone.h"
#include "screens/edit_lines/edit_lines.h"
#include "screens/tone_box/tone_box.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kRows = 18;
constexpr int kColumns = 3;
constexpr int kCells = 2 + kToneListRecords * kColumns;
constexpr int kMsgTitle = 235, kFirstLabel = 236, kMsgTones = 239, kMsgNumber = 18;
constexpr int kMsgName = 238, kMsgToneA = 240, kMsgToneB = 241;
constexpr int kBoxX = 20, kBoxY = 0, kBoxWidth = 47, kBoxHeight = 24;
constexpr int kLabelX = 22, kOptionY = 3, kTonesX = 45, kTonesY = 5, kHeadingX = 23, kHeadingY = 6;
constexpr int kListX = 22, kFirstListY = 7;
constexpr int kColumnX[kColumns] = {30, 46, 57};
constexpr uint16_t kHelpChapter = 1206;
constexpr uint16_t kOptionTopics[] = {95, 96};
constexpr uint16_t kColumnTopics[kColumns] = {97, 98, 99};  // 97 keeps lower case
constexpr uint16_t kF2Char = 60;  // key_char of the F2 key itself, not Space

int row_of(int cell) { return cell < 2 ? cell : 2 + (cell - 2) / kColumns; }
int column_of(int cell) { return cell < 2 ? 0 : (cell - 2) % kColumns; }
int cell_of(int row, int column) { return row < 2 ? row : 2 + (row - 2) * kColumns + column; }
int entry_of(int cell) { return row_of(cell) - 2; }

uint8_t* record(int e) { return g_image.bytes + kToneList + kToneListRecordSize * e; }

bool by_dtmf_open() {
    const uint16_t w = g_image.word(kDtmfOptions);
    return (w & (1u << 5)) && (w & (1u << 11));
}

Offer offer(const Form&, int cell) { return cell == 1 && !by_dtmf_open() ? offer_locked : offer_yes; }

void option_text(int row, char* out) {
    if (row == 1 && !by_dtmf_open()) {
        std::snprintf(out, 41, "*");
        return;
    }
    std::snprintf(out, 41, "%s", msg(g_image.bit(row == 0 ? kToneListRow0 : kToneListRow1) ? 674 : 673));
}

void cell_text(const Form&, int cell, char* out) {
    out[0] = 0;
    if (cell < 2) {
        option_text(cell, out);
        return;
    }
    const int e = entry_of(cell);
    if (column_of(cell) == 0) {
        text_of_image(record(e) + tone_list_name, kNameSize, out);
        return;
    }
    format_tone(0, uint8_t(e), uint8_t(column_of(cell) - 1), out, true);
}

int store_cell(const Form&, int cell, char* text, int) {
    const int e = entry_of(cell);
    const int n = int(std::strlen(text));
    const bool blank = n == 0 || all_spaces(text, n);
    if (column_of(cell) == 0) {
        uint8_t* name = record(e) + tone_list_name;
        for (int i = 0; i < kNameSize; ++i) name[i] = blank ? 0xFF : i < n ? uint8_t(text[i]) : uint8_t(' ');
        blank_to_empty(name, kNameSize);
        return 0;
    }
    const int at = column_of(cell) == 1 ? tone_list_a : tone_list_b;
    if (blank) {
        record(e)[at] = 0xFF;
        record(e)[at + 1] = 0xFF;
        return 0;
    }
    char parsed[kToneText + 2] = {};
    std::snprintf(parsed, sizeof parsed, "%.*s", kToneText, text);
    parse_tone(0, uint8_t(e), uint8_t(column_of(cell) - 1), parsed, true);  // a text that is no tone changes nothing
    return 0;
}

PickList* g_at = nullptr;

// F2 itself on a tone column picks the tone from the box; Esc in the box
// leaves the screen as well, Alt alone in it is ignored.
void choose(const Form& form, int cell, int16_t cmd) {
    if (cell < 2) {
        const ImageBits bit = cell == 0 ? kToneListRow0 : kToneListRow1;
        g_image.set_bit(bit, !g_image.bit(bit));
        return;
    }
    if (cmd != CMD_F2 || g_keys.key_char != kF2Char || column_of(cell) == 0) return;
    char text[kToneText + 1];
    format_tone(0, uint8_t(entry_of(cell)), uint8_t(column_of(cell) - 1), text, true);
    tone_box(text);
    if (g_keys.cmd == CMD_MENU) {
        g_keys.cmd = CMD_NONE;
        return;
    }
    if (g_keys.cmd != CMD_ENTER) return;
    store_cell(form, cell, text, kToneText);
    if (g_at) g_at->row = wrap_step(cell, kCells, 1);
}

void legend(const Form&, int cell, int& set, int& variant) {
    if (cell == 1 && !by_dtmf_open())
        set = 17, variant = 0;
    else if (cell < 2)
        set = 16, variant = 5;
    else if (column_of(cell) == 0)
        set = 13, variant = 0;
    else
        set = 20, variant = 0;
}

void draw(const Form&, const PickList& at) {
    const int row = row_of(at.row);
    g_tone_list_cursor.row = uint8_t(row);
    if (row >= 2) g_tone_list_cursor.column = uint8_t(column_of(at.row));
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(kMsgTitle));
    const int label_width = longest_message(kFirstLabel, kFirstLabel + 1);
    const int value_width = std::max({1, int(std::strlen(msg(673))), int(std::strlen(msg(674)))});
    for (int r = 0; r < 2; ++r) {
        char value[41];
        option_text(r, value);
        draw_edit_line(n, {kLabelX, kOptionY + r, label_width, value_width, 0}, msg(kFirstLabel + r), value, r == row,
                       r == row);
    }
    char line[81];
    center_text(msg(kMsgTones), line, 18);
    win_text(n, kTonesX, kTonesY, line);
    std::snprintf(line, sizeof line, "%-4.4s %-14.14s  %-9.9s  %-9.9s", msg(kMsgNumber), msg(kMsgName), msg(kMsgToneA),
                  msg(kMsgToneB));
    win_text(n, kHeadingX, kHeadingY, line);
    for (int e = 0; e < kToneListRecords; ++e) {
        const int y = kFirstListY + e;
        std::snprintf(line, sizeof line, " %2d :  [          ]    [     ]    [     ] ", e + 1);
        win_text(n, kListX, y, line);
        for (int c = 0; c < kColumns; ++c) {
            char text[41];
            cell_text({}, cell_of(e + 2, c), text);
            win_text(n, kColumnX[c], y, text);
        }
    }
    if (row >= 2) win_attr_run(n, kListX + 1, kFirstListY + row - 2, colour_field, 2);
    win_close(n);
}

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

void tone_list_screen() {
    FormRow rows[kCells];
    for (int cell = 0; cell < kCells; ++cell) {
        FormRow& r = rows[cell];
        r.text = cell_text;
        r.offer = offer;
        r.legend = legend;
        r.choose = choose;
        r.help_chapter = kHelpChapter;
        if (cell < 2) {
            r.kind = row_choice;
            r.x = kLabelX + longest_message(kFirstLabel, kFirstLabel + 1) + 4;
            r.y = kOptionY + cell;
            r.help_topic = kOptionTopics[cell];
            continue;
        }
        const int c = column_of(cell);
        r.kind = row_typed;
        r.x = kColumnX[c];
        r.y = kFirstListY + entry_of(cell);
        r.type = c == 0 ? field_text : field_tone;
        r.width = c == 0 ? kNameSize : kToneText;
        r.help_topic = kColumnTopics[c];
        r.store = store_cell;
        r.unchanged = unchanged_stored;
    }
    Form form = window_form(rows, win_sub_screen, draw, kMoves);
    PickList at{kCells, cell_of(g_tone_list_cursor.row % kRows, g_tone_list_cursor.column % kColumns)};
    g_at = &at;
    // The box covers the clock's row.
    const uint8_t clock_off = g_screen.clock_off;
    g_screen.clock_off = 1;
    win_open(win_sub_save);
    run_form(form, at);
    win_close(win_sub_save);
    g_screen.clock_off = clock_off;
    g_at = nullptr;
}

}  // namespace vrd
