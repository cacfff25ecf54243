// The tone set screen on key scripts: typed frequencies with their 2 %
// limits, the header copies of the first set, the clash of the two tone
// codes and the page keys.
#include "screens/edit_lines/edit_screen_test.h"
#include "screens/tone_sets/tone_set_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct ToneSetTest : test::EditScreenTest {
    TestMessages messages{{433, "Tone Sets"}, {434, "Set 1"}, {435, "Set 2"}, {436, "Set 3"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        g_image.fill(ImageRun{kToneSets, kToneSetCount * kToneSetSize}, 0xFF);
        g_image.fill(ImageRun{kHeaderToneBits, 15}, 0);
        for (int p = 0; p < 3; ++p) set(p, tone_set_byte18) = '0';
    }
    static bool run(const std::string& keys) { return EditScreenTest::run(tone_set_screen, keys); }
    // The keys that bring the cursor from the first row of the first page
    // there.
    static std::string to(int row, int page) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        for (int i = 0; i < page; ++i) keys += "PgDn ";
        return keys;
    }
    // The row the screen stands on: the one line from line 9 on with a
    // mark (its label, or the value a change key changes).
    static int row() {
        for (int y = 9; y < 19; ++y)
            if (marked_x(y) >= 0) return y - 9;
        return -1;
    }
    static uint8_t& set(int page, int byte) { return g_image.bytes[kToneSets + kToneSetSize * page + byte]; }
    static uint16_t set_word(int page, int at) { return word(uint16_t(kToneSets + kToneSetSize * page + at)); }
};

TEST_F(ToneSetTest, FrequenciesAndTheirLimits) {
    struct Case {
        int page, row;
        const char* typed;
        uint16_t nominal, upper, lower;
        int beeps;
    };
    const Case cases[] = {
        {0, 4, "1000", 10000, 10200, 9800, 0},
        {0, 5, "100", 2885, 2943, 2827, 1},
        {0, 6, "3000", 28400, 28968, 27832, 1},
        {1, 4, "1500.5", 15005, 15305, 14705, 0},
    };
    for (const Case& c : cases) {
        reset_tone_set_screen();
        g_image.fill(ImageRun{kHeaderToneANominal, 12}, 0);
        EXPECT_TRUE(run(to(c.row, c.page) + "\"" + c.typed + "\" Enter Esc"));
        const int base = 2 * (c.row - 4);
        EXPECT_EQ(set_word(c.page, tone_set_a + base), c.nominal) << c.typed;
        EXPECT_EQ(set_word(c.page, tone_set_a_upper + 2 * base), c.upper) << c.typed;
        EXPECT_EQ(set_word(c.page, tone_set_a_lower + 2 * base), c.lower) << c.typed;
        EXPECT_EQ(bells(), c.beeps) << c.typed;
        // The header keeps A and B of the first set.
        const bool copied = c.page == 0 && c.row < 6;
        const ImageWord nominal = c.row == 4 ? kHeaderToneANominal : kHeaderToneBNominal;
        const ImageWord upper = c.row == 4 ? kHeaderToneAUpper : kHeaderToneBUpper;
        const ImageWord lower = c.row == 4 ? kHeaderToneALower : kHeaderToneBLower;
        EXPECT_EQ(word(nominal), copied ? c.nominal : 0) << c.typed;
        EXPECT_EQ(word(upper), copied ? c.upper : 0) << c.typed;
        EXPECT_EQ(word(lower), copied ? c.lower : 0) << c.typed;
    }
}

// F2 steps the first code from '1' to '2', which the second code holds, so the second is cleared
// to 0xFF. It is restored only if the very next command in the same visit moves the first code on.
TEST_F(ToneSetTest, FirstToneMakesWayForTheSecondAndGivesItBack) {
    set(0, tone_set_byte18) = '1';
    set(0, tone_set_byte19) = '2';
    EXPECT_TRUE(run("F2 Esc"));
    EXPECT_EQ(set(0, tone_set_byte18), '2');
    EXPECT_EQ(set(0, tone_set_byte19), 0xFF);
    EXPECT_TRUE(run("F2 Esc"));  // a new visit forgets the second tone
    EXPECT_EQ(set(0, tone_set_byte19), 0xFF);
    set(0, tone_set_byte18) = '1';
    set(0, tone_set_byte19) = '2';
    // The first F2 takes '2' away from the second code; the next one moves the first to '3' and
    // puts the '2' back.
    EXPECT_TRUE(run("F2 F2 Esc"));
    EXPECT_EQ(set(0, tone_set_byte18), '3');
    EXPECT_EQ(set(0, tone_set_byte19), '2');
    set(0, tone_set_byte18) = '1';
    // The second code still holds the '2' restored by the run before, so only the first needs
    // setting again.
    EXPECT_TRUE(run("F2 Down Up F2 Esc"));  // another command between forgets it
    EXPECT_EQ(set(0, tone_set_byte19), 0xFF);
}

// The header's copy of the first set follows the second tone through
// row 0's clash too: the radio reads the header.
TEST_F(ToneSetTest, TheClashOnPageZeroReachesTheHeader) {
    set(0, tone_set_byte18) = '2';
    set(0, tone_set_byte19) = '3';
    set(0, tone_set_bits) = 4;
    set(0, tone_set_byte20) = '0';
    g_image.byte(kHeaderToneBits) = 0xF5;
    EXPECT_TRUE(run("F2 Esc"));
    EXPECT_EQ(set(0, tone_set_byte19), 0xFF);
    EXPECT_EQ(g_image.byte(kHeaderToneBits), 0xF7) << "no second tone";
    set(0, tone_set_byte18) = '2';
    set(0, tone_set_byte19) = '3';
    EXPECT_TRUE(run("F2 F2 Esc"));  // made way, then given back
    EXPECT_EQ(set(0, tone_set_byte18), '4');
    EXPECT_EQ(set(0, tone_set_byte19), '3');
    EXPECT_EQ(g_image.byte(kHeaderToneBits), 0xF5);
    set(1, tone_set_byte18) = '2';
    set(1, tone_set_byte19) = '3';
    EXPECT_TRUE(run("PgDn F2 Esc"));
    EXPECT_EQ(g_image.byte(kHeaderToneBits), 0xF5) << "other pages leave the header alone";
}

TEST_F(ToneSetTest, SecondToneStepsAndTheHeaderBits) {
    struct Case {
        int page;
        uint8_t first, second;
        const char* key;
        uint8_t after;
        uint8_t header;  // byte 0x002F afterwards
    };
    const Case cases[] = {
        {0, '2', '1', "F2", 0xFF, 0x0B},  // "2" is the first tone's: skipped
        {0, '0', '3', "F2", '4', 0x0A},
        {0, '1', '5', "F2", '0', 0x0B},   // wraps
        {0, '0', 0xFF, "F2", '3', 0x09},
        {1, '0', '3', "F2", '4', 0x00},   // other pages leave the header alone
        {0, '1', '0', "S-F2", '5', 0x0B},
    };
    for (const Case& c : cases) {
        reset_tone_set_screen();
        set(c.page, tone_set_byte18) = c.first;
        set(c.page, tone_set_byte19) = c.second;
        set(c.page, tone_set_bits) = 0;
        g_image.byte(kHeaderToneBits) = 0;
        run(to(2, c.page) + c.key + " Esc");
        EXPECT_EQ(set(c.page, tone_set_byte19), c.after) << c.key << int(c.second);
        EXPECT_EQ(g_image.byte(kHeaderToneBits), c.header) << c.key << int(c.second);
    }
}

TEST_F(ToneSetTest, TimeOfTheFirstSetGoesToTheHeader) {
    set(0, tone_set_time) = 5;
    set(0, tone_set_time + 1) = 0;
    EXPECT_TRUE(run(to(9, 0) + "F2 Esc"));
    EXPECT_EQ(set_word(0, tone_set_time), 6);
    EXPECT_EQ(word(kHeaderToneTime), 6);
    EXPECT_TRUE(run("\"0\" Enter Esc"));
    EXPECT_EQ(set_word(0, tone_set_time), 0xFFFF);
    EXPECT_EQ(word(kHeaderToneTime), 0xFFFF);
}

// An alert row turns its bit of the page's own set over, on every page,
// and no byte outside the set.
TEST_F(ToneSetTest, AlertRowsTurnTheirPagesBitOver) {
    for (int page = 0; page < 3; ++page) {
        reset_tone_set_screen();
        set(page, tone_set_bits) = 0;
        set(page, tone_set_byte19) = '1';  // the second alert counts only with a second tone
        const uint8_t outside = g_image.bytes[tone_set_bits];
        EXPECT_TRUE(run(to(1, page) + "F2 Esc"));
        EXPECT_EQ(set(page, tone_set_bits), 0x01) << page;
        EXPECT_EQ(g_image.bytes[tone_set_bits], outside) << page;
        EXPECT_TRUE(run("Down Down F2 Esc"));  // the row and page are kept
        EXPECT_EQ(set(page, tone_set_bits), 0x03) << page;
    }
}

TEST_F(ToneSetTest, PageKeys) {
    struct Case {
        uint8_t from;
        const char* keys;
        uint8_t to;
        int beeps;
    };
    const Case cases[] = {
        {0, "F8", 0, 1}, {0, "End", 2, 0}, {2, "PgDn", 2, 1}, {2, "Home", 0, 0}, {0, "F7 PgDn", 2, 0}, {2, "PgUp", 1, 0},
    };
    for (const Case& c : cases) {
        reset_tone_set_screen();
        EXPECT_FALSE(run(to(3, c.from) + c.keys));
        EXPECT_EQ(row(), 3) << c.keys;
        EXPECT_EQ(bells(), c.beeps) << c.keys;
        EXPECT_TRUE(shows(7, c.to == 0 ? "Set 1" : c.to == 1 ? "Set 2" : "Set 3")) << c.keys;
    }
}

}  // namespace
}  // namespace vrd
