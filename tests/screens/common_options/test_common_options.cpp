// The common options screen driven by key scripts: what the model offers,
// the selection port rules, typed entries and their storing, the moves
// across the columns, the password opening the lock options, and the
// check on leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/image.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/common_options/common_options_screen.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "support/messages.h"
#include "support/script.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/window.h"

namespace vrd {
namespace {

using Bytes = std::vector<uint8_t>;

// Each test sets image bytes, plays keys through run(), then looks at the image, the beeps or the
// snapshots. The screen remembers its item between openings, which item() relies on and run() has
// to undo.
struct CommonOptionsTest : ::testing::Test {
    // The snapshot checks search for these texts, so a label or value changed here must change in
    // the expectations as well.
    TestMessages messages{{143, "Common Options"}, {148, "Horn alert"}, {150, "Alarm time"}, {160, "TOT"},
                          {164, "Battery save"}, {207, "Lock Options"}, {211, "Password lock"},
                          {665, "Off"}, {673, "Disable"}, {674, "Enable"}, {694, "Short"}, {695, "Medium"},
                          {696, "Long"}, {168, "Alert tones"}, {169, "PTT ID"}, {170, "Control options"}, {171, "Lock options"},
                          {172, "Signaling mode"}, {173, "Tone list"}, {174, "Other options"}};
    uint32_t ticks_at_start = 0;

    void SetUp() override {
        reset_image_and_state();
        g_edit.mobile = 1;
        clear_image(g_image);
        default_data(true);  // QM-612
        // Cleared after the defaults are loaded, so that the port tests start from a known bit
        // whatever the defaults put there.
        g_image.set_bit(kPropertyBit, false);
        reset_common_options_screen();
        reset_option_sub_screens();
    }
    void TearDown() override {
        screen_reset();
        stop_script();
    }
    // Runs the screen from item on a script that leaves it.
    void run(int item, const std::string& keys, bool mobile = true) {
        g_edit.mobile = mobile ? 1 : 0;
        // Puts the screen back on item 0, so that the Down keys added below count from there.
        reset_common_options_screen();
        std::string to_item;
        for (int i = 0; i < item; ++i) to_item += "Down ";
        start_toolkit(to_item + keys);
        // Taken after the toolkit has started and just before the screen opens, so that beeps()
        // measures the screen alone.
        ticks_at_start = plat::ticks();
        // The keys must leave the screen. A script that runs out first ends in plat::InputEnded,
        // which run() does not catch, so a missing Esc fails the test.
        common_options_screen();
    }
    // The item the screen stands on when it is opened again: its label is
    // marked, items 0 to 15 at column 2 from line 4, the others further
    // right from line 4 on.
    static int item() {
        // No reset here, unlike run(): the remembered item is what is being asked for. The empty
        // script lets the screen draw itself and then throws at the first key it waits for.
        stop_script();
        start_toolkit("");
        EXPECT_THROW(common_options_screen(), plat::InputEnded);
        for (int y = 4; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                if (plat::script::cell_attr(x, y) == colour_field) return x == 2 ? y - 4 : y + 12;
        // Reached when no cell on these lines has the field colour.
        return -1;
    }
    // A beep waits three ticks; nothing else here does.
    int beeps() const { return int(plat::ticks() - ticks_at_start) / 3; }
    // Line y of the last snapshot.
    static std::string snapped(int y) {
        const std::string& all = plat::script::snapshots();
        size_t at = all.rfind("=== snap");
        // The first pass goes to the end of the header line and each further pass one line on, so
        // after y + 1 passes at is the line break just before line y. A snapshot text that ends
        // too soon gives an empty string.
        for (int i = 0; i <= y && at != std::string::npos; ++i) at = all.find('\n', at + 1);
        if (at == std::string::npos) return {};
        return all.substr(at + 1, all.find('\n', at + 1) - at - 1);
    }
    // Returns a copy of n bytes from offset at, so that a mismatch prints the whole run.
    static Bytes bytes(uint16_t at, int n) { return {g_image.bytes + at, g_image.bytes + at + n}; }
};

// The alarm time is a word stored low byte first in steps of 1000: two F2 take 4000 (A0 0F) to
// 6000 (70 17), and one step back from 0 wraps to 30000 (30 75). A typed 12 is stored as 12000,
// and 99 is held at 30000 with a beep. Refused keys leave the bytes as they were.
TEST_F(CommonOptionsTest, WhatTheModelOffers) {
    struct Case {
        const char* what;
        int item;
        bool mobile;
        bool alarm_bit;  // third sub-screen's row 4
        const char* keys;
        uint16_t at;
        // Both are raw image bytes from offset at. For item 4 after holds just the item's bit,
        // 0x08.
        Bytes before, after;
        int beeps;
    };
    const Case cases[] = {
        {"horn alert on a mobile", 4, true, true, "F2 Esc", kCommonItem4.at, {0x00}, {0x08}, 0},
        {"horn alert on a portable", 4, false, true, "F2 S-F2 Esc", kCommonItem4.at, {0x00}, {0x00}, 2},
        {"alarm time stepped", 6, true, true, "F2 F2 Esc", kCommonItem6.at, {0xA0, 0x0F}, {0x70, 0x17}, 0},
        {"alarm time wraps", 6, true, true, "S-F2 Esc", kCommonItem6.at, {0x00, 0x00}, {0x30, 0x75}, 0},
        {"alarm time typed", 6, true, true, "\"12\" Enter Esc", kCommonItem6.at, {0x00, 0x00}, {0xE0, 0x2E}, 0},
        {"alarm time typed beyond", 6, true, true, "\"99\" Enter Esc", kCommonItem6.at, {0x00, 0x00}, {0x30, 0x75}, 1},
        {"alarm time locked", 6, true, false, "F2 \"5\" Enter Esc", kCommonItem6.at, {0xA0, 0x0F}, {0xA0, 0x0F}, 1},
        {"alarm time on a portable", 6, false, true, "F2 Esc", kCommonItem6.at, {0xA0, 0x0F}, {0xA0, 0x0F}, 1},
        {"battery save cycles", 20, false, true, "F2 F2 F2 Esc", kCommonItem20.at, {'0'}, {0xFF}, 0},
        {"battery save back", 20, false, true, "S-F2 Esc", kCommonItem20.at, {'0'}, {0xFF}, 0},
        {"battery save on a mobile", 20, true, true, "F2 Esc", kCommonItem20.at, {'1'}, {'1'}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_image.set_bit(kThirdSubScreenRow4, c.alarm_bit);
        // Written before run(), because the screen works on the image as it finds it.
        std::copy(c.before.begin(), c.before.end(), g_image.bytes + c.at);
        if (c.item == 4) g_image.set_bit(kCommonItem4, false);
        run(c.item, c.keys, c.mobile);
        // Item 4 is one bit of a shared byte, so the other bits are masked out of the comparison.
        if (c.item == 4)
            EXPECT_EQ(g_image.bytes[c.at] & 0x08, c.after[0]);
        else
            EXPECT_EQ(bytes(c.at, int(c.after.size())), c.after);
        EXPECT_EQ(beeps(), c.beeps);
        stop_script();
    }
}

TEST_F(CommonOptionsTest, MarksOfItemsNotOffered) {
    // Items 4 and 6 are on rows 8 and 10, item 20 beside item 4.
    g_image.set_bit(kThirdSubScreenRow4, false);
    run(0, "snap Esc", true);
    EXPECT_NE(snapped(10).find("Alarm time : [***]"), std::string::npos) << snapped(10);  // locked on this mobile
    stop_script();
    // The lock bit is still clear from the first run, yet the portable shows dashes and not stars:
    // an item the model lacks is marked as such before any lock is looked at.
    run(0, "snap Esc", false);
    EXPECT_NE(snapped(8).find("Horn alert : [-------]"), std::string::npos) << snapped(8);
    EXPECT_NE(snapped(10).find("Alarm time : [---]"), std::string::npos) << snapped(10);
    EXPECT_NE(snapped(8).find("Battery save : [Off   ]"), std::string::npos) << snapped(8);
}

// F2 and S-F2 step a port through the codes it may take, with 0xFF as none, and pass over codes
// that are refused. Port 3 on '2' goes to '4' when port 1 holds '3', and from '4' it goes to none
// while port 2 is '1', since '5' is then skipped.
TEST_F(CommonOptionsTest, SelectionPortRules) {
    struct Case {
        const char* what;
        bool mobile;
        bool property;
        // Starting codes of ports 1, 2 and 3, which are items 13, 14 and 15.
        uint8_t s13, s14, s15;
        int item;
        const char* keys;
        uint8_t expected;
    };
    const Case cases[] = {
        {"port 2 on a portable after port 1 took 3", false, false, '3', 0xFF, 0xFF, 14, "F2 Esc", '6'},
        {"port 2 on a mobile after port 1 took 3", true, false, '3', 0xFF, 0xFF, 14, "F2 Esc", '1'},
        {"then backwards to none", true, false, '3', '1', 0xFF, 14, "S-F2 Esc", 0xFF},
        {"port 1 from none", true, false, 0xFF, 0xFF, 0xFF, 13, "F2 Esc", '0'},
        {"port 1 with the property bit", true, true, 0xFF, 0xFF, 0xFF, 13, "F2 Esc", '3'},
        {"port 1 past codes held elsewhere", true, false, 0xFF, '0', 0xFF, 13, "F2 Esc", 0xFF},
        {"port 3 from 0 to 3", true, false, 0xFF, 0xFF, '0', 15, "F2 F2 Esc", '3'},
        {"port 3 past 3 held by port 1", true, false, '3', 0xFF, '2', 15, "F2 Esc", '4'},
        {"port 3 skips 5 while port 2 is 1", true, false, 0xFF, '1', '4', 15, "F2 Esc", 0xFF},
        {"port 3 is not on a portable", false, false, 0xFF, 0xFF, 0xFF, 15, "F2 Esc", 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_image.set_bit(kPropertyBit, c.property);
        g_image.byte(kCommonItem13) = c.s13;
        g_image.byte(kCommonItem14) = c.s14;
        g_image.byte(kCommonItem15) = c.s15;
        run(c.item, c.keys, c.mobile);
        // The three codes are neighbouring bytes in the image, so the item's distance from 13
        // finds the right one.
        EXPECT_EQ(g_image.bytes[kCommonItem13.at + (c.item - 13)], c.expected);
        stop_script();
    }
}

// Goes through all 64 pairs of codes on ports 1 and 2 and asks whether port 3 may take '0', '3' or
// '5'. It is a plain TEST without the fixture, so it resets the image and sets the model itself.
TEST(SelectionCodes, EachSharedCodeHasOnePort) {
    reset_image_and_state();
    g_edit.mobile = 1;
    const uint8_t codes[] = {0xFF, '0', '1', '2', '3', '4', '5', '6'};
    for (uint8_t a : codes)
        for (uint8_t b : codes) {
            g_image.byte(kCommonItem13) = a;
            g_image.byte(kCommonItem14) = b;
            // Port 3 stays at none, so a refusal can't come from a code it holds itself.
            g_image.byte(kCommonItem15) = 0xFF;
            for (uint8_t shared : {uint8_t('0'), uint8_t('3'), uint8_t('5')}) {
                const bool held = a == shared || b == shared;
                if (held) {
                    // Only the refusal is checked. A code that neither port holds may still be
                    // barred by another rule, as '5' is while port 2 has '1'.
                    EXPECT_FALSE(selection_allowed(program_view(), 15, shared)) << a << " " << b;
                }
            }
        }
}

// A value inside the range is rounded without a sound, 47 to 45, while one outside is moved to the
// nearer limit, 15 or 600, with a beep.
TEST_F(CommonOptionsTest, TypedTimeOutTimer) {
    struct Case {
        const char* typed;
        uint16_t stored;
        int beeps;
    };
    const Case cases[] = {{"47", 45, 0}, {"5", 15, 1}, {"700", 600, 1}, {"600", 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // 60 is none of the expected results, so a value that was never stored shows up.
        g_image.set_word(kCommonItem16, 60);
        run(16, std::string("\"") + c.typed + "\" Enter Esc");
        EXPECT_EQ(g_image.word(kCommonItem16), c.stored);
        EXPECT_EQ(beeps(), c.beeps);
        EXPECT_EQ(item(), 17) << "Enter moves on";
        stop_script();
    }
}

// The two kinds of text are padded differently: digits are filled up with 0xFF, a name with blanks
// to twelve characters. A name of nothing but blanks is stored as twelve 0xFF.
TEST_F(CommonOptionsTest, TypedTextsAndNames) {
    // Enter stores item 7 and moves to item 8. The first Esc there drops the typed 4711 and the
    // second leaves the screen.
    run(7, "\"12\" Enter \"4711\" Esc Esc");
    EXPECT_EQ(bytes(kCommonItem7.at, 6), (Bytes{'1', '2', 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes(kCommonItem8.at, 6), Bytes(6, 0xFF)) << "Esc stores nothing";
    stop_script();
    run(9, "\"Car 7\" Enter Esc");
    EXPECT_EQ(bytes(kCommonItem9.at, 12), (Bytes{'C', 'a', 'r', ' ', '7', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    stop_script();
    // The name from the run before is still stored, so this shows an existing name being erased.
    run(9, "\"  \" Enter Esc");
    EXPECT_EQ(bytes(kCommonItem9.at, 12), Bytes(12, 0xFF)) << "blanks erase the name";
}

// Storing a password clears the empty flag and opens the lock options at once, where F2 sets the
// bit shown as Disable. The first Esc closes them and the second leaves the screen. Once the
// password is deleted the flag is set again.
TEST_F(CommonOptionsTest, PasswordOpensItsLockAlone) {
    g_image.set_bit(kSecondDigitsEmpty, true);
    g_image.set_bit(kFourthSubScreenRow3, false);
    // In the lock options the arrows stay on the one row; F2 turns it over.
    run(8, "\"1234\" Enter Up Down Enter F2 snap Esc Esc");
    EXPECT_EQ(bytes(kCommonItem8.at, 6), (Bytes{'1', '2', '3', '4', 0xFF, 0xFF}));
    EXPECT_FALSE(g_image.bit(kSecondDigitsEmpty));
    EXPECT_TRUE(g_image.bit(kFourthSubScreenRow3));
    const std::string& snaps = plat::script::snapshots();
    EXPECT_NE(snaps.find("Password lock : [Disable]"), std::string::npos);
    EXPECT_EQ(item(), 9);
    stop_script();
    // The lock options open on the password lock row next time.
    run(27, "Enter F2 Esc Esc");
    EXPECT_FALSE(g_image.bit(kFourthSubScreenRow3));
    stop_script();
    // One Esc is enough here: with no password left, Enter does not open the lock options.
    // Otherwise the script would run out inside them.
    run(8, "Del Del Del Del Enter Esc");
    EXPECT_EQ(bytes(kCommonItem8.at, 6), Bytes(6, 0xFF));
    EXPECT_TRUE(g_image.bit(kSecondDigitsEmpty));
}

// Left and Right join items 16 apart, such as 3 and 19. Item 15 has no partner, because the last
// item is 30, so Left goes to 30 instead and a second Left to 14. Up and Down wrap between 0 and
// 30.
TEST_F(CommonOptionsTest, MovesAcrossTheColumns) {
    struct Case {
        int from;
        const char* keys;
        int to;
    };
    // In the sub-screen cases the final Down proves the point: had Esc left the whole screen, the
    // item would still be 24 or 28.
    const Case cases[] = {
        {15, "Left", 30}, {15, "Left Left", 14}, {3, "Right", 19}, {19, "Left", 3},
        {0, "Up", 30},    {30, "Down", 0},
        {24, "Enter Esc Down", 25},  // Esc leaves the sub-screen only
        {28, "Enter Esc Down", 29},  // the mode sub-screen and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.keys);
        run(c.from, std::string(c.keys) + " Esc");
        EXPECT_EQ(item(), c.to);
        stop_script();
    }
}

// Opening and leaving at once is enough to change the key lists. On a mobile where port 2 lacks
// '1', the '^' entries are replaced, slot 9 by 'Q' and the other three by 'O'. A portable keeps
// them even without that code.
TEST_F(CommonOptionsTest, LeavingTakesTheOptionUnitFunctionAway) {
    struct Case {
        const char* what;
        bool mobile;
        uint8_t s14;
        uint8_t slot0, slot9, key0, key_hash;  // after leaving
    };
    const Case cases[] = {
        {"mobile without the option unit", true, 0xFF, 'O', 'Q', 'O', 'O'},
        {"mobile with the option unit", true, '1', '^', '^', '^', '^'},
        {"portable", false, 0xFF, '^', '^', '^', '^'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_image.byte(kCommonItem14) = c.s14;
        // Port 3 is held at none so that port 2 alone decides the outcome.
        g_image.byte(kCommonItem15) = 0xFF;
        // All four places are filled again for each case, since the case before may have replaced
        // them.
        for (uint16_t at : {uint16_t(kKeyFunctions), uint16_t(kKeyFunctions + 9), uint16_t(kKeypadList),
                            uint16_t(kKeypadList + 15)})
            g_image.bytes[at] = '^';
        run(0, "Esc", c.mobile);
        EXPECT_EQ(g_image.bytes[kKeyFunctions], c.slot0);
        EXPECT_EQ(g_image.bytes[kKeyFunctions + 9], c.slot9);
        EXPECT_EQ(g_image.bytes[kKeypadList], c.key0);
        EXPECT_EQ(g_image.bytes[kKeypadList + 15], c.key_hash);
        stop_script();
    }
}

}  // namespace
}  // namespace vrd
