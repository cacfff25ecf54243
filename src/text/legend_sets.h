// The key-legend lines of row 24 by what they offer: the legend sets that
// make a screen's normal line and the variants that make its Shift line,
// by number in the legend tables. A screen, a dialog or a catalogue row
// names its legend from here.
#pragma once

namespace vrd {

enum LegendSet : int {
    legend_store_next = 10,       // cursor, Enter store, Space/F2 next
    legend_store = 13,            // cursor, Enter store
    legend_move_select = 16,      // arrows move, Space/F2 select
    legend_move_store_next = 18,  // arrows move, Enter store, Space/F2 next
    legend_move_store = 19,       // arrows move, Enter store
    legend_open = 21,             // cursor, Enter open
    legend_move_pick = 22,        // arrows move, Enter select
    legend_tone_box = 23,         // cursor, Space, F2 move, Enter select
    legend_key_function = 42,     // arrows move, Space select, F2 tone list
    legend_pick = 43,             // cursor, Enter select
    legend_pick_single = 44,      // arrows move, Enter select
    legend_store_only = 45,       // Enter store
    legend_store_tone_list = 46,  // Enter store, F2 tone list
    legend_warning = 48,          // Enter select, Esc cancel
    legend_two_answers = 51,      // <-,->, Space, F2 move, Enter select
    legend_colour_editor = 52,
    legend_file_entry = 53,       // Enter select, F9 file list
    legend_pager_one = 57,        // the help pager on its only page, first, middle and last
    legend_pager_first = 58,
    legend_pager_middle = 59,
    legend_pager_last = 60,
    legend_help_topic = 61,
    legend_help_index = 62,
    legend_help_root = 63,
};

enum LegendShift : int {
    shift_none = 0,
    shift_previous = 4,   // Space/F2 previous
    shift_select = 5,     // Space/F2 select
    shift_move = 6,       // Space, F2 move
    shift_background = 11,
};

}  // namespace vrd
