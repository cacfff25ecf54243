// The common options screen: the radio-wide settings of the header and
// the common block on one two-column page, and the entries that open
// their sub-screens.
#pragma once

#include <cstdint>

#include "data/offers.h"  // selection_allowed, which step_selection follows

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_common_options_screen();

// Runs the screen until the user leaves it, then makes the key functions
// agree with the selection ports.
void common_options_screen();

// The next (CMD_F2) or previous (CMD_SHIFT_F2) code item may hold.
uint8_t step_selection(int item, int16_t command);

// The check on leaving: without the option unit on a selection port no
// key may keep the option-unit function.
void option_unit_leaving_check();

}  // namespace vrd
