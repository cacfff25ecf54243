/*
 * Puts the program's global state back to its start-up values in one call. The core and the
 * toolkit are reset first, then the menu tables, then the screens through a table of function
 * pointers called in table order, then the help viewer; the program frame and the setup hooks come
 * last and are simply overwritten with fresh objects.
 */
#include "app/reset.h"

#include "app/program.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "output/help/help_viewer.h"
#include "screens/common_options/common_options_screen.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "screens/dtmf/dtmf_screen.h"
#include "screens/fcc_test/fcc_test_screen.h"
#include "screens/files/file_dialogs.h"
#include "screens/header_options/header_options_screen.h"
#include "screens/key_assignment/key_assignment_screen.h"
#include "screens/list/channel_detail.h"
#include "screens/list/group_dialog.h"
#include "screens/mode/mode_screen.h"
#include "screens/test_frequency/test_frequency_screen.h"
#include "screens/tone_list/tone_list_screen.h"
#include "screens/tone_sets/tone_set_screen.h"
#include "setup/setup.h"
#include "ui/toolkit.h"

namespace vrd {

namespace {

// Each screen keeps its own cursor and brings it back itself.
constexpr void (*kScreenResets[])() = {
    reset_file_dialogs,          reset_test_frequency_screen, reset_header_options_screen, reset_dtmf_screen,
    reset_dial_memory_screen,    reset_tone_set_screen,       reset_mode_screen,           reset_tone_list_screen,
    reset_fcc_test_screen,       reset_group_dialog,          reset_channel_detail,        reset_common_options_screen,
    reset_option_sub_screens,    reset_key_assignment_screen,
};

}  // namespace

void reset_all() {
    reset_core();
    reset_toolkit();
    g_menus = MenuTables{};
    for (void (*reset)() : kScreenResets) reset();
    help_reset();
    g_program = Program{};
    // Hooks set before this call are gone afterwards, so vrd_main makes its connect calls after
    // reset_all.
    g_setup_hooks = SetupHooks{};
}

}  // namespace vrd
