// What the menu items do: one table per menu from item to command, and the
// model menu, which lists the models instead of texts.
#pragma once

#include <cstdint>

namespace vrd {

// Runs the command of item `message` at position `pos` of `menu`; the
// command code it leaves in `cmd` tells the menu whether to close.
void run_menu_command(int menu, uint16_t message, int pos);

// The model menu's loop; returns the code that ended it.
int16_t run_model_menu();

}  // namespace vrd
