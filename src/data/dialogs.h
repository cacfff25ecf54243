// How the data core reaches the user: the one set of dialog hooks, which
// start-up connects to the boxes of the toolkit. While a hook is unset
// nothing is shown (and a question goes on as if agreed), so the core also
// runs without the toolkit and tests can record what would have been shown.
#pragma once

#include <cstdint>

namespace vrd {

struct DialogHooks {
    void (*beep)(int count) = nullptr;
    // Message n in a box, then a key. Where the box goes is the toolkit's
    // to know.
    void (*message)(int number) = nullptr;
    // count messages from first, shown together in one box, then a key.
    void (*message_lines)(int first, int count) = nullptr;
    // Message 99 (class 1) or 91 (classes 2 and 3), then a key.
    void (*critical_error)(uint8_t crit) = nullptr;
    // The warning lines of a model change; true for the left answer.
    bool (*confirm_model_change)(const int* lines, int count) = nullptr;
};

inline DialogHooks g_dialogs;

inline void dialog_beep(int count) {
    if (g_dialogs.beep) g_dialogs.beep(count);
}

inline void dialog_message(int number) {
    if (g_dialogs.message) g_dialogs.message(number);
}

inline void dialog_message_lines(int first, int count) {
    if (g_dialogs.message_lines) g_dialogs.message_lines(first, count);
}

inline void dialog_critical_error(uint8_t crit) {
    if (g_dialogs.critical_error) g_dialogs.critical_error(crit);
}

inline bool dialog_confirm_model_change(const int* lines, int count) {
    return !g_dialogs.confirm_model_change || g_dialogs.confirm_model_change(lines, count);
}

}  // namespace vrd
