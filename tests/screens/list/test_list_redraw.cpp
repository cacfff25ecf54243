// The list screen draws only what a key changes and reuses the rows and
// header it drew before. Whatever the keys, the screen must be the one a
// full redraw gives: after each key of a session that moves, scrolls,
// edits and opens boxes over a list longer than a page, the screen is
// compared with the one shown after the menu bar is opened and left, which
// draws the whole list screen again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace vrd {
namespace {

// 24 channels of group 1, each its receive frequency alone.
std::string filled_list() {
    std::string s = "Enter ";
    for (int i = 0; i < 24; ++i) {
        char f[16];
        std::snprintf(f, sizeof f, "%d.%03d", 146 + i / 8, 100 + 25 * (i % 8));
        s += '"' + std::string(f) + "\" Enter Left Down ";
    }
    return s + "Home ";
}

// Each step is one or a few keys, ending back on the list screen.
const char* const kSteps[] = {
    "Down", "Down", "Up", "Right", "Right", "Left", "Left",
    "PgDn", "Up", "Down", "Down", "PgUp", "End", "Up", "Up",
    "Home", "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down", "Down", "Down",
    "Up", "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up", "Up",
    "\"147.5\" Enter",                  // a new transmit frequency on a shown row
    "Left \"\" Enter",                  // the receive frequency cleared: the channel goes
    "Down \"150.125\" Enter Left",     // and one is made again further down
    "Right Right \"100\" Enter",        // a tone typed
    "F2 Enter",                          // and one picked from the tone box
    "Right Right Right F2 Enter",        // a choice cell stepped
    "F10 Esc", "F9 Esc", "F7", "F8", "PgDn PgDn", "Down",
    "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up",
};

struct ListRedraw : ProgramRun {};

TEST_F(ListRedraw, EveryKeyLeavesTheScreenAFullRedrawShows) {
    std::string keys = filled_list();
    for (const char* step : kSteps) {
        keys += std::string(step) + ' ';
        run(keys + " snap Alt Esc snap");
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(snap(1), snap(2)) << "after the keys: " << keys;
    }
}

}  // namespace
}  // namespace vrd
