// The file commands through the whole program on key scripts: open, save
// under a new name, the F4 quick save and delete, the file list, the path
// check of the directory dialog, the old-version question and saves that
// fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "data/image.h"
#include "data/settings.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "screens/files/file_dialogs.h"
#include "support/messages.h"
#include "support/program_run.h"
#include "support/program_run_state.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/window.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// Scripts: the title screen, then the file menu by its hot keys.
constexpr const char* kOpenFirstFile = "Enter Alt \"o\" Enter Enter \"y\" ";
constexpr const char* kSaveAsCopy = "Alt \"w\" Enter \"COPY\" Enter \"y\" ";

std::string image_text() { return std::string(reinterpret_cast<const char*>(g_image.bytes), kImageSize); }

// Default data with channels 1 and 5 of group 1 at 146.52 MHz.
std::string image_with_channels() {
    begin_start_image();
    add_start_channel(0, 0);
    add_start_channel(0, 4);
    return image_text();
}

// A data file as another tool writes it, field by field from the layout:
// signature, version, model field, option bytes, image.
std::string data_file_of(const std::string& image, const std::string& signature = "VRD72m\xFF\xFF\xFF\xFF") {
    std::string f = signature;
    f += "V0301";
    f += image.substr(kModelBlock, kModelBlockSize);
    f += "\xFF\xFF";
    f += std::string(25, '\xFF');
    return f + image;
}

struct FileCommands : ProgramRun {
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    std::string file(const std::string& name) const { return read_file_bytes(at(name)); }
    void put(const std::string& name, const std::string& bytes) const { write_file_bytes(at(name), bytes); }

    // Whether snapshot n (0: the final screen) shows text anywhere.
    bool shows(const std::string& text, int n = 0) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // run(), with the program's next file write failing with err.
    void run_with_failing_write(const std::string& script, int err) {
        plat::script::reset();
        plat::script::use_text(script);
        plat::inject_write_failure(err);
        std::vector<std::string> args = {"vrd72m", "--clock", "2026-02-03 09:05:07"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        status = vrd_main(int(argv.size()), argv.data());
        ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(FileCommands, AnotherToolsFileOpensSavesUnderANewNameAndOpensAgainByteForByte) {
    const std::string image = image_with_channels();
    put("OTHER.DAT", data_file_of(image));

    // Open, save under a new name, new data, open the copy (first in the list).
    run(std::string(kOpenFirstFile) + "snap " + kSaveAsCopy + "snap Alt \"n\" \"y\" snap " +
        "Alt \"o\" Enter Enter \"y\"");
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(shows("File : OTHER.DAT", 1));
    EXPECT_NE(snap(1)[7].find("146.52000"), std::string::npos) << snap(1)[7];
    EXPECT_NE(snap(1)[11].find("146.52000"), std::string::npos) << snap(1)[11];
    EXPECT_TRUE(shows("File : COPY.DAT", 2));
    EXPECT_TRUE(shows("File : VRD72M.DAT", 3));
    EXPECT_EQ(snap(3)[7].find("146.52000"), std::string::npos) << "new data has no channels";

    const std::string copy = file("COPY.DAT");
    ASSERT_EQ(copy.size(), 32818u);
    EXPECT_EQ(copy.substr(0, 10), "VRD72m\xFF\xFF\xFF\xFF");
    EXPECT_EQ(copy.substr(10, 5), "V0301");
    EXPECT_EQ(copy.substr(15, 10), copy.substr(50 + kModelBlock, 8) + "\xFF\xFF");
    EXPECT_EQ(copy.substr(25, 25), std::string(25, '\xFF'));
    EXPECT_TRUE(copy.substr(50) == image) << "the opened file's image, saved unchanged";
    EXPECT_TRUE(file("OTHER.DAT").substr(50) == image);

    EXPECT_STREQ(g_edit.data_file, "COPY.DAT");
    EXPECT_TRUE(image_text() == image) << "opening the copy restores the image";
    EXPECT_TRUE(shows("File : COPY.DAT"));
    EXPECT_NE(snap(0)[7].find("146.52000"), std::string::npos) << snap(0)[7];
}

TEST_F(FileCommands, QuickSaveWritesTheCurrentFileAndAsksInThePickColourOverAnExistingOne) {
    leftovers = leaves_windows_open;  // the script ends in the box after the save
    run("Enter F4 snap \"y\"");
    EXPECT_TRUE(shows("Save file : VRD72M.DAT", 1));
    EXPECT_FALSE(shows("File already exists", 1));
    const std::string written = file("VRD72M.DAT");
    ASSERT_EQ(written.size(), 32818u);
    EXPECT_TRUE(written.substr(50) == image_text());
    EXPECT_EQ(snap(0)[0], kMenuBarLine) << "the list screen stays";

    // The script ends while the question is open.
    run("Enter F4");
    EXPECT_TRUE(shows("File already exists"));
    EXPECT_TRUE(shows("Save file : VRD72M.DAT"));
    EXPECT_EQ(plat::script::final_cell_attr(18, 7), colour_pick);
}

// What each command leaves in the command word decides where the run goes
// on: CMD_ESC closes the menu bar for the list screen, the quick save's
// CMD_DONE (F4, or the file menu's Save, which runs as F4) goes back to
// the screen it was started from, here the open menu.
TEST_F(FileCommands, CommandsLeaveTheMenuAsTheirCodeSays) {
    const struct {
        const char* name;
        const char* script;
        bool menu_closed;
    } cases[] = {
        {"open", "Enter Alt \"o\" Enter Enter \"y\" snap", true},
        // The save from the dialogs, the first while the directory dialog is open.
        {"save under a new name", "Enter Alt \"w\" Enter \"COPY\" Enter \"y\" snap", true},
        {"new data", "Enter Alt \"n\" \"y\" snap", true},
        {"quick save in the menu", "Enter Alt F4 \"y\" snap", false},
        {"save item, run as F4", "Enter Alt \"s\" \"y\" snap", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(at("VRD72M.DAT"));
        put("A.DAT", data_file_of(image_with_channels()));
        run(c.script);
        ASSERT_EQ(snap(1).size(), 25u);
        EXPECT_EQ(g_edit.main_mode == 0, c.menu_closed);
        if (c.menu_closed) {
            EXPECT_EQ(snap(1)[0], kMenuBarLine);
        } else {
            EXPECT_EQ(column_of(snap(1)[0], "│ File │"), 0) << snap(1)[0];
            EXPECT_NE(snap(1)[4].find("│ Save "), std::string::npos) << snap(1)[4];
        }
    }
    EXPECT_TRUE(fs::exists(at("VRD72M.DAT"))) << "the quick save wrote";
}

// A companion's state file can leave any name: F4 refuses one that is
// empty or names another directory instead of writing it.
TEST_F(FileCommands, QuickSaveRefusesANameThatIsNoFileName) {
    for (const char* name : {"", "../X.DAT", "SUB/A.DAT"}) {
        SCOPED_TRACE(name);
        begin_start_image();
        std::snprintf(g_edit.data_file, sizeof g_edit.data_file, "%s", name);
        write_start_state({});
        run("F4 snap \"y\"");
        EXPECT_TRUE(shows("Enter a file name first.", 1));
        EXPECT_FALSE(fs::exists(at(".DAT")));
        EXPECT_FALSE(fs::exists(dir.path.parent_path() / "X.DAT"));
    }
}

TEST_F(FileCommands, DeleteRemovesTheFileOnlyAfterTheQuestion) {
    leftovers = leaves_windows_open;  // the scripts end in the file list
    put("A.DAT", "a");
    put("B.DAT", "b");
    run("Enter Alt \"e\" Enter Enter \"n\"");
    EXPECT_TRUE(fs::exists(at("A.DAT")));

    run("Enter Alt \"e\" Enter Enter snap \"y\" snap");
    EXPECT_TRUE(shows("Delete file : A.DAT", 1));
    EXPECT_FALSE(fs::exists(at("A.DAT")));
    EXPECT_TRUE(fs::exists(at("B.DAT")));
    // Two names were listed, so the list comes back without the deleted one.
    EXPECT_TRUE(shows("B.DAT", 2));
    EXPECT_FALSE(shows("A.DAT", 2));
}

TEST_F(FileCommands, FileListTakesFourHundredNamesDataFilesFirstSorted) {
    leftovers = leaves_windows_open;  // the script ends in the file list
    for (int i = 400; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.DAT", i);
        put(name, "x");
    }
    put("A.SDT", "x");  // would sort first, but the data files fill the list
    run("Enter Alt \"o\" Enter snap End snap Up snap");

    const auto first = snap(1);
    EXPECT_EQ(column_of(first[9], "F000.DAT"), 59) << first[9];
    EXPECT_EQ(column_of(first[18], "F009.DAT"), 59);
    EXPECT_EQ(column_of(first[18], "▼"), 73);
    EXPECT_EQ(column_of(first[9], "▲"), -1);
    EXPECT_EQ(column_of(first[24], "Space,F2:Move  Enter:Select  Esc:Exit  Alt:Menu"), 2) << first[24];

    const auto last = snap(2);
    EXPECT_EQ(column_of(last[18], "F399.DAT"), 59) << last[18];
    EXPECT_EQ(column_of(last[9], "F390.DAT"), 59);
    EXPECT_EQ(column_of(last[9], "▲"), 73);
    EXPECT_EQ(column_of(last[18], "▼"), -1);
    EXPECT_FALSE(shows("F400.DAT", 2));
    EXPECT_FALSE(shows("A.SDT", 2));
    EXPECT_EQ(plat::script::final_cell_attr(58, 17), colour_field);
}

TEST_F(FileCommands, FileListSortsByByteValueAndSkipsWhatIsNoDataFile) {
    leftovers = leaves_windows_open;  // the scripts end in the file list
    for (const char* name : {"b.dat", "C.SDT", "A.DAT", "LONGNAME1.DAT", "X.TXT"}) put(name, "x");
    fs::create_directory(at("D.DAT"));
    run("Enter Alt \"o\" Enter");
    const auto s = snap(0);
    EXPECT_EQ(column_of(s[9], "A.DAT"), 59);
    EXPECT_EQ(column_of(s[10], "C.SDT"), 59);
    EXPECT_EQ(column_of(s[11], "b.dat"), 59);
    for (const char* skipped : {"LONGNAME", "X.TXT", "D.DAT"}) EXPECT_FALSE(shows(skipped)) << skipped;

    fs::remove_all(dir.path / "D.DAT");
    for (const char* name : {"b.dat", "C.SDT", "A.DAT"}) fs::remove(at(name));
    run("Enter Alt \"o\" Enter");
    EXPECT_TRUE(shows("File not found."));
}

TEST_F(FileCommands, DirectoryTextsThePathCheckAcceptsAndRefuses) {
    leftovers = leaves_windows_open;  // the scripts end in the dialogs they look at
    fs::create_directories(dir.path / "sub" / "Data");
    fs::create_directory(dir.path / "Radios");
    fs::create_directory(dir.path / "RADIOS");
    fs::create_directory_symlink("loop", dir.path / "loop");
    put("sub/Data/X.DAT", "x");
    constexpr const char* kNotFound = "The directory cannot be found:";
    constexpr const char* kCritical = "Disk error.";
    struct Case {
        const char* typed;
        const char* data_dir;  // "" when refused
        const char* shown;     // the box of a refused text
    };
    const Case cases[] = {
        {".\\\\SUB\\\\DATA\\\\", "./sub/Data", nullptr},  // backslashes, another case, trailing separator
        {"\\\\TMP", "/tmp", nullptr},
        {"./Radios", "./Radios", nullptr},  // the case typed, of two that differ only in case
        {"./RADIOS", "./RADIOS", nullptr},
        {"DATA", "", kNotFound},            // neither "/", "." nor "~"
        {".\\\\NOTHERE", "", kNotFound},    // no such directory
        {"./sub/Data/X.DAT/in", "", kNotFound},  // a file on the way
        {"./loop/in", "", kCritical},       // a loop of links is no missing directory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::remove(at("VRD72M.BK"));  // which keeps the data directory of the last run
        run(std::string("Enter Alt \"o\" \"") + c.typed + "\" snap Enter snap");
        const bool accepted = c.data_dir[0] != 0;
        EXPECT_STREQ(g_settings.data_dir, accepted ? c.data_dir : ".");
        std::string typed = c.typed;  // an escaped backslash of the script is one on the screen
        for (size_t pos = typed.find("\\\\"); pos != std::string::npos; pos = typed.find("\\\\", pos + 1))
            typed.erase(pos, 1);
        EXPECT_TRUE(shows(": " + typed, 1)) << "the field keeps what was typed";
        EXPECT_EQ(shows(kNotFound, 2), c.shown == kNotFound);
        EXPECT_EQ(shows(kCritical, 2), c.shown == kCritical);
    }
}

// Root may search any directory, so only another user sees this refusal.
TEST_F(FileCommands, ADirectoryBelowOneThatMayNotBeSearchedIsACriticalError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root searches every directory";
    fs::create_directories(dir.path / "locked" / "data");
    fs::permissions(dir.path / "locked", fs::perms::none);
    run("Enter Alt \"o\" \"./locked/data\" Enter snap");
    fs::permissions(dir.path / "locked", fs::perms::owner_all);
    EXPECT_TRUE(shows("Disk error.", 1));
    EXPECT_FALSE(shows("The directory cannot be found:", 1));
    EXPECT_STREQ(g_settings.data_dir, ".");
}

TEST_F(FileCommands, OldDataAsksBeforeItIsSavedAsNewerData) {
    leftovers = leaves_windows_open;  // the refused save ends in the name entry
    struct Case {
        const char* answer;
        bool written;
    };
    for (const Case& c : {Case{"Right Enter", false}, Case{"Enter", true}}) {
        SCOPED_TRACE(c.answer);
        fs::remove(at("NEW.DAT"));
        image_with_channels();
        std::memcpy(g_image.bytes + 0x00BB, "V1.00", 5);
        const std::string old_image = image_text();
        write_start_state({});
        // The run starts from the state file, without the title screen.
        run(std::string("Alt \"w\" Enter \"NEW\" Enter \"y\" snap ") + c.answer);
        EXPECT_TRUE(shows("The data will be saved as V3.01 data.", 1));
        EXPECT_EQ(fs::exists(at("NEW.DAT")), c.written);
        if (c.written) {
            EXPECT_EQ(file("NEW.DAT").substr(50 + 0x00BB, 5), "V3.01");
        } else {
            EXPECT_TRUE(image_text() == old_image) << "the image is unchanged";
        }
    }
}

TEST_F(FileCommands, NameEntryPicksANameFromTheListAndRefusesAnEmptyOne) {
    put("PICKED.DAT", data_file_of(image_with_channels()));
    run("Enter Alt \"w\" Enter \"X\" Bksp Enter snap Esc F9 Enter snap Enter snap \"y\"");
    EXPECT_TRUE(shows("Enter a file name first.", 1));
    EXPECT_TRUE(shows("Save file : PICKED", 2));
    EXPECT_TRUE(shows("File already exists", 3));
    EXPECT_TRUE(file("PICKED.DAT").substr(50) == image_text());
    EXPECT_TRUE(shows("File : PICKED.DAT"));
}

TEST_F(FileCommands, FailedSaveShowsOnlyItsCriticalErrorAndKeepsTheOldFile) {
    const std::string old_file = data_file_of(image_with_channels());
    const char* const kBoxes[] = {"The disk is write-protected.", "Disk error.", "The directory cannot be found:"};
    struct Case {
        int err;
        const char* message;  // nullptr: nothing is shown
    };
    // ENOENT: the directory went away between the path check and the write.
    for (const Case& c : {Case{EROFS, kBoxes[0]}, Case{ENOSPC, kBoxes[1]}, Case{ENOENT, nullptr}}) {
        SCOPED_TRACE(c.err);
        put("VRD72M.DAT", old_file);
        run_with_failing_write("Enter F4 \"y\" snap", c.err);
        for (const char* box : kBoxes) EXPECT_EQ(shows(box, 1), c.message == box) << box;
        EXPECT_TRUE(file("VRD72M.DAT") == old_file);
    }
}

// Past the file-size limit a save fails like a full disk instead of
// ending the program. The run is a child's, so the limit stays its own.
TEST_F(FileCommands, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const std::string old_file = data_file_of(image_with_channels());
    put("VRD72M.DAT", old_file);
    pid_t pid = fork();
    if (pid == 0) {
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        leftovers = leaves_windows_open;  // the script ends in the error box
        run("Enter F4 \"y\" snap");
        _exit(shows("Disk error.", 1) ? 0 : 3);
    }
    int wait_status = 0;
    ASSERT_EQ(waitpid(pid, &wait_status, 0), pid);
    ASSERT_TRUE(WIFEXITED(wait_status)) << "ended by signal " << WTERMSIG(wait_status);
    EXPECT_EQ(WEXITSTATUS(wait_status), 0) << "no disk error shown";
    EXPECT_TRUE(file("VRD72M.DAT") == old_file);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"VRD72M.BK", "VRD72M.DAT", "VRD72M.LNG"})) << "no temporary is left";
}

// A save onto a pipe (named, or through a link) is a critical error and
// leaves the pipe; the changes stay in memory.
TEST_F(FileCommands, SaveOntoAPipeIsRefusedAndLeavesIt) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", at("VRD72M.DAT"));
    ASSERT_EQ(::mkfifo(at("COPY.DAT").c_str(), 0600), 0);
    leftovers = leaves_windows_open;  // the script ends in the error box
    for (const char* save : {"F4 \"y\" snap", "Alt \"w\" Enter \"COPY\" Enter \"y\" snap"}) {
        SCOPED_TRACE(save);
        run(std::string("\"146.52\" Enter ") + save);
        EXPECT_TRUE(shows("Disk error.", 1));
        EXPECT_TRUE(shows("11952 bytes", 1));
        EXPECT_TRUE(fs::is_symlink(at("VRD72M.DAT")));
        EXPECT_TRUE(fs::is_fifo(at("pipe")));
        EXPECT_TRUE(fs::is_fifo(at("COPY.DAT")));
    }
}

TEST_F(FileCommands, SaveOverAReadOnlyFileWorks) {
    put("VRD72M.DAT", data_file_of(image_with_channels()));
    fs::permissions(at("VRD72M.DAT"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    run("Enter F4 \"y\"");
    EXPECT_TRUE(file("VRD72M.DAT").substr(50) == image_text());
    EXPECT_NE(fs::status(at("VRD72M.DAT")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileCommands, OpeningASystemDataFileTakesOnlyItsModel) {
    leftovers = leaves_windows_open;  // the script ends in the name entry
    run("Enter");
    const std::string before = image_text();
    // A trunked QM-616 ("M0616" with its band and option bytes).
    std::string header = data_file_of(before).substr(0, 50);
    std::memcpy(header.data() + 15, "M0616\x09\xFF\x01", 8);
    put("SYS.SDT", header + "companion data");
    put("BAD.DAT", data_file_of(before, std::string("VRD72M") + std::string(4, '\0')));

    run("Enter Alt \"o\" Enter Enter \"y\" snap");
    EXPECT_TRUE(shows("This is not a data file for this radio.", 1));
    EXPECT_TRUE(image_text() == before);
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");

    run("Enter Alt \"o\" Enter Down Enter \"y\"");
    std::string expected = before;
    expected.replace(kModelBlock, 8, "M0616\x09\xFF\x02", 8);
    EXPECT_TRUE(image_text() == expected);
    EXPECT_STREQ(g_edit.system_file, "SYS.SDT");
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
    EXPECT_EQ(g_edit.trunked, 1);
}

TEST(FreeSpace, TooLittleRoomIsReportedWithMessage100) {
    TempDir work;
    CurrentDir cwd{work.path};
    TestMessages messages{{88, "Error"}, {100, "No room"}, {722, "Press a key"}};
    start_toolkit("snap Enter");
    EXPECT_EQ(free_space_check(".", kNewFileSpace), 0);
    EXPECT_EQ(free_space_check(".", UINT64_MAX), -1);
    EXPECT_NE(plat::script::snapshots().find("No room"), std::string::npos);
    stop_toolkit();
}

}  // namespace
}  // namespace vrd
