#include "screens/dtmf/dtmf_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "screens/edit_lines/edit_lines.h"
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

// The row, kept from one visit to the next.
uint8_t g_dtmf_row = 0;  // 0..17

constexpr int kRows = 18;
constexpr int kLeftRows = 8;
constexpr int kDialRow = 17;
constexpr int kMsgTitle = 338;
constexpr int kFirstLabel = 339;
constexpr int kBoxX = 3, kBoxY = 4, kBoxHeight = 15;
constexpr int kLeftLabelX = 5;
constexpr int kRuleY = 6, kRuleLength = 12;
constexpr int kHeadingY = 7;
constexpr uint16_t kDialChapter = 1230;
constexpr int kResetModeRow = 6, kTxDelayRow = 16;

// Rows 0 to 16 are the catalogue's DTMF settings in order; row 17 opens
// the dial memory.
std::span<const Setting> settings() { return section_settings("dtmf").first(kDialRow); }

// Rows 3 and 4: a code's mode, its low and high option bits. F2 runs
// (0, 0), (1, 1), (0, 1) and back; (1, 0), which no key stores, stays.
constexpr uint16_t bit(int n) { return uint16_t(1u << n); }
bool option(int n) { return (g_image.word(kDtmfOptions) & bit(n)) != 0; }
void set_option(int n, bool on) {
    const uint16_t w = g_image.word(kDtmfOptions);
    g_image.set_word(kDtmfOptions, uint16_t(on ? w | bit(n) : w & ~bit(n)));
}
struct Pair {
    int low, high;
};
constexpr Pair kPairs[] = {{0, 12}, {1, 13}};
int pair_of(const Pair& p) { return (option(p.low) ? 2 : 0) | (option(p.high) ? 1 : 0); }

void step_pair(const Form&, int row, int16_t) {
    const Pair& p = kPairs[row - 3];
    static constexpr int kNext[] = {3, 0, 2, 1};
    const int next = kNext[pair_of(p)];
    set_option(p.low, next & 2);
    set_option(p.high, next & 1);
}

// The reset mode is no choice while both codes only decode.
void reset_mode_text(const Form& form, int row, ValueText& out) {
    if (pair_of(kPairs[0]) == 1 && pair_of(kPairs[1]) == 1) {
        std::snprintf(out, kValueTextSize, "*");
        return;
    }
    setting_value_text(*form.rows[size_t(row)].setting, form.image, form.rows[size_t(row)].width, out);
}

// The transmit delay runs off, 0.5 s to 2.0 s; a typed delay under 0.5 s
// is off. The flag byte beside it tells the radio whether one is set.
void set_delay(const Form& form, int row, unsigned tenths) {
    const Setting& s = *form.rows[size_t(row)].setting;
    form.image[s.at] = uint8_t(tenths);
    s.after(form.image + s.at);
}

void step_delay(const Form& form, int row, int16_t cmd) {
    const Rules& r = *form.rows[size_t(row)].setting->rules;
    unsigned v = g_image.byte(kDtmfRow16);
    if (cmd == CMD_F2)
        v = v == 0 ? r.min : v >= r.max ? 0 : v + 1;
    else
        v = v == r.min ? 0 : v == 0 ? r.max : v - 1;
    set_delay(form, row, v);
}

int store_delay(const Form& form, int row, char* text, int) {
    if (has_space(text, int(std::strlen(text)))) return 1;
    const Rules& r = *form.rows[size_t(row)].setting->rules;
    const long low = r.min, high = r.max;
    long tenths = long(std::atof(text) * r.scale + 0.5);
    if (tenths > high || (tenths >= 1 && tenths < low)) beep(1);
    tenths = tenths > high ? high : tenths < low ? 0 : tenths;
    set_delay(form, row, unsigned(tenths));
    return 0;
}

// The typed numbers take no blank.
int store_number(const Form& form, int row, char* text, int) {
    if (has_space(text, int(std::strlen(text)))) return 1;
    return store_typed_setting(*form.rows[size_t(row)].setting, form.image, text);
}

void open_dial(const Form&, int) { dial_memory_screen(); }

void legend(const Form& form, int row, int& set, int& variant) {
    const FormRow& r = form.rows[size_t(row)];
    set = legend_cursor_select, variant = shift_select;
    if (row <= 2)
        set = legend_store, variant = shift_none;
    else if (row_offer(form, row) != offer_yes)
        set = legend_cursor, variant = shift_none;
    else if (r.kind == row_typed)
        set = legend_store_next, variant = shift_previous;
    else if (row == kDialRow)
        set = legend_cursor_open, variant = shift_none;
}

struct Layout {
    int left_label, right_label;
    int left_value, right_value;
    int divider;
    int width;
};

// The divider stands one blank after the left column's longest line, and
// the frame one blank after the right column's, so that no bracket runs
// into the rule or the frame.
Layout layout_of() {
    Layout l{};
    l.left_label = longest_message(kFirstLabel, kFirstLabel + kLeftRows - 1);
    l.right_label = longest_message(kFirstLabel + kLeftRows, kFirstLabel + kDialRow - 1);
    for (int row = 0; row < kDialRow; ++row) {
        int& w = row < kLeftRows ? l.left_value : l.right_value;
        w = std::max(w, setting_width(settings()[size_t(row)]));
    }
    l.divider = kLeftLabelX + l.left_label + 4 + l.left_value + 2 + 1;  // "]", the unit "s" and a blank
    const int right_end = std::max(l.divider + 2 + l.right_label + 4 + l.right_value + 4,  // "]" and "dps"
                                   l.divider + 2 + int(std::strlen(msg(kFirstLabel + kDialRow))));
    l.width = right_end + 1 - kBoxX + 1;
    return l;
}

EditLine line_of(const Layout& l, int row) {
    const Rules* rules = row < kDialRow ? settings()[size_t(row)].rules : nullptr;
    const int unit = rules ? rules->unit_text : 0;
    if (row < kLeftRows) return {kLeftLabelX, row + 8, l.left_label, l.left_value, unit};
    return {l.divider + 2, row, l.right_label, l.right_value, unit};
}

void draw(const Form& form, const PickList& at) {
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int n = win_edit_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.width, kBoxHeight, msg(kMsgTitle));
    box_rule(n, l.divider, kRuleY, kRuleLength, 0);
    char heading[81];
    const int left_width = l.divider - kBoxX - 1;
    const int right_width = kBoxX + l.width - 1 - l.divider - 1;
    center_text(msg(kMsgDecode), heading, left_width);
    win_text(n, kBoxX + 1, kHeadingY, heading);
    center_text(msg(kMsgEncode), heading, right_width);
    win_text(n, l.divider + 1, kHeadingY, heading);
    for (int row = 0; row < kRows; ++row) {
        const EditLine line = line_of(l, row);
        const bool current = row == at.row;
        if (row == kDialRow) {
            win_text(n, line.x, line.y, msg(kFirstLabel + row));
            if (current) win_attr_run(n, line.x, line.y, colour_field, int(std::strlen(msg(kFirstLabel + row))));
            continue;
        }
        const FormRow& r = form.rows[size_t(row)];
        ValueText value;
        r.text(form, row, value);
        if (row_offer(form, row) != offer_yes) std::snprintf(value, sizeof value, "*");
        const bool marked = r.kind == row_toggle || r.kind == row_choice || (r.kind == row_typed && row > 2 && row_offer(form, row) != offer_yes);
        draw_edit_line(n, line, msg(kFirstLabel + row), value, current, current && marked);
    }
    win_close(n);
    g_dtmf_row = uint8_t(at.row);
}

// Left and Right: between the two columns, the right rows past the left
// column's last row going to its last.
void across(PickList& at) {
    // Rows 8 to 14 go to 0 to 6 and rows 15 to 17 all to 7. From row 7 the way back leads to 15,
    // so 16 and 17 are not returned to.
    if (at.row >= 15)
        at.row = 7;
    else if (at.row >= kLeftRows)
        at.row -= kLeftRows;
    else
        at.row += kLeftRows;
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, [](PickList& at) { at.row = wrap_step(at.row, kRows, 1); }},
    {CMD_UP, [](PickList& at) { at.row = wrap_step(at.row, kRows, -1); }},
    {CMD_LEFT, across},
    {CMD_RIGHT, across},
};

}  // namespace

void reset_dtmf_screen() { g_dtmf_row = 0; }

void dtmf_screen() {
    Layout l = layout_of();
    FormRow rows[kRows];
    for (int row = 0; row < kDialRow; ++row) rows[row] = row_of(settings()[size_t(row)], value_x(line_of(l, row)), line_of(l, row).y);
    for (int row : {3, 4}) rows[row].choose = step_pair;
    rows[kResetModeRow].text = reset_mode_text;
    for (int row : {7, 13, 14, 15}) rows[row].store = store_number;
    rows[kTxDelayRow].choose = step_delay;
    rows[kTxDelayRow].store = store_delay;
    rows[kDialRow].kind = row_action;
    rows[kDialRow].label = kFirstLabel + kDialRow;
    rows[kDialRow].open = open_dial;
    rows[kDialRow].help_chapter = kDialChapter;
    rows[kDialRow].help_topic = 1000;
    for (FormRow& r : rows) r.legend = legend;
    Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
    form.image = g_image.bytes;
    PickList at{kRows, g_dtmf_row};
    run_form_over(win_edit_save, form, at);
}

}  // namespace vrd
