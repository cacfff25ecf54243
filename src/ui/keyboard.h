// All keyboard input: read_command turns a BIOS key (or a modifier pressed
// and released alone) into a command code in `cmd`, keeps the clock line
// current while it waits, and carries out the system-wide keys (help, end
// of work, quick save, hand-overs) before the screen sees them. Also the
// wait-for-any-key routines and the beeper.
#pragma once

#include <cstdint>

namespace vrd {

enum Command : int16_t {
    CMD_ESC = 0,
    CMD_F1 = 1, CMD_F2 = 2, CMD_F3 = 3, CMD_F4 = 4, CMD_F5 = 5, CMD_F6 = 6,
    CMD_F7 = 7, CMD_F8 = 8, CMD_F9 = 9, CMD_F10 = 10, CMD_F11 = 11, CMD_F12 = 12,
    CMD_ENTER = 20,
    CMD_UP = 41, CMD_DOWN = 42, CMD_LEFT = 43, CMD_RIGHT = 44,
    CMD_PGUP = 45, CMD_PGDN = 46, CMD_HOME = 47, CMD_END = 48,
    CMD_POINT = 50,
    CMD_KEY_Y = 60, CMD_KEY_N = 61, CMD_KEY_H = 62, CMD_KEY_L = 63, CMD_KEY_R = 64,
    CMD_KEY_A = 65, CMD_KEY_B = 66, CMD_KEY_C = 67, CMD_KEY_D = 68, CMD_KEY_O = 69,
    CMD_KEY_W = 70,
    CMD_DIGIT = 98,
    CMD_LETTER = 99,
    CMD_INS = -1, CMD_DEL = -2, CMD_MENU = -3, CMD_CTRL_ALONE = -5,
    CMD_TAB = -6, CMD_BACKTAB = -7, CMD_SHIFT = -10,
    CMD_SHIFT_F1 = -11, CMD_SHIFT_F2 = -12, CMD_SHIFT_F3 = -13, CMD_SHIFT_F4 = -14,
    CMD_SHIFT_F5 = -15, CMD_SHIFT_F6 = -16, CMD_SHIFT_F7 = -17, CMD_SHIFT_F8 = -18,
    CMD_SHIFT_F9 = -19, CMD_SHIFT_F10 = -20,
    CMD_CTRL_F1 = -21, CMD_CTRL_F2 = -22, CMD_CTRL_F3 = -23, CMD_CTRL_F4 = -24,
    CMD_CTRL_F5 = -25, CMD_CTRL_F6 = -26, CMD_CTRL_F7 = -27, CMD_CTRL_F8 = -28,
    CMD_CTRL_F9 = -29, CMD_CTRL_F10 = -30,
    CMD_ALT_F1 = -31, CMD_ALT_F2 = -32, CMD_ALT_F3 = -33, CMD_ALT_F4 = -34,
    CMD_ALT_F5 = -35, CMD_ALT_F6 = -36, CMD_ALT_F7 = -37, CMD_ALT_F8 = -38,
    CMD_ALT_F9 = -39, CMD_ALT_F10 = -40,
    CMD_CTRL_Y = -60, CMD_CTRL_R = -64, CMD_CTRL_W = -70, CMD_CTRL_S = -71,
    CMD_CTRL_T = -72, CMD_CTRL_E = -73, CMD_CTRL_M = -74,
    // Alt-Backspace and Alt-=: undo and redo, carried out by the key layer
    // like the other global keys; no screen sees them.
    CMD_UNDO = -80, CMD_REDO = -81,
    CMD_DONE = -99,
    CMD_NONE = -100,
};

// Modifier states of the key layer.
enum ModifierState : uint8_t { mod_idle = 0, mod_alt = 1, mod_ctrl = 2, mod_shift = 3, mod_ignore = 10 };

// Global-task byte values.
enum GlobalTask : uint8_t {
    task_none = 0, task_help = 1, task_end_of_work = 3, task_quick_save = 4,
    task_f5_handover = 5, task_handover = 6,
};

// The shared words and the key layer's own state.
struct Keys {
    int16_t cmd = CMD_NONE;
    uint16_t key_char = 0;
    uint8_t key_is_letter = 0;
    uint16_t help_topic = 1000;
    uint16_t help_chapter = 0;
    uint8_t modifier = mod_idle;
    uint8_t alt_used = 0;
    // With CMD_MENU from a terminal that stands Alt with a letter in for
    // Alt tapped alone: that letter (upper case), so that the menu bar can
    // open the menu it names; 0 with every other command.
    uint8_t alt_letter = 0;
    uint8_t global_task = task_none;
    uint8_t global_dialog = 0;
    uint8_t handover_disabled = 0;
    uint8_t keep_case = 0;  // set while a path field is edited: letters stay as typed
    // Set by the end-of-work question to its answer; while it is set, every
    // global key ends in CMD_ESC so that each screen on the way back closes.
    uint8_t quit = 0;
    // Set by an undo or redo until the next key is read: the image is no
    // longer what the screen drew, so an editor open on a field gives up
    // its text and the screen draws again.
    uint8_t image_replaced = 0;
};

inline Keys g_keys;

// The tasks the global keys start; each is set by the layer that owns it.
// An unset task returns at once.
struct GlobalTasks {
    void (*help)() = nullptr;                       // F1
    void (*end_of_work)() = nullptr;                // F3
    void (*quick_save)() = nullptr;                 // F4
    void (*hand_over)(int type, int kind) = nullptr;  // F5, Ctrl-R, Ctrl-W
    void (*redraw_list_rows)(int window) = nullptr; // after a Ctrl-R hand-over
    // After an undo or redo: what the undone or redone step changed, named
    // on the legend line for a moment.
    void (*undone)(bool redo, const char* what) = nullptr;
};

inline GlobalTasks g_tasks;

void keyboard_reset();

// A typed letter upper-cased, as hot keys and answers compare it.
uint16_t upper_key(uint16_t c);

void read_command();

// Runs the global-key step for a code as if its key had been read: the
// menu items that are the same commands as F1, F3, F4 and F5 use it.
void global_key(int16_t code);
void wait_any_key();
void wait_any_key_quiet();
void beep(int count);
void speaker_on();
void speaker_off();
void wait_tick();

}  // namespace vrd
