// The key-legend lines of row 24 by what they offer: the legend sets that
// make a screen's normal line and the variants that make its Shift line,
// by number in the legend tables. A screen, a dialog or a catalogue row
// names its legend from here.
#pragma once

namespace vrd {

enum LegendSet : int {
    legend_list_store = 1,        // the list: cursor, Enter store, F7/F8 group, F9 group, F10 detail
    legend_list_store_tone = 2,   // the same with F2 tone list
    legend_list_move = 3,         // the list: cursor, F7/F8 group, F9 group, F10 detail
    legend_list_select = 4,       // the list: cursor, Space/F2 select, F7/F8 group, F9 group, F10 detail
    legend_detail_store = 6,      // the detail form: arrows move, Enter store, F7/F8 channel
    legend_detail_store_tone = 7,   // the same with F2 tone list
    legend_detail_move = 8,         // the detail form: arrows move, F7/F8 channel
    legend_detail_store_select = 9,  // the detail form: Enter store, Space/F2 select
    legend_store_next = 10,       // cursor, Enter store, Space/F2 next
    legend_cursor_select = 11,    // cursor, Space/F2 select
    legend_store = 13,            // cursor, Enter store
    legend_cursor = 14,           // cursor
    legend_cursor_open = 15,      // cursor, Enter open: the line of legend_open, in a set of its own
    legend_move_select = 16,      // arrows move, Space/F2 select
    legend_move = 17,             // arrows move
    legend_cursor_store_tone = 20,  // cursor, Enter store, F2 tone list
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
    legend_detail_select = 49,    // the detail form: arrows move, Space/F2 select, F7/F8 channel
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
    legend_select = 64,           // Space/F2 select
    // The tone set screen's: four a page (select, move, store, store and
    // next), with F7 next page on the first, F7 and F8 on the second and
    // F8 previous page on the third.
    legend_tone_set_pages = 65,
};

// The tone set screen's four sets of a page, from its first.
enum ToneSetLegend : int { tone_set_select = 0, tone_set_move = 1, tone_set_store = 2, tone_set_store_next = 3 };
constexpr int kToneSetLegends = 4;

enum LegendShift : int {
    shift_none = 0,
    shift_list_edit = 2,           // F3 copy, F4 Tx freq, F5 Tx tone, F8 copy group, F9 Ins, F10 Del
    shift_list_edit_previous = 3,  // the same with Space/F2 previous
    shift_previous = 4,   // Space/F2 previous
    shift_select = 5,     // Space/F2 select
    shift_move = 6,       // Space, F2 move
    shift_background = 11,
    shift_group_edit = 12,  // F8 copy group, F9 Ins, F10 Del
    shift_copy_group = 13,  // F8 copy group
};

}  // namespace vrd
