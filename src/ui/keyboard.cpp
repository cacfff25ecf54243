#include "ui/keyboard.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "data/history.h"
#include "platform/platform.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// How a scan code becomes a command code. Most keys have one code; some
// depend on the modifier state or on the character the BIOS reported.
enum Rule : uint8_t {
    plain,        // always `code`
    cursor,       // `code` with character 0 or 224, else CMD_LETTER
    del_key,      // CMD_DEL with character 0 or 224, else CMD_POINT
    ctrl_letter,  // `ctrl` while Ctrl is down, else `code`
    ctrl_s,       // CMD_CTRL_S while Ctrl is down and the character is 19
    tab,          // CMD_TAB with character 9, else CMD_BACKTAB
    f2_key,       // CMD_F12 while Shift is down, else CMD_F2; key_char 60
    space,        // CMD_SHIFT_F2 while Shift is down, else CMD_F2
    shift_f2,     // CMD_SHIFT_F2 with key_char 28
    extended,     // the 0xE0 prefix: CMD_ENTER for keypad Enter only
    alt_bksp,     // Backspace: CMD_UNDO with Alt (no character), else no entry
};

struct ScanEntry {
    uint8_t scan;
    Rule rule;
    int16_t code;
    int16_t ctrl;
};

constexpr ScanEntry kScanTable[] = {
    {0x01, plain, CMD_ESC, 0},
    {0x3B, plain, CMD_F1, 0},       {0x3C, f2_key, CMD_F2, 0},
    {0x3D, plain, CMD_F3, 0},       {0x3E, plain, CMD_F4, 0},
    {0x3F, plain, CMD_F5, 0},       {0x40, plain, CMD_F6, 0},
    {0x41, plain, CMD_F7, 0},       {0x42, plain, CMD_F8, 0},
    {0x43, plain, CMD_F9, 0},       {0x44, plain, CMD_F10, 0},
    {0x85, plain, CMD_F11, 0},      {0x86, plain, CMD_F12, 0},
    {0x1C, plain, CMD_ENTER, 0},    {0xE0, extended, CMD_ENTER, 0},
    {0x48, cursor, CMD_UP, 0},      {0x50, cursor, CMD_DOWN, 0},
    {0x4B, cursor, CMD_LEFT, 0},    {0x4D, cursor, CMD_RIGHT, 0},
    {0x52, cursor, CMD_INS, 0},     {0x53, del_key, CMD_DEL, 0},
    {0x49, plain, CMD_PGUP, 0},     {0x51, plain, CMD_PGDN, 0},
    {0x47, plain, CMD_HOME, 0},     {0x4F, plain, CMD_END, 0},
    {0x34, plain, CMD_POINT, 0},
    {0x15, ctrl_letter, CMD_KEY_Y, CMD_CTRL_Y},
    {0x31, plain, CMD_KEY_N, 0},    {0x23, plain, CMD_KEY_H, 0},
    {0x26, plain, CMD_KEY_L, 0},
    {0x13, ctrl_letter, CMD_KEY_R, CMD_CTRL_R},
    {0x1E, plain, CMD_KEY_A, 0},    {0x30, plain, CMD_KEY_B, 0},
    {0x2E, plain, CMD_KEY_C, 0},    {0x20, plain, CMD_KEY_D, 0},
    {0x18, plain, CMD_KEY_O, 0},
    {0x11, ctrl_letter, CMD_KEY_W, CMD_CTRL_W},
    {0x12, ctrl_letter, CMD_NONE, CMD_CTRL_E},
    {0x14, ctrl_letter, CMD_NONE, CMD_CTRL_T},
    {0x32, ctrl_letter, CMD_NONE, CMD_CTRL_M},
    {0x1F, ctrl_s, CMD_NONE, CMD_CTRL_S},
    {0x0F, tab, CMD_TAB, 0},
    {0x0E, alt_bksp, CMD_UNDO, 0},  {0x83, plain, CMD_REDO, 0},
    {0x39, space, CMD_F2, 0},
    {0x54, plain, CMD_SHIFT_F1, 0}, {0x55, shift_f2, CMD_SHIFT_F2, 0},
    {0x56, plain, CMD_SHIFT_F3, 0}, {0x57, plain, CMD_SHIFT_F4, 0},
    {0x58, plain, CMD_SHIFT_F5, 0}, {0x59, plain, CMD_SHIFT_F6, 0},
    {0x5A, plain, CMD_SHIFT_F7, 0}, {0x5B, plain, CMD_SHIFT_F8, 0},
    {0x5C, plain, CMD_SHIFT_F9, 0}, {0x5D, plain, CMD_SHIFT_F10, 0},
    {0x5E, plain, CMD_CTRL_F1, 0},  {0x5F, plain, CMD_CTRL_F2, 0},
    {0x60, plain, CMD_CTRL_F3, 0},  {0x61, plain, CMD_CTRL_F4, 0},
    {0x62, plain, CMD_CTRL_F5, 0},  {0x63, plain, CMD_CTRL_F6, 0},
    {0x64, plain, CMD_CTRL_F7, 0},  {0x65, plain, CMD_CTRL_F8, 0},
    {0x66, plain, CMD_CTRL_F9, 0},  {0x67, plain, CMD_CTRL_F10, 0},
    {0x68, plain, CMD_ALT_F1, 0},   {0x69, plain, CMD_ALT_F2, 0},
    {0x6A, plain, CMD_ALT_F3, 0},   {0x6B, plain, CMD_ALT_F4, 0},
    {0x6C, plain, CMD_ALT_F5, 0},   {0x6D, plain, CMD_ALT_F6, 0},
    {0x6E, plain, CMD_ALT_F7, 0},   {0x6F, plain, CMD_ALT_F8, 0},
    {0x70, plain, CMD_ALT_F9, 0},   {0x71, plain, CMD_ALT_F10, 0},
};

// Help topics in which F2 keeps its own character, so that a field there
// can take "<" typed as text.
constexpr uint16_t kF2KeepsChar[] = {397, 398, 3, 5, 6};
// Help topics whose fields take lower-case letters.
constexpr uint16_t kKeepsCase[] = {259, 198, 27, 88, 97, 264, 277};

template <size_t N>
bool contains(const uint16_t (&list)[N], uint16_t v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

bool is_letter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int16_t code_of_key(uint8_t scan, uint8_t ch) {
    Keys& k = g_keys;
    const ScanEntry* e = std::find_if(std::begin(kScanTable), std::end(kScanTable),
                                      [scan](const ScanEntry& s) { return s.scan == scan; });
    const bool no_char = ch == 0 || ch == 0xE0;
    if (e == std::end(kScanTable)) return is_letter(ch) ? CMD_LETTER : CMD_NONE;
    switch (e->rule) {
    case plain: return e->code;
    case cursor: return no_char ? e->code : int16_t(CMD_LETTER);
    case del_key: return no_char ? int16_t(CMD_DEL) : int16_t(CMD_POINT);
    case ctrl_letter: return k.modifier == mod_ctrl ? e->ctrl : e->code;
    case ctrl_s: return k.modifier == mod_ctrl && ch == 19 ? int16_t(CMD_CTRL_S) : int16_t(CMD_NONE);
    case tab: return ch == 9 ? int16_t(CMD_TAB) : int16_t(CMD_BACKTAB);
    case f2_key:
        if (!contains(kF2KeepsChar, k.help_topic)) k.key_char = 60;
        return k.modifier == mod_shift ? int16_t(CMD_F12) : int16_t(CMD_F2);
    case space: return k.modifier == mod_shift ? int16_t(CMD_SHIFT_F2) : int16_t(CMD_F2);
    case shift_f2: k.key_char = 28; return CMD_SHIFT_F2;
    case extended: return ch == 13 ? int16_t(CMD_ENTER) : (is_letter(ch) ? int16_t(CMD_LETTER) : int16_t(CMD_NONE));
    case alt_bksp: return ch == 0 ? int16_t(CMD_UNDO) : int16_t(CMD_NONE);
    }
    return CMD_NONE;
}

// One poll of the shift flags through the modifier state machine. Returns
// true when the poll itself produced the command.
bool poll_modifiers() {
    Keys& k = g_keys;
    const uint8_t flags = plat::shift_flags();
    if (flags & plat::kAlt) {
        if (k.modifier == mod_idle) {
            k.modifier = mod_alt;
            k.alt_used = 1;
        }
    } else if (flags & plat::kCtrl) {
        if (k.modifier == mod_idle) k.modifier = mod_ctrl;
    } else if (flags & (plat::kLeftShift | plat::kRightShift)) {
        if (k.modifier == mod_idle) {
            k.modifier = mod_shift;
            k.cmd = CMD_SHIFT;
            return true;
        }
    } else {
        switch (k.modifier) {
        case mod_alt:
            k.cmd = k.alt_used == 2 ? CMD_NONE : CMD_MENU;
            if (k.cmd == CMD_MENU) k.alt_letter = plat::alt_tap_letter();
            k.modifier = mod_idle;
            k.alt_used = 0;
            return true;
        case mod_ctrl:
            k.modifier = mod_idle;
            k.cmd = CMD_CTRL_ALONE;
            return true;
        case mod_shift:
            k.modifier = mod_idle;
            k.cmd = CMD_SHIFT;
            return true;
        default:
            k.modifier = mod_idle;
        }
    }
    return false;
}

// Runs one global task between saving and restoring the help words.
void run_task(uint8_t task, uint16_t chapter, uint16_t topic, bool save_screen, void (*run)()) {
    Keys& k = g_keys;
    const uint16_t old_chapter = k.help_chapter;
    const uint16_t old_topic = k.help_topic;
    k.help_chapter = chapter;
    k.help_topic = topic;
    k.global_task = task;
    if (save_screen) win_open(win_key_wait);
    if (run) run();
    if (save_screen) win_close(win_key_wait);
    k.global_task = task_none;
    k.help_chapter = old_chapter;
    k.help_topic = old_topic;
}

void run_handover_key(int type) {
    Keys& k = g_keys;
    const uint16_t old_chapter = k.help_chapter;
    const uint16_t old_topic = k.help_topic;
    k.global_task = task_handover;
    win_open(win_key_wait);
    if (g_tasks.hand_over) g_tasks.hand_over(type, 0);
    if (type == 6 && k.cmd == CMD_ESC && g_tasks.redraw_list_rows) g_tasks.redraw_list_rows(7);
    win_close(win_key_wait);
    k.global_task = task_none;
    k.help_chapter = old_chapter;
    k.help_topic = old_topic;
}

void end_of_work_task() {
    if (g_tasks.end_of_work) g_tasks.end_of_work();
}
void quick_save_task() {
    if (g_tasks.quick_save) g_tasks.quick_save();
}
void f5_task() {
    if (g_tasks.hand_over) g_tasks.hand_over(2, 0);
}

struct DialogKey {
    int16_t cmd;
    uint8_t task;
    uint16_t topic;
    bool save_screen;
    void (*run)();
};

// F3, F4 and F5: one at a time, behind the global dialog flag.
constexpr DialogKey kDialogKeys[] = {
    {CMD_F3, task_end_of_work, 9, true, end_of_work_task},
    {CMD_F4, task_quick_save, 4, true, quick_save_task},
    {CMD_F5, task_f5_handover, 7, false, f5_task},
};

// Undo and redo change only the image, but not under a task that works on
// it (a save, a hand-over, a file command): there the key is no key.
void undo_key() {
    Keys& k = g_keys;
    const bool redo = k.cmd == CMD_REDO;
    if (k.global_task != task_none || k.global_dialog != 0) {
        k.cmd = CMD_NONE;
        return;
    }
    std::string what;
    if (!(redo ? history_redo(&what) : history_undo(&what))) {
        beep(1);
        k.cmd = CMD_NONE;
        return;
    }
    k.image_replaced = 1;
    if (g_tasks.undone) g_tasks.undone(redo, what.c_str());
}

void global_key_step() {
    Keys& k = g_keys;
    if (k.cmd == CMD_UNDO || k.cmd == CMD_REDO) {
        undo_key();
        if (k.cmd == CMD_NONE) return;
        k.key_char = 0;
        k.key_is_letter = 0;
        k.cmd = g_keys.quit != 0 ? int16_t(CMD_ESC) : int16_t(CMD_DONE);
        return;
    }
    if (k.global_task != task_none && k.cmd != CMD_F1) return;

    if (k.cmd == CMD_CTRL_R || k.cmd == CMD_CTRL_W) {
        if (k.handover_disabled == 1) return;
        run_handover_key(k.cmd == CMD_CTRL_R ? 6 : 7);
    } else if (k.cmd == CMD_F1) {
        if (k.global_task != task_help) {
            const uint8_t old_task = k.global_task;
            k.global_task = task_help;
            if (g_tasks.help) g_tasks.help();
            k.global_task = old_task;
        }
    } else {
        const DialogKey* d = std::find_if(std::begin(kDialogKeys), std::end(kDialogKeys),
                                          [&](const DialogKey& e) { return e.cmd == k.cmd; });
        if (d == std::end(kDialogKeys)) return;
        if (k.global_dialog == 1) return;
        k.global_dialog = 1;
        run_task(d->task, 10, d->topic, d->save_screen, d->run);
        k.global_dialog = 0;
    }

    // The letter that answered the task's question is no key of the
    // screen underneath: it would start its editor or letter search.
    k.key_char = 0;
    k.key_is_letter = 0;
    if (g_keys.quit != 0)
        k.cmd = CMD_ESC;
    else if (k.cmd != CMD_ESC)
        k.cmd = CMD_DONE;
}

// Ends on a key, or on a modifier pressed and let go: changed is set once the flags differ from
// start, and the function returns when they are equal again. Neither way out writes cmd.
void wait_key(bool with_clock) {
    Keys& k = g_keys;
    const uint8_t start = plat::shift_flags_now();
    bool changed = false;
    if (with_clock) update_clock(0);
    for (;;) {
        if (plat::shift_flags() != start)
            changed = true;
        else if (changed)
            return;
        if (with_clock) update_clock(1);
        if (plat::key_waiting()) break;
    }
    plat::read_key();
    k.key_char = 0;
    // Otherwise a modifier still held would be taken up by the next read_command, and its release
    // would be reported as a command.
    if (changed) k.modifier = mod_ignore;
}

}  // namespace

// Clears the task hooks as well, so they have to be set after this call.
void keyboard_reset() {
    g_keys = Keys{};
    g_tasks = GlobalTasks{};
}

void read_command() {
    Keys& k = g_keys;
    // What the keys before this one changed is one step of the history.
    history_checkpoint();
    k.image_replaced = 0;
    update_clock(0);
    k.key_char = 0;
    k.alt_letter = 0;
    do {
        update_clock(1);
        end_notice_when_due();
        if (poll_modifiers()) return;
    } while (!plat::key_waiting());

    end_notice();
    const uint16_t key = plat::read_key();
    const uint8_t scan = plat::key_scan(key);
    const uint8_t ch = plat::key_char(key);
    k.key_char = ch;
    k.cmd = code_of_key(scan, ch);
    if (k.alt_used == 1) k.alt_used = 2;
    const bool keeps_case = k.keep_case || contains(kKeepsCase, k.help_topic);
    if (!keeps_case && k.key_char >= 'a' && k.key_char <= 'z') k.key_char -= 32;
    if (k.key_char >= '0' && k.key_char <= '9') k.cmd = CMD_DIGIT;
    k.key_is_letter = is_letter(k.key_char) ? 1 : 0;
    global_key_step();
}

// Acts as if the key for code had been read. Afterwards cmd holds the outcome, which is still code
// when no global key matches.
void global_key(int16_t code) {
    g_keys.cmd = code;
    global_key_step();
}

void wait_any_key() { wait_key(true); }

void wait_any_key_quiet() { wait_key(false); }

void speaker_on() { plat::speaker(true); }

void speaker_off() { plat::speaker(false); }

void wait_tick() { plat::wait_tick(); }

// Each beep is two ticks of sound and one of silence, and the caller waits through them: beep(2)
// takes six ticks. A count of 0 or less is silent.
void beep(int count) {
    for (int i = 0; i < count; ++i) {
        speaker_on();
        wait_tick();
        wait_tick();
        speaker_off();
        wait_tick();
    }
}

uint16_t upper_key(uint16_t c) { return c >= 'a' && c <= 'z' ? uint16_t(c - 32) : c; }

}  // namespace vrd
