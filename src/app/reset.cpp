/*
 * Overwrites the globals of the layers with freshly built objects or zeros, so that a second run
 * in the same process starts without leftovers; vrd_main calls it ahead of the connect functions
 * and prepare, which fill in again what it empties.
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

void reset_all() {
    reset_core();
    reset_toolkit();
    g_menus = MenuTables{};
    // Ending the text at its first byte is enough to make the name empty; the bytes behind it
    // stay.
    g_chosen_name[0] = 0;
    g_file_dialog = FileDialogState{};
    g_test_frequency_cursor = TestFrequencyCursor{};
    g_header_options_row = 0;
    g_dtmf_cursor = DtmfCursor{};
    g_tone_set_cursor = ToneSetCursor{};
    g_mode_cursor = ModeCursor{};
    g_tone_list_cursor = ToneListCursor{};
    g_fcc_test_cursor = FccTestCursor{};
    g_group_dialog = GroupDialogState{};
    g_detail_line = 0;
    help_reset();
    g_common_options_item = 0;
    g_option_sub_screens = OptionSubScreenRows{};
    g_key_assignment = KeyAssignmentState{};
    // This puts startup_step back to 0; below 21, shutdown writes no configuration file and
    // unsaved changes are not rescued.
    g_program = Program{};
    // The hooks are emptied here, so connect_setup has to run after each reset, not before it.
    g_setup_hooks = SetupHooks{};
}

}  // namespace vrd
