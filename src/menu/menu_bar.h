// The menu bar on row 0 and its six pull-down menus: their tables, built
// from the language texts, and the bar's loop.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kMenuCount = 6;

enum MenuIndex { menu_file, menu_model, menu_edit, menu_transfer, menu_setup, menu_help };
constexpr int kMaxItems = 8;

struct MenuItem {
    uint16_t message;
    int hot_pos;
    char hot;
};

struct Menu {
    uint16_t title;
    MenuItem items[kMaxItems];
    int count;
    int tab;     // column of its title's tab on the bar
    int column;  // of its box
    int width;   // of its box
};

struct MenuTables {
    Menu menus[kMenuCount];
    MenuItem answer_yes;  // message 84
    MenuItem answer_no;   // message 85
};

inline MenuTables g_menus;

// Recomputes the menu tables, hot keys and geometry from the current texts.
void build_menu_tables();

// Draws the menu bar line into row 0 of window n.
void menu_bar_line(int n);

// Draws the box of a menu over a copy of window 0 and shows it: the bar
// line, the title tab, the frame, the items (drawn by draw_items) and the
// menus' key legend.
void draw_menu_box(int menu, int selected, void (*draw_items)(int n, int menu, int selected));

// The box of a menu with its items, as the menu shows it, composed over
// a copy of window 0 in the open window n and not shown: for a preview.
void compose_menu_box(int n, int menu, int selected);

// Runs the menu bar until the user leaves it; the command code that ended
// it is left in `cmd`.
void run_menu_bar();

}  // namespace vrd
