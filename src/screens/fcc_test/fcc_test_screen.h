// The test frequency screen of the 800 and 900 MHz models: the sixteen
// test frequency entries set by FCC channel number and frequency offset.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_fcc_test_screen();

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void fcc_test_screen();

}  // namespace vrd
