/*
 * Edits sixteen rows of settings in g_image through the shared form runner. The runner counts
 * cells, not rows: row 0 is split into cells 0 and 1, so from row 1 on a row's cell is its number
 * plus one, and row_of, column_of and cell_of translate between the two. mode_screen builds the
 * form rows and replaces the hooks of those with rules of their own. draw copies the cursor into
 * g_mode_cursor, which the move functions and the next visit read back. On the way out, leaving
 * checks the fields that the chosen mode needs.
 */
#include "screens/mode/mode_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/image.h"
#include "data/catalogue.h"
#include "screens/edit_lines/edit_lines.h"
#include "text/language.h"
#include "ui/boxes.h"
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
struct ModeCursor {
    uint8_t row = 0;     // 0..15
    uint8_t column = 0;  // row 0: 0 group, 1 channel
};

// Written by draw and read by up, down and mode_screen, so the remembered column is right only
// once a move has been drawn.
ModeCursor g_mode_cursor;

constexpr int kRows = 16;
constexpr int kCells = kRows + 1;  // row 0 has two columns
// Messages 214 to 229 are measured together for the label column; kMsgTrunkedRow0 lies outside
// that run and is measured separately.
constexpr int kMsgTitle = 213, kFirstLabel = 214, kMsgTrunkedRow0 = 231, kMsgIdMissing = 234;
constexpr int kBoxX = 20, kBoxY = 2, kBoxHeight = 20;
constexpr int kLabelX = 22, kFirstY = 5;
constexpr int kChannelColumn = 4;  // row 0's channel number stands 4 after its group number
constexpr uint16_t kHelpChapter = 1205;
constexpr int kHelpTopicBase = 78;

// The settings of rows 1 to 15, by their names in the catalogue; row 0 is
// the default channel reference, a pair of numbers of the screen's own.
constexpr const char* kRowSettings[kRows] = {
    nullptr,          "send_delay",     "response_time", "retry_interval", "call_time_1", "call_time_2",
    "alert_time",     "pre_alert_time", "alert_output",  "caller_display", "display_name", "auto_acknowledge",
    "signaling_mode", "dtmf_id",        "fleet_number",  "id_number",
};
constexpr int kAlertRow = 6, kPreAlertRow = 7, kModeRow = 12;

// Takes rows 1 to 15, as row 0 has no name in the table. The name is looked up under
// signaling_mode first and under mode_name if that finds nothing; a name added to the table must
// exist in one of the two.
const Setting& setting_of_row(int row) {
    const char* name = kRowSettings[row];
    const Setting* s = find_setting("signaling_mode", name);
    return s ? *s : *find_setting("mode_name", name);
}

int row_of(int cell) { return cell == 0 ? 0 : cell - 1; }
int column_of(int cell) { return cell == 1 ? 1 : 0; }
// The column counts in row 0 only: cell_of(0, 1) is 1, while cell_of(12, 1) and cell_of(12, 0) are
// both 13.
int cell_of(int row, int column) { return row == 0 ? column : row + 1; }

int mode() { return g_image.bits(kOptionMode); }
bool bit9() { return g_image.bit(kModeRow11); }
// The byte is compared with the character '6', not with the number 6.
bool row6_open() { return g_image.byte(kCommonItem14) == '6'; }

bool empty_text(const char* text) {
    const int n = int(std::strlen(text));
    return n == 0 || all_spaces(text, n);
}

// ---- the rows' own cases -----------------------------------------------------

// Row 0: the group and the channel number of the default channel, 1 to 250
// or none.
uint8_t& reference_byte(int cell) { return g_image.byte(column_of(cell) == 0 ? kDefaultGroup : kDefaultChannel); }

void reference_text(const Form&, int cell, ValueText& out) {
    const uint8_t v = reference_byte(cell);
    if (v != 0xFF) std::snprintf(out, kValueTextSize, "%3u", unsigned(v));
    else std::snprintf(out, kValueTextSize, "   ");
}

void step_reference(const Form&, int cell, int16_t cmd) {
    uint8_t& v = reference_byte(cell);
    // Both cells step through 1 to kMaxGroups and the unset value, so the channel number shares
    // the upper limit of the group number.
    v = uint8_t(step_value_with_off(v, 1, kMaxGroups, kUnset, 1, cmd));
}

int store_reference(const Form&, int cell, char* text, int) {
    // Blank input clears the cell and must be caught before the text is read as a number.
    // number_in_range takes the maximum before the minimum, the other way round from step_value.
    reference_byte(cell) = empty_text(text) ? kUnset : uint8_t(number_in_range(text, kMaxGroups, 1));
    return 0;
}

// Row 7 never stands above row 6.
int store_alert(const Form& form, int cell, char* text, int) {
    const Rules& r = *form.rows[size_t(cell)].setting->rules;
    const unsigned v = number_in_range(text, r.max, r.min);
    g_image.byte(kModeRow6) = uint8_t(v);
    // Lowering row 6 pulls row 7 down with it: with row 7 at 8, storing 5 in row 6 makes both 5
    // and beeps.
    uint8_t& pre = g_image.byte(kModeRow7);
    if (pre != 0 && v < pre) {
        pre = uint8_t(v);
        beep(1);
    }
    return 0;
}

void step_pre_alert(const Form&, int, int16_t cmd) {
    // The upper limit is row 6 as it stands at the moment of the step, not a fixed limit from the
    // catalogue.
    g_image.byte(kModeRow7) = uint8_t(step_value(g_image.byte(kModeRow7), 0, g_image.byte(kModeRow6), 1, cmd));
}

int store_pre_alert(const Form&, int, char* text, int) {
    g_image.byte(kModeRow7) = uint8_t(number_in_range(text, g_image.byte(kModeRow6), 0));
    return 0;
}

// Without option 2 the mode runs 0, 3, 1 and a mode 2 stays as it is.
void step_mode(const Form&, int, int16_t cmd) {
    static constexpr int kPlain[] = {0, 3, 1};
    static constexpr int kWithTwo[] = {0, 2, 3, 1};
    const int* cycle = g_edit.option2 ? kWithTwo : kPlain;
    const int count = g_edit.option2 ? 4 : 3;
    const int* at = std::find(cycle, cycle + count, mode());
    if (at == cycle + count) return;
    // CMD_F2 steps forward and any other command back. Without option 2, mode 3 at index 1 goes
    // forward to mode 1 at index 2, and the next step wraps to mode 0.
    g_image.set_bits(kOptionMode, uint8_t(cycle[wrap_step(int(at - cycle), count, cmd == CMD_F2 ? 1 : -1)]));
}

// The mode's own field must be filled: a mode left without it becomes mode 3.
bool leaving(const Form&, int16_t cmd) {
    // With the quit flag set, CMD_ESC leaves without a message box and the mode stays as stored,
    // even if its field is empty.
    if (cmd == CMD_ESC && g_keys.quit) return true;
    const int m = mode();
    // Mode 0 needs both row 14 and row 15, mode 1 needs row 13, where the first byte decides; 0xFF
    // bytes mean empty. Modes 2 and 3 need nothing.
    const bool missing = (m == 0 && (g_image.byte(kModeRow14) == 0xFF || g_image.word(kModeRow15) == 0xFFFF)) ||
                         (m == 1 && g_image.run(kModeRow13)[0] == 0xFF);
    if (missing) {
        box_error_messages(win_sub_screen, kMsgIdMissing, 1);
        g_image.set_bits(kOptionMode, 3);
    }
    // The user is told but not held here: by now a mode without its field has been replaced.
    return true;
}

// The first matching test wins, so the order matters: rows 14 and 15 in mode 0 must be taken
// before the later test that gives these rows set 17 in the other modes. Row 10 gets set 17 while
// the kModeRow9 bit is clear and set 19 once it is set.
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
        !mobile() && row6_open() ? use(16, 5) : use(17, 0);
    else
        use(16, 5);
}

// ---- the frame -----------------------------------------------------------------

struct Layout {
    int label_width, value_width;
};

// What a cell shows: its value, or "*" / "-" filling the field while it
// cannot be edited.
void shown_text(const Form& form, int cell, ValueText& out) {
    const FormRow& r = form.rows[size_t(cell)];
    const Offer o = row_offer(form, cell);
    if (o == offer_yes) {
        r.text(form, cell, out);
        return;
    }
    // offer_no gives dashes and any other refusal stars. r.width must leave room in ValueText for
    // the closing zero.
    std::memset(out, o == offer_no ? '-' : '*', size_t(r.width));
    out[r.width] = 0;
}

// The cell of the previous draw, from which draw can tell where a move came from.
int g_last_cell = 0;

void draw(const Form& form, const PickList& at) {
    // Enter on the channel number goes on to row 1 and back to the group
    // number for the next visit of row 0.
    if (g_last_cell == 1 && at.row == 2 && g_keys.cmd == CMD_ENTER) g_mode_cursor.column = 0;
    // Stored only while the cursor is in row 0, so the column survives a trip through the other
    // rows.
    if (at.row <= 1) g_mode_cursor.column = uint8_t(at.row);
    g_last_cell = at.row;
    g_mode_cursor.row = uint8_t(row_of(at.row));
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int n = win_sub_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.label_width + l.value_width + 9, kBoxHeight, msg(kMsgTitle));
    const int current = row_of(at.row);
    for (int row = 0; row < kRows; ++row) {
        const int cell = cell_of(row, 0);
        const FormRow& r = form.rows[size_t(cell)];
        // Row 0 has no catalogue setting and a setting may have no rules; both pass 0 as the unit.
        const int unit = row == 0 ? 0 : setting_of_row(row).rules ? setting_of_row(row).rules->unit_text : 0;
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, unit};
        ValueText value;
        shown_text(form, cell, value);
        // Row 0 joins its two cells with a dash, so that group 5 and channel 12 read "  5- 12" and
        // the channel starts at offset 4.
        if (row == 0) {
            ValueText channel;
            shown_text(form, 1, channel);
            std::strcat(value, "-");
            std::strcat(value, channel);
        }
        const int label = row == 0 && g_edit.trunked ? kMsgTrunkedRow0 : r.label;
        // The current row is marked unless it is a typed row that can be edited now; a typed row
        // that is refused is marked like the rest.
        const bool marked = row == current && !(r.kind == row_typed && row_offer(form, cell) == offer_yes);
        draw_edit_line(n, line, msg(label), value, row == current, marked);
    }
    win_close(n);
}

// Up and Down move over the sixteen rows, into row 0 on its remembered column.
void down(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, 1), g_mode_cursor.column); }
// From row 0 this wraps to row 15, which is cell 16; from row 1 it lands on cell 0 or 1, as the
// remembered column says.
void up(PickList& at) { at.row = cell_of(wrap_step(row_of(at.row), kRows, -1), g_mode_cursor.column); }
void across(PickList& at) {
    if (at.row <= 1) at.row = 1 - at.row;
}

constexpr PickMove kMoves[] = {{CMD_DOWN, down}, {CMD_UP, up}, {CMD_LEFT, across}, {CMD_RIGHT, across}};

FormRow reference_row(int cell, int x) {
    return {.label = kFirstLabel, .x = x + (cell == 1 ? kChannelColumn : 0), .y = kFirstY, .width = 3, .help_chapter = kHelpChapter,
            .help_topic = kHelpTopicBase, .f2_chooses = true, .text = reference_text, .store = store_reference, .choose = step_reference};
}

}  // namespace

void reset_mode_screen() { g_mode_cursor = {}; }

void mode_screen() {
    Layout l{longest_message(kFirstLabel, kFirstLabel + kRows - 1), 0};
    if (g_edit.trunked) l.label_width = std::max(l.label_width, int(std::strlen(msg(kMsgTrunkedRow0))));
    for (int row = 1; row < kRows; ++row) l.value_width = std::max(l.value_width, setting_width(setting_of_row(row)));
    // The column of the edited field: with labels 20 wide it is 22 + 20 + 4 = 46, which puts the
    // channel number at 50.
    const int x = kLabelX + l.label_width + 4;
    FormRow rows[kCells] = {reference_row(0, x), reference_row(1, x)};
    for (int row = 1; row < kRows; ++row) rows[cell_of(row, 0)] = row_of(setting_of_row(row), x, kFirstY + row);
    for (FormRow& r : rows) r.legend = legend;
    // These hooks replace the ones from the catalogue because the limits depend on another row, or
    // the values follow the mode's own cycle.
    rows[cell_of(kAlertRow, 0)].store = store_alert;
    rows[cell_of(kPreAlertRow, 0)].choose = step_pre_alert;
    rows[cell_of(kPreAlertRow, 0)].store = store_pre_alert;
    rows[cell_of(kModeRow, 0)].choose = step_mode;
    // The fleet and ID numbers take Space as typed.
    for (int row : {14, 15}) {
        rows[cell_of(row, 0)].f2_chooses = false;
        rows[cell_of(row, 0)].choose = nullptr;
    }
    // The form gets the address of l as the context that draw reads, so l has to live until the
    // form has finished.
    Form form = window_form(rows, win_sub_screen, draw, kMoves, &l);
    form.image = g_image.bytes;
    form.leaving = leaving;
    PickList at{kCells, cell_of(g_mode_cursor.row, g_mode_cursor.column)};
    // Set before the first draw; a 1 left from the last visit, together with the Enter that opened
    // the screen, could pass for a move from the channel number to row 1.
    g_last_cell = at.row;
    run_form_over(win_sub_save, form, at);
}

}  // namespace vrd
