// The formatting helpers: the spin rules at their bounds, number limits,
// name checks, labels padded to their messages and the unit texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

TEST(StepValue, Bounds) {
    struct Case {
        unsigned value, min, max, step;
        int cmd;
        unsigned expected;
    };
    // A step past one bound lands on the other: 10 forward gives 0, and 0 back gives 10. A value
    // that starts outside the range follows the same rule, so 11 forward gives the minimum 0, and
    // 30 back, already below 50, gives the maximum 70. A command other than F2 or Shift-F2 returns
    // the value unchanged, as Enter does with 4.
    const Case cases[] = {
        {10, 0, 10, 1, CMD_F2, 0},       {0, 0, 10, 1, CMD_SHIFT_F2, 10}, {4, 0, 10, 1, CMD_F2, 5},
        {4, 0, 10, 2, CMD_SHIFT_F2, 2},  {4, 0, 10, 1, CMD_ENTER, 4},     {11, 0, 10, 1, CMD_F2, 0},
        {30, 50, 70, 5, CMD_SHIFT_F2, 70},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step_value(c.value, c.min, c.max, c.step, c.cmd), c.expected)
            << c.value << " cmd " << c.cmd;
}

TEST(StepValueWithOff, Cycle) {
    struct Case {
        unsigned value;
        int cmd;
        unsigned expected;
    };
    // The off value 255 sits in the ring between the maximum and the minimum. Forward runs 31,
    // 255, 0 and backward runs 0, 255, 31, so off is reached from either end although 255 lies far
    // outside 0 to 31.
    const Case cases[] = {
        {31, CMD_F2, 255}, {255, CMD_F2, 0},        {0, CMD_SHIFT_F2, 255}, {255, CMD_SHIFT_F2, 31},
        {5, CMD_F2, 6},    {5, CMD_SHIFT_F2, 4},    {5, CMD_ESC, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step_value_with_off(c.value, 0, 31, 255, 1, c.cmd), c.expected) << c.value << " cmd " << c.cmd;
}

TEST(Names, BlankToEmpty) {
    uint8_t mixed[10] = {' ', 0xFF, ' ', ' ', 0xFF, 0xFF, ' ', 0xFF, ' ', ' '};
    EXPECT_EQ(blank_to_empty(mixed, 10), 1);
    for (uint8_t b : mixed) EXPECT_EQ(b, 0xFF);

    // One real character is enough to keep the whole field: the call returns 0 and must leave even
    // the mixed spaces and 0xFF bytes around the A as they were. The copy is needed because the
    // function works in place.
    uint8_t named[10] = {' ', 0xFF, ' ', 'A', 0xFF, 0xFF, ' ', 0xFF, ' ', ' '};
    uint8_t copy[10];
    std::memcpy(copy, named, 10);
    EXPECT_EQ(blank_to_empty(named, 10), 0);
    EXPECT_EQ(std::memcmp(named, copy, 10), 0);
}

// The text the line editor starts on: what follows the last character
// is room, not text.
TEST(Names, TextOfImage) {
    struct Case {
        const char* bytes;  // 10 bytes
        const char* text;
    };
    // A 0xFF or control byte before the last character reads as a space, and leading spaces stay;
    // trailing fill of either sort is dropped. The second literal is split after \xFF because B is
    // a hex digit and would otherwise be taken into the escape.
    const Case cases[] = {
        {"AB\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "AB"},
        {"A\xFF" "B       ", "A B"},
        {"  CH   7  ", "  CH   7"},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", ""},
        {"A\nB\0C\xFF\xFF\xFF\xFF\xFF", "A B C"},
        {"0123456789", "0123456789"},
    };
    for (const Case& c : cases) {
        // Ten characters and the terminator. The fill with x means that the terminator can only
        // come from the call, also for the full-width "0123456789".
        char out[11];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(text_of_image(reinterpret_cast<const uint8_t*>(c.bytes), 10, out), int(std::strlen(c.text)));
        EXPECT_STREQ(out, c.text);
    }
}

TEST(Names, SpacesAndReplacing) {
    // The count limits how far the text is looked at: three characters of "   x" are all spaces,
    // the fourth is not. In the same way replace_char with 3 covers only "a-b", so the second
    // hyphen stays.
    EXPECT_EQ(all_spaces("   x", 3), 1);
    EXPECT_EQ(all_spaces("   x", 4), 0);
    char t[] = "a-b-c";
    replace_char(t, 3, '-', '_');
    EXPECT_STREQ(t, "a_b-c");
    EXPECT_EQ(text_length_upto(3, "abcdef"), 3);
    EXPECT_EQ(text_length_upto(9, "ab"), 2);
}

TEST(NumberInRange, LimitsToTheBounds) {
    struct Case {
        const char* text;
        unsigned expected;
    };
    // The upper limit is passed before the lower one. Empty text counts as too small and gives 1,
    // reading stops at the first character that is no digit, and twenty nines must end at 250
    // instead of wrapping to some number in range.
    const Case cases[] = {
        {"42", 42}, {" 7", 7}, {"251", 250}, {"0", 1}, {"", 1}, {"12ab", 12}, {"99999999999999999999", 250},
    };
    start_toolkit("");  // the beeps wait for ticks that a headless run does not sleep
    for (const Case& c : cases) EXPECT_EQ(number_in_range(c.text, 250, 1), c.expected) << c.text;
    stop_toolkit();
}

struct LabelTest : ::testing::Test {
    TestMessages messages{{10, "Off"}, {11, "Channel"}, {12, "On"}};
};

TEST_F(LabelTest, PaddedToTheLongerMessage) {
    char out[40];
    const int ids[] = {10, 11, 12};
    EXPECT_EQ(max_message_width(ids, 3), 7);

    EXPECT_EQ(label_of_two(out, {10, 11}, 0), 7);
    EXPECT_STREQ(out, "Off    ");
    EXPECT_EQ(label_of_two(out, {10, 11}, 1), 7);
    EXPECT_STREQ(out, "Channel");

    // A value of 0 shows the message; another value is shown as a number, divided by the fourth
    // argument unless that is 0: 1200 by 100 gives 12, and 3 by 0 stays 3. The text is
    // right-aligned in the given width or the message's length, whichever is larger, so a width of
    // 2 grows to the 7 of "Channel".
    EXPECT_EQ(value_or_label(out, 10, 0, 0, 5), 5);
    EXPECT_STREQ(out, "  Off");
    EXPECT_EQ(value_or_label(out, 10, 1200, 100, 5), 5);
    EXPECT_STREQ(out, "   12");
    EXPECT_EQ(value_or_label(out, 11, 3, 0, 2), 7);
    EXPECT_STREQ(out, "      3");

    const uint8_t flags[] = {1, 0, 1};
    EXPECT_EQ(label_where(out, ids, flags, 3, 1), 7);
    EXPECT_STREQ(out, "On     ") << "the last match";
    EXPECT_EQ(label_where(out, ids, flags, 3, 9), 7);
    EXPECT_STREQ(out, "       ") << "no match";

    // A buffer too small for the width is cut, never overrun.
    char small[4];
    // The result is the full label width, not the number of characters stored: 7 comes back
    // although only three and the terminator fit.
    EXPECT_EQ(label_of_two(small, {10, 11}, 1), 7);
    EXPECT_STREQ(small, "Cha");
}

TEST(Fields, BracketAndUnits) {
    char out[40] = "x";
    EXPECT_EQ(bracket_field(out, 0), 0);
    EXPECT_STREQ(out, "x");
    // Four characters before the blanks, three blanks and the closing bracket make 8. The earlier
    // "x" is overwritten, whereas a width of 0 left it alone.
    EXPECT_EQ(bracket_field(out, 3), 8);
    EXPECT_STREQ(out, " : [   ]");

    char line[16] = "90";
    EXPECT_EQ(append_unit(line, 6), 3);
    EXPECT_STREQ(line, "90MHz");
    EXPECT_EQ(append_unit(line, 8), 0);
    EXPECT_EQ(append_unit(line, -1), 0);
    EXPECT_STREQ(line, "90MHz");
}

TEST(HasSpace, ShowsTheSpaceErrorAndWaits) {
    TestMessages messages{{655, "No spaces"}};
    start_toolkit("snap Enter");
    EXPECT_EQ(has_space("1 2", 255), 0) << "check off";
    EXPECT_EQ(has_space("12", 3), 0);
    EXPECT_EQ(has_space("12 ", 3), 1);
    EXPECT_FALSE(win_is_open(14));
    // The box was shown while the key was awaited, then the screen put back.
    EXPECT_NE(plat::script::snapshots().find("No spaces"), std::string::npos);
    EXPECT_EQ(plat::script::cell_char(17, 8), ' ');
    stop_toolkit();
}

}  // namespace
}  // namespace vrd
