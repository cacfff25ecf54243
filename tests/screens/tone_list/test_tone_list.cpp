// The tone list sub-screen on key scripts: typed tones and names, the
// option rows and their lock, and the tone box on F2.
#include <cstring>

#include "screens/edit_lines/edit_screen_test.h"
#include "screens/tone_list/tone_list_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct ToneListTest : test::EditScreenTest {
    TestMessages messages{{235, "Tone List"}, {673, "Disable"}, {674, "Enable"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        g_image.fill(ImageRun{kToneList, kToneListRecords * kToneListRecordSize}, 0xFF);
    }
    static bool run(const std::string& keys) { return EditScreenTest::run(tone_list_screen, keys); }
    // The keys that bring the cursor from the first row there.
    static std::string to(int row, int column) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        for (int i = 0; i < column; ++i) keys += "Right ";
        return keys;
    }
    // The entry cell the screen stands on: the terminal cursor is in its
    // typed value, the columns at 30, 46 and 57 from line 7.
    struct Cell {
        int row = 0, column = 0;
    };
    static Cell cell() {
        const int x = plat::cursor_x();
        return {plat::cursor_y() - 7 + 2, x < 46 ? 0 : x < 57 ? 1 : 2};
    }
    static uint8_t* record(int e) { return g_image.bytes + kToneList + kToneListRecordSize * e; }
    static uint16_t tone(int e, int which) { return word(uint16_t(kToneList + kToneListRecordSize * e + 2 * which)); }
};

TEST_F(ToneListTest, TypedTones) {
    struct Case {
        uint16_t before;
        const char* typed;
        uint16_t after;
    };
    const Case cases[] = {
        {0xFFFF, "D023N", 0x2813},
        {0x2813, "     ", 0xFFFF},
        {0x2813, "D9", 0x2813},  // a text that is no tone changes nothing
    };
    for (const Case& c : cases) {
        g_image.set_word(uint16_t(kToneList), c.before);
        reset_tone_list_screen();
        EXPECT_FALSE(run(to(2, 1) + "\"" + c.typed + "\" Enter"));
        EXPECT_EQ(tone(0, 0), c.after) << c.typed;
        EXPECT_EQ(cell().column, 2) << c.typed;
    }
}

TEST_F(ToneListTest, EnterStoresTheNameShownAndMovesOn) {
    std::memcpy(record(3) + tone_list_name, "ab\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
    EXPECT_FALSE(run(to(5, 0) + "Enter"));
    EXPECT_EQ(std::memcmp(record(3) + tone_list_name, "ab        ", 10), 0);
    EXPECT_EQ(cell().column, 1);
    reset_tone_list_screen();
    EXPECT_FALSE(run("Up Right Right Enter"));  // from the last entry's tone B to the first row
    EXPECT_NE(marked_x(3), -1) << "the first option row is marked";
    reset_tone_list_screen();
    EXPECT_TRUE(run(to(6, 0) + "\"Lower\" Enter Esc"));
    EXPECT_EQ(std::memcmp(record(4) + tone_list_name, "Lower     ", 10), 0);
    // The name is 10 characters; the record's last two bytes are no part of it.
    EXPECT_EQ(record(4)[tone_list_name + 10], 0xFF);
    EXPECT_EQ(record(4)[tone_list_name + 11], 0xFF);
}

TEST_F(ToneListTest, F2OnTheNameDoesNothing) {
    EXPECT_FALSE(run(to(2, 0) + "F2"));
    EXPECT_EQ(record(0)[tone_list_name], 0xFF);
    EXPECT_EQ(bells(), 0);
}

TEST_F(ToneListTest, SecondOptionIsLockedUntilTheDtmfBitsAreSet) {
    g_image.set_word(kDtmfOptions, 0);
    g_image.set_bit(kToneListRow1, false);
    EXPECT_FALSE(run(to(1, 0) + "F2"));
    EXPECT_FALSE(g_image.bit(kToneListRow1));
    EXPECT_EQ(bells(), 1);
    g_image.set_word(kDtmfOptions, (1u << 5) | (1u << 11));
    g_image.set_bit(kToneListRow0, false);
    EXPECT_FALSE(run("F2 Up S-F2"));
    EXPECT_TRUE(g_image.bit(kToneListRow1));
    EXPECT_TRUE(g_image.bit(kToneListRow0));
}

TEST_F(ToneListTest, ToneBoxPicksOrLeavesTheScreen) {
    EXPECT_TRUE(run(to(2, 1) + "F2 Esc"));  // Esc in the box leaves the screen
    EXPECT_EQ(tone(0, 0), 0xFFFF);
    EXPECT_FALSE(win_is_open(42));
    reset_tone_list_screen();
    EXPECT_FALSE(run(to(2, 2) + "F2 Enter"));  // the box starts on the first CTCSS tone
    EXPECT_NE(tone(0, 1), 0xFFFF);
    EXPECT_EQ(cell().row, 3);
    EXPECT_EQ(cell().column, 0);
}

TEST_F(ToneListTest, InsertingBeforeAName) {
    std::memcpy(record(0) + tone_list_name, "AB\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
    EXPECT_TRUE(run(to(2, 0) + "Ins \"X\" Enter Esc"));
    EXPECT_EQ(std::memcmp(record(0) + tone_list_name, "XAB       ", 10), 0);
    EXPECT_EQ(bells(), 0);
}

}  // namespace
}  // namespace vrd
