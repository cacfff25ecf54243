// The menu bar and its pull-down menus, driven through the whole program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/image.h"
#include "menu/menu_bar.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/program_run_state.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

struct Menus : ProgramRun {
    // The text of the final screen's row y.
    std::string row(int y) const { return snap(0)[size_t(y)]; }
    // Whether item i of menu m is the highlighted one on the final screen.
    static bool highlighted(int m, int i) {
        const Menu& menu = g_menus.menus[m];
        return plat::script::final_cell_attr(menu.column + 2, 2 + i) == colour_field;
    }
};

TEST_F(Menus, LeftAndRightWrapAroundTheBar) {
    run("Enter Alt Left");
    EXPECT_NE(row(0).find("│ F1=Help │"), std::string::npos) << row(0);
    EXPECT_EQ(g_edit.menu_bar_pos, menu_help);

    run("Enter Alt Left Right");
    EXPECT_EQ(column_of(row(0), "│ File │"), 0) << row(0);
    EXPECT_EQ(g_edit.menu_bar_pos, menu_file);
}

TEST_F(Menus, EscAndAltLeaveTheMenuBar) {
    for (const char* leave : {"Esc", "Alt"}) {
        run(std::string("Enter Alt Right ") + leave);
        EXPECT_EQ(row(0), kMenuBarLine) << leave;
        EXPECT_EQ(g_edit.main_mode, 0) << leave;
        EXPECT_EQ(g_edit.menu_bar_pos, menu_model) << leave;
    }
}

TEST_F(Menus, TransferMenuWithoutMemoryMapHasSixItems) {
    run("Enter Alt Right Right Right Up");
    EXPECT_EQ(g_menus.menus[menu_transfer].count, 6);
    EXPECT_EQ(g_edit.menu_pos[menu_transfer], 5);
    EXPECT_TRUE(highlighted(menu_transfer, 5));

    run("Enter Alt Right Right Right Up", {"memmap"});
    EXPECT_EQ(g_menus.menus[menu_transfer].count, 7);
    EXPECT_EQ(g_edit.menu_pos[menu_transfer], 6);
}

TEST_F(Menus, FileMenuItemsStandBetweenItsSeparators) {
    run("Enter Alt Up");
    EXPECT_EQ(g_edit.menu_pos[menu_file], 7);
    EXPECT_EQ(plat::script::final_cell_attr(2, 11), colour_field);  // item 7 on row 11
    EXPECT_EQ(column_of(row(7), "├"), 0);
    EXPECT_EQ(column_of(row(9), "├"), 0);
    EXPECT_EQ(column_of(row(12), "└"), 0);
}

TEST_F(Menus, ALowerCaseHotKeySelectsAndStartsItsItem) {
    leftovers = leaves_windows_open;  // the script ends in the directory dialog
    // "Write to new name..." is item 3 of the file menu.
    run("Enter Alt \"w\"");
    EXPECT_EQ(g_edit.menu_pos[menu_file], 3);
    EXPECT_TRUE(highlighted(menu_file, 3));
}

TEST_F(Menus, AHotKeyStartsItsCommand) {
    leftovers = leaves_windows_open;  // the script ends in the question
    // "Quit": the end-of-work question opens over the menu.
    run("Enter Alt \"q\"");
    bool asked = false;
    for (const std::string& line : snap(0)) asked = asked || line.find("Quit the program?") != std::string::npos;
    EXPECT_TRUE(asked);
}

TEST_F(Menus, ACommandThatLeavesEscReturnsToTheListScreen) {
    // New data, agreed: the menu and the menu bar close.
    run("Enter Alt Enter \"y\" snap");
    EXPECT_EQ(g_edit.main_mode, 0);
    EXPECT_EQ(snap(1)[0], kMenuBarLine);
    EXPECT_NE(snap(1)[4].find("Free memory"), std::string::npos) << snap(1)[4];
}

TEST_F(Menus, TheListScreenKeepsTheMenuBarLineAndTheFileMenuRedrawsIt) {
    // A return from a companion program that knows the radio's serial number.
    begin_start_image();
    g_edit.serial_valid = 1;
    const uint8_t serial[4] = {0x00, 0xBC, 0x61, 0x4E};  // 12345678
    std::memcpy(g_edit.serial, serial, sizeof serial);
    write_start_state({});
    run("snap Alt Esc snap Alt Enter \"y\"");
    const std::string with_serial = snap(1)[0];
    EXPECT_EQ(with_serial.substr(0, 37), kMenuBarLine.substr(0, 37));
    EXPECT_EQ(column_of(with_serial, "ESN=12345678"), 38) << with_serial;
    EXPECT_EQ(column_of(with_serial, "F1=Help"), 71) << with_serial;
    EXPECT_EQ(snap(2)[0], with_serial) << "entering the list screen again keeps it";
    // New data clears the serial number, and the closing file menu says so.
    EXPECT_EQ(row(0), kMenuBarLine);
    for (int x : {0, 40, 79}) EXPECT_EQ(plat::script::final_cell_attr(x, 0), colour_bar) << x;
}

TEST_F(Menus, HelpWordsFollowTheMenuAndItem) {
    struct Case {
        int menu, item;
        uint16_t chapter, topic;
    } cases[] = {
        {menu_file, 3, 10, 5},         {menu_edit, 0, 120, 1000},  {menu_edit, 2, 122, 1000},
        {menu_edit, 6, 12, 258},       {menu_edit, 7, 12, 259},    {menu_transfer, 0, 13, 355},
        {menu_transfer, 3, 13, 358},   {menu_transfer, 4, 132, 1000}, {menu_transfer, 5, 13, 359},
        {menu_setup, 0, 14, 387},      {menu_setup, 1, 141, 1000}, {menu_setup, 3, 14, 398},
        {menu_help, 1, 16, 1},
    };
    for (const Case& c : cases) {
        std::string script = "Enter Alt";
        for (int i = 0; i < c.menu; ++i) script += " Right";
        for (int i = 0; i < c.item; ++i) script += " Down";
        run(script);
        EXPECT_EQ(g_keys.help_chapter, c.chapter) << c.menu << "/" << c.item;
        EXPECT_EQ(g_keys.help_topic, c.topic) << c.menu << "/" << c.item;
    }
}

// Texts as long as their maxima allow would carry the setup box past the
// right edge; it moves left and ends in column 79, its tab under its title.
TEST_F(Menus, ALongMenuStaysOnTheScreen) {
    std::string lng;
    for (int n = 0; n < kMessageCount; ++n) {
        std::string text = "T";
        if (n == 80 || n == 129 || n == 132) text = std::string(12, char('A' + n % 26));
        if (n == 618) text = std::string(12, 'S');
        if (n == 498) text = std::string(15, 'R');
        if (n >= 619 && n <= 646) text = std::string(30, 'X');
        lng += '\0';
        lng += text.substr(0, kMessageMax[n]);
        lng += "\r\n";
    }
    write_file_bytes((dir.path / "VRD72M.LNG").string(), lng);
    run("Enter Alt Left Left");
    const Menu& setup = g_menus.menus[menu_setup];
    EXPECT_EQ(setup.column + setup.width, 80);
    EXPECT_LT(setup.column, setup.tab);
    for (int y : {2, 4, 5, 6}) EXPECT_EQ(column_of(snap(0)[size_t(y)], "║"), 0) << y;
    EXPECT_EQ(column_of(snap(0)[3], "╠"), 0);
    EXPECT_EQ(column_of(snap(0)[0], "│ SSSSSSSSSSSS │"), setup.tab);
}

TEST_F(Menus, EditMenuLosesItsHandOverItemWithTheFlagClear) {
    run("");
    g_edit.edit_menu = 0;
    build_menu_tables();
    const Menu& edit = g_menus.menus[menu_edit];
    ASSERT_EQ(edit.count, 7);
    EXPECT_EQ(edit.items[5].message, 139);
    EXPECT_EQ(edit.items[6].message, 140);
    g_edit.edit_menu = 1;
    build_menu_tables();
    EXPECT_EQ(g_menus.menus[menu_edit].count, 8);
}

TEST_F(Menus, ModelMenuListsTheModelsInRowOrder) {
    run("Enter Alt Right");
    EXPECT_NE(row(2).find("1.QM-612"), std::string::npos) << row(2);
    EXPECT_NE(row(9).find("8.QM-217"), std::string::npos) << row(9);
    EXPECT_EQ(g_edit.menu_pos[menu_model], 0);  // the image's model, QM-612
}

}  // namespace
}  // namespace vrd
