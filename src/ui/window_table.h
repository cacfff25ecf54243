// The off-screen windows by number: what each is for and which window it
// is drawn over (kOverScreen: it saves whatever the screen shows when it
// opens). A screen or dialog takes its windows from here, so that two
// pictures never share a number by accident.
#pragma once

namespace vrd {

enum WindowNumber : int {
    win_base = 0,             // the base screen: menu bar line, clock, legend
    win_menu = 1,             // the pull-down menus and the model menu
    win_menu_bar = 2,         // the menu bar line while a menu is drawn
    win_message_box = 5,      // boxes that wait for a key
    win_editor = 6,           // the line editor's cell
    win_key_wait = 7,         // the screen under the global keys' boxes
    win_critical = 9,         // a critical error
    win_list = 10,            // the main list screen
    win_no_receive = 12,      // a transmit frequency without a receive one
    win_list_numbers = 13,    // the list's row numbers, and its cell errors
    win_space_error = 14,     // a typed text holds a space
    win_tone_box = 18,
    win_tone_box_save = 19,
    win_dir_save = 20,        // the directory dialog and the screen under it
    win_dir_box = 21,
    win_file_list_save = 22,  // the file list and the screen under it
    win_file_list = 23,
    win_entry_save = 24,      // the file name entry and the screen under it
    win_entry_box = 25,
    win_file_message = 26,
    win_question = 28,        // the two-answer questions before data changes
    win_test_save = 40,       // the test frequencies and the band step of the model change
    win_test_screen = 41,     // drawn while win_test_save is open
    win_old_version_info = 43,
    win_signalling_step = 44,
    win_answer_step = 46,
    win_system_type_step = 49,
    win_change_check = 50,
    win_change_confirmation = 52,
    win_old_version_question = 60,
    win_end_of_work = 71,
    // The list operations, the channel detail form and the group dialog,
    // the reference warning and the memory map. Where the numbers of the
    // original layout are taken by another picture here, free ones stand in.
    win_operation_box = 11,   // the dialogs of the list operations
    win_operation_save = 15,  // the screen under them
    win_form_save = 38,       // the screen under the channel detail form or the group dialog
    win_form = 39,
    win_reference_save = 47,  // the screen under the reference warning
    win_reference_box = 48,
    win_memory_map_save = 56,
    win_memory_map = 57,
    win_quick_question = 90,

    // The detail edit screens: a screen in win_edit_screen over the saved
    // win_edit_save, and a sub-screen in win_sub_screen over win_sub_save
    // on top of it. Numbers shared with the windows above are never open
    // at the same time as them.
    win_edit_save = 40,
    win_edit_screen = 41,
    win_sub_save = 42,
    win_sub_screen = 43,
    // The function pick list of the key assignment, over its saved screen.
    win_pick_save = 44,
    win_pick_box = 45,

    // The hand-over, the setup dialogs and the shell. The not-found box,
    // the monochrome error and the colour editor's unreadable colour share
    // numbers with pictures above that are never open at the same time.
    win_not_found_save = 12,
    win_not_found = 13,
    win_mono_error_save = 60,
    win_unreadable_save = 60,   // the screen under the unreadable colour's box
    win_colour_mode = 61,       // the colour mode box, and the preview under the editor
    win_setup_save = 62,        // the screen under the port dialog
    win_colour_editor = 62,     // the colour editor over the preview
    win_port_box = 63,
    win_setup_dir_save = 67,
    win_setup_dir_box = 68,
    win_shell = 70,
    win_hand_over_save = 88,
    win_hand_over_notice = 89,  // the screen under the notice of a rescue file
    win_hand_over_blank = 90,   // the legend cleared, the screen blanked after a failed start

    // The help viewer: the screen under it, the index or the topic drawn
    // over a copy of it, the pager over its saved screen, the help file's
    // loading box, and the print dialog (its questions one number above).
    win_help_pager_save = 80,
    win_help_pager = 81,
    win_help_save = 84,
    win_help_index = 85,
    win_help_topic = 86,
    win_help_load = 87,
    win_help_print = 100,
    win_help_print_question = 101,
};

constexpr int kOverScreen = -1;

struct WindowUse {
    int number;
    int over;
};

// Every window above, with the window it is drawn over.
inline constexpr WindowUse kWindowTable[] = {
    {win_base, kOverScreen},
    {win_menu, kOverScreen},
    {win_menu_bar, kOverScreen},
    {win_message_box, kOverScreen},
    {win_editor, kOverScreen},
    {win_key_wait, kOverScreen},
    {win_critical, kOverScreen},
    {win_list, kOverScreen},
    {win_no_receive, kOverScreen},
    {win_list_numbers, kOverScreen},
    {win_space_error, kOverScreen},
    {win_tone_box, win_tone_box_save},
    {win_tone_box_save, kOverScreen},
    {win_dir_save, kOverScreen},
    {win_dir_box, win_dir_save},
    {win_file_list_save, kOverScreen},
    {win_file_list, win_file_list_save},
    {win_entry_save, kOverScreen},
    {win_entry_box, win_entry_save},
    {win_file_message, kOverScreen},
    {win_question, kOverScreen},
    {win_test_save, kOverScreen},
    {win_test_screen, win_test_save},
    {win_sub_save, kOverScreen},
    {win_old_version_info, kOverScreen},
    {win_signalling_step, kOverScreen},
    {win_answer_step, kOverScreen},
    {win_system_type_step, kOverScreen},
    {win_change_check, kOverScreen},
    {win_change_confirmation, kOverScreen},
    {win_old_version_question, kOverScreen},
    {win_end_of_work, kOverScreen},
    {win_operation_box, win_operation_save},
    {win_operation_save, kOverScreen},
    {win_form_save, kOverScreen},
    {win_form, win_form_save},
    {win_reference_save, kOverScreen},
    {win_reference_box, win_reference_save},
    {win_memory_map_save, kOverScreen},
    {win_memory_map, win_memory_map_save},
    {win_quick_question, kOverScreen},
    {win_pick_box, win_pick_save},
    {win_colour_mode, kOverScreen},
    {win_setup_save, kOverScreen},
    {win_port_box, win_setup_save},
    {win_setup_dir_save, kOverScreen},
    {win_setup_dir_box, win_setup_dir_save},
    {win_shell, kOverScreen},
    {win_hand_over_save, kOverScreen},
    {win_hand_over_notice, kOverScreen},
    {win_help_pager_save, kOverScreen},
    {win_help_pager, win_help_pager_save},
    {win_help_save, kOverScreen},
    {win_help_index, win_help_save},
    {win_help_topic, win_help_save},
    {win_help_load, kOverScreen},
    {win_help_print, kOverScreen},
    {win_help_print_question, win_help_print},
};

}  // namespace vrd
