#include "app/reset.h"

#include "app/program.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "output/help/help_viewer.h"
#include "screens/files/file_dialogs.h"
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
    help_reset();
    g_program = Program{};
}

}  // namespace vrd
