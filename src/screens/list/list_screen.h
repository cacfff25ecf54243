// The main list screen: the channels of one group, sixteen rows at a time,
// under a frame with the model, the file name, the group number and the
// free memory; the cursor over rows and nine columns, the cell editors,
// and the keys that change the group or hand over to other screens.
#pragma once

#include <cstdint>

namespace vrd {

// The static frame on a full-screen window: frame, header, column titles
// and the sixteen channel numbers from current channel - cursor row. Row 0
// is left as it is: it holds the menu bar line, which the menus keep.
void draw_base_screen(int n);

// Draws the base screen on window 0, with bar_line drawing row 0 of it,
// and shows it.
void show_base_screen(void (*bar_line)(int n));

// Draws the sixteen rows from channel index first, each with its two mark
// flags and its row text, into the open window n.
void draw_list_rows(int n, int first);

// The sixteen rows of the current list position into the open window n;
// the redraw after a Ctrl-R hand-over that did not take place.
void draw_visible_rows(int n);

// The rows from first, composed in window 10 and shown; for the operations that
// change the image under the list.
void redraw_list_rows(int first);

// The legend of the list for the current column and row, into the open
// window n; the dialogs over the list leave it so.
void draw_list_legend(int n);

// The part of the list that stays in view beside the dialogs and forms
// over it: the header, the channel numbers with the cursor, and the rows,
// into the open window n.
void draw_list_part(int n);

// A command of the list screen's main cycle other than a move: the group
// keys, the group dialog, the channel detail form, the record views and
// the list operations.
void run_list_command(int16_t cmd);

// Runs the screen until the user taps Alt alone or the quit flag is set.
void run_list_screen();

}  // namespace vrd
