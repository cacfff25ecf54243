// The header options screen on key scripts: typed times and their limits,
// the scan type's locks and its corrections of the resume mode.
#include "screens/edit_lines/edit_screen_test.h"
#include "screens/header_options/header_options_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct HeaderOptionsTest : test::EditScreenTest {
    TestMessages messages{{324, "Header Options"}, {325, "Scan type"}, {326, "Sample time"}, {669, "None"},
                          {679, "Mode 0"},         {682, "Mode 3"},    {680, "R0"},          {684, "R4"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        // With 0xFF here the time rows would be locked and the typed times refused.
        g_image.byte(kModeByte) = '0';
    }
    // True when an Esc in the script left the screen, false when the keys ran out with it still
    // open.
    static bool run(const std::string& keys) { return EditScreenTest::run(header_options_screen, keys); }
    // The keys that bring the cursor from the first row down to row.
    static std::string to_row(int row) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        return keys;
    }
    // The row the screen stands on: its label at column 12 from line 8 is
    // marked.
    static int row() { return marked_line(12) - 8; }
};

TEST_F(HeaderOptionsTest, TypedTimesAreMillisecondsInStepsOfFifty) {
    struct Case {
        int row;
        const char* typed;
        uint16_t stored;
        int beeps;
    };
    // Typed seconds are cut down to a step of 50, not rounded to the nearest: 1.99 is 1990 and
    // gives 1950. A time past a limit beeps and takes the limit, so on row 1 "0.1" gives 350,
    // while "0.35" is the limit itself and stays silent.
    const Case cases[] = {
        {1, "2.27", 2250, 0}, {1, "0.1", 350, 1}, {1, "9", 5000, 1}, {1, "0.35", 350, 0},
        {2, "0.2", 500, 1},   {2, "1.99", 1950, 0},
    };
    for (const Case& c : cases) {
        reset_header_options_screen();
        EXPECT_FALSE(run(to_row(c.row) + "\"" + c.typed + "\" Enter"));
        EXPECT_EQ(word(c.row == 1 ? kHeaderRow1 : kHeaderRow2), c.stored) << c.typed;
        EXPECT_EQ(bells(), c.beeps) << c.typed;
        EXPECT_EQ(row(), c.row + 1) << c.typed;
    }
}

TEST_F(HeaderOptionsTest, SecondsAreLimitedToThreeHundred) {
    // 301 beeps and is stored as 300; its Enter has already moved the cursor to row 5, so 12 needs
    // no Down.
    EXPECT_TRUE(run(to_row(4) + "\"301\" Enter \"12\" Enter Esc"));
    EXPECT_EQ(word(kHeaderRow4), 300);
    EXPECT_EQ(word(kHeaderRow5), 12);
    EXPECT_EQ(bells(), 1);
}

TEST_F(HeaderOptionsTest, ScanTypeNoneLocksTheTimes) {
    g_image.byte(kModeByte) = 0xFF;
    // A legal time for row 1, so that it stays is due to the lock and not to a limit.
    g_image.set_word(kHeaderRow1, 1000);
    EXPECT_FALSE(run(to_row(1) + "F2 \"2\" S-F2"));
    EXPECT_EQ(word(kHeaderRow1), 1000);
    EXPECT_EQ(bells(), 2);
    EXPECT_TRUE(shows(9, "[****"));
    EXPECT_TRUE(shows(10, "[****"));
}

TEST_F(HeaderOptionsTest, ScanTypeCorrectsTheResumeMode) {
    struct Case {
        uint8_t scan, resume;
        const char* keys;  // on row 0 unless they move
        uint8_t scan_after, resume_after;
    };
    // F2 on row 0 goes from '0' to '1' to 0xFF. In the first case '4' is still allowed with '1',
    // and the second F2, reaching 0xFF, replaces it with '0'.
    const Case cases[] = {
        {'0', '4', "F2 F2", 0xFF, '0'},      // to none: "4" and "5" go
        {'1', '1', "F2", 0xFF, '1'},         // "1" stays
        {'0', '3', "F2", '1', '0'},          // to "1": "2" and "3" go
        {'1', '1', "Down Down Down F2", '1', '4'},    // "1" skips "2" and "3"
        {'1', '4', "Down Down Down S-F2", '1', '1'},
        {0xFF, '3', "Down Down Down F2", 0xFF, '0'},  // none wraps after "3"
        {0xFF, '0', "Down Down Down S-F2", 0xFF, '3'},
        {'0', '5', "Down Down Down F2", '0', '0'},
    };
    for (const Case& c : cases) {
        reset_header_options_screen();
        g_image.byte(kModeByte) = c.scan;
        g_image.byte(kHeaderRow3) = c.resume;
        run(std::string(c.keys) + " Esc");
        EXPECT_EQ(g_image.byte(kModeByte), c.scan_after) << c.keys << " from " << c.resume;
        EXPECT_EQ(g_image.byte(kHeaderRow3), c.resume_after) << c.keys << " from " << c.resume;
    }
}

TEST_F(HeaderOptionsTest, TimeOutsideItsRangeShowsBlankAndStepsFromTheBounds) {
    struct Case {
        const char* key;
        uint16_t after;
    };
    for (const Case& c : {Case{"F2", 50}, Case{"S-F2", 5000}}) {
        g_image.set_word(kHeaderRow1, 0);
        reset_header_options_screen();
        EXPECT_FALSE(run(to_row(1)));
        EXPECT_EQ(text_at(12 + 11 + 4, 9, 4), "    ");
        // The screen opens again on the row it was left on, so the key acts on row 1 without a
        // Down.
        run(std::string(c.key) + " Esc");
        EXPECT_EQ(word(kHeaderRow1), c.after) << c.key;
    }
}

TEST_F(HeaderOptionsTest, ScanRangeIsToldByBitZeroAndF2WritesTheOtherCode) {
    TestMessages range{{686, "All"}, {687, "Selected"}};
    struct Case {
        uint8_t before;
        const char* shown;
        uint8_t after;
    };
    // Only bit 0 decides the text: '0' is 0x30 and, like 0xFE, even, so both show All. F2 writes a
    // plain '0' or '1' whatever the other bits were.
    for (const Case& c : {Case{'0', "[All", '1'}, Case{'1', "[Selected", '0'}, Case{0xFF, "[Selected", '0'}, Case{0xFE, "[All", '1'}}) {
        g_image.byte(kHeaderRow6) = c.before;
        EXPECT_FALSE(run(to_row(6)));
        EXPECT_TRUE(shows(14, c.shown)) << int(c.before);
        reset_header_options_screen();
        EXPECT_FALSE(run(to_row(6) + "F2"));
        EXPECT_EQ(g_image.byte(kHeaderRow6), c.after) << int(c.before);
        reset_header_options_screen();
    }
}

TEST_F(HeaderOptionsTest, PortablesShowDashesOnTheLastRow) {
    g_edit.mobile = 0;
    const uint8_t before = g_image.bytes[kHeaderRow8.at];
    // The cursor can stand on this row, but F2 only beeps.
    EXPECT_FALSE(run(to_row(8) + "F2"));
    EXPECT_EQ(g_image.bytes[kHeaderRow8.at], before);
    EXPECT_EQ(bells(), 1);
    EXPECT_TRUE(shows(16, "[------"));
}

}  // namespace
}  // namespace vrd
