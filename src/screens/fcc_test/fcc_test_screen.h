// The test frequency screen of the 800 and 900 MHz models: the sixteen
// test frequency entries set by FCC channel number and frequency offset.
#pragma once

#include <cstdint>

namespace vrd {

// Where the screen stands, kept from one visit to the next.
struct FccTestCursor {
    uint8_t entry = 0;  // 0..15
    uint8_t field = 0;  // 0 channel number, 1 offset
};

inline FccTestCursor g_fcc_test_cursor;

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void fcc_test_screen();

}  // namespace vrd
