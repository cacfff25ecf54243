// The form runner the edit screens are built on: a screen is a table of
// rows, each a value of the memory image (or of the screen's own data)
// with its label, its kind, when it is offered, its help words and its
// legend; one loop draws the screen, sets the help words, shows the
// legend, edits or reads a key, stores and moves. A screen adds only its
// own special cases, as hooks of a row or keys of its own.
#pragma once

#include <cstdint>
#include <span>

#include "ui/pick_list.h"

namespace vrd {

struct Setting;

// The text of a row's value: up to 40 characters and the NUL.
constexpr int kValueTextSize = 41;
using ValueText = char[kValueTextSize];

// Where a row's value lies in the image: offset and length in bytes, and
// for a toggle the bit within the byte.
struct ImageField {
    uint16_t offset = 0;
    uint8_t length = 1;
    uint8_t bit = 0;
};

enum RowKind : uint8_t {
    row_typed,   // typed with the line editor: field type and width
    row_toggle,  // F2 and Shift-F2 turn a bit over
    row_cycle,   // F2 steps forward, Shift-F2 back through codes shown as messages
    row_step,    // a number typed, or stepped by F2 and Shift-F2 from minimum to maximum
    row_choice,  // F2 and Shift-F2 change the value through the row's own choose
    row_action,  // Enter opens a sub-screen
};

// Rows that are not offered show "-", locked rows "*"; neither takes a
// change.
enum Offer : uint8_t { offer_yes, offer_no, offer_locked };

struct Form;

// What Enter does on a typed row whose text is as it was: nothing (the
// usual case), store it when the editor ran (a type whose own key ends the
// edit with the text unchanged), or store it always, even when Enter was
// the first key (for stores that do more than write the text back; the
// store is then told length -1).
enum UnchangedEntry : uint8_t { unchanged_skipped = 0, unchanged_stored_after_edit, unchanged_stored };

struct FormRow {
    const Setting* setting = nullptr;  // the catalogue's setting the row edits (ui/setting_row.h)
    uint16_t base = 0;                 // and the offset of its record
    int label = 0;  // message, 0 for none
    ImageField field = {};
    RowKind kind = row_typed;
    int x = 0, y = 0;  // where the value stands
    int type = 0, width = 0;  // typed and step rows: field type and width
    bool two_lines = false;   // typed rows: up to 64 characters, half at (x, y) and half at (x, y + 1)
    std::span<const uint8_t> codes = {};    // cycle rows: the codes in order
    std::span<const int> code_messages = {};  // and the message of each
    unsigned min = 0, max = 0, step = 1;  // step rows
    uint16_t help_chapter = 0, help_topic = 1000;
    int legend_set = -1;    // -1: the screen shows its own legend
    int legend_variant = 0;
    bool f2_chooses = false;  // typed rows: F2 and Shift-F2 end the editor and reach choose
    UnchangedEntry unchanged = unchanged_skipped;
    // Hooks; any may be left unset.
    Offer (*offer)(const Form& form, int row) = nullptr;
    // The value's text; a two-line row's is its field's.
    void (*text)(const Form& form, int row, ValueText& out) = nullptr;
    int (*store)(const Form& form, int row, char* text, int length) = nullptr;  // nonzero: stay on the row
    void (*choose)(const Form& form, int row, int16_t cmd) = nullptr;  // F2 and Shift-F2
    void (*open)(const Form& form, int row) = nullptr;                 // Enter on an action row
    void (*legend)(const Form& form, int row, int& set, int& variant) = nullptr;  // the legend per state
};

struct Form {
    std::span<const FormRow> rows;
    uint8_t* image = nullptr;  // the bytes the rows' fields lie in
    int window = 0;            // where the help, legend and marks are drawn
    uint8_t attr = 0;          // of the value being edited
    // Draws the screen with its values; the runner adds the marks of rows
    // not offered.
    void (*draw)(const Form& form, const PickList& at) = nullptr;
    // The screen's keys on the current row; Enter moves to the next row.
    std::span<const PickMove> moves = {};
    // Commands that leave the form besides Esc and Alt alone.
    bool (*leaves)(int16_t cmd) = nullptr;
    // Told after a row's value changed (a change key, or a stored text), for
    // what the screen sets along with it.
    void (*changed)(const Form& form, int row) = nullptr;
    // Asked before the form closes on a leaving command: false keeps it
    // open on its row.
    bool (*leaving)(const Form& form, int16_t cmd) = nullptr;
    bool locked_beeps = false;  // F2 and Shift-F2 on a row not offered beep once
    // Sees every key read on a row outside the editor before the runner
    // acts on it, and may change cmd.
    void (*key_read)(const Form& form, int row) = nullptr;
    void* context = nullptr;
};

// A form drawn in a dialog window: values edited in colour_window, F2 on
// a row not offered beeping once.
Form window_form(std::span<const FormRow> rows, int window, void (*draw)(const Form& form, const PickList& at),
                 std::span<const PickMove> moves, void* context = nullptr);

// What one turn on a row came to: Enter moved on, the row stays (a store
// that was refused, a changed choice), or another key, in `cmd`.
enum RowEnd : uint8_t { row_done, row_stays, row_key };

// One turn on one row: its help words and legend, then the editor or one
// key, and the change the key makes.
RowEnd run_form_row(const Form& form, int row);

// Runs the form from at.row until Esc, Alt alone or one of the form's
// leaving keys: the code that left it.
int16_t run_form(const Form& form, PickList& at);

// The same with the screen under the form kept in window save while it
// runs, and brought back after.
int16_t run_form_over(int save, const Form& form, PickList& at);

// Whether row is offered (no hook: always).
Offer row_offer(const Form& form, int row);

}  // namespace vrd
