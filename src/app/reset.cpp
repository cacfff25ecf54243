#include "app/reset.h"

#include "app/program.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "screens/common_options/common_options_screen.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "screens/files/file_dialogs.h"
#include "screens/key_assignment/key_assignment_screen.h"
#include "screens/test_frequency/test_frequency_screen.h"
#include "ui/toolkit.h"

namespace vrd {

void reset_all() {
    reset_core();
    reset_toolkit();
    g_menus = MenuTables{};
    g_chosen_name[0] = 0;
    g_file_dialog = FileDialogState{};
    g_test_frequency_cursor = TestFrequencyCursor{};
    g_common_options_item = 0;
    g_option_sub_screens = OptionSubScreenRows{};
    g_key_assignment = KeyAssignmentState{};
    g_program = Program{};
}

}  // namespace vrd
