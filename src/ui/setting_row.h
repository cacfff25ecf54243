// Form rows made from the field catalogue: a setting's label, help words
// and legend come from its screen row, its kind from its kind and rules,
// its value text from its choices' messages and numbers, and its store
// from the one codec with the screens' policy (a number out of range is
// limited to its bound with a beep). A screen takes these rows and adds
// only its own special cases as hooks.
#pragma once

#include <cstdint>

#include "data/catalogue.h"
#include "ui/form.h"

namespace vrd {

// A row for the setting with its value at (x, y); a setting of a record
// list lies in the record at base.
FormRow row_of(const Setting& s, int x, int y, uint16_t base = 0);

// The width of the setting's value field: its widest message or its
// least number width, or its characters.
int setting_width(const Setting& s);

// The text the screens show for the setting's value in `image` (or its
// record), fitted to width.
void setting_value_text(const Setting& s, const uint8_t* image, int width, ValueText& out);

// F2 (forward) or Shift-F2 (back) on a setting of choices or numbers.
void step_setting(const Setting& s, uint8_t* image, int16_t cmd);

// A typed text stored as the screens store it; nonzero when it is
// refused (a DTMF code with a space, a frequency beyond the digits) or
// cleared (a frequency) and the cursor stays. length is the editor's
// result (0: the field was emptied), -1 the text's own.
int store_typed_setting(const Setting& s, uint8_t* image, const char* text, int length = -1);

}  // namespace vrd
