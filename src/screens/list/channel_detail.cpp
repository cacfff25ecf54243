#include "screens/list/channel_detail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/offers.h"
#include "data/tables.h"
#include "output/memory_map/memory_map.h"
#include "radio/frequency.h"
#include "radio/setting_codec.h"
#include "radio/tone.h"
#include "screens/list/group_dialog.h"
#include "screens/list/list_cells.h"
#include "screens/list/list_operations.h"
#include "screens/list/list_screen.h"
#include "screens/tone_box/tone_box.h"
#include "text/language.h"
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

constexpr int kSave = win_form_save;
constexpr int kForm = win_form;
constexpr int kFields = 17;
constexpr int kNumberField = 14;
constexpr int kMsgTitle = 457;
constexpr int kFirstLabel = 458;
constexpr uint16_t kFirstTopic = 260;
constexpr int kBoxX = 30;
constexpr int kBoxY = 2;
constexpr int kLabelX = 32;
constexpr int kFirstLineY = 5;
constexpr int kLastChannel = kMaxChannels - 1;
constexpr int kLastRow = 15;

// Fields 5, 6 and 15 (as three states): the catalogue's channel options,
// their values in F2 order with the message of each.
const Setting& option_setting(const char* name) { return *find_setting(channel_settings(), name); }
const Setting& four_state() { return option_setting("channel_mode"); }
const Setting& three_state() { return option_setting("ptt_id"); }
int state_count(const Setting& s) { return int(s.rules->choices.size()); }
int state_message(const Setting& s, int index) { return s.rules->choices[size_t(index)].message; }

// The index of the option's value among its choices, or `otherwise`.
int state_index(const Setting& s, const uint8_t* rec, int otherwise) {
    const unsigned v = setting_value(s, rec + s.at);
    for (int i = 0; i < state_count(s); ++i)
        if (s.rules->choices[size_t(i)].value == v) return i;
    return otherwise;
}
void set_state(const Setting& s, uint8_t* rec, int index) { put_setting_value(s, rec + s.at, s.rules->choices[size_t(index)].value); }

constexpr int kMarkIs = 664;
constexpr int kMarkIsNot = kMsgOff;
constexpr int kNumberNone = kMsgOff;
// Field 15 as two states on bit 6, or as three on bits 6 and 7 (binary
// 11, 10, 00 in that order of F2).
constexpr int kTwoStateClear = 664;
constexpr int kTwoStateSet = kMsgOff;
constexpr uint8_t kBit6 = 0x40;

uint8_t group() { return g_edit.group_index; }
uint8_t channel() { return g_edit.channel_index; }

uint8_t* record() {
    const uint16_t at = channel_record_offset(group(), channel());
    return at ? g_image.bytes + at : nullptr;
}

bool row_empty() { return row_is_empty(group(), channel()) != 0; }

bool has_number_line() { return g_edit.option1 != 0; }
int line_count() { return has_number_line() ? kFields : kFields - 1; }
int field_of_line(int line) { return !has_number_line() && line >= kNumberField ? line + 1 : line; }

bool two_state_15() {
    const uint8_t setting = g_image.byte(kDetailField15Setting);
    return setting == 0 || setting == 2;
}

bool is_text_field(int field) { return field <= cell_name || field == kNumberField; }

int copy_message(char* out, int message) {
    std::snprintf(out, kCellText, "%s", msg(message));
    return int(std::strlen(out));
}

// ---- the fields only this form shows


bool first_mark_here() {
    return g_image.byte(kFirstMarkGroup) == group() && g_image.byte(kFirstMarkChannel) == channel();
}
bool second_mark_here() {
    return g_image.byte(kSecondMarkGroup) == group() && g_image.byte(kSecondMarkChannel) == channel();
}

// A stored 01 counts as 11 and is written back so when shown.
int three_state_index(uint8_t* rec) {
    uint8_t bits = rec[channel_flag_byte] & kChannelFlagBits67;
    if (bits == kBit6) {
        rec[channel_flag_byte] |= kChannelFlagBits67;
        bits = kChannelFlagBits67;
    }
    return state_index(three_state(), rec, 0);
}

int mark_text(char* out, bool counts, bool here) {
    if (!counts) {
        const int width = std::max(int(std::strlen(msg(kMarkIs))), int(std::strlen(msg(kMarkIsNot))));
        std::snprintf(out, kCellText, "%.*s", width, "**********************");
        return width;
    }
    return copy_message(out, here ? kMarkIs : kMarkIsNot);
}

// The text of any field 0..16 of the current channel.
int field_value_text(int field, char* out) {
    out[0] = 0;
    uint8_t* rec = record();
    switch (field) {
    case 6:
        return rec ? copy_message(out, state_message(four_state(), state_index(four_state(), rec, 0))) : 0;
    case 11:
        return rec ? mark_text(out, first_mark_counts() != 0, first_mark_here()) : 0;
    case 12:
        return rec ? mark_text(out, second_mark_counts() != 0, second_mark_here()) : 0;
    case kNumberField:
        if (!rec) return 0;
        if (rec[channel_number_byte] == 0xFF) return copy_message(out, kNumberNone);
        std::snprintf(out, kCellText, "%*d", g_edit.mobile ? 2 : 1, rec[channel_number_byte]);
        return int(std::strlen(out));
    case 15: {
        if (!rec) return 0;
        if (!two_state_15()) return copy_message(out, state_message(three_state(), three_state_index(rec)));
        char label[kCellText];
        label_of_two(label, {kTwoStateClear, kTwoStateSet}, (rec[channel_flag_byte] & kBit6) ? 1 : 0);
        std::snprintf(out, kCellText, "%s", label);
        return int(std::strlen(out));
    }
    default:
        return format_cell(field, group(), channel(), out, cell_detail);
    }
}

int widest(const int* messages, int count) { return max_message_width(messages, count); }

// The width of a field's value frame: what it can hold at most.
int value_width(int field) {
    static constexpr int kSetPairs[][2] = {{703, 704}, {664, kMsgOff}};
    switch (field) {
    case cell_rx_freq:
    case cell_tx_freq:
        return kFrequencyText;
    case cell_rx_tone:
    case cell_tx_tone:
        return kToneText;
    case cell_name:
        return kNameSize;
    case cell_six_state:
        return setting_width(option_setting("signaling"));
    case 6:
        return setting_width(four_state());
    case 8:
        return setting_width(option_setting("tx_power"));
    case 9:
        return setting_width(option_setting("bandwidth"));
    case 10:
        return widest(kSetPairs[0], 2);
    case 11:
    case 12:
        return widest(kSetPairs[1], 2);
    case kNumberField:
        return std::max(3, int(std::strlen(msg(kNumberNone))));
    case 15:
        return two_state_15() ? widest(kSetPairs[1], 2) : setting_width(three_state());
    default:
        return setting_width(option_setting("busy_lockout"));
    }
}

const char* unit_of(int field) { return field <= cell_tx_freq ? " MHz" : ""; }

struct Layout {
    int label_width;
    int box_width;
};

Layout layout_of() {
    Layout l{0, 0};
    int values = 0;
    for (int line = 0; line < line_count(); ++line) {
        const int field = field_of_line(line);
        l.label_width = std::max(l.label_width, int(std::strlen(msg(kFirstLabel + field))));
        values = std::max(values, value_width(field) + int(std::strlen(unit_of(field))));
    }
    l.label_width = std::min(l.label_width, 30);
    l.box_width = std::min(l.label_width + values + 9, 80 - kBoxX);
    return l;
}

int value_x(const Layout& l) { return l.label_width + 36; }

// ---- changes

void beep_once() { beep(1); }

uint8_t step_number(uint8_t v, int16_t cmd) {
    const uint8_t most = channel_number_most(g_edit.mobile != 0);
    if (cmd == CMD_F2) {
        if (v == 0xFF || v == 0) return 1;
        return v >= most ? 0xFF : uint8_t(v + 1);
    }
    if (v == 0xFF || v == 0 || v > most) return most;
    return v == 1 ? 0xFF : uint8_t(v - 1);
}

void toggle_mark(ImageByte mark_group, ImageByte mark_channel, bool here) {
    g_image.byte(mark_group) = here ? 0xFF : group();
    g_image.byte(mark_channel) = here ? 0xFF : channel();
}

// F2 and Shift-F2 on a choice line, or on the number line.
void change_field(int field, int16_t cmd) {
    uint8_t* rec = record();
    if (!rec || row_empty()) {
        beep_once();
        return;
    }
    const bool forward = cmd == CMD_F2;
    uint8_t& flags = rec[channel_flag_byte];
    switch (field) {
    case cell_six_state:
        step_choice_cell(8, group(), channel(), cmd);
        break;
    case 6:
        set_state(four_state(), rec, wrap_step(state_index(four_state(), rec, 0), state_count(four_state()), forward ? 1 : -1));
        break;
    case 7:
        flags ^= kChannelFlagBit5;
        break;
    case cell_flag_bit2:
        step_choice_cell(5, group(), channel(), cmd);
        break;
    case cell_flag_bit0:
        step_choice_cell(6, group(), channel(), cmd);
        break;
    case cell_bitmap:
        step_choice_cell(7, group(), channel(), cmd);
        break;
    case 11:
        if (first_mark_counts())
            toggle_mark(kFirstMarkGroup, kFirstMarkChannel, first_mark_here());
        else
            beep_once();
        break;
    case 12:
        if (second_mark_counts())
            toggle_mark(kSecondMarkGroup, kSecondMarkChannel, second_mark_here());
        else
            beep_once();
        break;
    case 13:
        flags ^= kChannelFlagBit1;
        break;
    case kNumberField:
        rec[channel_number_byte] = step_number(rec[channel_number_byte], cmd);
        break;
    case 15:
        if (two_state_15()) {
            const bool both = (flags & kChannelFlagBits67) == kChannelFlagBits67;
            flags = uint8_t((flags & ~kChannelFlagBits67) | (both ? 0x80 : kChannelFlagBits67));
        } else {
            set_state(three_state(), rec, wrap_step(three_state_index(rec), state_count(three_state()), forward ? 1 : -1));
        }
        break;
    case 16:
        // A channel that a group refers to keeps its bit.
        if (reference_check(reference_to_channel) == 0) flags ^= kChannelFlagBit3;
        break;
    default:
        break;
    }
}

// ---- the form's rows

bool own_frequency_set(int field) {
    const uint8_t* rec = record();
    return rec && !frequency_unset(rec + (field == cell_rx_tone ? channel_rx_freq : channel_tx_freq));
}

void row_text(const Form&, int row, char* out) { field_value_text(row, out); }

int row_store(const Form&, int row, char* text, int length) {
    return store_cell(text, row, group(), channel(), length) == 0 ? 0 : 1;
}

void row_choose(const Form&, int row, int16_t cmd) {
    if (row != cell_rx_tone && row != cell_tx_tone) {
        change_field(row, cmd);
        return;
    }
    if (cmd != CMD_F2 || !own_frequency_set(row)) return;
    char text[kCellText];
    field_value_text(row, text);
    tone_box(text);
    if (g_keys.cmd == CMD_ENTER)
        store_cell(text, row, group(), channel(), int(std::strlen(text)));
    else
        g_keys.cmd = CMD_LETTER;
}

Offer row_offer(const Form&, int row) {
    if (is_text_field(row)) return offer_yes;
    if (row_empty()) return offer_no;
    if ((row == 11 && !first_mark_counts()) || (row == 12 && !second_mark_counts())) return offer_locked;
    return offer_yes;
}

int list_variant() {
    const uint8_t g = group();
    const uint8_t c = channel();
    if (!row_empty()) return 2;
    if (!group_exists(g)) return 0;
    for (int k = c; k <= kLastChannel; ++k)
        if (channel_exists(g, uint8_t(k))) return 12;
    return 13;
}

void row_legend(const Form&, int row, int& set, int& variant) {
    const bool empty = row_empty();
    variant = list_variant();
    if (is_text_field(row)) {
        set = 6;
        if (empty) return;
        if (row == cell_rx_tone || (row == cell_tx_tone && own_frequency_set(row))) {
            set = 7;
            variant = 2;
        } else if (row == kNumberField) {
            set = 9;
            variant = 3;
        }
        return;
    }
    if (empty) {
        set = 8;
        return;
    }
    set = 49;
    variant = 2;
    if ((row == 11 && !first_mark_counts()) || (row == 12 && !second_mark_counts())) set = 8;
}

struct FormContext {
    Layout layout;
    int line;
};

// ---- drawing

void draw_form_box(int n, const Layout& l, int current_line) {
    char title[60];
    std::snprintf(title, sizeof title, "%s  %-3d", msg(kMsgTitle), channel() + 1);
    box_titled(n, kBoxX, kBoxY, l.box_width, line_count() + 4, title);
    char line[120];
    char value[kCellText];
    for (int k = 0; k < line_count(); ++k) {
        const int field = field_of_line(k);
        const int y = kFirstLineY + k;
        const int w = value_width(field);
        std::snprintf(line, sizeof line, "%-*.*s", l.label_width, l.label_width, msg(kFirstLabel + field));
        win_text_attr(n, kLabelX, y, k == current_line ? colour_field : colour_window, line);
        std::snprintf(line, sizeof line, " : [%*s]%s", w, "", unit_of(field));
        win_text(n, kLabelX + l.label_width, y, line);
        const int length = field_value_text(field, value);
        value[std::min(length, w)] = 0;
        win_text(n, value_x(l), y, value);
        if (k == current_line && !is_text_field(field))
            win_attr_run(n, value_x(l) - 1, y, colour_field, int(std::strlen(value)) + 2);
    }
}

const FormContext* g_shown_form = nullptr;

// The picture under the operations' dialogs started from the form.
void detail_picture(int n) {
    draw_list_part(n);
    if (g_shown_form) draw_form_box(n, g_shown_form->layout, g_shown_form->line);
}

void draw(const FormContext& f) {
    win_open(kForm);
    draw_list_part(kForm);
    draw_form_box(kForm, f.layout, f.line);
    win_close(kForm);
}

// ---- moves

void to_channel(int c, int row) {
    g_edit.channel_index = uint8_t(c);
    g_edit.list_row = uint8_t(row);
}

void next_channel() {
    if (channel() == kLastChannel) {
        beep_once();
        return;
    }
    to_channel(channel() + 1, std::min<int>(g_edit.list_row + 1, kLastRow));
}

void previous_channel() {
    if (channel() == 0) {
        beep_once();
        return;
    }
    to_channel(channel() - 1, std::max(g_edit.list_row - 1, 0));
}

void record_view(int rows) {
    const uint16_t at = rows == 1 ? group_record_offset(group()) : channel_record_offset(group(), channel());
    if (!g_edit.memmap_option || !at) return;
    win_open(win_memory_map_save);
    record_map(at, rows);
    win_close(win_memory_map_save);
}

void build_rows(FormRow* rows, const Layout& l) {
    for (int field = 0; field < kFields; ++field) {
        FormRow& r = rows[field];
        r.kind = is_text_field(field) ? row_typed : row_choice;
        r.x = value_x(l);
        r.help_chapter = kListChapter;
        r.help_topic = uint16_t(kFirstTopic + field);
        r.text = row_text;
        r.offer = row_offer;
        r.choose = row_choose;
        r.legend = row_legend;
        r.legend_set = 0;
        if (is_text_field(field)) r.store = row_store;
    }
    static constexpr int kWidths[] = {kFrequencyText, kFrequencyText, kToneText, kToneText, kNameSize};
    static constexpr int kTypes[] = {field_decimal, field_decimal, field_tone, field_tone, field_text};
    for (int field = 0; field <= cell_name; ++field) {
        rows[field].width = kWidths[field];
        rows[field].type = kTypes[field];
    }
    rows[kNumberField].width = 3;
    rows[kNumberField].type = field_whole;
}

}  // namespace

void channel_detail() {
    FormContext f{layout_of(), std::min<int>(g_detail_line, line_count() - 1)};
    FormRow rows[kFields];
    build_rows(rows, f.layout);
    Form form;
    form.rows = rows;
    form.window = kForm;
    form.attr = colour_window;
    g_shown_form = &f;
    win_open(kSave);
    for (;;) {
        f.line = std::min(f.line, line_count() - 1);
        g_detail_line = uint8_t(f.line);
        const int field = field_of_line(f.line);
        rows[field].y = kFirstLineY + f.line;
        draw(f);
        // The number line's F2 steps the number instead of starting an edit.
        if (field == kNumberField) g_f2_chooses = 1;
        const RowEnd end = run_form_row(form, field);
        g_f2_chooses = 0;
        const int16_t cmd = g_keys.cmd;
        if (end == row_done) {
            f.line = wrap_step(f.line, line_count(), 1);
            continue;
        }
        if (end == row_stays) continue;
        if (cmd == CMD_ESC || cmd == CMD_MENU) break;
        switch (cmd) {
        case CMD_DOWN:
            f.line = wrap_step(f.line, line_count(), 1);
            break;
        case CMD_UP:
            f.line = wrap_step(f.line, line_count(), -1);
            break;
        case CMD_F2:
        case CMD_SHIFT_F2:
            beep_once();
            break;
        case CMD_PGUP:
            next_channel();
            break;
        case CMD_PGDN:
            previous_channel();
            break;
        case CMD_HOME:
            to_channel(0, 0);
            break;
        case CMD_END:
            to_channel(kLastChannel, kLastRow);
            break;
        case CMD_F7:
            g_edit.group_index = uint8_t((group() + 1) % kMaxGroups);
            break;
        case CMD_F8:
            g_edit.group_index = uint8_t((group() + kMaxGroups - 1) % kMaxGroups);
            break;
        case CMD_F11:
            if (group_exists(group())) record_view(1);
            break;
        case CMD_F12:
            record_view(3);
            break;
        default:
            run_list_operation(cmd, detail_picture);
            break;
        }
    }
    g_shown_form = nullptr;
    win_close(kSave);
    win_open(win_list);
    draw_list_part(win_list);
    win_close(win_list);
}

}  // namespace vrd
