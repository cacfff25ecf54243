/*
 * Runs a screen made of a table of rows. run_form draws the screen, overwrites the values of rows
 * not offered with marks, gives the current row one turn through run_form_row, then leaves, stays
 * or moves according to the turn's RowEnd and the command in g_keys.cmd. A turn either hands the
 * value to the line editor in typed_row or reads one key, and its changes go through a row's hooks
 * or straight into the image bytes. RowEnd and g_keys.cmd belong together, so code that runs
 * between reading a key and the end of a turn must leave in cmd what the loop should act on.
 */
#include "ui/form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/language.h"
#include "ui/colour.h"
#include "ui/legend.h"
#include "ui/editor.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {


bool is_f2(int16_t cmd) { return cmd == CMD_F2 || cmd == CMD_SHIFT_F2; }

// Null when the form has no image, so callers test the result or pass it to text_of_image, which
// turns null into an empty text.
uint8_t* field_bytes(const Form& form, const FormRow& r) { return form.image ? form.image + r.field.offset : nullptr; }

// The value's text: the row's own, a step row's number, or the field's
// bytes as the editor starts on them.
void value_text(const Form& form, int row, ValueText& out) {
    const FormRow& r = form.rows[row];
    out[0] = 0;
    if (r.text) {
        r.text(form, row, out);
        return;
    }
    const uint8_t* bytes = field_bytes(form, r);
    if (!bytes) return;
    if (r.kind == row_cycle) {
        // A code that is not in the list shows the first message, in step with change, which also
        // counts it as the first. A code without a message leaves the text empty.
        const auto at = std::find(r.codes.begin(), r.codes.end(), bytes[0]);
        const size_t i = at == r.codes.end() ? 0 : size_t(at - r.codes.begin());
        if (i < r.code_messages.size()) std::snprintf(out, kValueTextSize, "%s", msg(r.code_messages[i]));
        return;
    }
    if (r.kind == row_step) {
        std::snprintf(out, kValueTextSize, "%u", unsigned(bytes[0]));
        return;
    }
    // The limit leaves room for the NUL: a field of 60 bytes gives at most 40 characters.
    text_of_image(bytes, std::min<int>(r.field.length, kValueTextSize - 1), out);
}

// A typed row's text while it is edited: the value's text, or the up to
// 64 characters of a two-line row's field.
constexpr int kEditTextSize = 65;
using EditText = char[kEditTextSize];

void edit_text(const Form& form, int row, EditText& out) {
    const FormRow& r = form.rows[row];
    if (r.two_lines) {
        text_of_image(field_bytes(form, r), std::min<int>(r.field.length, kEditTextSize - 1), out);
        return;
    }
    ValueText value;
    value_text(form, row, value);
    // Fills only the first 41 of the 65 bytes; the rest stay zero because typed_row clears the
    // buffer first.
    std::memcpy(out, value, sizeof value);
}

// A typed text into the field, padded with blanks; a blank one becomes
// the image's empty text.
int store_text(const Form& form, const FormRow& r, const char* text) {
    uint8_t* bytes = field_bytes(form, r);
    if (!bytes) return 0;
    const size_t length = std::strlen(text);
    // Longer texts are cut at the field's length. "AB" in a field of 4 becomes "AB" and two
    // blanks, while an empty text becomes four blanks, which blank_to_empty then turns into 0xFF
    // bytes.
    for (int i = 0; i < r.field.length; ++i) bytes[i] = i < int(length) ? uint8_t(text[i]) : uint8_t(' ');
    blank_to_empty(bytes, r.field.length);
    return 0;
}

void tell_changed(const Form& form, int row) {
    if (form.changed) form.changed(form, row);
}

// F2 and Shift-F2 on a row that changes without the editor.
void change(const Form& form, int row, int16_t cmd) {
    const FormRow& r = form.rows[row];
    uint8_t* bytes = field_bytes(form, r);
    switch (r.kind) {
    case row_toggle:
        if (bytes) bytes[0] ^= r.field.bit;
        break;
    case row_cycle: {
        if (!bytes || r.codes.empty()) break;
        const int count = int(r.codes.size());
        const auto at = std::find(r.codes.begin(), r.codes.end(), bytes[0]);
        // A code that is none of the row's counts as the first.
        const int now = at == r.codes.end() ? 0 : int(at - r.codes.begin());
        // Callers pass only F2 or Shift-F2, so a command other than F2 means one step back.
        bytes[0] = r.codes[size_t(wrap_step(now, count, cmd == CMD_F2 ? 1 : -1))];
        break;
    }
    case row_step:
        // The value lives in one byte, so a step row's maximum must not exceed 255.
        if (bytes) bytes[0] = uint8_t(step_value(bytes[0], r.min, r.max, r.step, cmd));
        break;
    default:
        if (r.choose) r.choose(form, row, cmd);
        break;
    }
    tell_changed(form, row);
}

void show_row_legend(const Form& form, int row) {
    const FormRow& r = form.rows[row];
    int set = r.legend_set;
    int variant = r.legend_variant;
    // The hook starts from the row's own set and variant and may replace either. A negative set
    // after it draws nothing, which leaves the screen's own legend standing.
    if (r.legend) r.legend(form, row, set, variant);
    if (set < 0) return;
    win_open(form.window);
    show_legend(form.window, set, variant);
    win_close(form.window);
}

// Edits a local copy of the value, so nothing reaches the image until Enter has passed the tests
// below. The editor returns only a length; the key that ended it is taken from g_keys.cmd.
RowEnd typed_row(const Form& form, int row) {
    const FormRow& r = form.rows[row];
    EditText text = {};
    edit_text(form, row, text);
    EditText before;
    std::memcpy(before, text, sizeof before);
    const bool step = r.kind == row_step;
    // A step row's F2 steps the value instead of starting an edit.
    const bool chooses = step || r.f2_chooses;
    // Raised only around the editor call. It makes the editor refuse F2 as a first key and return
    // -1 with the command still in g_keys.cmd, which the F2 test below needs. Left at 1, it would
    // stop F2 from starting edits in other fields.
    if (chooses) g_f2_chooses = 1;
    const int type = step ? field_whole : r.type;
    const int16_t edited = r.two_lines ? edit_two_rows(r.x, r.y, form.attr, r.width, type, text)
                                       : edit_line(r.x, r.y, form.attr, r.width, type, text);
    if (chooses) g_f2_chooses = 0;
    const int16_t cmd = g_keys.cmd;
    if (is_f2(cmd) && (step || r.choose)) {
        change(form, row, cmd);
        return row_stays;
    }
    // With Esc, Ctrl-F10 or a movement key the local text is simply dropped.
    if (cmd != CMD_ENTER) return row_key;
    const int16_t length = edited;
    // A negative length here means that Enter was pressed without an edit, and only
    // unchanged_stored goes on to store. After an edit, only unchanged_skipped compares the texts,
    // so "12" typed over "12" stores nothing.
    if (length < 0) {
        if (r.unchanged != unchanged_stored) return row_done;
    } else if (r.unchanged == unchanged_skipped && std::strcmp(text, before) == 0) {
        return row_done;
    }
    if (r.store) {
        // A refused store returns before tell_changed, so the form hears only of values that were
        // taken.
        if (r.store(form, row, text, length) != 0) return row_stays;
    } else if (step) {
        // The maximum comes before the minimum in this call, unlike in step_value. An emptied text
        // reads as 0 and is raised to the minimum.
        if (uint8_t* bytes = field_bytes(form, r)) bytes[0] = uint8_t(number_in_range(text, r.max, r.min));
    } else {
        store_text(form, r, text);
    }
    tell_changed(form, row);
    return row_done;
}

}  // namespace

Offer row_offer(const Form& form, int row) {
    const FormRow& r = form.rows[row];
    return r.offer ? r.offer(form, row) : offer_yes;
}

RowEnd run_form_row(const Form& form, int row) {
    const FormRow& r = form.rows[row];
    g_keys.help_topic = r.help_topic;
    g_keys.help_chapter = r.help_chapter;
    show_row_legend(form, row);
    // Asked once, before the key is read, and kept for the whole turn. A typed row that is not
    // offered skips the editor and just reads a key.
    const bool offered = row_offer(form, row) == offer_yes;
    if (offered && (r.kind == row_typed || r.kind == row_step)) return typed_row(form, row);
    read_command();
    // Must run before cmd is copied, because the hook may replace the command.
    if (form.key_read) form.key_read(form, row);
    const int16_t cmd = g_keys.cmd;
    if (offered && is_f2(cmd) && r.kind != row_action) {
        change(form, row, cmd);
        return row_stays;
    }
    if (!offered && is_f2(cmd) && form.locked_beeps) {
        beep(1);
        return row_stays;
    }
    if (cmd != CMD_ENTER) return row_key;
    if (offered && r.kind == row_action && r.open) {
        r.open(form, row);
        // The key that left the sub-screen does not leave this form too,
        // unless the program is ending.
        if (!g_keys.quit) g_keys.cmd = CMD_NONE;
        return row_stays;
    }
    // Enter on a toggle, cycle or choice row, or on a row not offered, changes nothing and moves
    // on.
    return row_done;
}

// The caller's list keeps the row on which the form was left. A form without rows returns CMD_ESC
// at once, before the row is clamped to a range that would be empty.
int16_t run_form(const Form& form, PickList& at) {
    at.count = int(form.rows.size());
    if (at.count == 0) return CMD_ESC;
    at.row = std::clamp(at.row, 0, at.count - 1);
    for (;;) {
        if (form.draw) form.draw(form, at);
        // The marks come after draw because they cover values it may have put there, and they are
        // renewed on every pass.
        for (int i = 0; i < at.count; ++i) {
            const Offer offer = row_offer(form, i);
            if (offer == offer_yes) continue;
            // The mark fills the value's width.
            ValueText mark;
            // A width of 0 still gets one mark, and the top limit of 40 leaves room for the NUL.
            const int n = std::clamp(form.rows[i].width, 1, kValueTextSize - 1);
            std::memset(mark, offer == offer_no ? '-' : '*', size_t(n));
            mark[n] = 0;
            win_open(form.window);
            win_text(form.window, form.rows[i].x, form.rows[i].y, mark);
            win_close(form.window);
        }
        const RowEnd end = run_form_row(form, at.row);
        const int16_t cmd = g_keys.cmd;
        // Tested before the turn's result, so a form that names Enter in leaves closes on it
        // instead of moving to the next row. Any store has already happened by then. If leaving
        // refuses, the form is redrawn on the same row.
        if (cmd == CMD_ESC || cmd == CMD_MENU || (form.leaves && form.leaves(cmd))) {
            if (!form.leaving || form.leaving(form, cmd)) return cmd;
            continue;
        }
        if (end == row_done) {
            at.row = wrap_step(at.row, at.count, 1);
            continue;
        }
        if (end == row_stays) continue;
        for (const PickMove& m : form.moves)
            if (m.cmd == cmd) m.apply(at);
    }
}

int16_t run_form_over(int save, const Form& form, PickList& at) {
    win_open(save);
    const int16_t cmd = run_form(form, at);
    win_close(save);
    return cmd;
}

// Rows and moves are spans, so the tables behind them must outlive the form. The image stays null
// here: unless the caller sets it, rows need hooks to show and change their values.
Form window_form(std::span<const FormRow> rows, int window, void (*draw)(const Form& form, const PickList& at),
                 std::span<const PickMove> moves, void* context) {
    Form form;
    form.rows = rows;
    form.window = window;
    form.attr = colour_window;
    form.draw = draw;
    form.moves = moves;
    form.context = context;
    form.locked_beeps = true;
    return form;
}

}  // namespace vrd
