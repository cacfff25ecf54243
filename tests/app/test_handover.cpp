// The hand-over to the companion programs and the restore of what they
// hand back, with the built program and the stand-in companions of
// tests/companions: the program replaces itself, so each case runs the
// executable in a directory of its own and reads the state files, the
// copies the companion kept and the screens of both runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/image.h"
#include "data/image_map.h"
#include "data/model.h"
#include "support/program_run.h"
#include "support/program_run_state.h"
#include "support/temp_dir.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

const fs::path kCompanions = fs::path(VRD_SOURCE_DIR) / "tests" / "companions";

struct HandOver : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG", dir.path / "VRD72M.LNG");
    }

    // A stand-in installed under a companion's name.
    void companion(const std::string& script, const std::string& as) {
        fs::copy_file(kCompanions / script, dir.path / as);
        fs::permissions(dir.path / as, fs::perms::owner_all);
    }

    // The key scripts of the first run and of the runs the companions start.
    void keys(const std::vector<std::string>& scripts) {
        for (size_t i = 0; i < scripts.size(); ++i)
            write_file_bytes(path(i == 0 ? "first.keys" : "next" + std::to_string(i) + ".keys"), scripts[i]);
    }

    std::string path(const std::string& name) const { return (dir.path / name).string(); }
    bool exists(const std::string& name) const { return fs::exists(dir.path / name); }

    // Runs the executable on first.keys in the directory, with what the
    // companions need in the environment; its exit status.
    int run(const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.path.c_str()) != 0) _exit(126);
            setenv("VRD_TEST_EXE", VRD_EXE, 1);
            setenv("VRD_TEST_COMPANIONS", kCompanions.c_str(), 1);
            unsetenv("NO_COLOR");
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            execl(VRD_EXE, "vrd72m", "--keys", "first.keys", "--screen", "first.screen", "--clock",
                  "2026-02-03 09:05:07", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The final screen of a screen file, or its snap n.
    std::vector<std::string> screen(const std::string& file, int n = 0) const {
        const std::string all = read_file_bytes(path(file));
        const std::string head = n ? "=== snap " + std::to_string(n) + " ===\n" : "=== final ===\n";
        std::vector<std::string> lines;
        size_t at = all.find(head);
        if (at == std::string::npos) return lines;
        at += head.size();
        for (int i = 0; i < 25; ++i) {
            const size_t end = all.find('\n', at);
            lines.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }

    std::string state(const std::string& name) const { return read_file_bytes(path(name)); }
};

uint8_t byte_at(const std::string& bytes, size_t at) { return at < bytes.size() ? uint8_t(bytes[at]) : 0xEE; }

// Channels 1 to 6 of group 2, the cursor on row 2 at channel 4, as a
// state file the first run starts from; the model is the UHF portable when
// uhf is set.
void prepare_list_position(bool uhf = false) {
    begin_start_image();
    if (uhf) {
        std::memcpy(g_image.run(kModelCode), kModels[kModelQm214].code, kModelCode.size);
        g_image.set_bits(kBandTypeBits, kModels[kModelQm214].first_band_type);
    }
    for (uint8_t c = 0; c < 6; ++c) ASSERT_TRUE(add_start_channel(1, c));
    write_start_state({1, 3, 2, 0});
}

TEST_F(HandOver, CtrlWWritesTypeSevenAndTheListComesBackWhereItWas) {
    {
        CurrentDir cwd{dir.path};
        prepare_list_position();
    }
    companion("keep_state.sh", "ADJST.EXE");
    keys({"C-W", "snap \"150\" Enter snap"});
    ASSERT_EQ(run(), 0);

    const std::string handed = state("handed1.VRD72M.TMP");
    ASSERT_EQ(handed.size(), size_t(kStateFileSize));
    EXPECT_EQ(byte_at(handed, 30), 7) << "hand-over type";
    EXPECT_EQ(byte_at(handed, 35), 2) << "cursor row";
    EXPECT_EQ(byte_at(handed, 36), 3) << "channel";
    EXPECT_EQ(byte_at(handed, 37), 1) << "group";
    EXPECT_EQ(byte_at(handed, 38), 0) << "list screen";
    EXPECT_EQ(byte_at(handed, 50), 1) << "return flag";
    EXPECT_EQ(byte_at(handed, 51), 0) << "type-3 flag";
    EXPECT_FALSE(exists("VRD72M.TMP")) << "a state file is used once";

    const auto back = screen("next1.screen", 1);
    ASSERT_FALSE(back.empty());
    EXPECT_NE(back[4].find("Group : 2"), std::string::npos) << back[4];
    EXPECT_NE(back[7].find("2 146.52000"), std::string::npos) << "rows from channel 2: " << back[7];
    // Typing goes into the cursor's cell: channel 4, on row 2.
    const auto typed = screen("next1.screen", 2);
    EXPECT_NE(typed[9].find("4 150.00000"), std::string::npos) << typed[9];
}

TEST_F(HandOver, FromTheTransferMenuTheSameItemIsOpenOnReturn) {
    companion("keep_state.sh", "ADJST.EXE");
    // Item 1 of the transfer menu writes to the radio; the restored run
    // starts it again with Enter alone.
    keys({"Enter Alt Right Right Right Down Enter", "snap Enter", "snap"});
    ASSERT_EQ(run(), 0);

    for (const char* name : {"handed1.VRD72M.TMP", "handed2.VRD72M.TMP"}) {
        SCOPED_TRACE(name);
        const std::string handed = state(name);
        EXPECT_EQ(byte_at(handed, 30), 7);
        EXPECT_EQ(byte_at(handed, 38), 1) << "menu bar";
        EXPECT_EQ(byte_at(handed, 39), 3) << "transfer menu";
        EXPECT_EQ(byte_at(handed, 43), 1) << "its item";
    }
    const auto back = screen("next1.screen", 1);
    ASSERT_FALSE(back.empty());
    EXPECT_NE(back[0].find("\u2502 Transfer \u2502"), std::string::npos) << back[0];
    EXPECT_NE(back[3].find("Write to radio"), std::string::npos);
    // Under the menu the list is complete.
    EXPECT_NE(back[4].find("Group : 1"), std::string::npos) << back[4];
}

TEST_F(HandOver, WithBothStateFilesOursIsRestoredAndTheOtherStays) {
    {
        CurrentDir cwd{dir.path};
        prepare_list_position();
    }
    companion("write_sysed.sh", "ADJST.EXE");
    keys({"C-W", "snap"});
    ASSERT_EQ(run(), 0);
    EXPECT_FALSE(exists("VRD72M.TMP"));
    EXPECT_TRUE(exists("SYSED.TMP"));
    EXPECT_NE(screen("next1.screen", 1)[4].find("Group : 2"), std::string::npos);
}

TEST_F(HandOver, ReturnFlagZeroKeepsTheModelAndStartsFromDefaults) {
    {
        CurrentDir cwd{dir.path};
        prepare_list_position(true);
    }
    companion("return_flag_zero.sh", "ADJST.EXE");
    keys({"C-W", "snap"});
    ASSERT_EQ(run(), 0);
    const auto back = screen("next1.screen", 1);
    ASSERT_FALSE(back.empty());
    EXPECT_NE(back[2].find("QM-214"), std::string::npos) << "the model stays: " << back[2];
    EXPECT_NE(back[4].find("Group : 1"), std::string::npos) << back[4];
    EXPECT_EQ(back[7].find("146.52"), std::string::npos) << "default data: " << back[7];
    EXPECT_NE(back[2].find("VRD72M.DAT"), std::string::npos);
}

TEST_F(HandOver, TrunkedDataAtAColdStartHandsOverToTheSystemEditorAfterTheTitle) {
    // A configuration file whose data was trunked, of the first model.
    std::string bk(110, '\0');
    bk[10] = 1;
    bk[97] = 1;
    const uint8_t model[8] = {'6', '1', '6', '0', '0', 0x04, 0xE0, 0x12};
    for (int i = 0; i < 8; ++i) bk[size_t(98 + i)] = char(model[i]);
    write_file_bytes(path("VRD72M.BK"), bk);
    companion("keep_state.sh", "SYSED.EXE");
    keys({"Enter", "snap"});
    ASSERT_EQ(run(), 0);

    const auto first = screen("first.screen");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first[5].find("RADIO PROGRAMMING SOFTWARE"), std::string::npos) << "the title was shown";
    const std::string handed = state("handed1.SYSED.TMP");
    ASSERT_EQ(handed.size(), size_t(kStateFileSize));
    EXPECT_EQ(byte_at(handed, 30), 3);
    EXPECT_EQ(byte_at(handed, 50), 0) << "no file was opened";
    EXPECT_EQ(byte_at(handed, 51), 1) << "type-3 flag";
    EXPECT_FALSE(exists("VRD72M.TMP"));
    EXPECT_FALSE(exists("SYSED.TMP")) << "restored and deleted";
    EXPECT_FALSE(screen("next1.screen", 1).empty());
}

// ---- The undo history across a hand-over -----------------------------------

// Channels 1 (146.1) and 2 (146.2) of group 1, typed after a cold start,
// then Ctrl-W.
const char* const kTwoChannelsThenCtrlW = "Enter \"146.1\" Enter Left Down \"146.2\" Enter Left Up C-W";

// The state file's byte that makes channel 1's 146.10000 read 147.10000:
// the third byte of its packed receive frequency, in the first record.
const std::string kChannelOneTo147 = std::to_string(kStateHeaderSize + kChannelTable + channel_rx_freq + 2);

bool shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& line : screen)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(HandOver, TheCompanionsChangeIsOneStepOfTheHistoryThatCameBackWithTheData) {
    companion("keep_state.sh", "ADJST.EXE");
    keys({kTwoChannelsThenCtrlW, "snap A-Bksp snap A-Bksp snap A-= snap A-= snap"});
    ASSERT_EQ(run({{"VRD_TEST_OFFSET", kChannelOneTo147}, {"VRD_TEST_BYTE", "161"}}), 0);
    EXPECT_TRUE(exists("handed1.VRD72M.UND")) << "the history went beside the state file";
    EXPECT_FALSE(exists("VRD72M.UND")) << "and was removed when read";

    struct Seen {
        const char* channel1;
        bool channel2;
        const char* legend;
    } const kSeen[] = {
        {"1 147.10000", true, ""},
        {"1 146.10000", true, "Undone: group 1 channel 1 receive frequency"},
        {"1 146.10000", false, "Undone: group 1 channel 2"},
        {"1 146.10000", true, "Redone: group 1 channel 2"},
        {"1 147.10000", true, "Redone: group 1 channel 1 receive frequency"},
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("snap " + std::to_string(n));
        const auto shown = screen("next1.screen", n);
        ASSERT_EQ(shown.size(), 25u);
        const Seen& want = kSeen[n - 1];
        EXPECT_NE(shown[7].find(want.channel1), std::string::npos) << shown[7];
        EXPECT_EQ(shown[8].find("2 146.20000") != std::string::npos, want.channel2) << shown[8];
        if (*want.legend) {
            EXPECT_NE(shown[24].find(want.legend), std::string::npos) << shown[24];
        }
    }
}

// Whether the quit question warns of unsaved changes after the return:
// the image as last saved travels with the history.
TEST_F(HandOver, TheImageCountsAsSavedOrNotAsItDidBeforeTheHandOverAndTheCompanionsChange) {
    companion("keep_state.sh", "ADJST.EXE");
    const std::vector<std::pair<std::string, std::string>> kCompanionChanges = {
        {"VRD_TEST_OFFSET", kChannelOneTo147}, {"VRD_TEST_BYTE", "161"}};
    struct Case {
        const char* what;
        const char* before;  // after the two channels, before Ctrl-W
        bool companion_changes;
        const char* back;  // keys before F3
        bool warned;
    } const kCases[] = {
        {"saved, handed back unchanged", "F4 \"y\"", false, "", false},
        {"saved, changed by the companion", "F4 \"y\"", true, "", true},
        {"saved, the companion's change undone", "F4 \"y\"", true, "A-Bksp ", false},
        {"not saved", "", false, "", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"first.screen", "next1.screen", "VRD72M.DAT"}) fs::remove(dir.path / f);
        std::string first = kTwoChannelsThenCtrlW;
        first.insert(first.size() - 3, std::string(c.before) + " ");
        keys({first, std::string(c.back) + "F3 snap"});
        ASSERT_EQ(run(c.companion_changes ? kCompanionChanges : std::vector<std::pair<std::string, std::string>>{}), 0);
        EXPECT_EQ(exists("VRD72M.DAT"), *c.before != 0);
        EXPECT_EQ(shows(screen("next1.screen", 1), "Unsaved changes will be lost."), c.warned);
    }
}

// A history that went missing, was damaged or is another state file's is
// no history: the data comes back whole, undo has nothing to undo, and
// the data saved before the hand-over counts as unsaved, to be safe. One
// that lies there without a state file is removed at a cold start.
TEST_F(HandOver, AMissingDamagedOrOtherHistoryLeavesTheHistoryEmpty) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::pair<std::string, std::string>> env;
    } const kCases[] = {
        {"missing", "touch_history.sh", {}},
        {"a byte of its image changed", "touch_history.sh", {{"VRD_TEST_OFFSET", "20000"}, {"VRD_TEST_BYTE", "1"}}},
        {"the state file's name changed", "touch_history.sh", {{"VRD_TEST_OFFSET", "8"}, {"VRD_TEST_BYTE", "123"}}},
        // A list column that the history was not written with: the state
        // of another hand-over.
        {"another state file's", "keep_state.sh", {{"VRD_TEST_OFFSET", "34"}, {"VRD_TEST_BYTE", "2"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"first.screen", "next1.screen", "ADJST.EXE"}) fs::remove(dir.path / f);
        companion(c.script, "ADJST.EXE");
        std::string first = kTwoChannelsThenCtrlW;
        first.insert(first.size() - 3, "F4 \"y\" ");
        keys({first, "A-Bksp snap F3 snap"});
        ASSERT_EQ(run(c.env), 0);
        ASSERT_TRUE(exists("handed1.VRD72M.UND"));
        const auto back = screen("next1.screen", 1);
        ASSERT_EQ(back.size(), 25u);
        EXPECT_FALSE(shows(back, "Undone")) << back[24];
        EXPECT_NE(back[8].find("2 146.20000"), std::string::npos) << back[8];
        EXPECT_TRUE(shows(screen("next1.screen", 2), "Unsaved changes will be lost."));
        EXPECT_FALSE(exists("VRD72M.UND"));
    }

    write_file_bytes(path("VRD72M.UND"), "left by a run long ago");
    fs::remove(dir.path / "next1.keys");
    keys({"Enter snap"});
    ASSERT_EQ(run(), 0);
    EXPECT_FALSE(exists("VRD72M.UND"));
}

// A state file that cannot be written (a directory of its name) does not
// stop the hand-over, but changes that no file has are written to a
// rescue file first, and the box says where.
TEST_F(HandOver, AStateFileThatCannotBeWrittenLeavesTheChangesInARescueFile) {
    keys({"Enter \"146.52\" Enter F4 \"y\""});
    ASSERT_EQ(run(), 0);
    const std::string saved = state("VRD72M.DAT");
    ASSERT_EQ(saved.size(), size_t(kDataFileSize));
    fs::remove(dir.path / "VRD72M.DAT");
    fs::create_directory(dir.path / "VRD72M.TMP");
    companion("keep_state.sh", "ADJST.EXE");

    struct Case {
        const char* name;
        const char* keys;  // to the hand-over and its disk error box
        bool rescued;
    } const kCases[] = {
        {"unsaved changes", "Enter \"146.52\" Enter F5 Enter snap Enter", true},
        {"nothing unsaved", "Enter F5 Enter", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"RESCUE01.DAT", "first.screen", "next1.screen"}) fs::remove(dir.path / f);
        keys({c.keys, "snap"});
        ASSERT_EQ(run(), 0);
        EXPECT_TRUE(exists("next1.screen")) << "the companion ran and started the program again";
        const std::string shown = state("first.screen");
        if (c.rescued) {
            ASSERT_TRUE(exists("RESCUE01.DAT"));
            EXPECT_TRUE(state("RESCUE01.DAT") == saved);
            EXPECT_NE(shown.find("The unsaved changes are kept in"), std::string::npos) << shown;
            EXPECT_NE(shown.find("./RESCUE01.DAT"), std::string::npos) << shown;
        } else {
            EXPECT_FALSE(exists("RESCUE01.DAT"));
            EXPECT_EQ(shown.find("kept in"), std::string::npos) << shown;
        }
    }

    // With no rescue name free either, the program stays, with the change.
    for (int n = 1; n <= kRescueFiles; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "RESCUE%02d.DAT", n);
        write_file_bytes(path(name), "taken");
    }
    for (const char* f : {"first.screen", "next1.screen"}) fs::remove(dir.path / f);
    keys({"Enter \"146.52\" Enter F5 Enter snap", "snap"});
    ASSERT_EQ(run(), 0);
    EXPECT_FALSE(exists("next1.screen")) << "no hand-over";
    const auto stayed = screen("first.screen", 1);
    ASSERT_GT(stayed.size(), 7u);
    EXPECT_NE(stayed[7].find("146.52000"), std::string::npos) << stayed[7];
}

// A state file that cannot be read (a disk error) has handed nothing
// back: it stays for another start instead of being deleted.
TEST_F(HandOver, AStateFileThatCannotBeReadIsKept) {
    for (const char* name : {"VRD72M.TMP", "SYSED.TMP"}) {
        SCOPED_TRACE(name);
        // Reading the process's own memory from offset 0 fails with EIO.
        fs::create_symlink("/proc/self/mem", dir.path / name);
        keys({"snap Enter"});
        ASSERT_EQ(run(), 0);
        std::string shown;
        for (const std::string& line : screen("first.screen", 1)) shown += line + "\n";
        EXPECT_NE(shown.find("Disk error"), std::string::npos) << shown;
        EXPECT_TRUE(fs::is_symlink(dir.path / name));
        fs::remove(dir.path / name);
    }
}

}  // namespace
}  // namespace vrd
