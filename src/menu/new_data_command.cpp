/*
 * Replaces the current data by default data once a warning has been confirmed, then closes the
 * menus.
 */
#include "menu/new_data_command.h"

#include <cstdio>

#include "data/defaults.h"
#include "menu/menu_bar.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kNewDataWindow = win_question;
constexpr int kLineMax = 40;

}  // namespace

void new_data_command() {
    char line[kLineMax + 1];
    std::snprintf(line, sizeof line, "%s", msg(kMsgDataChanges));
    beep(2);
    if (confirm(kNewDataWindow, colour_pick, line, nullptr, nullptr, title_warning) != 1) return;
    new_data();
    g_keys.cmd = CMD_ESC;
    // Comes after new_data, so that the menu tables are built from the state it leaves behind.
    build_menu_tables();
}

}  // namespace vrd
