// A session first run by hand in a real terminal (tmux): twelve channels
// typed into two groups, with frequencies, tones typed and picked from the
// tone box, names and choice cells; replayed here as a key script with the
// cells it must leave on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "ui/colour.h"

namespace vrd {
namespace {

constexpr const char* kSession = R"(
Enter
"146.52" Enter "146.52" Enter "100" Enter "100" Enter "Base" Enter F2 Enter Enter Enter Enter
"151.625" Enter "151.625" Enter F2 Down Down Enter "D023" Enter "Yard" Enter Enter Enter Enter Enter
"154.57" Enter Enter "D754I" Enter Enter "Gate" Enter Enter F2 Enter Enter Enter
"155.34" Enter "155.34" Enter "88.5" Enter "88.5" Enter "Dispatch" Enter Enter Enter F2 Enter F2 F2 Enter
"158.805" Enter "159.105" Enter F2 Right Enter "D023" Enter "Relay" Enter Enter Enter Enter Enter
"162.55" Enter Enter Enter Enter "WX" Enter Enter Enter Enter Enter
F7 Home
"146.94" Enter "146.34" Enter "123" Enter "123" Enter "Rpt West" Enter Enter Enter Enter Enter
"147.18" Enter "147.78" Enter "131.8" Enter "131.8" Enter "Rpt East" Enter Enter Enter Enter Enter
"150.8" Enter "150.8" Enter F2 Down Enter "D411" Enter "Crew" Enter F2 Enter Enter Enter Enter
"151.88" Enter "151.88" Enter "D632N" Enter "D632N" Enter "Truck 1" Enter Enter Enter Enter Enter
"152.3" Enter "152.3" Enter "250.3" Enter "67" Enter "Truck 2" Enter Enter Enter Enter Enter
"153.02" Enter "153.02" Enter Enter Enter "Spare" Enter Enter Enter Enter Enter
Up Up Right Right snap
F8 Right Right Right
)";

// Columns 2 to 78 of rows 4 and 7 to 13.
const std::vector<std::string> kGroup2 = {
    " Group : 2                                       Free memory : 11424 bytes   ",
    "       1 146.94000   146.34000 123.0 123.0 Rpt West   Low   N   On None      ",
    "       2 147.18000   147.78000 131.8 131.8 Rpt East   Low   N   On None      ",
    "       3 150.80000   150.80000  69.3 D411N Crew       High  N   On None      ",
    "       4 151.88000   151.88000 D632N D632N Truck 1    Low   N   On None      ",
    "       5 152.30000   152.30000 250.3  67.0 Truck 2    Low   N   On None      ",
    "       6 153.02000   153.02000             Spare      Low   N   On None      ",
    "       7                                                                     ",
};

const std::vector<std::string> kGroup1 = {
    " Group : 1                                       Free memory : 11424 bytes   ",
    "       1 146.52000   146.52000 100.0 100.0 Base       High  N   On None      ",
    "       2 151.62500   151.62500  71.9 D023N Yard       Low   N   On None      ",
    "       3 154.57000             D754I       Gate       Low   W   On None      ",
    "       4 155.34000   155.34000  88.5  88.5 Dispatch   Low   N  Off Tone Set 1",
    "       5 158.80500   159.10500 D023N D023N Relay      Low   N   On None      ",
    "       6 162.55000                         WX         Low   N   On None      ",
    "       7                                                                     ",
};

// The inside of a frame line: from the third character to the one before
// the closing frame character.
std::string inside(const std::string& line) {
    const std::string bar = "\u2551";  // the frame's double vertical line
    const size_t open = line.find(bar);
    const size_t close = line.rfind(bar);
    if (open == std::string::npos || close == open) return line;
    return line.substr(open + bar.size() + 1, close - open - bar.size() - 1);
}

struct ListSession : ProgramRun {};

TEST_F(ListSession, TwelveChannelsInTwoGroupsAreDrawnAsTyped) {
    run(kSession);
    ASSERT_EQ(status, 0);
    const auto group2 = snap(1);
    const auto group1 = snap(0);
    const int rows[] = {4, 7, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(inside(group2[size_t(rows[i])]), kGroup2[size_t(i)]) << "group 2, row " << rows[i];
        EXPECT_EQ(inside(group1[size_t(rows[i])]), kGroup1[size_t(i)]) << "group 1, row " << rows[i];
    }
    // The tone column's legend while group 2 was shown, the choice legend
    // at the end.
    EXPECT_EQ(group2[24], "  Cursor:Move  Enter:Store  F2:Tone list  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail");
    EXPECT_EQ(group1[24], "  Cursor:Move  Space,F2:Select  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail");

    // The cursor number and the choice cell stand out, the rest of the
    // row is in the screen colour.
    EXPECT_EQ(total_channels(g_image), 12);
    EXPECT_EQ(g_edit.list_column, 5);
    for (int x = 7; x < 79; ++x) {
        const bool marked = (x >= 7 && x <= 9) || (x >= 56 && x <= 59);
        EXPECT_EQ(plat::script::final_cell_attr(x, 11), marked ? colour_field : colour_screen) << "column " << x;
    }
}

}  // namespace
}  // namespace vrd
