#include "menu/menu_commands.h"

#include <algorithm>
#include <cstdio>

#include "data/image.h"
#include "data/model.h"
#include "menu/menu_bar.h"
#include "menu/new_data_command.h"
#include "output/memory_map/memory_map.h"
#include "screens/common_options/common_options_screen.h"
#include "screens/dtmf/dtmf_screen.h"
#include "screens/fcc_test/fcc_test_screen.h"
#include "screens/files/file_dialogs.h"
#include "screens/header_options/header_options_screen.h"
#include "screens/key_assignment/key_assignment_screen.h"
#include "screens/message_text/two_line_text_screen.h"
#include "screens/model/model_flow.h"
#include "screens/test_frequency/test_frequency_screen.h"
#include "screens/tone_sets/tone_set_screen.h"
#include "setup/setup.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// These items go through global_key with a key's command code, so menu and key share one path.
void save_current() { global_key(CMD_F4); }
void hand_over_f5() { global_key(CMD_F5); }
void end_work() { global_key(CMD_F3); }
void help_topic_item() { global_key(CMD_F1); }
// The hand-over belongs to the program frame, which installs it as the
// global task the hand-over keys run.
void hand_over(int type, int kind) {
    // Without an installed task a hand-over does nothing.
    if (g_tasks.hand_over) g_tasks.hand_over(type, kind);
}

void edit_hand_over() { hand_over(4, 0); }

// The VHF and UHF models list their test frequencies; the 800 and 900 MHz
// models take them by FCC channel number.
void edit_test_frequencies() {
    const uint8_t m = image_model_index(program_view());
    if (m >= kModelCount) return;
    if (kModels[m].test_screen == test_by_frequency)
        test_frequency_screen();
    else
        fcc_test_screen();
}

// Transfer items 0 to 5: hand-over types 6 to 9, 1 and 5.
void transfer_hand_over() {
    // Six items share this function, which tells them apart by the remembered menu position, not
    // by message. Position 4 sets chapter 18 and hands over type 1, so the order of the transfer
    // entries in kEntries must match this list.
    static constexpr int kTypes[] = {6, 7, 8, 9, 1, 5};
    const int pos = g_edit.menu_pos[menu_transfer];
    g_keys.help_chapter = uint16_t(14 + pos);
    if (pos < 6) hand_over(kTypes[pos], 0);
}

// The screen under the menus is drawn again after the shell.
void dos_shell() {
    shell_to_dos();
    g_keys.cmd = CMD_ESC;
}

void colour_setting() {
    setup_colours();
    // The topic word of an index page, the same value the help rule for this item sets.
    g_keys.help_topic = 1000;
}

// The full memory map, over the screen as it stands.
void full_memory_map() {
    // Repeats the test that keeps the item off the menu, so the command has no effect without the
    // option however it is reached.
    if (!g_edit.memmap_option) return;
    win_open(win_memory_map_save);
    memory_map();
    win_close(win_memory_map_save);
}

// The order within a menu is the order on screen, and positions are used elsewhere: by the help
// rules, by the separators of the file menu and by transfer_hand_over. Moving or inserting an
// entry means changing those too.
constexpr MenuEntry kEntries[] = {
    {menu_file, 81, new_data_command},
    {menu_file, 86, open_command},     // open
    {menu_file, 96, save_current},     // save, as F4
    {menu_file, 103, save_as_command}, // save under a new name
    {menu_file, 48, delete_command},   // delete
    {menu_file, 113, hand_over_f5},    // hand-over type 2, as F5
    {menu_file, 125, dos_shell},
    {menu_file, 127, end_work},        // end of work, as F3
    {menu_edit, 133, common_options_screen},
    {menu_edit, 134, key_assignment_screen},
    {menu_edit, 135, header_options_screen},
    {menu_edit, 136, dtmf_screen},
    {menu_edit, 137, tone_set_screen},
    {menu_edit, 138, edit_hand_over},
    {menu_edit, 139, edit_test_frequencies},
    {menu_edit, 140, two_line_text_screen},
    {menu_transfer, 500, transfer_hand_over},
    {menu_transfer, 522, transfer_hand_over},
    {menu_transfer, 529, transfer_hand_over},
    {menu_transfer, 532, transfer_hand_over},
    {menu_transfer, 547, transfer_hand_over},
    {menu_transfer, 614, transfer_hand_over},
    {menu_transfer, 617, full_memory_map},
    {menu_setup, 619, setup_port},
    {menu_setup, 623, colour_setting},
    {menu_setup, 645, setup_install_dir},
    {menu_setup, 646, setup_companion_dir},
    {menu_help, 648, help_topic_item},
    {menu_help, 656, help_topic_item},
};

// A menu whose table holds more items than its box has rows would lose
// the last ones unseen; the table is checked when it is built instead.
constexpr bool every_menu_fits() {
    for (int m = 0; m < kMenuCount; ++m) {
        int n = 0;
        for (const MenuEntry& e : kEntries) n += e.menu == m ? 1 : 0;
        if (n > kMaxItems) return false;
    }
    return true;
}
static_assert(every_menu_fits(), "a menu's table holds more items than its box shows");

}  // namespace

std::span<const MenuEntry> menu_entries() { return kEntries; }

// An unknown item, or one without a function, leaves the command code as it was.
void run_menu_command(int menu, uint16_t message) {
    for (const MenuEntry& c : kEntries) {
        if (c.menu != menu || c.message != message) continue;
        if (c.run) c.run();
        return;
    }
}

namespace {

void draw_model_items(int n, int menu, int selected) {
    const Menu& m = g_menus.menus[menu];
    for (int row = 0; row < m.count; ++row) {
        char line[80];
        // Rows and models are numbered differently, so the row goes through model_of_row first.
        menu_line(line, sizeof line, model_of_row(row));
        const int y = 2 + row;
        win_text(n, m.column + 2, y, line);
        // The row's digit replaces the first character of the line, 1 for row 0; run_model_menu
        // turns on digit keys to match.
        win_put_cell(n, m.column + 2, y, colour_menu, uint8_t('1' + row));
        if (row == selected) win_attr_run(n, m.column + 2, y, colour_field, m.width - 4);
    }
}

void draw_model_menu(const PickList& list, const PickList*) {
    draw_menu_box(menu_model, list.row, draw_model_items);
    // Topic 10 + row is the same topic that help page 11 gives for that entry.
    g_keys.help_chapter = 11;
    g_keys.help_topic = uint16_t(10 + list.row);
}

bool choose_model(PickList& list) {
    draw_menu_box(menu_model, list.row, draw_model_items);
    g_keys.cmd = CMD_ENTER;
    model_change_flow(model_of_row(list.row));
    list.row = model_menu_start_row(program_view());
    derived_flags_after_change(false);
    if (g_edit.trunked) hand_over(3, 0);
    if (g_keys.cmd != CMD_ESC) return false;
    menu_bar_line(0);
    return true;
}

}  // namespace

int16_t run_model_menu() {
    const int rows = model_menu_rows(program_view());
    PickList list{rows, model_menu_start_row(program_view())};
    PickRules rules{draw_model_menu, choose_model};
    rules.digits = true;
    rules.sides_leave = true;
    rules.remembered = &g_edit.menu_pos[menu_model];
    const int16_t end = run_pick_list(list, rules);
    return end == CMD_DONE ? int16_t(CMD_ESC) : end;
}

}  // namespace vrd
