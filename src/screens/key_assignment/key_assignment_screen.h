// The key assignment screen: a function for each programmable key of the
// radio, with the two-key screen of the portables and the keypad screen
// behind it, and the function pick list all three share.
#pragma once

#include <cstdint>

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_key_assignment_screen();

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void key_assignment_screen();

// The pick list of the functions offered on row `row` of list `list`
// (a FunctionList): the chosen code, or code when the user leaves it.
// cmd is left as the last command read in the list.
uint8_t pick_function(uint8_t code, int row, int list);

}  // namespace vrd
