#include "app/reset.h"

#include "app/program.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "screens/files/file_dialogs.h"
#include "screens/list/channel_detail.h"
#include "screens/list/group_dialog.h"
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
    g_group_dialog = GroupDialogState{};
    g_detail_line = 0;
    g_program = Program{};
}

}  // namespace vrd
