// The DTMF screen: the three DTMF codes, the option bits that depend on
// which codes are set, the times and the dialling speed; its last row
// opens the dial memory of 32 names and numbers.
#pragma once

namespace vrd {

// Bring the screens' cursors back to where they start.
void reset_dtmf_screen();
void reset_dial_memory_screen();

// Run until the user leaves with CMD_ESC or CMD_MENU.
void dtmf_screen();
void dial_memory_screen();

// The dial memory's number packing: up to 16 symbols (0-9, A-D, *, #) two
// a byte, the first in the low four bits; the positions after the last
// hold 15. Stores the typed text into entry e, or shows the text of it.
void store_dial_number(int e, const char* text);
void dial_number_text(int e, char out[17]);

}  // namespace vrd
