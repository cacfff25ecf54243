// The test frequency screen of the VHF and UHF models: the sixteen
// receive/transmit pairs of the test frequency table, edited in place,
// with the band's defaults brought back once no receive frequency is left.
#pragma once

#include <cstdint>

namespace vrd {

// The cell being edited, kept from one visit to the next.
struct TestFrequencyCursor {
    uint8_t entry = 0;   // 0..15
    uint8_t column = 0;  // 0 receive, 1 transmit
};

inline TestFrequencyCursor g_test_frequency_cursor;

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU, shows
// the note on test mode, and restores the screen it was opened over.
void test_frequency_screen();

}  // namespace vrd
