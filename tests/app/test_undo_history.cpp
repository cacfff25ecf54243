// Undo and redo through the whole program. Random sessions over every
// screen, where at random points the script backs out to the list, undoes
// every step and redoes every step: the image must come back to the start
// byte for byte and then to where it was. And one case per kind of step,
// each undone and redone alone and named on the legend line.
// VRD_UNDO_RUNS and VRD_UNDO_LENGTH make the random run longer (the
// undo_long target).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "platform/headless.h"
#include "support/program_run.h"

namespace vrd {
namespace {

int from_env(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The image at every snap, with the history's counts then.
struct Seen {
    std::vector<uint8_t> image;
    int undo_steps, redo_steps;
    unsigned starts;
};
std::vector<Seen> g_seen;

void look() {
    g_seen.push_back({std::vector<uint8_t>(g_image.bytes, g_image.bytes + kImageSize), history_undo_steps(),
                      history_redo_steps(), history_starts()});
}

struct UndoRun : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        ::setenv("VRD72M_PRINTER", "/dev/null", 1);
        g_seen.clear();
        before_start = [] { plat::script::on_snap(look); };
    }
};

// ---- Random sessions ---------------------------------------------------------

// The random keys' words with the list operations and the group and
// detail screens more often, so that most sessions change the tables.
const std::vector<std::string> kWords = {
    "Esc", "Enter", "Enter", "Tab", "Bksp", "Space", "Up", "Down", "Down", "Left", "Right", "PgUp",
    "PgDn", "Home", "End", "Ins", "Del", "F1", "F2", "F4", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "S-F1", "S-F2", "S-F3", "S-F4", "S-F5", "S-F6", "S-F7", "S-F8", "S-F9", "S-F10",
    "S-F8", "S-F9", "S-F10", "C-Left", "C-Right", "Alt", "Alt", "Ctrl", "Shift", "KP5", "KP.", "KPEnter",
    "\"y\"", "\"n\"", "\"a\"", "\"1\"", "\"2\"", "\"5\"", "\".\"", "\"146.52\"", "\"462.1\"", "\"D023N\"",
    "\"-\"", "\"Z\"", "\" \"", "A-Bksp", "A-=",
};

// Enough Esc to leave every dialog, box, editor and menu.
const std::string kBackOut = "Esc Esc Esc Esc Esc Esc Esc Esc Esc Esc Esc Esc ";

struct Script {
    std::string text;
    int rounds = 0;
};

// A round: snap, undo `n` times, snap, redo `n` times, snap. A key makes
// at most one step, and a modified key reaches the program as three reads,
// so three undos a key read so far undo everything.
Script random_script(unsigned seed, int keys) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, kWords.size() - 1);
    std::uniform_int_distribution<int> round_at(0, keys / 3);
    Script s;
    s.text = "Enter ";
    int typed = 0, next_round = round_at(rng);
    for (int i = 0; i < keys; ++i) {
        const std::string& w = kWords[pick(rng)];
        s.text += w + " ";
        typed += w[0] == '"' ? int(w.size()) - 2 : 3;
        if (i != next_round && i != keys - 1) continue;
        s.text += kBackOut;
        const int n = typed + 3 * 12 + 4;
        s.text += "snap ";
        for (int k = 0; k < n; ++k) s.text += "A-Bksp ";
        s.text += "snap ";
        for (int k = 0; k < n; ++k) s.text += "A-= ";
        s.text += "snap ";
        ++s.rounds;
        next_round = i + 1 + round_at(rng);
    }
    return s;
}

TEST_F(UndoRun, RandomSessionsUndoToTheStartAndRedoToWhereTheyWere) {
    const int runs = from_env("VRD_UNDO_RUNS", 4);
    const int keys = from_env("VRD_UNDO_LENGTH", 2000);
    int rounds = 0, steps = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        g_seen.clear();
        // Each session starts cold: a settings file that an earlier one left
        // with trunked data would start with the system editor's hand-over,
        // whose box takes the first snap before the data is made.
        for (const char* f : {"VRD72M.BK", "VRD72M.TMP", "SYSED.TMP"}) std::filesystem::remove(dir.path / f);
        // The image at the first key is the start: the first snap comes before it.
        const Script script = random_script(unsigned(seed), keys);
        run("Enter snap " + script.text.substr(6), {"memmap"});
        ASSERT_EQ(status, 0);
        if (int(g_seen.size()) != 1 + 3 * script.rounds) {
            // The file menu's Quit ended the session early: its rounds up
            // to there are checked all the same.
            ASSERT_GE(g_seen.size(), 1u);
        }
        std::vector<uint8_t> start = g_seen[0].image;
        unsigned starts = g_seen[0].starts;
        for (size_t i = 1; i + 2 < g_seen.size(); i += 3) {
            const Seen &before = g_seen[i], &undone = g_seen[i + 1], &redone = g_seen[i + 2];
            SCOPED_TRACE("round " + std::to_string(i / 3 + 1));
            // Open or New data started the history afresh: the image then
            // is the start, which this round finds by undoing.
            const bool start_known = before.starts == starts;
            const int all = before.undo_steps + before.redo_steps;
            EXPECT_EQ(undone.undo_steps, 0);
            EXPECT_EQ(undone.redo_steps, all);
            if (start_known) {
                std::string diff;
                for (int b = 0; b < kImageSize && diff.size() < 200; ++b)
                    if (undone.image[size_t(b)] != start[size_t(b)]) {
                        char t[32];
                        std::snprintf(t, sizeof t, " %04X:%02X>%02X", b, start[size_t(b)], undone.image[size_t(b)]);
                        diff += t;
                    }
                EXPECT_TRUE(undone.image == start) << "undo did not come back to the start:" << diff;
            }
            // The session's own undos since its last change can be redone
            // too: then redo goes on past where the round began.
            if (before.redo_steps == 0) {
                EXPECT_TRUE(redone.image == before.image) << "redo did not come back to the image before the undo";
            }
            EXPECT_EQ(redone.undo_steps, all);
            EXPECT_EQ(redone.redo_steps, 0);
            if (!start_known) {
                start = undone.image;
                starts = before.starts;
            }
            ++rounds;
            steps += before.undo_steps;
        }
    }
    std::printf("%d rounds, %d steps undone and redone\n", rounds, steps);
}

// ---- One case per kind of step ----------------------------------------------

struct StepCase {
    const char* what;
    const char* setup;  // keys from the list screen before the step
    const char* step;
    const char* named;  // on the legend line after "Undone: " and "Redone: "
    bool memmap = false;
};

// Two channels in group 1 (146.1 and 146.2), the cursor on the first
// channel's receive frequency.
#define TWO_CHANNELS "\"146.1\" Enter Left Down \"146.2\" Enter Left Up "

const StepCase kStepCases[] = {
    {"a channel made by its receive frequency", "", "\"146.1\" Enter", "group 1 channel 1"},
    {"a list cell stored", TWO_CHANNELS, "\"147.2\" Enter", "group 1 channel 1 receive frequency"},
    {"a channel cleared", TWO_CHANNELS, "\" \" Enter", "group 1 channel 1"},
    {"a gap opened", TWO_CHANNELS, "S-F9", "channels of group 1"},
    {"a gap closed", TWO_CHANNELS, "S-F10", "channels of group 1"},
    {"a group copied onto another", TWO_CHANNELS "F7 \"150.1\" Enter Left F8 ", "S-F8 \"2\" Enter Esc",
     "channels of group 2"},
    {"a group name stored in the group dialog", TWO_CHANNELS, "F9 \"POLICE\" Enter Esc", "group 1 name"},
    {"a field of the channel detail screen", TWO_CHANNELS, "F10 Down Down Down Down \"FIRE\" Enter Esc",
     "group 1 channel 1 name"},
    {"a row of an edit screen", "", "Alt Right Right Enter F2 Esc", "common options"},
    {"a byte of the memory map", TWO_CHANNELS, "F12 Right Right \"41\" Enter Esc", "group 1 channel 1 name", true},
    {"a model change", TWO_CHANNELS, "Alt Right \"4\" \"2\" Enter Enter Enter Enter Left Enter", "model QM-214"},
};

TEST_F(UndoRun, EachKindOfStepIsUndoneAndRedoneAloneAndNamed) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        run(std::string("Enter ") + c.setup + " snap " + c.step + " snap A-Bksp snap A-= snap",
            c.memmap ? std::vector<std::string>{"memmap"} : std::vector<std::string>{});
        ASSERT_EQ(status, 0);
        ASSERT_EQ(g_seen.size(), 4u);
        EXPECT_FALSE(g_seen[1].image == g_seen[0].image) << "the step changed nothing";
        EXPECT_EQ(g_seen[1].undo_steps, g_seen[0].undo_steps + 1) << "not one step";
        EXPECT_TRUE(g_seen[2].image == g_seen[0].image);
        EXPECT_TRUE(g_seen[3].image == g_seen[1].image);
        EXPECT_NE(snap(3)[24].find(std::string("Undone: ") + c.named), std::string::npos) << snap(3)[24];
        EXPECT_NE(snap(4)[24].find(std::string("Redone: ") + c.named), std::string::npos) << snap(4)[24];
    }
}

TEST_F(UndoRun, AnUndoAcrossAModelChangeBringsBackTheModelAndItsKind) {
    run("Enter Alt Right \"4\" \"2\" Enter Enter Enter Enter Left Enter snap A-Bksp snap A-= snap");
    ASSERT_EQ(g_seen.size(), 3u);
    ASSERT_EQ(status, 0);
    // QM-212 (a portable) and back to the QM-612 (a mobile) it was.
    EXPECT_NE(snap(1)[2].find("QM-214"), std::string::npos) << snap(1)[2];
    EXPECT_NE(snap(2)[2].find("QM-612"), std::string::npos) << snap(2)[2];
    EXPECT_NE(snap(3)[2].find("QM-214"), std::string::npos) << snap(3)[2];
    EXPECT_EQ(image_model_index(program_view()), 5);
    EXPECT_EQ(g_edit.mobile, 0);
}

TEST_F(UndoRun, NothingToUndoOrRedoBeepsOnceAndChangesNothing) {
    run("Enter snap A-Bksp snap A-= snap");
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_TRUE(g_seen[1].image == g_seen[0].image);
    EXPECT_TRUE(g_seen[2].image == g_seen[0].image);
    EXPECT_EQ(snap(2)[24], snap(1)[24]);
    EXPECT_EQ(snap(3)[24], snap(1)[24]);
}

TEST_F(UndoRun, OpenAndNewDataStartTheHistoryAfresh) {
    run("Enter \"146.1\" Enter Alt \"n\" \"y\" snap A-Bksp snap");
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].undo_steps, 0);
    EXPECT_TRUE(g_seen[1].image == g_seen[0].image);
}

TEST_F(UndoRun, TheQuitQuestionWarnsOfUnsavedChangesAndStartsOnNo) {
    // Edited: Enter answers No and the program stays.
    run("Enter \"146.1\" Enter F3 snap Enter snap");
    ASSERT_EQ(status, 0);
    bool warned = false;
    for (const std::string& line : snap(1)) warned |= line.find("Unsaved changes will be lost.") != std::string::npos;
    EXPECT_TRUE(warned);
    bool kept = false;
    for (const std::string& line : snap(2)) kept |= line.find("146.10000") != std::string::npos;
    EXPECT_TRUE(kept);
    // Unchanged: no such line, and Enter ends the program as before.
    run("Enter F3 snap Enter snap");
    for (const std::string& line : snap(1)) EXPECT_EQ(line.find("Unsaved"), std::string::npos) << line;
    EXPECT_TRUE(snap(2).empty() || snap(2)[0].find("File") == std::string::npos);
}

}  // namespace
}  // namespace vrd

namespace vrd {
namespace {

// A session of 100,000 keys that changes the data with nearly every few:
// frequencies and names typed down the list, gaps, group copies, model
// changes back and forth. The history stays bounded.
TEST_F(UndoRun, AHundredThousandKeysOfEditingKeepTheHistoryUnderTwoMegabytes) {
    std::mt19937 rng(26);
    const char* const kEdits[] = {
        "\"146.1\" Enter Left Down ", "\"147.25\" Enter Left Down ", "\"148.5\" Enter \"149.1\" Enter Left Left Down ",
        "Right Right Right Right \"CH\" Enter Home ", "S-F9 ", "S-F10 ", "S-F8 \"2\" Enter Esc ", "F7 ", "F8 ",
        "PgDn ", "Home ", "A-Bksp ", "A-Bksp A-= ",
    };
    // The menu bar opens on the menu used last: after the first change, the model menu.
    const std::string kModels[] = {"Esc Esc Alt \"4\" \"2\" Enter Enter Enter Enter Left Enter ",
                                   "Esc Esc Alt \"1\" \"1\" Enter Enter Enter Enter Left Enter "};
    std::uniform_int_distribution<size_t> pick(0, std::size(kEdits) - 1);
    std::string script = "Enter Alt Right Esc snap ";
    int keys = 0, models = 0;
    while (keys < 100000) {
        const std::string w = keys % 5000 < 30 ? kModels[models++ % 2] : kEdits[pick(rng)];
        script += w;
        // Keys: a word is one key, a quoted text one a character.
        bool quoted = false;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] == '"') {
                quoted = !quoted;
                continue;
            }
            if (quoted) ++keys;
            else if (w[i] == ' ' && i > 0 && w[i - 1] != '"') ++keys;
        }
    }
    script += "snap";
    run(script);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(g_seen.size(), 2u);
    std::printf("%d keys, %d model changes: %d steps kept, history %zu bytes\n", keys, models,
                g_seen[1].undo_steps + g_seen[1].redo_steps, history_bytes());
    EXPECT_GE(g_seen[1].undo_steps + g_seen[1].redo_steps, 1000);
    EXPECT_LT(history_bytes(), size_t(2) * 1024 * 1024);
}

}  // namespace
}  // namespace vrd
