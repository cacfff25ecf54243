#include "menu/menu_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "data/model.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

enum MenuIndex { menu_file, menu_model, menu_edit, menu_transfer, menu_setup, menu_help };

struct MenuSource {
    uint16_t title;
    uint16_t items[kMaxItems];
    int count;
};

constexpr MenuSource kMenuSources[kMenuCount] = {
    {80, {81, 86, 96, 103, 48, 113, 125, 127}, 8},
    {129, {}, 0},
    {132, {133, 134, 135, 136, 137, 138, 139, 140}, 8},
    {498, {500, 522, 529, 532, 547, 614, 617}, 7},
    {618, {619, 623, 645, 646}, 4},
    {647, {648, 656}, 2},
};

constexpr uint16_t kEditHandoverItem = 138;
constexpr uint16_t kMemoryMapItem = 617;

MenuItem item_of(uint16_t message) {
    HotKey h = hot_key(msg(message));
    return {message, h.pos, h.ch};
}

// Items that depend on the edit-menu flag and the memory-map option.
bool item_present(uint16_t message) {
    if (message == kEditHandoverItem) return g_edit.edit_menu != 0;
    if (message == kMemoryMapItem) return g_edit.memmap_option != 0;
    return true;
}

int text_width(const Menu& m) {
    int w = 0;
    for (int i = 0; i < m.count; ++i) w = std::max(w, int(std::strlen(msg(m.items[i].message))));
    return w;
}

int model_menu_width() {
    int w = 0;
    char line[80];
    for (int index = g_edit.v100_mode ? 2 : 0; index <= 5; ++index) {
        menu_line(line, sizeof line, index);
        w = std::max(w, int(std::strlen(line)));
    }
    return w + 6;
}

int title_length(int menu, int limit) {
    int len = int(std::strlen(msg(kMenuSources[menu].title)));
    return std::min(len, limit);
}

}  // namespace

void build_menu_tables() {
    for (int m = 0; m < kMenuCount; ++m) {
        Menu& menu = g_menus.menus[m];
        const MenuSource& src = kMenuSources[m];
        menu.title = src.title;
        menu.count = 0;
        for (int i = 0; i < src.count; ++i)
            if (item_present(src.items[i])) menu.items[menu.count++] = item_of(src.items[i]);
        menu.width = text_width(menu) + 4;
    }
    Menu* menus = g_menus.menus;
    menus[menu_model].count = g_edit.v100_mode ? 4 : 8;
    menus[menu_model].width = model_menu_width();

    menus[menu_file].column = 0;
    menus[menu_model].column = title_length(menu_file, 80) + 2;
    menus[menu_edit].column = menus[menu_model].column + title_length(menu_model, 80) + 2;
    menus[menu_transfer].column = menus[menu_edit].column + title_length(menu_edit, 12) + 2;
    menus[menu_setup].column = menus[menu_transfer].column + title_length(menu_transfer, 15) + 2;
    menus[menu_help].column = 79 - menus[menu_help].width;

    g_menus.answer_yes = item_of(84);
    g_menus.answer_no = item_of(85);
}

void menu_bar_line(int n) {
    char line[160];
    int len = std::snprintf(line, sizeof line, "  %s ", msg(kMenuSources[menu_file].title));
    for (int m = menu_model; m <= menu_setup; ++m)
        len += std::snprintf(line + len, sizeof line - size_t(len), " %s ", msg(kMenuSources[m].title));
    const uint8_t* s = g_edit.serial;
    const bool unset = s[0] == 0xFF && s[1] == 0xFF && s[2] == 0xFF && s[3] == 0xFF;
    if (g_edit.serial_valid == 1 && !unset) {
        unsigned long serial = (unsigned long)s[0] << 24 | (unsigned long)s[1] << 16 | (unsigned long)s[2] << 8 | s[3];
        std::snprintf(line + len, sizeof line - size_t(len), " ESN=%-10lu", serial);
    }
    line[80] = 0;

    char help[96];
    std::snprintf(help, sizeof help, "  F1=%s  ", msg(647));
    int help_len = std::min(int(std::strlen(help)), 80);

    char row[81];
    std::memset(row, ' ', 80);
    row[80] = 0;
    std::memcpy(row, line, std::strlen(line));
    std::memcpy(row + 80 - help_len, help, size_t(help_len));
    win_text_attr(n, 0, 0, colour_bar, row);
}

void run_menu_bar() {
    win_open(1);
    win_copy(1, 0);
    menu_bar_line(1);
    win_close(1);
    for (;;) {
        read_command();
        const int16_t c = g_keys.cmd;
        if (c == CMD_ESC || c == CMD_MENU) return;
    }
}

}  // namespace vrd
