// The mode sub-screen on key scripts: the mode's cycle with and without
// option 2, the rows it locks, the typed rows and the leaving check.
#include <cstring>

#include "screens/edit_lines/edit_screen_test.h"
#include "screens/mode/mode_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct ModeTest : test::EditScreenTest {
    TestMessages messages{{213, "Mode"}, {226, "Signal mode"}, {714, "Fleet"}, {715, "Status"}, {338, "DTMF"},
                          {669, "None"}, {234, "ID missing"}, {82, "Warning"}, {722, "Press a key"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        set_mode(3);
    }
    static bool run(const std::string& keys) { return EditScreenTest::run(mode_screen, keys); }
    // The keys that bring the cursor from the first row down to row.
    static std::string to_row(int row) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        return keys;
    }
    // The row the screen stands on: its label at column 22 from line 5 is
    // marked.
    static int row() { return marked_line(22) - 5; }
    static void set_mode(int m) { g_image.set_bits(kOptionMode, uint8_t(m)); }
    static int mode() { return g_image.bits(kOptionMode); }
};

TEST_F(ModeTest, ModeCyclesByTheOptionTwoFlag) {
    struct Case {
        uint8_t option2;
        const char* key;
        std::vector<int> modes;  // from mode 0, after each key
    };
    const Case cases[] = {
        {0, "F2", {3, 1, 0}},
        {1, "F2", {2, 3, 1, 0}},
        {0, "S-F2", {1, 3, 0}},
        {1, "S-F2", {1, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        g_edit.option2 = c.option2;
        for (size_t i = 0; i < c.modes.size(); ++i) {
            set_mode(i == 0 ? 0 : c.modes[i - 1]);
            reset_mode_screen();
            g_image.byte(kModeRow14) = 1;
            g_image.set_word(kModeRow15, 1);
            g_image.run(kModeRow13)[0] = '1';
            EXPECT_FALSE(run(to_row(12) + c.key));
            EXPECT_EQ(mode(), c.modes[i]) << c.key << " option2 " << int(c.option2) << " step " << i;
        }
    }
    // Without option 2 a mode 2 stays, and the names follow the mode.
    g_edit.option2 = 0;
    set_mode(2);
    reset_mode_screen();
    EXPECT_FALSE(run(to_row(12) + "F2"));
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(shows(17, "[Status"));
}

TEST_F(ModeTest, ModeTwoLocksTheTimes) {
    set_mode(2);
    const uint16_t before = word(kModeRow2);
    EXPECT_FALSE(run(to_row(2) + "F2 \"5\""));
    EXPECT_EQ(word(kModeRow2), before);
    EXPECT_EQ(bells(), 1);
    EXPECT_TRUE(shows(7, "[**"));
}

TEST_F(ModeTest, TypedRows) {
    struct Case {
        int row;
        const char* typed;
        uint16_t stored;
        int beeps;
    };
    set_mode(0);
    g_image.set_word(kModeRow15, 1);
    const Case cases[] = {
        {14, "150", 51, 0}, {14, "   ", 0xFF, 2}, {14, "50", 1, 1},  // blank: the leaving check beeps
        // The point never comes first, so no typed delay lies off the step.
        {1, "0.5", 500, 0}, {1, "7", 5000, 1}, {1, ".25", 5000, 1},
        {2, "99", 60, 1},   {3, "10", 30, 1},
    };
    for (const Case& c : cases) {
        reset_mode_screen();
        set_mode(0);
        g_image.byte(kModeRow14) = 1;
        run(to_row(c.row) + "\"" + c.typed + "\" Enter Esc");
        const uint16_t stored = c.row == 14 ? g_image.byte(kModeRow14)
                                : c.row == 1 ? word(kModeRow1)
                                : word(c.row == 2 ? kModeRow2 : kModeRow3);
        EXPECT_EQ(stored, c.stored) << c.row << " '" << c.typed << "'";
        EXPECT_EQ(bells(), c.beeps) << c.row << " '" << c.typed << "'";
    }
}

TEST_F(ModeTest, AlertTimeBelowThePreAlertLowersIt) {
    g_image.byte(kCommonItem14) = '6';
    g_image.byte(kModeRow6) = 30;
    g_image.byte(kModeRow7) = 20;
    EXPECT_FALSE(run(to_row(6) + "\"10\" Enter F2"));
    EXPECT_EQ(g_image.byte(kModeRow6), 10);
    EXPECT_EQ(g_image.byte(kModeRow7), 0);  // lowered to 10, which is now its top: F2 wraps
    EXPECT_EQ(bells(), 1);
}

TEST_F(ModeTest, LeavingWithoutTheModesFieldSetsModeThree) {
    struct Case {
        int mode;
        bool filled;
        int after;
    };
    // Row 14 is empty in each case, so for mode 1 it is row 13 alone that decides. Mode 2 needs
    // neither of the two.
    for (const Case& c : {Case{1, false, 3}, Case{1, true, 1}, Case{0, false, 3}, Case{2, false, 2}}) {
        set_mode(c.mode);
        g_image.run(kModeRow13)[0] = c.filled ? '5' : 0xFF;
        g_image.byte(kModeRow14) = 0xFF;
        const bool message = c.after != c.mode;
        // The message waits for a key, the mode still as it was.
        EXPECT_EQ(run("Esc"), !message) << c.mode;
        if (message) {
            EXPECT_EQ(mode(), c.mode);
            EXPECT_TRUE(shows(11, "ID missing")) << c.mode;
        }
        // The first run stopped at the message with nothing changed, so Esc is sent again and
        // Enter answers it; only then is mode 3 set.
        EXPECT_TRUE(run("Esc Enter"));
        EXPECT_EQ(mode(), c.after) << c.mode << c.filled;
        // The count is that of the last run alone: the message beeps twice, and the first run's
        // beeps are not added.
        EXPECT_EQ(bells(), message ? 2 : 0) << c.mode;
    }
}

TEST_F(ModeTest, DefaultChannelTakesTwoColumns) {
    EXPECT_TRUE(run("\"12\" Enter \"300\" Enter Esc"));
    EXPECT_EQ(g_image.byte(kDefaultGroup), 12);
    EXPECT_EQ(g_image.byte(kDefaultChannel), 250);
    // Kept for the next visit: row 1, and row 0 on its group number.
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 1);
    EXPECT_FALSE(run("Up"));
    const int group_x = plat::cursor_x();
    EXPECT_FALSE(run("Right"));
    EXPECT_GT(plat::cursor_x(), group_x);
    EXPECT_TRUE(run("Left \"\" Bksp F2 Esc"));
    EXPECT_EQ(g_image.byte(kDefaultGroup), 13);
}

TEST_F(ModeTest, NameRowShowsTheBytesInsideTheTestTable) {
    g_image.set_bit(kModeRow9, true);
    EXPECT_TRUE(run(to_row(10) + "\"Alpha\" Enter Esc"));
    EXPECT_EQ(std::memcmp(g_image.run(kModeRow10), "Alpha     ", 10), 0);
    // The same bytes are the tail of test entry 6 and the head of entry 7.
    EXPECT_EQ(std::memcmp(g_image.bytes + kTestTable + 5 * kPairSize + 4, "Alpha ", 6), 0);
    EXPECT_FALSE(run(""));
    EXPECT_TRUE(shows(15, "[Alpha"));
}

TEST_F(ModeTest, InsertingBeforeTheNameAndTheId) {
    g_image.set_bit(kModeRow9, true);
    std::memcpy(g_image.run(kModeRow10), "AB\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
    EXPECT_FALSE(run(to_row(10) + "Ins \"X\" Enter"));
    EXPECT_EQ(std::memcmp(g_image.run(kModeRow10), "XAB       ", 10), 0);
    set_mode(1);
    std::memcpy(g_image.run(kModeRow13), "12\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16);
    reset_mode_screen();
    EXPECT_FALSE(run(to_row(13) + "Ins \"3\" Enter"));
    EXPECT_EQ(std::memcmp(g_image.run(kModeRow13), "312\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16), 0);
    EXPECT_EQ(row(), 14) << "stored, no space refused";
    EXPECT_EQ(bells(), 0);
}

TEST_F(ModeTest, ResetAllBringsTheCursorBack) {
    EXPECT_FALSE(run(to_row(6)));
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 6) << "kept from one visit to the next";
    reset_all();
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 0);
}

}  // namespace
}  // namespace vrd
