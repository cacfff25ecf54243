// The key-function editing of the key assignment screens: stepping and
// the letter search through the function table of the core
// (data/key_functions.h), and the same for the three-way setting.
#pragma once

#include <cstdint>

#include "data/key_functions.h"

namespace vrd {

// The next (CMD_F2) or previous (CMD_SHIFT_F2) offered function after code.
uint8_t step_function(uint8_t code, int row, int16_t command, int list);

// The letter search: the next offered function after position whose name
// begins with character; position is kept by the caller between searches.
// Returns the code found, or code when none matches (position then goes
// to the stored code's entry).
uint8_t search_function(uint16_t character, uint8_t& position, uint8_t code, int row, int list);

// The three-way setting: a step, and the letter search over its own table.
uint8_t step_three_way(uint8_t value, int16_t command);
uint8_t search_three_way(uint16_t character, uint8_t& position, uint8_t value);

}  // namespace vrd
