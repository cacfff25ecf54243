// The mode sub-screen of the common options: sixteen settings around the
// four-valued signalling mode of the option word; the mode
// decides which rows can be edited, and leaving checks that the fields it
// needs are filled.
#pragma once

#include <cstdint>

namespace vrd {

// Where the screen stands, kept from one visit to the next.
struct ModeCursor {
    uint8_t row = 0;     // 0..15
    uint8_t column = 0;  // row 0: 0 group, 1 channel
};

inline ModeCursor g_mode_cursor;

// Runs the screen in window 43 over window 42 until the user leaves it.
void mode_screen();

}  // namespace vrd
