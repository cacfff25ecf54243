#include "app/handover.h"

#include <cstdio>
#include <cstring>

#include "data/data_file.h"
#include "data/defaults.h"
#include "data/image.h"
#include "data/model.h"
#include "menu/menu_bar.h"
#include "data/settings.h"
#include "screens/list/list_screen.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

void delete_state(const char* name) {
    delete_data_file(name, true);
    delete_data_file(kCompanionStateFile, true);
}

void reset_list_position() {
    g_edit.list_row = 0;
    g_edit.list_column = 0;
    g_edit.channel_index = 0;
    g_edit.group_index = 0;
}

}  // namespace

// The companions are started by a later part of the program frame; until
// then a hand-over does not take place and the caller carries on.
void hand_over(int, int) {}

void restore_from_state_file() {
    default_data(true);
    if (read_data_file(kStateFile, true) == file_done) g_keys.cmd = CMD_ESC;
    delete_state(kStateFile);
    if (g_edit.handover_return == 0) {
        default_data(false);
        g_edit.main_mode = 0;
        g_edit.menu_bar_pos = 0;
        std::memset(g_edit.menu_pos, 0, sizeof g_edit.menu_pos);
        g_edit.option1 = g_edit.option2 = g_edit.trunked = 0;
        reset_list_position();
        std::snprintf(g_edit.data_file, sizeof g_edit.data_file, "VRD72M.DAT");
        derive_flags();
        mark_image_saved();
    }
    show_base_screen(menu_bar_line);
    update_clock(0);
}

void restore_from_system_state_file() {
    if (read_data_file(kSystemStateFile, true) == file_done) g_keys.cmd = CMD_ESC;
    delete_state(kSystemStateFile);
    if (g_edit.handover_return != 0) {
        g_edit.handover_return = 0;
    } else {
        std::snprintf(g_edit.data_file, sizeof g_edit.data_file, "VRD72M.DAT");
        clear_image();
        default_data(true);
        std::memcpy(g_image.run(kModelBlock), g_settings.remembered_model, kModelBlockSize);
        g_image.set_bit(kSecondDigitsEmpty, true);
        band_default_table();
        mark_image_saved();
    }
    reset_list_position();
    show_base_screen(menu_bar_line);
}

}  // namespace vrd
