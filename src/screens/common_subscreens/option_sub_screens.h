// The five small sub-screens of the common options: alert tones, PTT ID,
// control options, lock options and other options. Each edits a few
// option bits and small values of the common block in a titled box over
// the common options screen.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_option_sub_screens();

void option_sub_screen_1();
void option_sub_screen_2();
void option_sub_screen_3();
// single = 1: only the password lock row, as after a password is stored.
void option_sub_screen_4(int single);
void option_sub_screen_5();

}  // namespace vrd
