/*
 * Edits nine scan settings of the image header in one form, with every step written straight into
 * g_image. The "header_options" settings supply labels, widths and the usual row behaviour; the
 * scan type, resume and range rows then get hooks of their own. The entry function measures the
 * widths, builds the rows and hands them to run_form_over together with draw and the moves. The
 * resume modes on offer depend on the scan type, so a step of the type has to be followed by
 * correct_resume.
 */
#include "screens/header_options/header_options_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/catalogue.h"
#include "data/image.h"
#include "screens/edit_lines/edit_lines.h"
#include "text/language.h"
#include "text/legend_sets.h"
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

// The cursor row, kept from one visit to the next.
uint8_t g_header_options_row = 0;

constexpr int kRows = 9;
constexpr int kMsgTitle = 324;
constexpr int kBoxX = 10, kBoxY = 5, kBoxHeight = 13;
constexpr int kLabelX = 12, kFirstY = 8;
// Places in the order of the "header_options" section. If that order changes these have to follow,
// or the hooks land on other settings.
constexpr int kScanTypeRow = 0, kResumeRow = 3, kRangeRow = 6;
constexpr uint8_t kScanNone = kUnset;

struct Layout {
    int label_width;
    int value_width;
};

// ---- the rows' own cases -----------------------------------------------------

// Leaving the scan type: resume modes the new type has no room for go back
// to "0".
void correct_resume() {
    const uint8_t b20 = g_image.byte(kModeByte);
    uint8_t& resume = g_image.byte(kHeaderRow3);
    // The bytes hold digit characters, so the test is against '4' and not 4; a mode that still
    // fits stays as it is.
    if (b20 == kScanNone && (resume == '4' || resume == '5')) resume = '0';
    if (b20 == '1' && (resume == '2' || resume == '3')) resume = '0';
}

void step_scan_type(const Form& form, int row, int16_t cmd) {
    step_setting(*form.rows[size_t(row)].setting, form.image, cmd);
    correct_resume();
}

// The resume modes the scan type has room for: four without a scan type,
// and none of "2" and "3" with scan type "1".
void step_resume(const Form&, int, int16_t cmd) {
    const bool forward = cmd == CMD_F2;
    const uint8_t b20 = g_image.byte(kModeByte);
    const int top = b20 == kScanNone ? 3 : 5;
    uint8_t& resume = g_image.byte(kHeaderRow3);
    int v = resume - '0';
    // A byte outside '0' to top counts as 0 before the step: 0xFF gives 207, becomes 0, and F2
    // then leads to "1".
    if (v < 0 || v > top) v = 0;
    v = forward ? (v == top ? 0 : v + 1) : (v == 0 ? top : v - 1);
    // With scan type "1" the step jumps the gap: forward from 1 gives 2, made 4; backward from 4
    // gives 3, made 1.
    if (b20 == '1' && (v == 2 || v == 3)) v = forward ? 4 : 1;
    resume = uint8_t('0' + v);
}

// The scan range is told by bit 0 of its byte, which the group dialog's
// flag shares: its choice is the one whose code has that bit ("0", "1"),
// and F2 writes the other one's code.
const Choice& range_choice(const Form& form, int row, int bit) { return form.rows[size_t(row)].setting->rules->choices[size_t(bit)]; }
int range_bit() { return g_image.byte(kHeaderRow6) & 1; }
void range_text(const Form& form, int row, ValueText& out) {
    std::snprintf(out, sizeof out, "%s", msg(range_choice(form, row, range_bit()).message));
}
// With two choices both directions lead to the other one, so the command is not used. The whole
// byte is replaced, not bit 0 alone.
void step_range(const Form& form, int row, int16_t) { g_image.byte(kHeaderRow6) = uint8_t(range_choice(form, row, 1 - range_bit()).value); }

void legend(const Form& form, int row, int& set, int& variant) {
    const FormRow& r = form.rows[size_t(row)];
    if (r.kind == row_typed && row_offer(form, row) == offer_yes) {
        set = legend_move_store_next, variant = shift_previous;
    } else if (row_offer(form, row) != offer_yes) {
        set = legend_move, variant = shift_none;
    } else {
        set = legend_move_select, variant = shift_select;
    }
}

// ---- the frame -----------------------------------------------------------------

void draw(const Form& form, const PickList& at) {
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int n = win_edit_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.label_width + l.value_width + 1 + 9, kBoxHeight, msg(kMsgTitle));
    for (int row = 0; row < kRows; ++row) {
        const FormRow& r = form.rows[size_t(row)];
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, r.setting->rules->unit_text};
        ValueText value;
        r.text(form, row, value);
        if (row_offer(form, row) == offer_no) std::snprintf(value, sizeof value, "%.*s", l.value_width, "----------");
        const bool current = row == at.row;
        draw_edit_line(n, line, msg(r.label), value, current, current && !(r.kind == row_typed && row_offer(form, row) == offer_yes));
    }
    win_close(n);
    g_header_options_row = uint8_t(at.row);
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, [](PickList& at) { at.row = wrap_step(at.row, kRows, 1); }},
    {CMD_UP, [](PickList& at) { at.row = wrap_step(at.row, kRows, -1); }},
};

}  // namespace

void reset_header_options_screen() { g_header_options_row = 0; }

void header_options_screen() {
    const std::span<const Setting> settings = section_settings("header_options");
    Layout l{0, 4};
    FormRow rows[kRows];
    for (int row = 0; row < kRows; ++row) {
        const Setting& s = settings[size_t(row)];
        l.label_width = std::max(l.label_width, int(std::strlen(msg(s.row.label))));
        l.value_width = std::max(l.value_width, setting_width(s));
    }
    // A second pass, because the value column starts after the widest label, which is known only
    // once the first pass is through.
    for (int row = 0; row < kRows; ++row) {
        rows[row] = row_of(settings[size_t(row)], value_x({kLabelX, 0, l.label_width, 0, 0}), kFirstY + row);
        rows[row].legend = legend;
    }
    // These go in after row_of, whose result replaces the whole row and would wipe hooks set
    // earlier.
    rows[kScanTypeRow].choose = step_scan_type;
    rows[kResumeRow].choose = step_resume;
    rows[kRangeRow].text = range_text;
    rows[kRangeRow].choose = step_range;
    Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
    form.image = g_image.bytes;
    PickList at{kRows, g_header_options_row};
    run_form_over(win_edit_save, form, at);
}

}  // namespace vrd
