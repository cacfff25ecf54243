// read_command: BIOS keys and lone modifiers in, command codes out, with
// the global keys carried out on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/platform.h"
#include "support/toolkit.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

// A copy of what one read_command call left in g_keys, taken because the next call overwrites it.
struct Read {
    int16_t cmd;
    uint16_t key_char;
};

// Runs read_command once per expected result on the script.
std::vector<Read> read_all(const std::string& script, size_t count, uint16_t topic = 100) {
    // The topic is part of the input, since it changes how keys are translated: a typed "a" gives
    // key_char 65 under topic 100 but 97 under 259, and F2 gives 60 under 100 but 0 under 5.
    start_toolkit(script);
    g_keys.help_topic = topic;
    std::vector<Read> out;
    for (size_t i = 0; i < count; ++i) {
        read_command();
        out.push_back({g_keys.cmd, g_keys.key_char});
    }
    stop_toolkit();
    return out;
}

struct Case {
    const char* script;
    uint16_t topic;
    std::vector<std::pair<int16_t, int>> expected;  // cmd, key_char (-1: any)
};

TEST(ReadCommand, KeysAndModifiers) {
    // Modifiers produce results of their own, so one scripted key can need several entries. Shift
    // reports CMD_SHIFT both when pressed and when released, which makes S-F2 three reads. Ctrl
    // reports only its release, so C-E is the key and then CMD_CTRL_ALONE. Alt tapped alone gives
    // a single CMD_MENU, but after a key its release gives CMD_NONE. The long Ctrl row stops at
    // C-Y and leaves that last release unread.
    const Case cases[] = {
        {"Alt", 100, {{CMD_MENU, 0}}},
        {"A-F", 100, {{CMD_NONE, 0}, {CMD_NONE, 0}}},
        {"Ctrl", 100, {{CMD_CTRL_ALONE, 0}}},
        {"Shift", 100, {{CMD_SHIFT, 0}, {CMD_SHIFT, 0}}},
        {"S-F1", 100, {{CMD_SHIFT, 0}, {CMD_SHIFT_F1, 0}, {CMD_SHIFT, 0}}},
        {"S-F2", 100, {{CMD_SHIFT, 0}, {CMD_SHIFT_F2, 28}, {CMD_SHIFT, 0}}},
        {"S-Space", 100, {{CMD_SHIFT, 0}, {CMD_SHIFT_F2, 32}, {CMD_SHIFT, 0}}},
        {"KP8", 100, {{CMD_DIGIT, 56}}},
        {"Up Down Left Right", 100, {{CMD_UP, 0xE0}, {CMD_DOWN, 0xE0}, {CMD_LEFT, 0xE0}, {CMD_RIGHT, 0xE0}}},
        {"KP. \".\"", 100, {{CMD_POINT, 46}, {CMD_POINT, 46}}},
        {"Del Ins", 100, {{CMD_DEL, 0xE0}, {CMD_INS, 0xE0}}},
        {"\"a\"", 100, {{CMD_KEY_A, 65}}},
        {"\"a\"", 259, {{CMD_KEY_A, 97}}},
        {"\"q\"", 100, {{CMD_LETTER, 81}}},
        {"\"e\" \"t\" \"s\" \"m\"", 100, {{CMD_NONE, 69}, {CMD_NONE, 84}, {CMD_NONE, 83}, {CMD_NONE, 77}}},
        {"C-E C-T C-S C-M C-Y", 100,
         {{CMD_CTRL_E, 5}, {CMD_CTRL_ALONE, 0}, {CMD_CTRL_T, 20}, {CMD_CTRL_ALONE, 0}, {CMD_CTRL_S, 19},
          {CMD_CTRL_ALONE, 0}, {CMD_CTRL_M, 13}, {CMD_CTRL_ALONE, 0}, {CMD_CTRL_Y, 25}}},
        {"C-A", 100, {{CMD_KEY_A, 1}, {CMD_CTRL_ALONE, 0}}},
        {"F2 Space", 100, {{CMD_F2, 60}, {CMD_F2, 32}}},
        {"F2", 5, {{CMD_F2, 0}}},
        {"Tab S-Tab", 100, {{CMD_TAB, 9}, {CMD_SHIFT, 0}, {CMD_BACKTAB, 0}, {CMD_SHIFT, 0}}},
        {"Enter KPEnter Esc", 100, {{CMD_ENTER, 13}, {CMD_ENTER, 13}, {CMD_ESC, 27}}},
        {"\"7\" KP7 Home", 100, {{CMD_DIGIT, 55}, {CMD_DIGIT, 55}, {CMD_HOME, 0xE0}}},
        {"F11 F12 C-F10 A-F1", 100,
         {{CMD_F11, 0}, {CMD_F12, 0}, {CMD_CTRL_F10, 0}, {CMD_CTRL_ALONE, 0}, {CMD_ALT_F1, 0}, {CMD_NONE, 0}}},
        {"\",\"", 100, {{CMD_NONE, 44}}},
    };
    for (const Case& c : cases) {
        std::vector<Read> got = read_all(c.script, c.expected.size(), c.topic);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(got[i].cmd, c.expected[i].first) << c.script << " #" << i;
            if (c.expected[i].second >= 0) {
                EXPECT_EQ(got[i].key_char, c.expected[i].second) << c.script << " #" << i;
            }
        }
    }
}

// The plain F2 word while Shift is held (a keyboard that reports it so).
TEST(ReadCommand, F2WhileShiftIsDownIsF12) {
    // The events are pushed by hand because the script's S-F2 yields CMD_SHIFT_F2. Here Shift goes
    // down, the unshifted F2 word arrives with scan code 0x3C, and Shift goes up; the two reads
    // take the press and the key.
    start_toolkit("");
    g_keys.help_topic = 100;
    plat::key_queue_push({plat::KeyEvent::flags, plat::kLeftShift, 0});
    plat::key_queue_push({plat::KeyEvent::key, 0, plat::key_word(0x3C, 0)});
    plat::key_queue_push({plat::KeyEvent::flags, 0, 0});
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_SHIFT);
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_F12);
    stop_toolkit();
}

// A legacy terminal's stand-in for Alt tapped alone brings its letter
// along with CMD_MENU; Alt tapped alone and Alt held with a key bring none.
TEST(ReadCommand, AltTappedByAStandInCarriesItsLetter) {
    start_toolkit("Alt A-F");
    g_keys.help_topic = 100;
    plat::key_queue_push({plat::KeyEvent::flags, plat::kAlt, 0});
    plat::key_queue_push({plat::KeyEvent::flags, 0, 'E'});
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_MENU);
    EXPECT_EQ(g_keys.alt_letter, 0);
    for (int i = 0; i < 2; ++i) {  // A-F: the key, then Alt's release
        read_command();
        EXPECT_EQ(g_keys.cmd, CMD_NONE);
        EXPECT_EQ(g_keys.alt_letter, 0);
    }
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_MENU);
    EXPECT_EQ(g_keys.alt_letter, 'E');
    stop_toolkit();
}

int g_help_runs = 0;
int g_handover_type = 0;

TEST(GlobalKeys, TasksRunAndTheScreenReceivesDone) {
    start_toolkit("F1 F3 C-R F4");
    // The task lambdas capture nothing and report through file-level variables, so the counter is
    // cleared here before the first key is read.
    g_help_runs = 0;
    g_tasks.help = [] { ++g_help_runs; };
    g_tasks.hand_over = [](int type, int) { g_handover_type = type; };
    // The end-of-work task runs under its own help topic, 9, with global_dialog set. The checks
    // after the second read want both undone: the topic back at the screen's 260 and the flag at
    // 0.
    g_tasks.end_of_work = [] { EXPECT_EQ(g_keys.help_topic, 9); EXPECT_EQ(g_keys.global_dialog, 1); };
    g_keys.help_topic = 260;

    // The task runs inside read_command. The caller sees CMD_DONE in place of the key's own
    // command.
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
    EXPECT_EQ(g_help_runs, 1);
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
    EXPECT_EQ(g_keys.help_topic, 260);
    EXPECT_EQ(g_keys.global_dialog, 0);
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
    EXPECT_EQ(g_handover_type, 6);
    read_command();  // Ctrl released
    EXPECT_EQ(g_keys.cmd, CMD_CTRL_ALONE);

    // With quit set the read reports CMD_ESC instead of CMD_DONE, and window 7 must not be left
    // open.
    g_keys.quit = 1;  // as after the first answer of the end-of-work question
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_ESC);
    EXPECT_FALSE(win_is_open(7));
    stop_toolkit();
}

TEST(GlobalKeys, LockedTasksPassTheKeyThrough) {
    start_toolkit("F3 C-W F5 F1");
    // With these two flags set, F3 and Ctrl-W come back as their own commands, where an unlocked
    // global key would end in CMD_DONE. The running quick save set further down has the same
    // effect on F5.
    g_keys.global_dialog = 1;
    g_keys.handover_disabled = 1;
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_F3);
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_CTRL_W);
    read_command();  // Ctrl released
    g_keys.global_task = task_quick_save;
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_F5);
    read_command();  // F1 still opens help inside a task
    EXPECT_EQ(g_keys.cmd, CMD_DONE);
    stop_toolkit();
}

TEST(WaitAnyKey, AModifierPressedAndReleasedEndsTheWait) {
    start_toolkit("Shift \"x\"");
    // Shift's press and release use up the wait without a character, hence key_char 0. The "x"
    // must still be queued afterwards, which the following read shows by returning CMD_LETTER.
    wait_any_key();
    EXPECT_EQ(g_keys.key_char, 0);
    read_command();
    EXPECT_EQ(g_keys.cmd, CMD_LETTER);
    stop_toolkit();

    // A key while a modifier is held puts the key layer into its ignore state.
    start_toolkit("S-F1");
    wait_any_key_quiet();
    EXPECT_EQ(g_keys.modifier, mod_ignore);
    stop_toolkit();
}

TEST(Beep, ZeroDoesNothing) {
    start_toolkit("");
    // Ticks are compared with this starting count, so the test does not depend on where the clock
    // stands. As beep(0) must not move it, the same base serves for beep(2), which takes 6 ticks.
    uint32_t before = plat::ticks();
    beep(0);
    EXPECT_EQ(plat::ticks(), before);
    beep(2);
    EXPECT_EQ(plat::ticks(), before + 6);
    stop_toolkit();
}

}  // namespace
}  // namespace vrd
