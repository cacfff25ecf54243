// The standard message boxes (notices, pauses, error boxes), the error box
// listing several messages, and the two-answer confirmation box. The
// boxes compose in the message box window and show it; the caller saves and restores the
// screen around them and waits for a key where it wants one.
#pragma once

#include <cstdint>

#include "ui/window_table.h"

namespace vrd {

constexpr int kBoxWindow = win_message_box;

// Blinking notice of one or two lines (text2 may be empty); clears the legend.
void box_wait(const char* text1, const char* text2);
// The same, narrower, leaving the legend line as it is.
void box_notice(const char* text1, const char* text2);
// One beep, the notice in normal colours, then a wait for any key.
void box_pause(const char* text1, const char* text2);

// Two beeps and an error box: around one text, the four-line box of the
// missing second serial port, or around a path.
void box_error(const char* text);
void box_error_list();
void box_error_path(const char* path);

// box_error with message n.
void error_box_message(int n);

// Two beeps, count consecutive messages from first in an error box over a
// saved screen (windows window and window + 1), a wait for any key, and
// the screen as it was.
void box_error_messages(int window, int first, int count);

// A critical-error class (1 write-protected: message 99; 2, 3: message 91)
// as its error box, a wait for any key, and the screen as it was.
void show_critical_error(uint8_t crit);

// Message n in the error box over window `window` (saved and restored),
// waiting for a key.
void message_in_window(int n, int window);

// "[ label ]" centred in width cells from x, in attr, its hot letter
// marked unless the box takes no hot keys, in the field colour when it is
// the current answer.
void answer_button(int n, int x, int y, int width, uint8_t attr, const char* label, bool current,
                   bool hot_marked = true);

// The two answers on row y of a box from x, w wide, one in each half;
// answer 0 is the left one.
void answer_pair(int n, int x, int w, int y, uint8_t attr, const char* left, const char* right, int answer);

// Title kinds of confirm: none, messages 82, 98 and 88.
enum ConfirmTitle : int { title_none = 0, title_warning = 1, title_file_exists = 2, title_error = 3 };

// The two-answer box in windows window and window + 1: 1 for the left
// answer (the screen is restored), 0 for the right answer or Esc (the box
// stays until the caller redraws). Empty or null lines are left out.
// `first` is the answer chosen at the start (0 left, 1 right); by default
// the help topic decides it.
int confirm(int window, uint8_t attr, const char* line1, const char* line2, const char* line3, int title_kind,
            int first = -1);

}  // namespace vrd
