// The setup menu's dialogs, the DOS shell and the hand-overs that do not
// take place, through whole runs of the program on key scripts: the
// settings they leave are read back from VRD72M.BK, their pictures from
// the snapshots and the final screen's colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "setup/setup.h"
#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// The list screen, then the setup menu.
const std::string kSetupMenu = "Enter Alt Right Right Right Right ";

// The setting files of a finished run.
struct SetupRun : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        unsetenv("NO_COLOR");
        setenv("VRD72M_SERIAL_PORTS", "2", 1);
    }
    void TearDown() override {
        unsetenv("VRD72M_SERIAL_PORTS");
        unsetenv("NO_COLOR");
    }
    uint8_t bk(size_t at) const {
        const std::string b = read_file_bytes((dir.path / "VRD72M.BK").string());
        return at < b.size() ? uint8_t(b[at]) : 0xEE;
    }
    std::string bk_text(size_t at) const {
        const std::string b = read_file_bytes((dir.path / "VRD72M.BK").string());
        return b.size() < at + 28 ? "" : std::string(b.c_str() + at);
    }
    std::string shown() const { return plat::script::snapshots(); }
    bool shows(const std::string& text) const { return shown().find(text) != std::string::npos; }
};

TEST_F(SetupRun, PortDialog) {
    struct Case {
        const char* keys;
        uint8_t port;
    };
    const Case cases[] = {
        {"\"2\"", 1},               // chooses and ends at once
        {"Right F10 Enter", 0},     // F10 chooses COM1 without ending
        {"Right Enter", 1},
        {"S-F2 Enter", 1},
        {"Right Esc", 0},           // no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fs::remove(dir.path / "VRD72M.BK");
        run(kSetupMenu + "Enter " + c.keys);
        EXPECT_EQ(bk(11), c.port);
    }
    // From COM2 back to COM1.
    run(kSetupMenu + "Enter \"1\"");
    EXPECT_EQ(bk(11), 0);
    // F10 leaves the dialog open; 2 closes the menu too.
    run(kSetupMenu + "Enter Right F10 snap \"2\" snap");
    EXPECT_NE(snap(1)[6].find("Select the communication port"), std::string::npos);
    EXPECT_EQ(column_of(snap(1)[8], "[ COM1 ]"), 39);
    EXPECT_EQ(column_of(snap(2)[0], "Setup"), column_of(kMenuBarLine, "Setup")) << "the menu bar is closed";
}

TEST_F(SetupRun, OneSerialPortShowsItsBoxAndKeepsCom1) {
    setenv("VRD72M_SERIAL_PORTS", "1", 1);
    run(kSetupMenu + "Enter snap Enter");
    EXPECT_TRUE(shows("serial port. COM1 is used."));
    EXPECT_EQ(bk(11), 0);
}

// The colour editor over the default colour set: screen 0x1F, edit 0x6F,
// field 0x5F, bar 0x2F, menu 0x3F, error 0x4E, window 0x7F, help 0x7F,
// mark 14, shadow 1.
const std::string kEditor = kSetupMenu + "Down Enter Left Enter ";

TEST_F(SetupRun, ColourEditorKeys) {
    struct Case {
        const char* keys;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"Tab", 0, 0x10},                    // foreground 15 wraps to 0
        {"S-Tab", 0, 0x1E},
        {"Down Down Down Down Down Down F2", 6, 0x0F},        // background 7 wraps to 0
        {"Down Down Down Down Down Down F2 S-F2", 6, 0x7F},   // and 0 back to 7
        {"S-F2 S-F2", 0, 0x7F},             // 1, 0, then 7: never blinking
        {"Up F2", 7, 0x0F},                  // Up from the first item is the last
        {"Enter Enter S-Tab", 2, 0x5E},      // Enter is the next item
        {"\"e\" F2", 5, 0x5E},               // a hot letter picks its item
        {"A-F7", 8, 15},
        {"A-F7 A-F7", 8, 0},                 // the mark keeps its low nibble
        {"A-F8", 8, 30},
        {"A-F9", 9, 2},
        {"A-F10", 9, 17},
        {"Tab A-F9 F10", 0, 0x1F},           // F10 brings the default set back
        {"Tab A-F9 F10", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fs::remove(dir.path / "VRD72M.BK");
        run(kEditor + c.keys + " Esc");
        EXPECT_EQ(bk(c.at), c.value);
        EXPECT_EQ(bk(10), 0) << "the custom set is in use";
    }
}

TEST_F(SetupRun, AColourChangeShowsAtOnceOverTheWholeScreen) {
    leftovers = leaves_windows_open;
    run(kEditor + "snap Tab");
    // The editor with the shipped labels stands at column 24, over the
    // mode box at column 20.
    EXPECT_EQ(column_of(snap(1)[4], "\u2554\u2550\u2550\u2550\u2554"), 20) << snap(1)[4];
    EXPECT_NE(snap(1)[5].find("Screen Colors"), std::string::npos);
    EXPECT_EQ(column_of(snap(1)[7], "Blue"), 55);
    EXPECT_EQ(plat::script::final_cell_attr(2, 20), 0x10) << "the list under the boxes";
    EXPECT_EQ(plat::script::final_cell_attr(79, 24), 0x2F) << "the legend line in the bar colour";
    EXPECT_EQ(plat::script::final_cell_attr(55, 7), 0x10) << "the colour name in its own colour";
}

TEST_F(SetupRun, ColourModeChoices) {
    // Alt leaves the editor for the mode box, which then takes the
    // monochrome set; Esc in the mode box changes nothing.
    run(kEditor + "Tab Alt Right Enter");
    EXPECT_EQ(bk(10), 1);
    EXPECT_EQ(bk(0), 0x10) << "the custom set is kept";
    fs::remove(dir.path / "VRD72M.BK");
    run(kSetupMenu + "Down Enter Left Esc");
    EXPECT_EQ(bk(10), 1);
    run(kSetupMenu + "Down Enter \"c\" Esc");
    EXPECT_EQ(bk(10), 0) << "the hot letter of the custom colours";
}

// Leaving the editor with text as its own background keeps it open on
// that colour; the set it then leaves is the one the next start uses.
TEST_F(SetupRun, AColourWhoseTextCannotBeSeenIsNotLeftBehind) {
    std::string to_blue_on_blue = kEditor;
    for (int i = 0; i < 14; ++i) to_blue_on_blue += "S-Tab ";
    for (const char* leave : {"Esc", "Alt"}) {
        SCOPED_TRACE(leave);
        fs::remove(dir.path / "VRD72M.BK");
        run(to_blue_on_blue + "Down " + leave + " snap Enter Tab Esc");
        EXPECT_TRUE(shows("Screen: text cannot be seen"));
        EXPECT_EQ(bk(0), 0x12) << "Tab reached the editor, on the screen colour";
        EXPECT_EQ(bk(10), 0);
        run("Enter");
        EXPECT_EQ(plat::script::final_cell_attr(2, 20), 0x12) << "the next start shows the set";
    }
}

TEST_F(SetupRun, AMonochromeDisplayCannotSetColours) {
    setenv("NO_COLOR", "1", 1);
    run(kSetupMenu + "Down Enter snap Enter");
    EXPECT_TRUE(shows("Can not Setup Color."));
    EXPECT_EQ(bk(10), 1);
}

TEST(ColourEditorBox, FollowsTheLongestLabel) {
    struct Case {
        int longest, x, width;
    };
    for (const Case& c : {Case{19, 24, 45}, Case{26, 24, 45}, Case{27, 23, 46}, Case{30, 20, 49}}) {
        const ColourEditorBox box = colour_editor_box(c.longest);
        EXPECT_EQ(box.x, c.x) << c.longest;
        EXPECT_EQ(box.width, c.width) << c.longest;
    }
}

// A directory holding the shipped language file and help files, the
// language file's menu title of the transfer menu changed.
void make_install_dir(const fs::path& to, bool with_help) {
    fs::create_directory(to);
    std::string lng = read_file_bytes((fs::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG").string());
    lng.replace(lng.find("Transfer\r\n"), 8, "Transfr!");
    write_file_bytes((to / "VRD72M.LNG").string(), lng);
    for (int i = 1; with_help && i <= 8; ++i) {
        const std::string name = "VRD72M_" + std::to_string(i) + ".HLP";
        fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / name, to / name);
    }
}

// The install directory dialog with its field cleared: the field starts
// with the built-in directory, the test program's own, which fits the
// field or not by the length of the checkout's path.
std::string install_dialog() {
    std::string dialog = kSetupMenu + "Down Down Enter Home ";
    for (int i = 0; i < 28; ++i) dialog += "Del ";
    return dialog;
}

TEST_F(SetupRun, InstallDirectory) {
    make_install_dir(dir.path / "lang", true);
    make_install_dir(dir.path / "nohelp", false);
    const std::string dialog = install_dialog();
    // Without "/", "." or "~" at its start the text names no directory.
    run(dialog + "\"lang\" Enter snap Enter snap Esc");
    EXPECT_TRUE(shows("The directory cannot be found:"));
    EXPECT_NE(snap(2)[9].find("lang"), std::string::npos) << "offered again with the text typed";
    run(dialog + "\"./nohelp\" Enter snap Enter snap Esc");
    EXPECT_TRUE(shows("Help or language file not found."));
    EXPECT_EQ(bk_text(40), "") << "the built-in directory stays";
    for (const std::string& line : snap(2)) EXPECT_EQ(line.find("Press any key."), std::string::npos) << line;

    run(dialog + "\"./lang\" Enter snap");
    EXPECT_EQ(bk_text(40), "./lang");
    EXPECT_NE(snap(1)[0].find("Transfr!"), std::string::npos) << "reloaded and drawn again: " << snap(1)[0];
    EXPECT_NE(snap(1)[4].find("Group : 1"), std::string::npos);
}

// A language file that cannot be loaded is as good as none: the dialog
// stays, and the texts and the directory in use stay too.
TEST_F(SetupRun, AnInstallDirectoryWhoseLanguageFileIsBrokenIsNotTaken) {
    make_install_dir(dir.path / "broken", true);
    write_file_bytes((dir.path / "broken" / "VRD72M.LNG").string(), "one line\r\n");
    run(install_dialog() + "\"./broken\" Enter snap Enter snap Esc Esc Esc snap");
    EXPECT_NE(snap(1)[12].find("Help or language file not found."), std::string::npos) << snap(1)[12];
    EXPECT_NE(snap(2)[9].find("./broken"), std::string::npos) << "offered again: " << snap(2)[9];
    EXPECT_EQ(snap(3)[0], kMenuBarLine) << "the texts in use";
    EXPECT_EQ(bk_text(40), "") << "the built-in directory stays";
    run("Enter snap");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(snap(1)[0], kMenuBarLine) << "the next start";
}

TEST_F(SetupRun, CompanionDirectory) {
    fs::create_directory(dir.path / "comp");
    const std::string dialog = kSetupMenu + "Up Enter ";
    run(dialog + "\"./comp\" Enter snap Enter snap Esc");
    EXPECT_TRUE(shows("File not found."));
    EXPECT_NE(bk_text(68), "./comp");
    for (const std::string& line : snap(2)) EXPECT_EQ(line.find("Press any key."), std::string::npos) << line;
    write_file_bytes((dir.path / "comp" / "fldr.exe").string(), "");
    run(dialog + "\"./comp\" Enter");
    EXPECT_EQ(bk_text(68), "./comp") << "FLDR.EXE is found in any case";
}

TEST_F(SetupRun, DosShellRunsTheUsersShellAndComesBack) {
    const fs::path shell = dir.path / "shell.sh";
    write_file_bytes(shell.string(), "#!/bin/sh\necho ran > shell_ran\n");
    fs::permissions(shell, fs::perms::owner_all);
    setenv("SHELL", shell.c_str(), 1);
    run("Enter Alt Down Down Down Down Down Down Enter snap");
    unsetenv("SHELL");
    EXPECT_TRUE(fs::exists(dir.path / "shell_ran"));
    EXPECT_EQ(snap(1)[0], kMenuBarLine) << "the menus closed, the list drawn again";
    EXPECT_NE(snap(1)[4].find("Group : 1"), std::string::npos);
}

// Hand-overs that do not take place leave the program where it was.
TEST_F(SetupRun, HandOversThatDoNotTakePlace) {
    struct Case {
        const char* name;
        const char* companion;  // what ADJST.EXE holds, nullptr for none
        fs::perms mode;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"no companion", nullptr, fs::perms::none, "Enter F5 snap Enter snap", "File not found."},
        {"not executable", "#!/bin/sh\n", fs::perms::owner_read, "Enter F5 snap Enter snap", "File not found."},
        {"cannot start", "not a program", fs::perms::owner_all, "Enter C-W snap Enter snap",
         "ADJST.EXE: Exec format error"},
        {"no exchange folder", nullptr, fs::perms::none, "Enter Alt Right Right Right Up Enter snap Enter Esc snap",
         "File not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir.path / "ADJST.EXE");
        if (c.companion) {
            write_file_bytes((dir.path / "ADJST.EXE").string(), c.companion);
            fs::permissions(dir.path / "ADJST.EXE", c.mode);
        }
        run(c.keys);
        EXPECT_TRUE(shows(c.shown));
        EXPECT_NE(snap(2)[4].find("Group : 1"), std::string::npos) << "the list as it was";
        EXPECT_FALSE(fs::exists(dir.path / "VRD72M.TMP"));
    }
}

}  // namespace
}  // namespace vrd
