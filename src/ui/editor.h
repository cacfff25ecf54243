// The line editor every typed value goes through: a fixed-width text
// buffer edited in place on the screen (its own window), with field types that
// choose the accepted characters and a few special rules (decimal point,
// tone codes, DTMF keys, the hidden Ctrl entry). Also the two-row variant
// for the one 64-character field.
#pragma once

#include <cstdint>

#include "ui/window_table.h"

namespace vrd {

constexpr int kEditorWindow = win_editor;

// Field types.
enum FieldType : int {
    field_whole = 0,     // whole numbers; "." ends the edit before it starts
    field_decimal = 1,   // decimal numbers, one "."
    field_dtmf = 2,      // DTMF strings
    field_text = 3,      // names and free text
    field_file = 4,      // DOS file names (F9 leaves with the position)
    field_path = 5,      // paths; typing edits the old text
    field_tone = 6,      // CTCSS tone or DCS code text
    field_file_name = 7, // DOS file names
    field_text_point = 8,// free text with one decimal point
    field_digits = 9,
    field_hex = 10,
    field_letters = 11,  // letters and "$"
    field_hex_blank = 12,
    field_ctrl = 13,     // digits, and the hidden Ctrl entry
    field_auto = 14,     // numbers that also take a one-letter answer
};

// The "F2 chooses" flag: while it is 1, F2 and Shift-F2 never start an
// edit (they reach the screen) and DTMF fields take no spaces.
inline uint8_t g_f2_chooses = 0;

// Shows text at (x, y) and reads the first key. -1: the key was not for
// this field (the caller acts on cmd). Otherwise the text's length when
// left with Esc, Enter, Alt or Ctrl-F10 (which undoes the edit), or the
// cursor position when left with a type's own key (F9 in type 4, F2 in
// type 6). text holds at least width + 1 bytes; widths of 40 and more are
// taken as 39.
int16_t edit_line(int x, int y, uint8_t attr, int width, int type, char* text);

// The same editor for a text of up to 64 characters shown as two rows of
// 32 at (x, y) and (x, y + 1).
int16_t edit_two_rows(int x, int y, uint8_t attr, int width, int type, char* text);

// Whether key_char (and cmd) belongs to the field type: 0 no, 1 yes, 2 yes
// and the edit starts on the old text.
int field_chars_accepted(int type);

}  // namespace vrd
