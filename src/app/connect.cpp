/*
 * Fills three tables of function pointers, g_dialogs, g_tasks and g_setup_hooks, with the
 * functions that do the work. A message number from the data core passes through core_box_window,
 * which picks the window its box opens in. The connect functions only assign, so calling one again
 * changes nothing, but a hook reaches its function here only after its connect function has run.
 */
#include "app/connect.h"

#include <algorithm>
#include <cstdio>

#include "app/handover.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "output/help/help_viewer.h"
#include "menu/menu_bar.h"
#include "screens/files/file_dialogs.h"
#include "screens/list/list_screen.h"
#include "setup/end_of_work.h"
#include "setup/setup.h"
#include "text/language.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "text/messages.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kModelConfirmWindow = win_question;

// The warning lines of a model change, asked in the pick colour under the
// warning title.
bool confirm_model_change(const int* lines, int count) {
    const char* texts[3] = {"", "", ""};
    // Null lines or a count of 0 or less leave all three texts empty; a count of 5 is cut to 3,
    // the size of texts.
    for (int i = 0; lines && i < std::clamp(count, 0, 3); ++i) texts[i] = msg(lines[i]);
    beep(2);
    // Only an answer of 1 accepts the change; any other result refuses it.
    return confirm(kModelConfirmWindow, colour_pick, texts[0], texts[1], texts[2], title_warning) == 1;
}

// The boxes the data core asks for, by their (first) message; any other
// goes in the message box window.
struct CoreBox {
    int message;
    int window;
};
constexpr CoreBox kCoreBoxes[] = {
    {kMsgNoReceive, win_no_receive},
    {kMsgSpaceInText, win_space_error},
    {kMsgNotDataFile, win_entry_box},
    {kMsgOldVersion, win_old_version_info},
    {kMsgDamagedTables, win_old_version_info},
};

void core_message(int number) { message_in_window(number, core_box_window(number)); }

// The first message alone chooses the window, even where the table gives a later line another one.
void message_lines(int first, int count) { box_error_messages(core_box_window(first), first, count); }

// "Undone: group 2 channel 5 receive frequency" on the legend line.
void undone(bool redo, const char* what) {
    char text[100];
    // A longer text is cut to 99 characters and its end mark.
    std::snprintf(text, sizeof text, "%s: %s", msg(redo ? kMsgRedone : kMsgUndone), what);
    show_notice(text);
}

// The position is read at each draw, not when the hook is set.
void draw_setup_menu(int n) { compose_menu_box(n, menu_setup, g_edit.menu_pos[menu_setup]); }

}  // namespace

int core_box_window(int message) {
    for (const CoreBox& b : kCoreBoxes)
        if (b.message == message) return b.window;
    return win_message_box;
}

void connect_dialogs() {
    g_dialogs.beep = beep;
    g_dialogs.message = core_message;
    g_dialogs.message_lines = message_lines;
    g_dialogs.critical_error = show_critical_error;
    g_dialogs.confirm_model_change = confirm_model_change;
}

void connect_global_tasks() {
    g_tasks.help = help_open;
    g_tasks.end_of_work = end_of_work;
    g_tasks.quick_save = quick_save;
    g_tasks.hand_over = hand_over;
    g_tasks.redraw_list_rows = draw_visible_rows;
    g_tasks.undone = undone;
}

void connect_setup() {
    g_setup_hooks.draw_setup_menu = draw_setup_menu;
    g_setup_hooks.rebuild_menus = build_menu_tables;
    g_setup_hooks.bar_line = menu_bar_line;
}

}  // namespace vrd
