// Message boxes and the confirmation box on the headless screen: where
// they stand, what they show, which answer they give and what they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

using plat::script::cell_attr;
using plat::script::cell_char;

struct BoxTest : ::testing::Test {
    TestMessages messages{{33, "Done"},        {82, "Warning"},  {84, "Yes"},      {85, "no way"},
                          {88, "Error"},       {89, "No dir:"},  {98, "Exists"},   {99, "Protected"},
                          {91, "Disk error"},  {128, "Quit?"},   {620, "One port"}, {621, "COM1 used"},
                          {722, "Press a key"}, {500, "first"},  {501, "second"}};

    void start(const std::string& script) {
        start_toolkit(script);
        // Something to cover, so that a restored screen can be told apart.
        win_open(0);
        win_fill_chars(0, '.');
        win_close(0);
    }
    void TearDown() override {
        stop_toolkit();
    }
    static std::string line(int y) { return plat::script::screen_lines()[size_t(y)]; }
    // The text at (x, y) of the screen, count cells.
    static std::string cells(int x, int y, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += char(cell_char(x + i, y));
        return s;
    }
};

TEST_F(BoxTest, ConfirmWithoutLinesEscLeavesTheBox) {
    start("Esc");
    g_keys.help_topic = 100;
    EXPECT_EQ(confirm(30, colour_window, nullptr, "", nullptr, title_none), 0);
    EXPECT_EQ(g_keys.cmd, CMD_ESC);
    // 44 wide at column 18, rows 7 to 12: six rows, then the shadow.
    EXPECT_EQ(cell_char(18, 7), 0xC9);
    EXPECT_EQ(cell_char(61, 7), 0xBB);
    EXPECT_EQ(cell_char(18, 12), 0xC8);
    EXPECT_EQ(cell_attr(19, 13), colour_shadow);
    EXPECT_EQ(cell_char(18, 13), '.');
    EXPECT_FALSE(win_is_open(30));
    EXPECT_FALSE(win_is_open(31));
    // The answer row: left button centred in 20 from 19, right from 40;
    // the right answer is current outside the left-first topics.
    EXPECT_EQ(cells(25, 10, 7), "[ Yes ]");
    EXPECT_EQ(cells(45, 10, 10), "[ no way ]");
    EXPECT_EQ(cell_attr(45, 10), colour_field);
    EXPECT_EQ(cell_attr(25, 10), colour_window);
    EXPECT_EQ(cell_attr(27, 10), uint8_t((colour_window & 0xF0) | colour_mark)) << "hot letter Y";
}

TEST_F(BoxTest, ConfirmAnswers) {
    struct Case {
        const char* script;
        uint16_t topic;
        int answer;
        bool restored;
    };
    const Case cases[] = {
        {"Enter", 9, 1, true},          // topic 9 starts on the left answer
        {"Enter", 100, 0, false},       // others on the right one
        {"Left Enter", 100, 1, true},   {"Space Space Enter", 9, 1, true},
        {"\"y\"", 100, 1, true},        // hot letters answer at once
        {"\"w\" Enter", 9, 1, true},    // "no way" has no upper-case letter: its hot letter is N
        {"\"n\"", 9, 0, false},         {"Alt", 9, 0, false},
        {"F7 Up Enter", 26, 1, true},   // other keys are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start(std::string(c.script) + " Esc");
        g_keys.help_topic = c.topic;
        EXPECT_EQ(confirm(30, colour_window, "Line one", nullptr, nullptr, title_none), c.answer);
        EXPECT_EQ(line(9).find("Line one") != std::string::npos, !c.restored);
        if (!c.restored) {
            EXPECT_NE(line(11).find("[ Done ]"), std::string::npos) << "the right label after answering";
        }
        TearDown();
    }
}

TEST_F(BoxTest, ConfirmLayoutWithTitleAndWideLines) {
    start("Esc");
    const std::string wide(50, 'w');
    EXPECT_EQ(confirm(30, colour_pick, "one", wide.c_str(), "three", title_file_exists), 0);
    // Width 56 at column 12; three lines and a title: 11 rows.
    EXPECT_EQ(cell_char(12, 7), 0xC9);
    EXPECT_EQ(cell_char(67, 7), 0xBB);
    EXPECT_EQ(cell_char(12, 17), 0xC8);
    EXPECT_EQ(cell_attr(12, 7), colour_pick);
    EXPECT_NE(line(9).find("Exists"), std::string::npos);
    EXPECT_NE(line(11).find("one"), std::string::npos);
    EXPECT_NE(line(12).find(wide), std::string::npos);
    EXPECT_NE(line(15).find("[ Yes ]"), std::string::npos);
    TearDown();

    // A line too long for the widest box is cut, not dropped.
    start("Esc");
    const std::string huge(90, 'h');
    confirm(30, colour_window, huge.c_str(), nullptr, nullptr, title_none);
    EXPECT_EQ(cell_char(5, 7), 0xC9);
    EXPECT_EQ(cell_char(74, 7), 0xBB);
    EXPECT_EQ(cells(8, 9, 64), std::string(64, 'h'));
}

TEST_F(BoxTest, ErrorBoxes) {
    start("");
    win_open(0);
    draw_legend(0, "legend", "");
    win_close(0);
    error_box_message(128);
    EXPECT_EQ(cell_char(17, 8), 0xC9);
    EXPECT_EQ(cell_attr(17, 8), colour_error);
    EXPECT_EQ(cells(21, 10, 44).find("Error"), 19u);
    EXPECT_EQ(cells(19, 12, 48).find("Quit?"), 21u);
    EXPECT_EQ(cells(21, 14, 44).find("Press a key"), 16u);
    EXPECT_EQ(line(24), "") << "the legend is cleared";

    box_error_path("/a/very/long/directory/name/that/goes/on");
    EXPECT_EQ(cell_char(28, 14), '[');
    EXPECT_EQ(cell_char(57, 14), ']');
    EXPECT_EQ(cells(29, 14, 28), std::string("/a/very/long/directory/name/"));
    EXPECT_NE(line(12).find("No dir:"), std::string::npos);

    box_error_list();
    EXPECT_NE(line(11).find("One port"), std::string::npos);
    EXPECT_NE(line(12).find("COM1 used"), std::string::npos);
}

TEST_F(BoxTest, NoticesBlinkAndKeepOrClearTheLegend) {
    start("Enter");
    win_open(0);
    draw_legend(0, "legend", "");
    win_close(0);
    box_notice("one", "");
    EXPECT_EQ(cell_char(21, 12), 0xC8) << "five rows with one line";
    EXPECT_EQ(cell_attr(int(cells(23, 10, 38).find("one")) + 23, 10), uint8_t(colour_window + 128));
    EXPECT_NE(line(24).find("legend"), std::string::npos);
    box_wait("one", "two");
    EXPECT_EQ(cell_char(19, 13), 0xC8) << "six rows with two lines";
    EXPECT_EQ(line(24), "");
    box_pause("paused", "");
    EXPECT_EQ(cell_char(20, 13), 0xC8);
    EXPECT_EQ(cell_attr(int(cells(21, 10, 38).find("paused")) + 21, 10), colour_window);
}

TEST_F(BoxTest, ErrorMessagesWaitAndRestore) {
    start("snap Enter");
    box_error_messages(43, 500, 2);
    EXPECT_FALSE(win_is_open(43));
    EXPECT_FALSE(win_is_open(44));
    EXPECT_EQ(line(7), std::string(80, '.')) << "the screen as it was";
    const std::string shown = plat::script::snapshots();
    // Frame rows 7 to 16, the texts on rows 9, 11, 12 and 14.
    const size_t at = shown.find("=== snap 1 ===\n");
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> rows;
    size_t p = shown.find('\n', at) + 1;
    for (int i = 0; i < 25; ++i) {
        size_t e = shown.find('\n', p);
        rows.push_back(shown.substr(p, e - p));
        p = e + 1;
    }
    EXPECT_NE(rows[9].find("Warning"), std::string::npos);
    EXPECT_NE(rows[11].find("first"), std::string::npos);
    EXPECT_NE(rows[12].find("second"), std::string::npos);
    EXPECT_NE(rows[14].find("Press a key"), std::string::npos);
    EXPECT_NE(rows[16].find("╚"), std::string::npos);
}

TEST_F(BoxTest, CriticalErrorsByClass) {
    for (int crit : {1, 2, 3}) {
        start("snap Enter");
        show_critical_error(uint8_t(crit));
        const char* expected = crit == 1 ? "Protected" : "Disk error";
        EXPECT_NE(plat::script::snapshots().find(expected), std::string::npos) << crit;
        EXPECT_EQ(line(12), std::string(80, '.'));
        TearDown();
    }
}

}  // namespace
}  // namespace vrd
