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

// The model change flow for model index m; leaves the command code 0 when
// the change was made. Set by the model dialogs; while unset, choosing a
// model does nothing.
inline void (*g_model_change_flow)(uint8_t m) = nullptr;

}  // namespace vrd
