// The tone selection box driven by key scripts: its picture, the keys that
// move through the three lists, scrolling at both ends, the blank CTCSS
// entries, and what reaches the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/key_queue.h"
#include "platform/platform.h"
#include "screens/tone_box/tone_box.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

struct ToneBoxTest : ::testing::Test {
    TestMessages messages{};
    char text[kToneText + 1] = "D031I";

    unsigned leftovers = leaves_nothing;  // what the run now going may leave

    void start(const std::string& script) {
        start_toolkit(script);
        leftovers = leaves_nothing;
    }
    // Runs the box on a script that leaves it.
    void run(const std::string& script) {
        start(script);
        tone_box(text);
    }
    // Runs the box on a script that ends while it is open; the screen then
    // shows the box as the last key left it.
    void run_open(const std::string& script) {
        start(script);
        EXPECT_THROW(tone_box(text), plat::InputEnded);
        leftovers = leaves_windows_open;
    }
    void TearDown() override {
        stop_toolkit(leftovers);
    }
    static std::string line(int y) { return plat::script::screen_lines()[size_t(y)]; }
    // The ten list rows as shown, columns 60 to 76.
    static std::string list_row(int i) {
        const std::string l = line(7 + i);
        const std::string frame = "║";
        const std::string rule = "│";
        return l.substr(l.find(frame) + frame.size(), 15 + 2 * rule.size());
    }
    // The one entry in the field colour, as (column, row); (-1, -1) when
    // there is none and (-2, -2) when there is more than one.
    static std::pair<int, int> marked() {
        std::pair<int, int> at{-1, -1};
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 3; ++c)
                if (plat::script::cell_attr(60 + 6 * c, 7 + r) == colour_field)
                    at = at.first == -1 ? std::pair{c, r} : std::pair{-2, -2};
        return at;
    }
};

std::string repeat(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(key) + " ";
    return s;
}

TEST_F(ToneBoxTest, Picture) {
    run_open("");
    const std::string pad(59, ' ');
    EXPECT_EQ(line(4), pad + "╔═════════════════╗");
    EXPECT_EQ(line(5), pad + "║      SQ/DSQ     ║");
    EXPECT_EQ(line(6), pad + "╟─────┬─────┬─────╢");
    EXPECT_EQ(line(7), pad + "║ 67.0│D023N│D023I║");
    EXPECT_EQ(line(16), pad + "║ 91.5│D065N│D065I║");
    EXPECT_EQ(line(17), pad + "╚═════╧═════╧═════╝");
    EXPECT_EQ(plat::script::cell_attr(59, 4), colour_window);
    EXPECT_EQ(plat::script::cell_attr(65, 7), colour_window);
    EXPECT_EQ(plat::script::cell_attr(60, 18), colour_shadow);
    EXPECT_EQ(plat::script::cell_attr(78, 5), colour_shadow);
    EXPECT_EQ(marked(), std::pair(0, 0));
    for (int x = 60; x < 65; ++x) EXPECT_EQ(plat::script::cell_attr(x, 7), colour_field);
}

TEST_F(ToneBoxTest, KeysChooseTheEntry) {
    struct Case {
        std::string script;
        const char* chosen;
    };
    const Case cases[] = {
        {"Enter", " 67.0"},
        {"Down Down Up Enter", " 69.3"},
        {"F2 F2 S-F2 Enter", " 69.3"},
        {"Up Enter", " 67.0"},  // nothing above the first entry
        {"Right Enter", "D023N"},
        {"Right Right Enter", "D023I"},
        {"Right Right Right Enter", " 67.0"},
        {"Left Enter", "D023I"},
        {"PgDn Enter", " 94.8"},
        {"F7 Down Enter", " 97.4"},
        {"PgDn PgDn PgUp Enter", " 94.8"},
        {"Down PgDn F8 F8 Enter", " 67.0"},
        {"Right " + repeat("PgDn", 8) + "Enter", "D662N"},  // the last page starts at entry 74
        {"Right End Enter", "D754N"},
        {"Right End Down Enter", "D754N"},  // nothing below the last entry
        {"End Home Enter", " 67.0"},
        {repeat("Down", 10) + "Enter", " 94.8"},
        {repeat("Down", 38) + "Enter", "250.3"},
        {repeat("Down", 39) + "Enter", "     "},  // the first blank entry
        {"End Enter", "     "},
        {"Right Right End " + repeat("Up", 10) + "Enter", "D654I"},
    };
    for (const Case& c : cases) {
        std::strcpy(text, "D031I");
        run(c.script);
        EXPECT_STREQ(text, c.chosen) << c.script;
        EXPECT_EQ(g_keys.cmd, CMD_ENTER) << c.script;
        stop_toolkit(leftovers);
    }
}

TEST_F(ToneBoxTest, LeavingWithoutAChoiceKeepsTheText) {
    const std::pair<const char*, int16_t> cases[] = {{"Down Esc", CMD_ESC}, {"Right Alt", CMD_MENU}};
    for (const auto& [script, cmd] : cases) {
        run(script);
        EXPECT_STREQ(text, "D031I") << script;
        EXPECT_EQ(g_keys.cmd, cmd) << script;
        stop_toolkit(leftovers);
    }
}

TEST_F(ToneBoxTest, ClosingRestoresTheScreen) {
    start("Right Down Enter");
    g_screen.clock_off = 1;
    win_open(0);
    win_fill_chars(0, 'x');
    win_fill_attrs(0, 0x17);
    win_close(0);
    const std::vector<std::string> before = plat::script::screen_lines();
    tone_box(text);
    EXPECT_EQ(plat::script::screen_lines(), before);
    EXPECT_EQ(plat::script::cell_attr(60, 7), 0x17);
    EXPECT_FALSE(win_is_open(kToneBoxWindow));
    EXPECT_FALSE(win_is_open(kToneBoxSaveWindow));
}

TEST_F(ToneBoxTest, ScrollingAtTheBottomBringsInOneLine) {
    run_open(repeat("Down", 10));
    EXPECT_EQ(list_row(0), " 69.3│D025N│D025I");
    EXPECT_EQ(list_row(8), " 91.5│D065N│D065I");
    EXPECT_EQ(list_row(9), " 94.8│D071N│D071I");
    EXPECT_EQ(marked(), std::pair(0, 9));  // the mark did not scroll along
}

TEST_F(ToneBoxTest, ScrollingAtTheTopBringsInOneLine) {
    run_open("Right End " + repeat("Up", 10));
    EXPECT_EQ(list_row(0), "     │D654N│D654I");
    EXPECT_EQ(list_row(1), "     │D662N│D662I");
    EXPECT_EQ(list_row(9), "     │D743N│D743I");
    EXPECT_EQ(marked(), std::pair(1, 0));
}

TEST_F(ToneBoxTest, JumpsRedrawTheWholeList) {
    run_open("Right Right End");
    EXPECT_EQ(list_row(0), "     │D662N│D662I");
    EXPECT_EQ(list_row(9), "     │D754N│D754I");
    EXPECT_EQ(marked(), std::pair(2, 9));
    stop_toolkit(leftovers);
    run_open("End Home");
    EXPECT_EQ(list_row(0), " 67.0│D023N│D023I");
    EXPECT_EQ(list_row(9), " 91.5│D065N│D065I");
    EXPECT_EQ(marked(), std::pair(0, 0));
}

TEST_F(ToneBoxTest, EveryOpeningStartsOnTheFirstEntry) {
    run("Right End Esc");
    stop_toolkit(leftovers);
    run("Enter");
    EXPECT_STREQ(text, " 67.0");
}

// The Shift line of the box while Shift is held, the normal line again
// once it is let go.
TEST(ToneBoxShift, HoldingShiftShowsTheShiftLine) {
    TestMessages messages{{34, "Cursor"}, {35, "Move"}, {38, "Shift"}};
    const std::pair<bool, const char*> cases[] = {{false, "S+Shift,F2:Move"}, {true, "  Cursor,Shift,F2:Move"}};
    for (const auto& [released, legend] : cases) {
        start_toolkit("");
        plat::key_queue_push({plat::KeyEvent::flags, plat::kLeftShift, 0});
        if (released) plat::key_queue_push({plat::KeyEvent::flags, 0, 0});
        EXPECT_THROW(tone_box(nullptr), plat::InputEnded);
        const std::string row = plat::script::screen_lines()[24];
        EXPECT_EQ(row.substr(0, std::strlen(legend)), legend) << (released ? "released" : "held");
        stop_toolkit(leaves_windows_open);  // the script ends in the box
    }
}

}  // namespace
}  // namespace vrd
