// Windows and drawing: snapshots of the screen, drawing into buffers, the
// toolkit's own error texts, boxes, shadows, the legend line and the clock.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/window_table.h"
#include "ui/keyboard.h"
#include "ui/toolkit.h"
#include "ui/window.h"

namespace vrd {
namespace {

// Draws into numbered window buffers and checks the buffer or the screen. A window is opened,
// drawn into by its number, then either closed, which puts it on the screen, or discarded, which
// drops it. The helpers follow that split: line reads the screen, while ch and attr read an open
// window's buffer and so have to be called before it is closed or discarded. Each test calls start
// itself, because some need it several times or with their own keys.
struct WindowTest : ::testing::Test {
    // Every toolkit error waits for a key; give it enough.
    void start(const std::string& script = "Enter Enter Enter") {
        start_toolkit(script);
    }
    void TearDown() override {
        // Runs after ErrorTexts as well, which has already stopped the toolkit, so stop_toolkit
        // has to accept a second call.
        stop_toolkit();
    }
    static std::string line(int y) {
        auto lines = plat::script::screen_lines();
        return lines[size_t(y)];
    }
    // A cell is two bytes, character then colour, and a row is 160 bytes: column 79 of row 24 is
    // at 24 * 160 + 158 = 3998.
    static uint8_t ch(int n, int x, int y) { return win_buffer(n)[y * 160 + x * 2]; }
    static uint8_t attr(int n, int x, int y) { return win_buffer(n)[y * 160 + x * 2 + 1]; }
};

TEST_F(WindowTest, ComposeAndShowOverTheScreen) {
    start();
    win_open(0);
    win_fill_chars(0, 0);
    win_text(0, 0, 3, "underneath");
    win_close(0);
    win_open(5);
    // The box covers columns 20 to 29 and rows 5 to 8, so its shadow falls on row 9 from column 21
    // and on column 30 from row 6.
    box_plain(5, 20, 5, 10, 4, colour_window);
    win_close(5);
    // Row 3 lies outside the box, so window 5 must have started from the screen's contents rather
    // than from a blank buffer.
    EXPECT_EQ(line(3), "underneath");
    EXPECT_EQ(line(5), std::string(20, ' ') + "╔════════╗");
    EXPECT_EQ(plat::script::cell_attr(20, 5), colour_window);
    EXPECT_EQ(plat::script::cell_attr(21, 9), colour_shadow);  // bottom shadow
    EXPECT_EQ(plat::script::cell_attr(30, 6), colour_shadow);  // right shadow
}

TEST_F(WindowTest, SaveAndRestoreAroundADialog) {
    start();
    win_open(0);
    win_fill_chars(0, 'a');
    win_close(0);
    // Nothing is drawn into window 12. It holds the screen as it was when opened, so it must be
    // opened before window 40 covers the 'a' cells.
    win_open(12);  // save
    win_open(40);
    win_fill_chars(40, 'b');
    win_close(40);
    EXPECT_EQ(plat::script::cell_char(0, 0), 'b');
    win_close(12);  // restore
    EXPECT_EQ(plat::script::cell_char(0, 0), 'a');
}

TEST_F(WindowTest, ErrorTexts) {
    start();
    win_open(3);
    win_text(3, 0, 0, "kept");
    // Opening a number that is already open reports an error and leaves its buffer as it was.
    win_open(3);
    EXPECT_NE(line(0).find("Error: Can not save(3)..."), std::string::npos) << line(0);
    EXPECT_EQ(ch(3, 0, 0), 'k');
    win_discard(3);

    // Every part starts afresh, with its own supply of Enter keys for the errors it causes.
    start();
    win_text(9, 0, 0, "x");
    EXPECT_EQ(line(1), " Error: Unsaving 9");

    start();
    win_open(4);
    // The text starts at 24 * 160 + 150 = 3990 and takes 20 bytes. Five characters fit on the row
    // and the rest go past the 4,000 visible bytes, which is still accepted; one more character
    // reaches 4,012 and is reported.
    win_text(4, 75, 24, "1234567890");  // ends exactly at 4,010
    EXPECT_EQ(ch(4, 79, 24), '5');
    win_text(4, 75, 24, "12345678901");
    EXPECT_EQ(line(1), " Error: Overflow 4012(4)");
    win_discard(4);

    start();
    win_close(8);
    win_discard(8);
    // Both messages follow each other on one row, hence the search for a part of it.
    EXPECT_NE(line(0).find("Error: Can not load(8)...Error: Can not cancel(8)..."), std::string::npos) << line(0);
    stop_toolkit(leaves_error_text);
}

TEST_F(WindowTest, TextStopsAtNewlineAndRunsOnPastColumn79) {
    start();
    win_open(0);
    win_fill_chars(0, ' ');
    win_text(0, 78, 0, "ab\ncd");
    // Columns 78 and 79 take "xy" and the 'z' lands in column 0 of row 3, because cells simply
    // follow each other in the buffer.
    win_text(0, 78, 2, "xyz");
    EXPECT_EQ(ch(0, 79, 0), 'b');
    EXPECT_EQ(ch(0, 0, 1), ' ');
    EXPECT_EQ(ch(0, 0, 3), 'z');
    win_discard(0);
}

TEST_F(WindowTest, FixedWidthTextWithTabs) {
    start();
    win_open(0);
    win_fill_chars(0, '.');
    // The tabs lead to columns 9 and 17. Skipped cells and the rest of the 30 columns are filled
    // with 0, column 30 keeps its dot, and the result points just past the newline.
    const char* next = win_text_fixed(0, 0, 0, 30, "\tA\tB\nsecond");
    EXPECT_EQ(ch(0, 8, 0), 0);
    EXPECT_EQ(ch(0, 9, 0), 'A');
    EXPECT_EQ(ch(0, 10, 0), 0);
    EXPECT_EQ(ch(0, 17, 0), 'B');
    EXPECT_EQ(ch(0, 18, 0), 0);
    EXPECT_EQ(ch(0, 29, 0), 0);
    EXPECT_EQ(ch(0, 30, 0), '.');
    EXPECT_STREQ(next, "second");

    // A long line: the 101st character is skipped.
    std::string text(120, 'x');
    text[100] = '!';
    text[101] = 'y';
    // The width of 10 limits the drawing, not the reading: 100 characters are taken, the '!' at
    // index 100 is dropped and the result points to index 101.
    next = win_text_fixed(0, 0, 1, 10, text.c_str());
    EXPECT_EQ(*next, 'y');

    // The last line: the position stays on the terminator.
    const char* end = win_text_fixed(0, 0, 2, 10, "last");
    // A caller that draws line by line can therefore stop when the returned position holds 0.
    EXPECT_EQ(*end, 0);
    win_discard(0);
}

TEST(CenterText, Cases) {
    char out[16];
    // The left margin is (8 - 3) / 2 = 2, rounded down, with no padding on the right. Text wider
    // than the field gives an empty string, not a cut one.
    center_text("abc", out, 8);
    EXPECT_STREQ(out, "  abc");
    center_text("123456789", out, 8);
    EXPECT_STREQ(out, "");
    center_text("12345678", out, 8);
    EXPECT_STREQ(out, "12345678");
}

TEST_F(WindowTest, BoxCutAtTheRightHasOnlyABottomShadow) {
    start();
    win_open(0);
    win_fill_attrs(0, 0x07);
    // Columns 60 to 84 are asked for, so the box is cut to 60 to 79 and still gets its right
    // corner. No column is left for a right shadow, and the bottom one runs from 61 to 79, which
    // makes 19 cells.
    box_plain(0, 60, 5, 25, 4, 0x4C);
    EXPECT_EQ(ch(0, 60, 5), 0xC9);
    EXPECT_EQ(ch(0, 79, 5), 0xBB);
    int shadow_cells = 0;
    for (int x = 0; x < 80; ++x) shadow_cells += attr(0, x, 9) == colour_shadow;
    EXPECT_EQ(shadow_cells, 19);
    EXPECT_EQ(attr(0, 61, 9), colour_shadow);
    EXPECT_EQ(attr(0, 60, 9), 0x07);
    win_discard(0);
}

TEST_F(WindowTest, BoxCutAtTheBottomHasOnlyARightShadow) {
    start();
    win_open(0);
    win_fill_attrs(0, 0x07);
    box_plain(0, 10, 20, 10, 8, 0x4C);  // cut to 5 rows
    EXPECT_EQ(ch(0, 10, 24), 0xC8);
    // The right shadow begins one row below the top and, for a box cut at the bottom, stops before
    // row 24.
    for (int y = 21; y <= 23; ++y) EXPECT_EQ(attr(0, 20, y), colour_shadow) << y;
    EXPECT_EQ(attr(0, 20, 24), 0x07);
    win_discard(0);
}

TEST_F(WindowTest, TitledBoxAndRules) {
    start();
    win_open(0);
    box_titled(0, 10, 2, 20, 6, "Title");
    EXPECT_EQ(ch(0, 10, 4), 0xC7);
    EXPECT_EQ(ch(0, 29, 4), 0xB6);
    EXPECT_EQ(ch(0, 17, 3), 'T');  // centred in 18 columns from column 11
    // Starts on the title's rule in row 4 and ends three rows down, on the box's bottom border in
    // row 7, with a joining character at both ends.
    box_rule(0, 15, 4, 3, 0);
    EXPECT_EQ(ch(0, 15, 4), 0xC2);
    EXPECT_EQ(ch(0, 15, 5), 0xB3);
    EXPECT_EQ(ch(0, 15, 7), 0xCF);
    win_discard(0);
}

TEST_F(WindowTest, MarkedCellColour) {
    start();
    win_open(0);
    colour_mark = 14;
    // The background digit stays and the foreground becomes colour_mark: 0x3F turns into 0x3E. A
    // cell that already has foreground 14 would not stand out, so the next two cases take another
    // colour.
    win_put_cell(0, 0, 0, 0x3F, 'A');
    EXPECT_EQ(attr(0, 0, 0), 0x3E);
    win_put_cell(0, 1, 0, 0x2E, 'B');  // same foreground on green: blue
    EXPECT_EQ(attr(0, 1, 0), 0x21);
    win_put_cell(0, 2, 0, 0x7E, 'C');  // same foreground elsewhere: green
    EXPECT_EQ(attr(0, 2, 0), 0x72);
    win_discard(0);
}

TEST_F(WindowTest, LegendWithShift) {
    start();
    win_open(0);
    draw_legend(0, "F1:Help", "F1:Other");
    EXPECT_EQ(ch(0, 2, 24), 'F');
    EXPECT_EQ(ch(0, 0, 24), ' ');
    EXPECT_EQ(attr(0, 79, 24), colour_bar);
    g_keys.modifier = mod_shift;
    // No texts are passed here: the two given to draw_legend are kept, and g_keys.modifier picks
    // between them. Both put their label at column 5, so that one cell tells which is shown.
    redraw_legend(0);
    EXPECT_EQ(ch(0, 0, 24), 'S');
    EXPECT_EQ(ch(0, 1, 24), '+');
    EXPECT_EQ(ch(0, 5, 24), 'O');
    g_keys.modifier = mod_idle;
    redraw_legend(0);
    EXPECT_EQ(ch(0, 5, 24), 'H');
    win_discard(0);
}

TEST_F(WindowTest, ClockBlinksItsColon) {
    start();
    win_open(0);
    // Reaches the screen and the buffer without win_close. The text starts at column 30, which
    // puts the colon at column 45.
    update_clock(0);  // 09:05:07
    EXPECT_EQ(line(23).substr(30), "[ 02/03/2026 09:05 ]");
    EXPECT_EQ(ch(0, 45, 23), ':');
    g_screen.clock_off = 1;
    win_text(0, 30, 23, "....................");
    update_clock(0);
    EXPECT_EQ(ch(0, 30, 23), '.');
    win_discard(0);
}

TEST(ClockText, EvenSecondsShowASpace) {
    // Started by hand rather than through start_toolkit, to fix the clock at an even second.
    plat::script::reset();
    plat::script::use_text("");
    plat::Options o;
    o.clock_fixed = true;
    o.clock = {2026, 2, 3, 9, 5, 8};
    std::string error;
    ASSERT_TRUE(plat::start(o, error)) << error;
    reset_toolkit();
    update_clock(0);
    EXPECT_EQ(plat::script::screen_lines()[23].substr(30), "[ 02/03/2026 09 05 ]");
    stop_toolkit();
}

// Window numbers are unique and exist, and a window is drawn over one of
// the table or over the screen.
TEST(WindowTable, NumbersAreUniqueAndOverKnownWindows) {
    std::set<int> numbers;
    for (const WindowUse& w : kWindowTable) {
        EXPECT_TRUE(w.number >= 0 && w.number < kWindowCount) << w.number;
        EXPECT_TRUE(numbers.insert(w.number).second) << w.number << " twice";
    }
    // A second pass, since a window may be listed before the one it is drawn over and the set must
    // be complete first.
    for (const WindowUse& w : kWindowTable)
        EXPECT_TRUE(w.over == kOverScreen || numbers.count(w.over)) << w.number << " over " << w.over;
}

}  // namespace
}  // namespace vrd
