// The menu items: one table of every pull-down menu's items in order,
// each with its text and its command, and the model menu, which lists the
// models instead of texts.
#pragma once

#include <cstdint>
#include <span>

namespace vrd {

struct MenuEntry {
    int menu;
    uint16_t message;  // the item's text, which stays with its command
    void (*run)();     // nullptr: not available in this version; the menu stays open
};

// The items of the pull-down menus, menu by menu in bar order.
std::span<const MenuEntry> menu_entries();

// Runs the command of item `message` of `menu`; the command code it
// leaves in `cmd` tells the menu whether to close.
void run_menu_command(int menu, uint16_t message);

// The model menu's loop; returns the code that ended it.
int16_t run_model_menu();

}  // namespace vrd
