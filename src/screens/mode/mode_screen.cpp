#include "screens/mode/mode_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/image.h"
#include "data/offers.h"
#include "screens/edit_lines/edit_lines.h"
#include "text/language.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kRows = 16;
constexpr int kCells = kRows + 1;  // row 0 has two columns
constexpr int kMsgTitle = 213, kFirstLabel = 214, kMsgTrunkedRow0 = 231, kMsgIdMissing = 234;
constexpr int kBoxX = 20, kBoxY = 2, kBoxHeight = 20;
constexpr int kLabelX = 22, kFirstY = 5;
constexpr int kChannelColumn = 4;  // row 0's channel number stands 4 after its group number
constexpr uint16_t kHelpChapter = 1205;
constexpr int kHelpTopicBase = 78;
constexpr int kNameLength = 10, kIdLength = 16;
constexpr uint8_t kSixCode = '6';  // common options item 14 that opens rows 6 to 8

int row_of(int cell) { return cell == 0 ? 0 : cell - 1; }
int column_of(int cell) { return cell == 1 ? 1 : 0; }
int cell_of(int row, int column) { return row == 0 ? column : row + 1; }

int mode() { return g_image.bits(kOptionMode); }
bool bit9() { return g_image.bit(kModeRow11); }
bool row6_open() { return g_image.byte(kCommonItem14) == kSixCode; }

Offer offer_of(int row) {
    switch (row) {
    case 2:
    case 3: return mode() != 2 ? offer_yes : offer_locked;
    case 4:
    case 5: return !bit9() && mode() != 2 ? offer_yes : offer_locked;
    case 6:
    case 7:
    case 8: {
        constexpr Offer kOffers[] = {offer_yes, offer_no, offer_locked};
        return kOffers[alert_rows_offer()];
    }
    case 10: return g_image.bit(kModeRow9) ? offer_yes : offer_locked;
    case 13: return mode() == 1 ? offer_yes : offer_locked;
    case 14:
    case 15: return mode() == 0 ? offer_yes : offer_locked;
    default: return offer_yes;
    }
}

Offer offer(const Form&, int cell) { return offer_of(row_of(cell)); }

ImageWord seconds_word(int row) {
    static const ImageWord kWords[] = {kModeRow2, kModeRow3, kModeRow4, kModeRow5};
    return kWords[row - 2];
}
struct Range {
    unsigned low, high;
};
Range seconds_range(int row) { return row == 2 ? Range{1, 60} : row == 3 ? Range{30, 180} : Range{0, 255}; }

const char* mode_name(int m) {
    static constexpr int kNames[] = {714, 338, 715, 669};
    return msg(kNames[m & 3]);
}

// The value text of a row; row 0 gives the number of one column.
void value_text(int row, int column, char* out) {
    out[0] = 0;
    switch (row) {
    case 0: {
        const uint8_t v = g_image.byte(column == 0 ? kDefaultGroup : kDefaultChannel);
        if (v != 0xFF) std::snprintf(out, 41, "%3u", unsigned(v));
        else std::snprintf(out, 41, "   ");
        break;
    }
    case 1: {
        const unsigned v = g_image.word(kModeRow1);
        if (v == 0) std::snprintf(out, 41, "%s", msg(665));
        else std::snprintf(out, 41, "%3.1f", v / 1000.0);
        break;
    }
    case 2: std::snprintf(out, 41, "%2u", unsigned(g_image.word(seconds_word(row)))); break;
    case 3:
    case 4:
    case 5: std::snprintf(out, 41, "%3u", unsigned(g_image.word(seconds_word(row)))); break;
    case 6:
    case 7: {
        const unsigned v = g_image.byte(row == 6 ? kModeRow6 : kModeRow7);
        if (v == 0) std::snprintf(out, 41, "%s", msg(665));
        else std::snprintf(out, 41, "%3u", v);
        break;
    }
    case 8: std::snprintf(out, 41, "%s", msg(g_image.bit(kModeRow8) ? 697 : 698)); break;
    case 9: std::snprintf(out, 41, "%s", msg(g_image.bit(kModeRow9) ? 707 : 706)); break;
    case 10: text_of_image(g_image.run(kModeRow10), kNameLength, out); break;
    case 11: std::snprintf(out, 41, "%s", msg(bit9() ? 734 : 733)); break;
    case 12: std::snprintf(out, 41, "%s", mode_name(mode())); break;
    case 13: text_of_image(g_image.run(kModeRow13), kIdLength, out); break;
    case 14: {
        const unsigned v = g_image.byte(kModeRow14);
        if (v >= 1 && v <= 250) std::snprintf(out, 41, "%3u", v + 99);
        break;
    }
    case 15: {
        const unsigned v = g_image.word(kModeRow15);
        if (v >= 1 && v <= 4000) std::snprintf(out, 41, "%4u", v + 999);
        break;
    }
    }
}

// What a row shows: its value, or "*" / "-" filling the field while it
// cannot be edited.
void shown_text(int row, int column, int width, char* out) {
    const Offer o = offer_of(row);
    if (o == offer_yes) {
        value_text(row, column, out);
        return;
    }
    std::memset(out, o == offer_no ? '-' : '*', size_t(width));
    out[width] = 0;
}

void cell_text(const Form&, int cell, char* out) { value_text(row_of(cell), column_of(cell), out); }

void step_mode(bool forward) {
    // Without option 2 the mode runs 0, 3, 1 and a mode 2 stays as it is.
    static constexpr int kPlain[] = {0, 3, 1};
    static constexpr int kWithTwo[] = {0, 2, 3, 1};
    const int* cycle = g_edit.option2 ? kWithTwo : kPlain;
    const int count = g_edit.option2 ? 4 : 3;
    const int* at = std::find(cycle, cycle + count, mode());
    if (at == cycle + count) return;
    g_image.set_bits(kOptionMode, uint8_t(cycle[wrap_step(int(at - cycle), count, forward ? 1 : -1)]));
}

void choose(const Form&, int cell, int16_t cmd) {
    const int row = row_of(cell);
    switch (row) {
    case 0: {
        uint8_t& v = g_image.byte(column_of(cell) == 0 ? kDefaultGroup : kDefaultChannel);
        v = uint8_t(step_value_with_off(v, 1, 250, 0xFF, 1, cmd));
        break;
    }
    case 1: g_image.set_word(kModeRow1, uint16_t(step_value(g_image.word(kModeRow1), 0, 5000, 100, cmd))); break;
    case 2:
    case 3:
    case 4:
    case 5: {
        const Range r = seconds_range(row);
        g_image.set_word(seconds_word(row), uint16_t(step_value(g_image.word(seconds_word(row)), r.low, r.high, 1, cmd)));
        break;
    }
    case 6: {
        const unsigned v = step_value(g_image.byte(kModeRow6), 0, 70, 1, cmd);
        g_image.byte(kModeRow6) = uint8_t(v);
        break;
    }
    case 7: g_image.byte(kModeRow7) = uint8_t(step_value(g_image.byte(kModeRow7), 0, g_image.byte(kModeRow6), 1, cmd)); break;
    case 8: g_image.set_bit(kModeRow8, !g_image.bit(kModeRow8)); break;
    case 9: g_image.set_bit(kModeRow9, !g_image.bit(kModeRow9)); break;
    case 11: g_image.set_bit(kModeRow11, !bit9()); break;
    case 12: step_mode(cmd == CMD_F2); break;
    }
}

bool empty_text(const char* text) {
    const int n = int(std::strlen(text));
    return n == 0 || all_spaces(text, n);
}

// Row 7 never stands above row 6.
void set_alert(unsigned v) {
    g_image.byte(kModeRow6) = uint8_t(v);
    uint8_t& pre = g_image.byte(kModeRow7);
    if (pre != 0 && v < pre) {
        pre = uint8_t(v);
        beep(1);
    }
}

void store_run(ImageRun run, const char* text, uint8_t nul_as) {
    uint8_t* bytes = g_image.run(run);
    if (empty_text(text)) {
        std::fill(bytes, bytes + run.size, 0xFF);
        return;
    }
    const size_t n = std::min<size_t>(std::strlen(text), run.size);
    for (size_t i = 0; i < run.size; ++i) bytes[i] = i < n ? uint8_t(text[i]) : nul_as;
}

int store(const Form&, int cell, char* text, int) {
    const int row = row_of(cell);
    switch (row) {
    case 0: {
        uint8_t& v = g_image.byte(column_of(cell) == 0 ? kDefaultGroup : kDefaultChannel);
        v = empty_text(text) ? 0xFF : uint8_t(number_in_range(text, 250, 1));
        break;
    }
    case 1: {
        double seconds = std::atof(text);
        if (seconds > 5.0) {
            seconds = 5.0;
            beep(1);
        }
        g_image.set_word(kModeRow1, uint16_t(seconds * 1000 + 0.5));
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        const Range r = seconds_range(row);
        g_image.set_word(seconds_word(row), uint16_t(number_in_range(text, r.high, r.low)));
        break;
    }
    case 6: set_alert(number_in_range(text, 70, 0)); break;
    case 7: g_image.byte(kModeRow7) = uint8_t(number_in_range(text, g_image.byte(kModeRow6), 0)); break;
    case 10:
        store_run(kModeRow10, text, ' ');
        blank_to_empty(g_image.run(kModeRow10), kNameLength);
        break;
    case 13:
        if (!empty_text(text) && has_space(text, kIdLength)) return 1;
        store_run(kModeRow13, text, 0xFF);
        break;
    case 14:
        g_image.byte(kModeRow14) = empty_text(text) ? 0xFF : uint8_t(number_in_range(text, 349, 100) - 99);
        break;
    case 15:
        g_image.set_word(kModeRow15, empty_text(text) ? 0xFFFF : uint16_t(number_in_range(text, 4999, 1000) - 999));
        break;
    }
    return 0;
}

void legend(const Form&, int cell, int& set, int& variant) {
    const int row = row_of(cell);
    const int m = mode();
    auto use = [&](int s, int v) { set = s, variant = v; };
    if (((row == 14 || row == 15) && m == 0) || (row == 11 && m == 1))
        use(13, 0);
    else if (row == 0)
        use(10, 4);
    else if (row == 2 || row == 3)
        m == 2 ? use(17, 0) : use(18, 4);
    else if (row == 4 || row == 5)
        bit9() || m == 2 ? use(17, 0) : use(18, 4);
    else if (row == 1 || row == 6 || row == 7)
        use(18, 4);
    else if ((row == 10 && !g_image.bit(kModeRow9)) || row == 14 || row == 15 || (row == 13 && m != 1))
        use(17, 0);
    else if (row == 10)
        use(19, 0);
    else if (row == 8)
        !g_edit.mobile && row6_open() ? use(16, 5) : use(17, 0);
    else
        use(16, 5);
}

struct Layout {
    int label_width, value_width;
};

bool typed(int row) { return row <= 7 || row == 10 || row == 13 || row == 14 || row == 15; }

int g_last_cell = 0;

void draw(const Form& form, const PickList& at) {
    // Enter on the channel number goes on to row 1 and back to the group
    // number for the next visit of row 0.
    if (g_last_cell == 1 && at.row == 2 && g_keys.cmd == CMD_ENTER) g_mode_cursor.column = 0;
    if (at.row <= 1) g_mode_cursor.column = uint8_t(at.row);
    g_last_cell = at.row;
    g_mode_cursor.row = uint8_t(row_of(at.row));
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.label_width + l.value_width + 9, kBoxHeight, msg(kMsgTitle));
    static constexpr int kUnitOf[kRows] = {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int current = row_of(at.row);
    for (int row = 0; row < kRows; ++row) {
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, kUnitOf[row]};
        char value[41];
        if (row == 0) {
            char channel[41];
            shown_text(0, 0, 3, value);
            shown_text(0, 1, 3, channel);
            std::strcat(value, "-");
            std::strcat(value, channel);
        } else {
            shown_text(row, 0, row == 13 ? kIdLength : row == 10 ? kNameLength : 3, value);
        }
        const int label = row == 0 && g_edit.trunked ? kMsgTrunkedRow0 : kFirstLabel + row;
        const bool marked = row == current && !(typed(row) && offer_of(row) == offer_yes);
        draw_edit_line(n, line, msg(label), value, row == current, marked);
    }
    win_close(n);
}

// Up and Down move over the sixteen rows, into row 0 on its remembered column.
void down(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, 1), g_mode_cursor.column); }
void up(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, -1), g_mode_cursor.column); }
void across(PickList& at) {
    if (at.row <= 1) at.row = 1 - at.row;
}

constexpr PickMove kMoves[] = {{CMD_DOWN, down}, {CMD_UP, up}, {CMD_LEFT, across}, {CMD_RIGHT, across}};

// The mode's own field must be filled: a mode left without it becomes mode 3.
void leaving_check() {
    const int m = mode();
    const bool missing = (m == 0 && (g_image.byte(kModeRow14) == 0xFF || g_image.word(kModeRow15) == 0xFFFF)) ||
                         (m == 1 && g_image.run(kModeRow13)[0] == 0xFF);
    if (!missing) return;
    box_error_messages(win_sub_screen, kMsgIdMissing, 1);
    g_image.set_bits(kOptionMode, 3);
}

Layout layout_of() {
    Layout l{longest_message(kFirstLabel, kFirstLabel + kRows - 1), kIdLength};
    if (g_edit.trunked) l.label_width = std::max(l.label_width, int(std::strlen(msg(kMsgTrunkedRow0))));
    for (int m : {665, 697, 698, 706, 707, 733, 734, 714, 715, 338, 669})
        l.value_width = std::max(l.value_width, int(std::strlen(msg(m))));
    return l;
}

}  // namespace

void mode_screen() {
    Layout l = layout_of();
    FormRow rows[kCells];
    for (int cell = 0; cell < kCells; ++cell) {
        FormRow& r = rows[cell];
        const int row = row_of(cell);
        r.kind = typed(row) ? row_typed : row_choice;
        r.x = kLabelX + l.label_width + 4 + (cell == 1 ? kChannelColumn : 0);
        r.y = kFirstY + row;
        r.help_chapter = kHelpChapter;
        r.help_topic = uint16_t(kHelpTopicBase + row);
        r.text = cell_text;
        r.offer = offer;
        r.legend = legend;
        if (typed(row)) {
            r.store = store;
            const bool text_row = row == 10 || row == 13 || row == 14 || row == 15;
            r.f2_chooses = !text_row;
            r.type = row == 1 ? field_decimal : row == 10 ? field_text : row == 13 ? field_dtmf : field_whole;
            r.width = row == 2 ? 2 : row == 10 ? kNameLength : row == 13 ? kIdLength : row == 15 ? 4 : 3;
        }
        if (row <= 9 || row == 11 || row == 12) r.choose = choose;
    }
    Form form = window_form(rows, win_sub_screen, draw, kMoves, &l);
    PickList at{kCells, cell_of(g_mode_cursor.row % kRows, g_mode_cursor.column % 2)};
    g_last_cell = at.row;
    win_open(win_sub_save);
    const int16_t end = run_form(form, at);
    if (!(end == CMD_ESC && g_keys.quit)) leaving_check();
    win_close(win_sub_save);
}

}  // namespace vrd
