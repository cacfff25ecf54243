// The end-of-work question through the F3 key, the state file it removes
// whatever the answer, and the lower layers' messages reaching the boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/connect.h"
#include "app/reset.h"
#include "data/config_file.h"
#include "data/dialogs.h"
#include "data/model.h"
#include "data/settings.h"
#include "platform/headless.h"
#include "support/messages.h"
#include "data/image_map.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/toolkit.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// The temporary directory is made the current one, so the state file is looked for there. The
// member work must stay declared before cwd, whose initializer reads its path. A test calls
// start() itself and may do so again after calling TearDown(); gtest then calls TearDown() once
// more, so that must stand being run twice in a row.
struct DialogsTest : ::testing::Test {
    TempDir work;
    CurrentDir cwd{work.path};
    TestMessages messages{{82, "Warning"}, {84, "Yes"},       {85, "No"},         {91, "Disk error"},
                          {95, "Not data"}, {128, "Quit now?"}, {130, "Band lost"}, {722, "Press a key"}};

    void start(const std::string& script) {
        start_toolkit(script);
        // An arbitrary topic set before any key is read; the F3 test checks that the dialog puts
        // it back.
        g_keys.help_topic = 260;
        connect_dialogs();
        connect_global_tasks();
    }
    void TearDown() override {
        stop_toolkit();
        reset_all();
    }
    void make_state_file() { std::ofstream(work.path / "VRD72M.TMP") << "state"; }
    static std::string line(int y) { return plat::script::screen_lines()[size_t(y)]; }
};

TEST_F(DialogsTest, F3AsksAndEveryAnswerRemovesTheStateFile) {
    struct Case {
        const char* script;
        uint8_t quit;
        int16_t cmd;
    };
    const Case cases[] = {
        {"F3 Enter", 1, CMD_ESC},          // starts on the first answer
        {"F3 \"y\"", 1, CMD_ESC},
        {"F3 Right Enter", 0, CMD_DONE},
        {"F3 \"n\"", 0, CMD_DONE},
        {"F3 Esc", 0, CMD_ESC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        make_state_file();
        start(std::string("snap ") + c.script);
        read_command();
        EXPECT_EQ(g_keys.quit, c.quit);
        EXPECT_EQ(g_keys.cmd, c.cmd);
        EXPECT_FALSE(fs::exists(work.path / "VRD72M.TMP"));
        EXPECT_EQ(g_keys.help_topic, 260) << "the help words are put back";
        EXPECT_EQ(g_keys.key_char, 0) << "the answer's letter stays with the question";
        EXPECT_FALSE(win_is_open(71));
        EXPECT_FALSE(win_is_open(72));
        TearDown();
    }
}

TEST_F(DialogsTest, TheQuestionOnTheScreen) {
    // The snapshot is taken between F3 and the answer, the only time the question is on the
    // screen.
    start("F3 snap Right Enter");
    read_command();
    const std::string shown = plat::script::snapshots();
    EXPECT_NE(shown.find("Quit now?"), std::string::npos);
    EXPECT_NE(shown.find("[ Yes ]"), std::string::npos);
    // The F3 task restores the screen it saved, whatever the answer.
    EXPECT_EQ(line(9), "");
}

TEST_F(DialogsTest, NoStateFileShowsNothingAndACriticalErrorIsShown) {
    // Nothing to delete: no box, so no key is awaited.
    start("F3 Right Enter");
    // The work directory is new, so there is no state file. A box here would need a key that the
    // script does not hold.
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
    TearDown();

    // A state file that cannot be removed is a disk error, shown until a key.
    fs::create_directory(work.path / "VRD72M.TMP");
    // The second Enter closes the error box; snap comes before it to catch the box while it is
    // open.
    start("F3 Right Enter snap Enter");
    read_command();
    EXPECT_NE(plat::script::snapshots().find("Disk error"), std::string::npos);
    // The error code must be cleared once shown, and the answer No still ends in CMD_DONE.
    EXPECT_EQ(g_settings.crit, 0);
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
}

TEST_F(DialogsTest, LowerLayersReachTheBoxes) {
    start("snap Enter");
    g_dialogs.message(95);
    EXPECT_NE(plat::script::snapshots().find("Not data"), std::string::npos);
    EXPECT_FALSE(win_is_open(win_entry_box));
    TearDown();

    start("snap Left Enter");
    const int lines[] = {130};
    EXPECT_TRUE(g_dialogs.confirm_model_change(lines, 1));
    const std::string shown = plat::script::snapshots();
    EXPECT_NE(shown.find("Warning"), std::string::npos);
    EXPECT_NE(shown.find("Band lost"), std::string::npos);
    TearDown();

    start("Enter");
    EXPECT_FALSE(g_dialogs.confirm_model_change(lines, 1)) << "starts on the second answer";
    EXPECT_EQ(plat::script::cell_attr(18, 7), colour_pick);
}

// The letter that answers the F3 or F4 question does not reach the
// screen underneath as a key of its own.
struct AnswerRun : ProgramRun {};

TEST_F(AnswerRun, TheAnswerIsNotTypedIntoTheScreenUnderneath) {
    // The two-line text: the "y" of the save question starts no edit.
    run("Enter Alt Right Right \"m\" F4 \"y\" Enter Esc F4 \"y\"");
    const std::string data = read_file_bytes((dir.path / "VRD72M.DAT").string());
    ASSERT_EQ(data.size(), 50u + 32768u);
    EXPECT_EQ(data.substr(50 + kTwoLineText.at, kTwoLineText.size), std::string(64, '\xFF'));

    // The key screen: the "n" of the quit question searches no function.
    leftovers = leaves_windows_open;
    run("Enter Alt Right Right \"k\" snap F3 \"n\" snap");
    EXPECT_EQ(snap(2)[6], snap(1)[6]) << "the mic key keeps its function";
}

// The core names what it reports; the boxes go where the screens that
// ask for them keep their pictures.
TEST(CoreBoxes, EachReportGoesInItsWindow) {
    const struct {
        int message, window;
    } cases[] = {{725, win_no_receive}, {655, win_space_error}, {95, win_entry_box},
                 {512, win_old_version_info}, {770, win_old_version_info}, {83, win_message_box}};
    for (const auto& c : cases) EXPECT_EQ(core_box_window(c.message), c.window) << c.message;
}

}  // namespace
}  // namespace vrd
