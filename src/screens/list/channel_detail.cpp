/*
 * Shows and edits one channel in a form of 16 or 17 lines over the list. The group and channel
 * come from g_edit and the record is looked up anew at each use, so moving to another channel only
 * changes g_edit and the next turn of the loop shows it. build_rows ties each field to its hooks;
 * channel_detail then draws, runs the row under the cursor and acts on the command left in
 * g_keys.cmd. Lines on screen and field numbers differ when the number line is absent, and
 * field_of_line translates between them.
 */
#include "screens/list/channel_detail.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/offers.h"
#include "data/tables.h"
#include "output/memory_map/memory_map.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "screens/list/group_dialog.h"
#include "screens/list/list_cells.h"
#include "screens/list/list_operations.h"
#include "screens/list/list_screen.h"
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

// The line under the cursor; kept between visits.
uint8_t g_detail_line = 0;

constexpr int kSave = win_form_save;
constexpr int kForm = win_form;
// Fields are numbered 0 to 16. For the rows made by own, labels and help topics run parallel to
// them: field 14 has label 472 and topic 274.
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
// The last row of the list's visible part, which g_edit.list_row does not pass when the form moves
// the channel.
constexpr int kLastRow = 15;

constexpr int kMarkIs = 664;
constexpr int kMarkIsNot = kMsgOff;
constexpr int kNumberNone = kMsgOff;
constexpr uint8_t kBit6 = 0x40;

uint8_t group() { return g_edit.group_index; }
uint8_t channel() { return g_edit.channel_index; }

uint16_t record_offset() { return channel_record_offset(g_image, group(), channel()); }
// An offset of 0 means the channel has no record, and the result is then null.
uint8_t* record() { return record_offset() ? g_image.bytes + record_offset() : nullptr; }

bool row_empty() { return row_is_empty(g_image, group(), channel()) != 0; }

bool has_number_line() { return g_edit.option1 != 0; }
int line_count() { return has_number_line() ? kFields : kFields - 1; }
int field_of_line(int line) { return !has_number_line() && line >= kNumberField ? line + 1 : line; }

// Field 15 is two states on bit 6 under settings 0 and 2, else the
// catalogue's three PTT ID states on bits 6 and 7.
bool two_state_15() {
    const uint8_t setting = g_image.byte(kDetailField15Setting);
    return setting == 0 || setting == 2;
}

bool is_text_field(int field) { return field <= cell_name || field == kNumberField; }

// The result of the lookup is dereferenced at once, so the name must be one of the channel
// settings.
const Setting& option(const char* name) { return *find_setting(channel_settings(), name); }

int widest_of_two(int first, int second) {
    const int pair[] = {first, second};
    return max_message_width(pair, 2);
}

// ---- the list's cells: frequencies, tones and name, shown and stored as
// on the list

void cell_text(const Form&, int row, ValueText& out) { format_cell(row, group(), channel(), out, cell_detail); }

int cell_store(const Form&, int row, char* text, int length) {
    // Any failure code of store_cell becomes 1.
    return store_cell(text, row, group(), channel(), length) == 0 ? 0 : 1;
}

// F2 on a frequency or the name only beeps, on an empty row.
void text_choose(const Form&, int, int16_t) {
    if (row_empty()) beep(1);
}

bool own_frequency_set(int field) {
    const uint8_t* rec = record();
    // The receive tone looks at the receive frequency; any other field looks at the transmit one.
    return rec && !frequency_unset(rec + (field == cell_rx_tone ? channel_rx_freq : channel_tx_freq));
}

// F2 on a tone opens the tone box while the tone's own frequency is set.
void tone_choose(const Form&, int row, int16_t cmd) {
    if (cmd != CMD_F2 || !own_frequency_set(row)) return;
    char text[kCellText];
    format_cell(row, group(), channel(), text, cell_detail);
    // The box gets the current tone in text, and text is stored again when the box ends with
    // Enter. Any other end is turned into CMD_LETTER, so that an Esc meant for the box does not
    // close the form too.
    tone_box(text);
    if (g_keys.cmd == CMD_ENTER)
        store_cell(text, row, group(), channel(), int(std::strlen(text)));
    else
        g_keys.cmd = CMD_LETTER;
}

// The signaling is the list's six-state cell, which writes a "1" without
// a tone set back as the first set.
void signaling_choose(const Form&, int, int16_t cmd) { step_choice_cell(8, group(), channel(), cmd); }

// ---- the fields only this form shows

// The scan list flag lives in the channels' bitmap, not in the record.
void scan_list_text(const Form& form, int row, ValueText& out) {
    // The flag is copied into a byte of its own, which stands in for a record when the setting's
    // text is looked up.
    const uint8_t bit = channel_flag(g_image, group(), channel()) ? 1 : 0;
    setting_value_text(scan_list_flag(), &bit, form.rows[size_t(row)].width, out);
}
void scan_list_choose(const Form&, int, int16_t) { channel_flag(g_image, group(), channel(), flag_toggle); }

bool first_mark_here() {
    return g_image.byte(kFirstMarkGroup) == group() && g_image.byte(kFirstMarkChannel) == channel();
}
bool second_mark_here() {
    return g_image.byte(kSecondMarkGroup) == group() && g_image.byte(kSecondMarkChannel) == channel();
}
// Field 11 is the first mark; any other number passed here means the second.
bool mark_counts(int field) { return (field == 11 ? first_mark_counts(g_image) : second_mark_counts(g_image)) != 0; }
bool mark_here(int field) { return field == 11 ? first_mark_here() : second_mark_here(); }

void mark_text(const Form&, int row, ValueText& out) {
    if (!mark_counts(row)) {
        // Asterisks as wide as the longer of the two usual texts fill the field of a mark that
        // does not count.
        std::snprintf(out, kCellText, "%.*s", widest_of_two(kMarkIs, kMarkIsNot), "**********************");
        return;
    }
    std::snprintf(out, kCellText, "%s", msg(mark_here(row) ? kMarkIs : kMarkIsNot));
}

void mark_choose(const Form&, int row, int16_t) {
    // Read once before the writes: the first assignment changes the group that mark_here compares,
    // so asking again would give another answer. A mark is a single group and channel pair, so
    // setting it here takes it from the channel that had it.
    const bool here = mark_here(row);
    g_image.byte(row == 11 ? kFirstMarkGroup : kSecondMarkGroup) = here ? 0xFF : group();
    g_image.byte(row == 11 ? kFirstMarkChannel : kSecondMarkChannel) = here ? 0xFF : channel();
}

void number_text(const Form&, int, ValueText& out) {
    const uint8_t* rec = record();
    // Leaves out untouched; draw_form_box has emptied it beforehand.
    if (!rec) return;
    if (rec[channel_number_byte] == 0xFF)
        std::snprintf(out, kCellText, "%s", msg(kNumberNone));
    else
        std::snprintf(out, kCellText, "%*d", mobile() ? 2 : 1, rec[channel_number_byte]);
}

// Goes round 1 to most and then "none", stored as 0xFF. With a most of 8, F2 leads from 8 to 0xFF
// and on to 1, and the way back from 1 to 0xFF and on to 8. A stored 0 counts as "none", and a
// number above most goes to 0xFF forward or to most backward.
uint8_t step_number(uint8_t v, int16_t cmd) {
    const uint8_t most = channel_number_most(mobile());
    if (cmd == CMD_F2) {
        if (v == 0xFF || v == 0) return 1;
        return v >= most ? 0xFF : uint8_t(v + 1);
    }
    if (v == 0xFF || v == 0 || v > most) return most;
    return v == 1 ? 0xFF : uint8_t(v - 1);
}

void number_choose(const Form&, int, int16_t cmd) {
    uint8_t* rec = record();
    if (!rec || row_empty()) {
        beep(1);
        return;
    }
    rec[channel_number_byte] = step_number(rec[channel_number_byte], cmd);
}

// A stored 01 counts as 11 and is written back so when shown.
void count_01_as_11(uint8_t* rec) {
    if ((rec[channel_flag_byte] & kChannelFlagBits67) == kBit6) rec[channel_flag_byte] |= kChannelFlagBits67;
}

void ptt_id_text(const Form& form, int row, ValueText& out) {
    uint8_t* rec = record();
    if (!rec) return;
    // With two states bit 6 alone decides the text, and a stored 01 is left as it is.
    if (two_state_15()) {
        char label[kCellText];
        label_of_two(label, {kMarkIs, kMarkIsNot}, (rec[channel_flag_byte] & kBit6) ? 1 : 0);
        std::snprintf(out, kCellText, "%s", label);
        return;
    }
    // Drawing the line can thus change the record. It comes before the lookup, which reads the
    // same bits.
    count_01_as_11(rec);
    setting_value_text(option("ptt_id"), rec, form.rows[size_t(row)].width, out);
}

// The two states write 11 unless both bits were set, then 10.
void ptt_id_choose(const Form&, int, int16_t cmd) {
    uint8_t* rec = record();
    uint8_t& flags = rec[channel_flag_byte];
    if (two_state_15()) {
        const bool both = (flags & kChannelFlagBits67) == kChannelFlagBits67;
        // The other six bits are kept and the direction does not matter: 0x00 becomes 0xC0, 0xC0
        // becomes 0x80, and 0x80 becomes 0xC0 again.
        flags = uint8_t((flags & ~kChannelFlagBits67) | (both ? 0x80 : kChannelFlagBits67));
        return;
    }
    count_01_as_11(rec);
    step_setting(option("ptt_id"), rec, cmd);
}

// A channel that a group refers to keeps its receive-only bit.
void receive_only_choose(const Form&, int, int16_t cmd) {
    if (reference_check(reference_to_channel) == 0) step_setting(option("receive_only"), record(), cmd);
}

// ---- what every line shares

Offer line_offer(const Form&, int row) {
    // Comes before the test for an empty row, so that the typed fields stay open on a channel that
    // holds nothing yet.
    if (is_text_field(row)) return offer_yes;
    if (row_empty()) return offer_no;
    if ((row == 11 || row == 12) && !mark_counts(row)) return offer_locked;
    return offer_yes;
}

// For an empty channel the answer depends on its group: none if the group does not exist, group
// editing if a channel exists from here to the end, and copying the group if nothing follows.
int list_variant() {
    const uint8_t g = group();
    const uint8_t c = channel();
    if (!row_empty()) return shift_list_edit;
    if (!group_exists(g_image, g)) return shift_none;
    for (int k = c; k <= kLastChannel; ++k)
        if (channel_exists(g_image, g, uint8_t(k))) return shift_group_edit;
    return shift_copy_group;
}

void line_legend(const Form&, int row, int& set, int& variant) {
    const bool empty = row_empty();
    variant = list_variant();
    if (is_text_field(row)) {
        set = legend_detail_store;
        if (empty) return;
        // On a filled row the receive tone gets the tone legend without a look at its frequency;
        // the transmit tone gets it only while its own frequency is set.
        if (row == cell_rx_tone || (row == cell_tx_tone && own_frequency_set(row))) {
            set = legend_detail_store_tone;
            variant = shift_list_edit;
        } else if (row == kNumberField) {
            set = legend_detail_store_select;
            variant = shift_list_edit_previous;
        }
        return;
    }
    if (empty) {
        set = legend_detail_move;
        return;
    }
    set = legend_detail_select;
    variant = shift_list_edit;
    if ((row == 11 || row == 12) && !mark_counts(row)) set = legend_detail_move;
}

// The form's lines: the list's cells, the catalogue's channel options,
// and the marks and the number, each field's own cases as hooks.
void build_rows(FormRow* rows, int x) {
    // The offset goes into the rows, so they fit only the channel that is current now and have to
    // be built again after a move.
    const uint16_t base = record_offset();
    const auto own = [](int field, RowKind kind) {
        return FormRow{.label = kFirstLabel + field, .kind = kind, .help_chapter = kListChapter, .help_topic = uint16_t(kFirstTopic + field)};
    };
    // Both arrays are indexed by field and cover 0 to cell_name.
    static constexpr int kCellWidths[] = {kFrequencyText, kFrequencyText, kToneText, kToneText, kNameSize};
    static constexpr int kCellTypes[] = {field_decimal, field_decimal, field_tone, field_tone, field_text};
    for (int field = 0; field <= cell_name; ++field) {
        rows[field] = own(field, row_typed);
        rows[field].type = kCellTypes[field];
        rows[field].width = kCellWidths[field];
        rows[field].text = cell_text;
        rows[field].store = cell_store;
        rows[field].choose = field == cell_rx_tone || field == cell_tx_tone ? tone_choose : text_choose;
    }
    rows[cell_six_state] = row_of(option("signaling"), x, 0, base);
    rows[cell_six_state].text = cell_text;
    rows[cell_six_state].choose = signaling_choose;
    rows[6] = row_of(option("channel_mode"), x, 0, base);
    rows[7] = row_of(option("busy_lockout"), x, 0, base);
    rows[cell_flag_bit2] = row_of(option("tx_power"), x, 0, base);
    rows[cell_flag_bit0] = row_of(option("bandwidth"), x, 0, base);
    // No base here, as the flag lies outside the record.
    rows[cell_bitmap] = row_of(scan_list_flag(), x, 0);
    rows[cell_bitmap].kind = row_choice;
    rows[cell_bitmap].text = scan_list_text;
    rows[cell_bitmap].choose = scan_list_choose;
    for (int field : {11, 12}) {
        rows[field] = own(field, row_choice);
        rows[field].width = widest_of_two(kMarkIs, kMarkIsNot);
        rows[field].text = mark_text;
        rows[field].choose = mark_choose;
    }
    rows[13] = row_of(option("talk_around"), x, 0, base);
    rows[kNumberField] = own(kNumberField, row_typed);
    rows[kNumberField].type = field_whole;
    rows[kNumberField].width = 3;
    rows[kNumberField].f2_chooses = true;
    rows[kNumberField].text = number_text;
    rows[kNumberField].store = cell_store;
    rows[kNumberField].choose = number_choose;
    rows[15] = row_of(option("ptt_id"), x, 0, base);
    // The two-state texts are not the catalogue's, so the width is measured from them instead.
    if (two_state_15()) rows[15].width = widest_of_two(kMarkIs, kMarkIsNot);
    rows[15].text = ptt_id_text;
    rows[15].choose = ptt_id_choose;
    rows[16] = row_of(option("receive_only"), x, 0, base);
    rows[16].kind = row_choice;
    rows[16].choose = receive_only_choose;
    // Lines are placed after the rows are assigned, since each assignment replaces the whole row,
    // y included.
    for (int line = 0; line < line_count(); ++line) rows[field_of_line(line)].y = kFirstLineY + line;
    for (int field = 0; field < kFields; ++field) {
        rows[field].x = x;
        rows[field].offer = line_offer;
        rows[field].legend = line_legend;
    }
}

const char* unit_of(int field) { return field <= cell_tx_freq ? " MHz" : ""; }

struct Layout {
    int label_width;
    int box_width;
};

// Uses only the labels and widths of the rows, so it works on rows whose x is not known yet. The
// unit after the bracket counts towards the value width.
Layout layout_of(const FormRow* rows) {
    Layout l{0, 0};
    int values = 0;
    for (int line = 0; line < line_count(); ++line) {
        const int field = field_of_line(line);
        l.label_width = std::max(l.label_width, int(std::strlen(msg(rows[field].label))));
        values = std::max(values, rows[field].width + int(std::strlen(unit_of(field))));
    }
    l.label_width = std::min(l.label_width, 30);
    // The box may reach column 80 at most; starting at 30, that leaves 50 columns.
    l.box_width = std::min(l.label_width + values + 9, 80 - kBoxX);
    return l;
}

// Label column 32 plus the label width plus the 4 characters " : [" that draw_form_box writes
// before a value.
int value_x(const Layout& l) { return l.label_width + 36; }

// form.rows points at the rows of the same object and g_shown_form at the object itself, so it
// must stay in place while the form runs.
struct DetailForm {
    FormRow rows[kFields];
    Form form;
    Layout layout;
    int line;
};

// ---- drawing

void draw_form_box(int n, const DetailForm& f) {
    const Layout& l = f.layout;
    char title[60];
    std::snprintf(title, sizeof title, "%s  %-3d", msg(kMsgTitle), channel() + 1);
    box_titled(n, kBoxX, kBoxY, l.box_width, line_count() + 4, title);
    char line[120];
    for (int k = 0; k < line_count(); ++k) {
        const int field = field_of_line(k);
        const FormRow& r = f.rows[field];
        const int y = kFirstLineY + k;
        std::snprintf(line, sizeof line, "%-*.*s", l.label_width, l.label_width, msg(r.label));
        win_text_attr(n, kLabelX, y, k == f.line ? colour_field : colour_window, line);
        std::snprintf(line, sizeof line, " : [%*s]%s", r.width, "", unit_of(field));
        win_text(n, kLabelX + l.label_width, y, line);
        // Emptied first because some text hooks return without writing anything.
        ValueText value = "";
        if (record()) r.text(f.form, field, value);
        // Cut to the field, so that a long text does not cover the closing bracket or the unit.
        value[std::min(int(std::strlen(value)), r.width)] = 0;
        win_text(n, value_x(l), y, value);
        // The highlight takes in the opening bracket and one column past the value. Text fields
        // are left out.
        if (k == f.line && !is_text_field(field))
            win_attr_run(n, value_x(l) - 1, y, colour_field, int(std::strlen(value)) + 2);
    }
}

// The operations take a drawing function with nothing but a window number, so the form to draw
// reaches detail_picture through this pointer. It is null when no form is shown.
const DetailForm* g_shown_form = nullptr;

// The picture under the operations' dialogs started from the form.
void detail_picture(int n) {
    draw_list_part(n);
    if (g_shown_form) draw_form_box(n, *g_shown_form);
}

void draw(const DetailForm& f) {
    win_open(kForm);
    draw_list_part(kForm);
    draw_form_box(kForm, f);
    win_close(kForm);
}

// ---- moves

void to_channel(int c, int row) {
    g_edit.channel_index = uint8_t(c);
    g_edit.list_row = uint8_t(row);
}

void next_channel() {
    if (channel() == kLastChannel) {
        beep(1);
        return;
    }
    // At the bottom row the cursor stays on 15 while the channel number still grows.
    to_channel(channel() + 1, std::min<int>(g_edit.list_row + 1, kLastRow));
}

void previous_channel() {
    if (channel() == 0) {
        beep(1);
        return;
    }
    to_channel(channel() - 1, std::max(g_edit.list_row - 1, 0));
}

void record_view(int rows) {
    // One row means the group's record; any other count starts at the channel's record.
    const uint16_t at = rows == 1 ? group_record_offset(g_image, group()) : record_offset();
    if (!g_edit.memmap_option || !at) return;
    win_open(win_memory_map_save);
    record_map(at, rows);
    win_close(win_memory_map_save);
}

}  // namespace

void reset_channel_detail() { g_detail_line = 0; }

void channel_detail() {
    DetailForm f;
    // The first build is for the widths alone, with x at 0. The layout comes from it, and the loop
    // builds the rows again with the real value column.
    build_rows(f.rows, 0);
    f.layout = layout_of(f.rows);
    f.line = std::min<int>(g_detail_line, line_count() - 1);
    f.form.rows = f.rows;
    f.form.image = g_image.bytes;
    f.form.window = kForm;
    f.form.attr = colour_window;
    g_shown_form = &f;
    win_open(kSave);
    for (;;) {
        // The number line can have gone since the last turn, so the line is kept within the
        // current count.
        f.line = std::min(f.line, line_count() - 1);
        g_detail_line = uint8_t(f.line);
        const int field = field_of_line(f.line);
        // Built on each turn, because the last command may have changed the channel, the group or
        // the states of field 15.
        build_rows(f.rows, value_x(f.layout));
        draw(f);
        const RowEnd end = run_form_row(f.form, field);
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
            beep(1);
            break;
        case CMD_PGUP:
            // PgUp goes to the higher channel number and PgDn to the lower.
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
            // Adding kMaxGroups - 1 steps back by one without going negative: group 0 leads to the
            // last group. The channel index stays the same in the new group.
            g_edit.group_index = uint8_t((group() + kMaxGroups - 1) % kMaxGroups);
            break;
        case CMD_F11:
            if (group_exists(g_image, group())) record_view(1);
            break;
        case CMD_F12:
            record_view(3);
            break;
        default:
            run_list_operation(cmd, detail_picture);
            break;
        }
    }
    // Cleared before f goes out of scope, so that detail_picture cannot draw from a form that is
    // gone.
    g_shown_form = nullptr;
    win_close(kSave);
    // The list is drawn again, since the current channel and its values may have changed behind
    // the form.
    win_open(win_list);
    draw_list_part(win_list);
    win_close(win_list);
}

}  // namespace vrd
