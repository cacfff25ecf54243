/*
 * Shows the test entries as two side-by-side blocks of eight rows, each entry with two editable
 * cells, and lets the cursor move over them. The screen function builds one form row per cell,
 * numbered entry by entry, and hands them to the form together with the draw function and the move
 * table. Drawing also stores the cursor's entry and field, which the next visit starts from. Both
 * drawing and row building take the distance between the blocks from the same heading width, so
 * they must agree on it.
 */
#include "screens/fcc_test/fcc_test_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/model.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Where the screen stands, kept from one visit to the next.
struct FccTestCursor {
    uint8_t entry = 0;  // 0..15
    uint8_t field = 0;  // 0 channel number, 1 offset
};

FccTestCursor g_fcc_test_cursor;

constexpr int kMsgBandFirst = 450, kMsgNumber = 18, kMsgChannel = 452, kMsgUnset = 453;
constexpr int kBoxX = 15, kBoxY = 2, kBoxWidth = 55, kBoxHeight = 14;
constexpr int kBandY = 4, kRuleY = 5, kHeadingY = 6, kFirstY = 7;
constexpr int kNumberX = 18, kChannelX = 24, kOffsetX = 32;
constexpr int kStatusX = 30, kStatusY = 15;
constexpr int kFrequencyX = 2, kReceiveY = 22, kTransmitY = 23;
constexpr int kBlockRows = 8;
constexpr int kCells = kTestEntries * 2;

// Cells run entry by entry, channel number before offset: cell 19 is field 1 of entry 9, and
// cell_of(9, 1) gives 19 again.
int entry_of(int cell) { return cell / 2; }
int field_of(int cell) { return cell % 2; }
int cell_of(int e, int field) { return e * 2 + field; }

// The status line's frequencies, blank when unset.
void frequency_text(int e, int which, ValueText& out) {
    // Record e starts e record sizes after the table's base in the image; which picks the setting
    // in it, 0 for the receive and 1 for the transmit frequency.
    const RecordList& table = test_frequency_list();
    setting_value_text(table.settings[size_t(which)], g_image.bytes + table.base + table.size * e, kFrequencyText, out);
}

// The step from the left block to the right one, measured on the formatted heading because message
// lengths vary. A number label of up to 4 characters gives 23 + 3 = 26 columns.
int header_width() {
    char header[81];
    std::snprintf(header, sizeof header, "%-4s  FCC %-13.13s", msg(kMsgNumber), msg(kMsgChannel));
    return int(std::strlen(header)) + 3;
}

void draw(const Form& form, const PickList& at) {
    const int e_now = entry_of(at.row);
    // Saved on every draw, so the position is already kept however the form ends.
    g_fcc_test_cursor = {uint8_t(e_now), uint8_t(field_of(at.row))};
    const int n = win_edit_screen;
    const int w = header_width();
    win_open(n);
    box_titled(n, kBoxX, kBoxY, kBoxWidth, kBoxHeight, msg(form.rows[0].label));
    win_frame_row(n, kBoxX, kBandY, kBoxWidth, kFrameInner);
    char line[81];
    std::snprintf(line, sizeof line, "( %s )", msg(kMsgBandFirst + fcc_band_of_image(g_image)));
    // Cuts the text at 53 characters, the room between the box's side borders, so a long band name
    // cannot overwrite the right one.
    line[kBoxWidth - 2] = 0;
    win_text(n, kBoxX + 1, kBandY, line);
    win_frame_row(n, kBoxX, kRuleY, kBoxWidth, kFrameTitle);
    std::snprintf(line, sizeof line, "%-4s  FCC %-13.13s", msg(kMsgNumber), msg(kMsgChannel));
    win_text(n, kNumberX, kHeadingY, line);
    win_text(n, kNumberX + w, kHeadingY, line);
    for (int e = 0; e < kTestEntries; ++e) {
        // Entry 11 lands in the second block (11 / 8 = 1) on its fourth row (11 % 8 = 3), which is
        // y 10.
        const int dx = w * (e / kBlockRows);
        const int y = kFirstY + e % kBlockRows;
        std::snprintf(line, sizeof line, "%2d", e + 1);
        win_text(n, kNumberX + dx, y, line);
        for (int field = 0; field < 2; ++field) {
            const FormRow& r = form.rows[size_t(cell_of(e, field))];
            ValueText value;
            r.text(form, cell_of(e, field), value);
            win_text(n, r.x, r.y, value);
        }
    }
    const int dx = w * (e_now / kBlockRows);
    const int y = kFirstY + e_now % kBlockRows;
    win_attr_run(n, kNumberX + dx, y, colour_field, 2);
    if (field_of(at.row) == 1) win_attr_run(n, kOffsetX + dx, y, colour_field, form.rows[size_t(at.row)].width);
    ValueText rx;
    frequency_text(e_now, 0, rx);
    char shown[kValueTextSize + 4];
    // An unset frequency comes back as an empty text, and the unset message then stands there
    // without "MHz".
    if (rx[0])
        std::snprintf(shown, sizeof shown, "%s MHz", rx);
    else
        std::snprintf(shown, sizeof shown, "%s", msg(kMsgUnset));
    std::snprintf(line, sizeof line, "< %s%2d : %-14s >", msg(kMsgNumber), e_now + 1, shown);
    win_text(n, kStatusX, kStatusY, line);
    show_legend(n, legend_store, shift_none);
    // The two frequency lines are written only while the cursor is on a channel number.
    if (field_of(at.row) == 0) {
        ValueText tx;
        frequency_text(e_now, 1, tx);
        std::snprintf(line, sizeof line, "STR:%s", rx);
        win_text(n, kFrequencyX, kReceiveY, line);
        std::snprintf(line, sizeof line, "STR:%s", tx);
        win_text(n, kFrequencyX, kTransmitY, line);
    }
    win_close(n);
}

// The entry on the same row of the other block: 3 gives 11, and 11 gives 19 % 16 = 3.
int other_block(int e) { return (e + kBlockRows) % kTestEntries; }

void next_entry(PickList& at) { at.row = cell_of((entry_of(at.row) + 1) % kTestEntries, field_of(at.row)); }
// Adding the entry count before taking 1 keeps the remainder from going negative, so entry 0 wraps
// to the last one.
void previous_entry(PickList& at) {
    at.row = cell_of((entry_of(at.row) + kTestEntries - 1) % kTestEntries, field_of(at.row));
}
// From an offset the cursor crosses to the channel number on the same row of the other block, so
// four steps return it to its start; left walks the same ring backwards.
void right(PickList& at) {
    const int e = entry_of(at.row);
    at.row = field_of(at.row) == 0 ? cell_of(e, 1) : cell_of(other_block(e), 0);
}
void left(PickList& at) {
    const int e = entry_of(at.row);
    at.row = field_of(at.row) == 1 ? cell_of(e, 0) : cell_of(other_block(e), 1);
}

constexpr PickMove kMoves[] = {{CMD_DOWN, next_entry}, {CMD_UP, previous_entry}, {CMD_RIGHT, right}, {CMD_LEFT, left}};

}  // namespace

void reset_fcc_test_screen() { g_fcc_test_cursor = {}; }

void fcc_test_screen() {
    const int w = header_width();
    const RecordList& table = fcc_test_list();
    FormRow rows[kCells];
    for (int cell = 0; cell < kCells; ++cell) {
        const int e = entry_of(cell);
        const int x = (field_of(cell) == 0 ? kChannelX : kOffsetX) + w * (e / kBlockRows);
        // The last argument is the record's byte offset within the image, which is why the form's
        // image is set to the start of the image bytes below.
        rows[cell] = row_of(table.settings[size_t(field_of(cell))], x, kFirstY + e % kBlockRows, uint16_t(table.base + table.size * e));
    }
    Form form = window_form(rows, win_edit_screen, draw, kMoves);
    form.image = g_image.bytes;
    PickList at{kCells, cell_of(g_fcc_test_cursor.entry, g_fcc_test_cursor.field)};
    run_form_over(win_edit_save, form, at);
}

}  // namespace vrd
