/*
 * Runs a modal form on the current group's name, flag and reference, and checks that reference
 * before the form may close. group_dialog builds four form rows and hands the form its callbacks:
 * form_store writes reference numbers straight into the image, and form_draw saves the cursor's
 * place in g_group_dialog before draw_dialog repaints the box from the image. Closing goes through
 * leaving, which calls reference_check and may put a warning box on top. The callbacks look the
 * group record up again from g_edit.group_index, so they hold no pointer into the image between
 * calls.
 */
#include "screens/list/group_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/tables.h"
#include "screens/list/list_cells.h"
#include "output/memory_map/memory_map.h"
#include "text/language.h"
#include "text/messages.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Where the dialog stands; kept between visits.
struct GroupDialogState {
    uint8_t row = 0;          // 0 name, 1 group flag, 2 reference channel
    uint8_t on_channel = 0;   // row 2: 0 the group number, 1 the channel number
};

GroupDialogState g_group_dialog;

constexpr int kSave = win_form_save;
constexpr int kDialog = win_form;
constexpr uint16_t kFirstTopic = 277;
constexpr int kMsgTitle = 475;
constexpr int kLabels[] = {476, 477, 478};
// Counts the lines of the box, not the rows of the form: the third line carries two form rows.
constexpr int kRows = int(std::size(kLabels));
constexpr int kFlagClear = 703;
constexpr int kFlagSet = 704;
constexpr int kBoxX = 15;
constexpr int kBoxY = 6;
constexpr int kLabelX = 17;
constexpr int kFirstY = 9;
constexpr int kNumberWidth = 3;

// The reference warning.
constexpr int kGoneLines[] = {483, 484, 485};
// Shown when a group refers to the current channel; the three messages above belong to a reference
// whose channel is gone.
constexpr int kInUseLines[] = {489, 490};
constexpr int kWarningSave = win_reference_save;
constexpr int kWarningBox = win_reference_box;

uint8_t group() { return g_edit.group_index; }

// Null when the group has no record, which an offset of 0 stands for. Callers test for it, because
// an undo can take the group away while the dialog is open.
uint8_t* group_record() {
    const uint16_t at = group_record_offset(g_image, group());
    return at ? g_image.bytes + at : nullptr;
}

int label_width() { return max_message_width(kLabels, kRows); }
// The value starts after the label column, the label itself and the four characters " : [", so 17
// + 4 gives the 21. With labels 12 wide it is column 33.
int value_x() { return label_width() + 21; }

bool flag_changeable() { return g_image.bit(kGroupFlagEnabled); }

// ---- the warning box

enum WarningEnd : uint8_t { warning_escape, warning_kept };

// Shows the lines under the error title and waits for an answer. The box is centred on column 40:
// a longest text of 30 gives width 36 and left edge 22. With three lines, the title is on row 9,
// the text on rows 11 to 13 and the button on row 15. Esc returns warning_escape, while every
// other accepted key returns warning_kept.
WarningEnd warning_box(const int* lines, int count) {
    beep(2);
    int longest = int(std::strlen(msg(kMsgError)));
    for (int i = 0; i < count; ++i) longest = std::max(longest, int(std::strlen(msg(lines[i]))));
    const int width = std::min(longest + 6, 80);
    const int x = 40 - width / 2;
    const char* button = msg(kMsgLeftAnswer);
    const HotKey hot = hot_key(button);
    win_open(kWarningSave);
    win_open(kWarningBox);
    box_plain(kWarningBox, x, 7, width, count + 7, colour_error);
    char line[81];
    center_text(msg(kMsgError), line, width - 2);
    win_text(kWarningBox, x + 1, 9, line);
    for (int i = 0; i < count; ++i) {
        center_text(msg(lines[i]), line, width - 2);
        win_text(kWarningBox, x + 1, 11 + i, line);
    }
    answer_button(kWarningBox, x + 1, 12 + count, width - 2, colour_error, button, true);
    show_legend(kWarningBox, legend_warning, shift_none);
    // Only the drawing window closes here; kWarningSave stays open until a key has answered the
    // box.
    win_close(kWarningBox);
    WarningEnd end = warning_kept;
    for (;;) {
        read_command();
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ESC) {
            // Ending the program is no answer to the warning.
            end = g_keys.quit ? warning_kept : warning_escape;
            break;
        }
        if (cmd == CMD_ENTER || cmd == CMD_MENU) break;
        // The button's hot letter answers like Enter, in either case. The first test keeps an
        // empty button text from being searched for a letter.
        if (button[0] && g_keys.key_char && upper_key(g_keys.key_char) == upper_key(uint8_t(button[hot.pos]))) break;
    }
    win_close(kWarningSave);
    return end;
}

// ---- the dialog

void draw_dialog() {
    const int lw = label_width();
    const int x = value_x();
    const GroupDialogState& d = g_group_dialog;
    const uint8_t* rec = group_record();
    win_open(kDialog);
    box_titled(kDialog, kBoxX, kBoxY, lw + 19, 7, msg(kMsgTitle));
    const int flag_width = std::max(int(std::strlen(msg(kFlagClear))), int(std::strlen(msg(kFlagSet))));
    char line[100];
    for (int r = 0; r < kRows; ++r) {
        const int y = kFirstY + r;
        // Padding to the widest label gives the highlighted line the same length on each row and
        // puts the brackets in one column.
        std::snprintf(line, sizeof line, "%-*s", lw, msg(kLabels[r]));
        win_text_attr(kDialog, kLabelX, y, r == d.row ? colour_field : colour_window, line);
        if (r == 2)
            std::snprintf(line, sizeof line, " : [   -   ]");
        else
            std::snprintf(line, sizeof line, " : [%*s]", r == 0 ? kNameSize : flag_width, "");
        win_text(kDialog, kLabelX + lw, y, line);
    }
    if (rec) {
        char name[kNameSize + 1];
        text_of_image(rec + group_name, kNameSize, name);
        win_text(kDialog, x, kFirstY, name);
        const uint8_t rg = rec[group_ref_group];
        const uint8_t rc = rec[group_ref_channel];
        // Numbers out of range, among them the 0xFF of a cleared reference, leave the blanks
        // between the brackets. The channel number goes at x + 4, past three digits and the dash.
        if (rg >= 1 && rg <= kMaxGroups) {
            std::snprintf(line, sizeof line, "%3d", rg);
            win_text(kDialog, x, kFirstY + 2, line);
        }
        if (rc >= 1 && rc <= kMaxChannels) {
            std::snprintf(line, sizeof line, "%3d", rc);
            win_text(kDialog, x + 4, kFirstY + 2, line);
        }
    }
    // The flag text shows only when the flag can be changed and the group has a record. Otherwise
    // stars fill the field, as many as the longer of the two flag texts has characters.
    if (flag_changeable() && rec)
        std::snprintf(line, sizeof line, "%-*s", flag_width, msg(group_flag(g_image, group()) ? kFlagSet : kFlagClear));
    else
        std::snprintf(line, sizeof line, "%s", std::string(size_t(flag_width), '*').c_str());
    win_text_attr(kDialog, x, kFirstY + 1, d.row == 1 ? colour_field : colour_window, line);
    int set = legend_move_store;
    int variant = shift_none;
    if (d.row == 1) {
        set = flag_changeable() ? legend_move_select : legend_move;
        variant = flag_changeable() ? shift_select : shift_none;
    } else if (d.row == 2) {
        set = legend_store;
    }
    show_legend(kDialog, set, variant);
    win_close(kDialog);
}

bool blank(const char* text) { return all_spaces(text, int(std::strlen(text))) == 1; }

// An emptied group number clears the whole reference; an emptied channel
// number only itself.
void store_reference(const char* text, bool channel) {
    // The record can be gone by the time a number is stored; the text is then dropped.
    uint8_t* rec = group_record();
    if (!rec) return;
    if (text[0] == 0 || blank(text)) {
        rec[group_ref_channel] = 0xFF;
        if (!channel) rec[group_ref_group] = 0xFF;
        return;
    }
    rec[channel ? group_ref_channel : group_ref_group] = uint8_t(number_in_range(text, kMaxChannels, 1));
}

// Gives the editor an empty text for an unset number, so that 0xFF never appears as 255.
void reference_text(ValueText& out, bool channel) {
    out[0] = 0;
    const uint8_t* rec = group_record();
    const uint8_t v = rec ? rec[channel ? group_ref_channel : group_ref_group] : 0xFF;
    if (v >= 1 && v <= kMaxChannels) std::snprintf(out, sizeof out, "%3d", v);
}

// The dialog's form rows: the name, the flag, and the reference's group
// and channel numbers, which share the third line of the box.
enum GroupRow : int { row_name, row_flag, row_ref_group, row_ref_channel, kFormRows };

// The line of the box a form row stands on, and the dialog's place kept
// between visits.
int line_of(int form_row) { return std::min(form_row, int(row_ref_group)); }
// The reverse of line_of: place 2 with on_channel set is form row 3, and without it form row 2.
int form_row_of(const GroupDialogState& d) { return d.row == 2 && d.on_channel ? int(row_ref_channel) : int(d.row); }

void form_text(const Form&, int row, ValueText& out) { reference_text(out, row == row_ref_channel); }

int form_store(const Form&, int row, char* text, int) {
    store_reference(text, row == row_ref_channel);
    return 0;
}

// The row stays in the form when the flag is locked, so the cursor can still stand on it;
// draw_dialog then leaves the select keys out of the legend.
Offer flag_offer(const Form&, int) { return flag_changeable() ? offer_yes : offer_locked; }

// The flag has two states, so a step in either direction is the same toggle and the command is not
// looked at.
void flag_choose(const Form&, int, int16_t) { group_flag(g_image, group(), flag_toggle); }

// The reference line goes back to the number it was last on; Enter always
// moves on to the group number.
void form_draw(const Form&, const PickList& at) {
    GroupDialogState& d = g_group_dialog;
    if (at.row >= row_ref_group)
        d.on_channel = at.row == row_ref_channel ? 1 : 0;
    else if (g_keys.cmd == CMD_ENTER)
        d.on_channel = 0;
    // Must come before draw_dialog, which takes the highlighted line and the legend from the saved
    // state and not from the form.
    d.row = uint8_t(line_of(at.row));
    draw_dialog();
}

int reference_row() { return g_group_dialog.on_channel ? row_ref_channel : row_ref_group; }

// Up and Down go round the three lines of the box, not the four form rows. From the flag, Down
// lands on form row 2 or 3, whichever number was used last, and from either of these it goes to
// the name.
void line_down(PickList& at) { at.row = at.row == row_flag ? reference_row() : at.row == row_name ? row_flag : row_name; }
void line_up(PickList& at) { at.row = at.row == row_name ? reference_row() : at.row == row_flag ? row_name : row_flag; }
// Left and Right swap the two numbers of the reference line and do nothing on the other rows.
void other_number(PickList& at) {
    if (at.row >= row_ref_group) at.row = at.row == row_ref_group ? row_ref_channel : row_ref_group;
}
// Declared ahead because the key table below needs the wrapper, and so the function, before its
// body.
void record_view();
void record_view_key(PickList&) { record_view(); }

constexpr PickMove kMoves[] = {
    {CMD_DOWN, line_down}, {CMD_UP, line_up}, {CMD_LEFT, other_number}, {CMD_RIGHT, other_number},
    {CMD_F11, record_view_key},
};

void record_view() {
    // Without the memory map option or a group record, the key does nothing.
    const uint16_t at = group_record_offset(g_image, group());
    if (!g_edit.memmap_option || !at) return;
    win_open(win_memory_map_save);
    record_map(at, 1);
    win_close(win_memory_map_save);
}

}  // namespace

void reset_group_dialog() { g_group_dialog = {}; }

// The two modes differ in what they touch. Asking about the current channel changes nothing in the
// image and returns 1 after the warning, however it was answered. Asking about the group's own
// reference can write: a valid one clears a flag bit in the channel it names, and a lost one is
// erased if the warning is left with Esc.
int reference_check(int mode) {
    const uint8_t g = g_edit.group_index;
    const uint8_t c = g_edit.channel_index;
    if (mode == reference_to_channel) {
        if (!channel_referenced(g_image, g, c)) return 0;
        warning_box(kInUseLines, int(std::size(kInUseLines)));
        return 1;
    }
    const GroupReference ref = group_reference(g_image, g);
    if (ref == reference_unset) return 0;
    const uint16_t at = group_record_offset(g_image, g);
    if (!at) return 0;
    uint8_t* rec = g_image.bytes + at;
    if (ref == reference_valid) {
        const uint8_t rg = rec[group_ref_group];
        const uint8_t rc = rec[group_ref_channel];
        // The reference counts from 1 and the record lookup from 0, so group 2, channel 5 is
        // looked up as (1, 4). The test for a zero offset keeps the write off the start of the
        // image.
        if (const uint16_t channel_at = channel_record_offset(g_image, uint8_t(rg - 1), uint8_t(rc - 1)))
            g_image.bytes[channel_at + channel_flag_byte] &= uint8_t(~kChannelFlagBit3);
        return 0;
    }
    // Keeping the warning leaves both bytes as they are and holds the caller back. Esc falls
    // through to set both to 0xFF, after which the reference reads as empty.
    if (warning_box(kGoneLines, int(std::size(kGoneLines))) == warning_kept) return 1;
    rec[group_ref_group] = 0xFF;
    rec[group_ref_channel] = 0xFF;
    return 0;
}

// Leaving waits for the reference check: a warning that is kept keeps
// the dialog open where it was.
bool leaving(const Form&, int16_t) {
    // The quit test comes first, so that ending the program neither opens the warning nor changes
    // the reference.
    if (g_keys.quit || reference_check(reference_of_group) == 0) return true;
    // Replaces the command that asked to leave, so that it is not still standing in g_keys once
    // the form goes on.
    g_keys.cmd = CMD_LETTER;
    return false;
}

namespace {

// The record the dialog's name row was made for: an undo or redo that
// takes the group away, or puts it in another record, closes the dialog.
uint16_t g_dialog_record = 0;

bool leaves(int16_t cmd) {
    // An undo or redo that leaves the group in the same record lets the dialog carry on. A missing
    // group has offset 0, which differs from the one noted at the start.
    return cmd == CMD_DONE && g_keys.image_replaced && group_record_offset(g_image, group()) != g_dialog_record;
}

}  // namespace

void group_dialog() {
    GroupDialogState& d = g_group_dialog;
    // Noted before the form runs, since leaves compares against it and the name row below is tied
    // to this same offset.
    g_dialog_record = group_record_offset(g_image, group());
    d.row = uint8_t(std::min<int>(d.row, kRows - 1));
    const int x = value_x();
    const int flag_width = std::max(int(std::strlen(msg(kFlagClear))), int(std::strlen(msg(kFlagSet))));
    // The order must follow GroupRow: the callbacks and moves tell the rows apart by index alone.
    // Both reference rows share form_text and form_store, which pick the byte by that index.
    const FormRow rows[kFormRows] = {
        row_of(*find_setting(group_settings(), "name"), x, kFirstY, group_record_offset(g_image, group())),
        {.label = kLabels[1], .kind = row_choice, .x = x, .y = kFirstY + 1, .width = flag_width,
         .help_chapter = kListChapter, .help_topic = kFirstTopic + 1, .offer = flag_offer, .choose = flag_choose},
        {.label = kLabels[2], .kind = row_typed, .x = x, .y = kFirstY + 2, .type = field_whole, .width = kNumberWidth,
         .help_chapter = kListChapter, .help_topic = kFirstTopic + 2, .text = form_text, .store = form_store},
        {.label = kLabels[2], .kind = row_typed, .x = x + 4, .y = kFirstY + 2, .type = field_whole,
         .width = kNumberWidth, .help_chapter = kListChapter, .help_topic = kFirstTopic + 2, .text = form_text,
         .store = form_store},
    };
    Form form = window_form(rows, kDialog, form_draw, kMoves);
    form.image = g_image.bytes;
    form.leaving = leaving;
    form.leaves = leaves;
    PickList at;
    // Starts where the last visit ended, including which of the two reference numbers the cursor
    // was on.
    at.row = form_row_of(d);
    g_keys.help_chapter = kListChapter;
    run_form_over(kSave, form, at);
}

}  // namespace vrd
