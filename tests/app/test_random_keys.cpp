// Random keys over every screen, memmap on: whatever is pressed, the
// program neither crashes nor hangs, shows no toolkit error and, once Esc
// has backed out of everything, leaves no window open. The seeds are
// fixed, so that a failure comes back the same. VRD_RANDOM_KEYS_RUNS and
// VRD_RANDOM_KEYS_LENGTH make the run longer (the random_keys_long target).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace vrd {
namespace {

// The words of the key script, weighted towards the keys that move and
// open things; F3 is left out, as its question would end most runs early
// (the file menu's Quit still ends one now and then). A typed backslash is
// left out too: as a directory it names "/", where a save would land.
const std::vector<std::string> kWords = {
    "Esc", "Enter", "Enter", "Tab", "Bksp", "Space", "Up", "Down", "Down", "Left", "Right", "PgUp",
    "PgDn", "Home", "End", "Ins", "Del", "F1", "F2", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "S-F1", "S-F2", "S-F3", "S-F4", "S-F5", "S-F6", "S-F7", "S-F8", "S-F9", "S-F10",
    "C-Left", "C-Right", "A-F4", "Alt", "Alt", "Ctrl", "Shift", "KP5", "KP.", "KPEnter",
    "\"y\"", "\"n\"", "\"a\"", "\"1\"", "\"5\"", "\".\"", "\"146.52\"", "\"D023N\"", "\"-\"",
    "\"~\"", "\"Z\"", "\" \"",
};

int from_env(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

std::string random_script(unsigned seed, int keys) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, kWords.size() - 1);
    std::string script = "Enter ";
    for (int i = 0; i < keys; ++i) script += kWords[pick(rng)] + " ";
    // Out of every dialog, box and menu, back to the list.
    for (int i = 0; i < 12; ++i) script += "Esc ";
    return script;
}

struct RandomKeys : ProgramRun {
    std::string home;
    void SetUp() override {
        ProgramRun::SetUp();
        // Printing goes nowhere.
        ::setenv("VRD72M_PRINTER", "/dev/null", 1);
        // A typed "~" names a directory: the run's own, never the user's.
        if (const char* h = std::getenv("HOME")) home = h;
        ::setenv("HOME", dir.path.c_str(), 1);
    }
    void TearDown() override {
        if (home.empty()) ::unsetenv("HOME");
        else ::setenv("HOME", home.c_str(), 1);
        ProgramRun::TearDown();
    }
};

TEST_F(RandomKeys, NoKeysCrashHangOrLeaveAnErrorOrAWindow) {
    const int runs = from_env("VRD_RANDOM_KEYS_RUNS", 8);
    const int keys = from_env("VRD_RANDOM_KEYS_LENGTH", 1000);
    for (int seed = 1; seed <= runs; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        run(random_script(unsigned(seed), keys), {"memmap"});
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
}  // namespace vrd
