// The help viewer that F1 opens: the index pages of the help tree, the
// topic box of a field or screen, and the full-screen page viewer of the
// two general topics of the help menu, which can be printed.
#pragma once

#include <cstdint>

namespace vrd {

// Runs on F1 until the user leaves help; the help words are put back.
void help_open();

// The full-screen page viewer of topic `topic` of the first help file.
void help_page_viewer(uint16_t topic);

// Where help stands between uses: the entry of the help menu's page last
// chosen.
struct HelpMemory {
    int help_menu_entry = 0;
};

inline HelpMemory g_help_memory;

// The help viewer and files as at start-up (the buffer kept).
void help_reset();

}  // namespace vrd
