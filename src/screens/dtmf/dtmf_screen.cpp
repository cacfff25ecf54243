#include "screens/dtmf/dtmf_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "data/image.h"
#include "screens/edit_lines/edit_lines.h"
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
constexpr int kLeftRows = 8;
constexpr int kDialRow = 17;
constexpr int kMsgTitle = 338;
constexpr int kFirstLabel = 339;
constexpr int kMsgLeftHeading = 240, kMsgRightHeading = 241;
constexpr int kBoxX = 3, kBoxY = 4, kBoxHeight = 15;
constexpr int kLeftLabelX = 5;
constexpr int kRuleY = 6, kRuleLength = 12;
constexpr int kHeadingY = 7;
constexpr int kCodeSize = 7;
constexpr uint16_t kHelpChapter = 123;
constexpr int kHelpTopicBase = 181;
constexpr uint16_t kDialChapter = 1230;

// Bits of the option word.
constexpr uint16_t bit(int n) { return uint16_t(1u << n); }

uint16_t options() { return g_image.word(kDtmfOptions); }
bool option(int n) { return (options() & bit(n)) != 0; }
void set_option(int n, bool on) {
    g_image.set_word(kDtmfOptions, uint16_t(on ? options() | bit(n) : options() & ~bit(n)));
}

const ImageRun kCodes[] = {kDtmfCode1, kDtmfCode2, kDtmfCode3};
bool code_set(int c) { return g_image.run(kCodes[c])[0] != 0xFF; }
bool code_1_or_2() { return code_set(0) || code_set(1); }
bool tone_by_dtmf() { return g_image.bit(kToneListRow1); }
bool bits_4_and_5() { return option(4) && option(5); }

// Rows 3 and 4: the pair (low bit, high bit) of a code's mode.
struct Pair {
    int low, high, code;
};
constexpr Pair kPairs[] = {{0, 12, 0}, {1, 13, 1}};
int pair_of(const Pair& p) { return (option(p.low) ? 2 : 0) | (option(p.high) ? 1 : 0); }

// The option bits shown as one of two messages, by row from 5 on.
struct BitRow {
    int row, bit, clear_msg, set_msg;
};
constexpr BitRow kBitRows[] = {
    {5, 2, 675, 676}, {6, 14, 702, 709}, {8, 3, 674, 673}, {9, 4, 674, 673},
    {10, 11, 673, 674}, {11, 5, 673, 674}, {12, 7, 673, 674},
};
const BitRow* bit_row(int row) {
    for (const BitRow& b : kBitRows)
        if (b.row == row) return &b;
    return nullptr;
}

bool typed(int row) { return row <= 2 || (row == 7 && code_1_or_2()) || (row >= 13 && row <= 16); }

Offer offer(const Form&, int row) {
    switch (row) {
    case 3: return code_set(0) ? offer_yes : offer_locked;
    case 4: return code_set(1) ? offer_yes : offer_locked;
    case 5: return code_set(2) ? offer_yes : offer_locked;
    case 6:
    case 7: return code_1_or_2() ? offer_yes : offer_locked;
    case 10: return bits_4_and_5() && tone_by_dtmf() ? offer_yes : offer_locked;
    case 11: return tone_by_dtmf() && !(!option(11) && bits_4_and_5()) ? offer_yes : offer_locked;
    default: return offer_yes;
    }
}

bool listed(const unsigned* values, int count, unsigned v) { return std::find(values, values + count, v) != values + count; }

constexpr unsigned kSpeeds[] = {6, 8, 10, 15};
constexpr unsigned kDelays[] = {0, 100, 500, 1000};

ImageWord delay_word(int row) { return row == 14 ? kDtmfRow14 : kDtmfRow15; }

void value_text(int row, char* out) {
    out[0] = 0;
    if (row <= 2) {
        text_of_image(g_image.run(kCodes[row]), kCodeSize, out);
        return;
    }
    if (row == 3 || row == 4) {
        static constexpr int kPairMessages[] = {670, 666, -1, 667};
        const int m = kPairMessages[pair_of(kPairs[row - 3])];
        if (m >= 0) std::snprintf(out, 41, "%s", msg(m));
        return;
    }
    if (row == 6 && pair_of(kPairs[0]) == 1 && pair_of(kPairs[1]) == 1) {
        std::snprintf(out, 41, "*");
        return;
    }
    if (const BitRow* b = bit_row(row)) {
        std::snprintf(out, 41, "%s", msg(option(b->bit) ? b->set_msg : b->clear_msg));
        return;
    }
    switch (row) {
    case 7: {
        const unsigned v = g_image.word(kDtmfRow7);
        if (v == 0xFFFF)
            std::snprintf(out, 41, "%s", msg(665));
        else
            std::snprintf(out, 41, "%3u", v);
        return;
    }
    case 13: {
        const unsigned v = g_image.word(kDtmfRow13);
        if (listed(kSpeeds, 4, v)) std::snprintf(out, 41, "%2u", v);
        return;
    }
    case 14:
    case 15: {
        const unsigned v = g_image.word(delay_word(row));
        if (listed(kDelays, 4, v)) std::snprintf(out, 41, "%4u", v);
        return;
    }
    case 16: {
        const unsigned v = g_image.byte(kDtmfRow16);
        if (v == 0)
            std::snprintf(out, 41, "%s", msg(665));
        else
            std::snprintf(out, 41, "%3.1f", v * 0.1);
        return;
    }
    }
}

void row_text(const Form&, int row, char* out) { value_text(row, out); }

// The flag byte beside it tells the radio whether a transmit delay is set.
void set_delay(unsigned tenths) {
    g_image.byte(kDtmfRow16) = uint8_t(tenths);
    g_image.byte(kDtmfRow16Set) = tenths != 0 ? 0xFF : 0;
}

void step_in(ImageWord w, const unsigned* values, int count, int16_t cmd) {
    const unsigned v = g_image.word(w);
    const unsigned* at = std::find(values, values + count, v);
    if (at == values + count) return;  // a value off the list stays
    g_image.set_word(w, uint16_t(values[wrap_step(int(at - values), count, cmd == CMD_F2 ? 1 : -1)]));
}

void choose(const Form&, int row, int16_t cmd) {
    const bool forward = cmd == CMD_F2;
    if (row == 3 || row == 4) {
        // (0, 0) -> (1, 1) -> (0, 1) -> (0, 0); (1, 0) stays.
        const Pair& p = kPairs[row - 3];
        static constexpr int kNext[] = {3, 0, 2, 1};
        const int next = kNext[pair_of(p)];
        set_option(p.low, next & 2);
        set_option(p.high, next & 1);
        return;
    }
    if (const BitRow* b = bit_row(row)) {
        set_option(b->bit, !option(b->bit));
        return;
    }
    switch (row) {
    case 7:
        g_image.set_word(kDtmfRow7, uint16_t(step_value_with_off(g_image.word(kDtmfRow7), 1, 300, 0xFFFF, 1, cmd)));
        return;
    case 13: step_in(kDtmfRow13, kSpeeds, 4, cmd); return;
    case 14:
    case 15: step_in(delay_word(row), kDelays, 4, cmd); return;
    case 16: {
        unsigned v = g_image.byte(kDtmfRow16);
        if (forward)
            v = v == 0 ? 5 : v >= 20 ? 0 : v + 1;
        else
            v = v == 5 ? 0 : v == 0 ? 20 : v - 1;
        set_delay(v);
        return;
    }
    }
}

int clamped_with_beep(long v, long low, long high) {
    if (v < low || v > high) beep(1);
    return int(std::clamp(v, low, high));
}

// Typed rows. A text with a space is refused, except that a code of
// spaces only is cleared.
int store(const Form&, int row, char* text, int) {
    if (row <= 2) {
        uint8_t* code = g_image.run(kCodes[row]);
        const int length = text_length_upto(kCodeSize, text);
        if (length == 0 || all_spaces(text, length)) {
            std::fill(code, code + kCodeSize, 0xFF);
            return 0;
        }
        if (has_space(text, kCodeSize)) return 1;
        for (int i = 0; i < kCodeSize; ++i) code[i] = i < length ? uint8_t(text[i]) : 0xFF;
        return 0;
    }
    if (has_space(text, int(std::strlen(text)))) return 1;
    const long v = std::atol(text);
    switch (row) {
    case 7: {
        const int s = clamped_with_beep(v, 0, 300);
        g_image.set_word(kDtmfRow7, uint16_t(s == 0 ? 0xFFFF : s));
        break;
    }
    case 13: {
        // Down to the next speed the radio has.
        const int s = clamped_with_beep(v, 6, 15);
        g_image.set_word(kDtmfRow13, uint16_t(s == 15 ? 15 : s >= 10 ? 10 : s >= 8 ? 8 : 6));
        break;
    }
    case 14:
    case 15: {
        const int d = v > 1000 ? clamped_with_beep(v, 0, 1000) : int(v);
        g_image.set_word(delay_word(row), uint16_t(d >= 1000 ? 1000 : d >= 500 ? 500 : d >= 100 ? 100 : 0));
        break;
    }
    case 16: {
        long tenths = long(std::atof(text) * 10 + 0.5);
        if (tenths > 20) {
            tenths = 20;
            beep(1);
        } else if (tenths >= 1 && tenths <= 4) {
            tenths = 0;
            beep(1);
        }
        set_delay(unsigned(tenths));
        break;
    }
    }
    return 0;
}

void open_dial(const Form&, int) { dial_memory_screen(); }

void legend(const Form& form, int row, int& set, int& variant) {
    set = 11, variant = 5;
    if (row <= 2)
        set = 13, variant = 0;
    else if (row_offer(form, row) != offer_yes)
        set = 14, variant = 0;
    else if (row == 7 || (row >= 13 && row <= 16))
        set = 10, variant = 4;
    else if (row == kDialRow)
        set = 15, variant = 0;
}

struct Layout {
    int left_label, right_label;
    int left_value, right_value;
    int divider;
    int width;
};

int longest_of(std::initializer_list<int> messages, int at_least) {
    int w = at_least;
    for (int m : messages) w = std::max(w, int(std::strlen(msg(m))));
    return w;
}

// The divider stands one blank after the left column's longest line, and
// the frame one blank after the right column's, so that no bracket runs
// into the rule or the frame.
Layout layout_of() {
    Layout l{};
    l.left_label = longest_message(kFirstLabel, kFirstLabel + kLeftRows - 1);
    l.right_label = longest_message(kFirstLabel + kLeftRows, kFirstLabel + kDialRow - 1);
    l.left_value = longest_of({670, 666, 667, 675, 676, 702, 709, 665}, kCodeSize);
    l.right_value = longest_of({673, 674, 665}, 4);
    l.divider = kLeftLabelX + l.left_label + 4 + l.left_value + 2 + 1;  // "]", the unit "s" and a blank
    const int right_end = std::max(l.divider + 2 + l.right_label + 4 + l.right_value + 4,  // "]" and "dps"
                                   l.divider + 2 + int(std::strlen(msg(kFirstLabel + kDialRow))));
    l.width = right_end + 1 - kBoxX + 1;
    return l;
}

EditLine line_of(const Layout& l, int row) {
    static constexpr int kUnitOf[kRows] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 2, 2, 1, 0};
    if (row < kLeftRows) return {kLeftLabelX, row + 8, l.left_label, l.left_value, kUnitOf[row]};
    return {l.divider + 2, row, l.right_label, l.right_value, kUnitOf[row]};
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
    center_text(msg(kMsgLeftHeading), heading, left_width);
    win_text(n, kBoxX + 1, kHeadingY, heading);
    center_text(msg(kMsgRightHeading), heading, right_width);
    win_text(n, l.divider + 1, kHeadingY, heading);
    for (int row = 0; row < kRows; ++row) {
        const EditLine line = line_of(l, row);
        const bool current = row == at.row;
        if (row == kDialRow) {
            win_text(n, line.x, line.y, msg(kFirstLabel + row));
            if (current) win_attr_run(n, line.x, line.y, colour_field, int(std::strlen(msg(kFirstLabel + row))));
            continue;
        }
        char value[41];
        value_text(row, value);
        if (row_offer(form, row) != offer_yes) std::snprintf(value, sizeof value, "*");
        const bool marked = (row >= 3 && row <= 6) || (row == 7 && !code_1_or_2()) || (row >= 8 && row <= 12);
        draw_edit_line(n, line, msg(kFirstLabel + row), value, current, current && marked);
    }
    win_close(n);
    g_dtmf_cursor.row = uint8_t(at.row);
}

// Left and Right: between the two columns, the right rows past the left
// column's last row going to its last.
void across(PickList& at) {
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

void dtmf_screen() {
    Layout l = layout_of();
    FormRow rows[kRows];
    for (int row = 0; row < kRows; ++row) {
        FormRow& r = rows[row];
        const EditLine line = line_of(l, row);
        r.kind = typed(row) || row == 7 ? row_typed : row_choice;
        r.x = value_x(line);
        r.y = line.y;
        r.help_chapter = kHelpChapter;
        r.help_topic = uint16_t(kHelpTopicBase + row);
        r.text = row_text;
        r.offer = offer;
        r.legend = legend;
        if (row > 2) r.choose = choose;
        if (r.kind == row_typed) {
            r.store = store;
            r.f2_chooses = row > 2;
            r.type = row <= 2 ? field_dtmf : row == 16 ? field_decimal : field_whole;
            r.width = row <= 2 ? kCodeSize : row == 13 ? 2 : row == 14 || row == 15 ? 4 : 3;
        }
    }
    rows[kDialRow].kind = row_action;
    rows[kDialRow].open = open_dial;
    rows[kDialRow].help_chapter = kDialChapter;
    rows[kDialRow].help_topic = 1000;
    Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
    PickList at{kRows, g_dtmf_cursor.row % kRows};
    win_open(win_edit_save);
    run_form(form, at);
    win_close(win_edit_save);
}

}  // namespace vrd
