// The tone set screen: three sets of audio tone frequencies, one a page,
// with their 2 % limits; the first set is also copied into the header,
// where the radio reads it.
#pragma once

#include <cstdint>

namespace vrd {

// Where the screen stands, kept from one visit to the next.
struct ToneSetCursor {
    uint8_t row = 0;   // 0..9
    uint8_t page = 0;  // 0..2
};

inline ToneSetCursor g_tone_set_cursor;

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void tone_set_screen();

}  // namespace vrd
