// The tone list sub-screen of the common options: two option bits of the
// header and the list of 16 entries of a name and two tones.
#pragma once

#include <cstdint>

namespace vrd {

// Where the screen stands, kept from one visit to the next.
struct ToneListCursor {
    uint8_t row = 0;     // 0, 1 the options; 2..17 the entries
    uint8_t column = 0;  // entries: 0 name, 1 tone A, 2 tone B
};

inline ToneListCursor g_tone_list_cursor;

// Runs the screen in window 43 over window 42 until the user leaves it;
// Esc in the tone selection box leaves it too.
void tone_list_screen();

}  // namespace vrd
