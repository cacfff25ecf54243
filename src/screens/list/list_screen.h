// The main list screen: the channels of one group, sixteen rows at a time,
// under a frame with the model, the file name, the group number and the
// free memory.
#pragma once

namespace vrd {

// The static frame on a full-screen window: frame, header, column titles
// and the sixteen channel numbers from current channel - cursor row.
void draw_base_screen(int n);

// Draws the base screen on window 0 and shows it.
void show_base_screen();

// Runs the screen until the user taps Alt alone or the quit flag is set.
void run_list_screen();

}  // namespace vrd
