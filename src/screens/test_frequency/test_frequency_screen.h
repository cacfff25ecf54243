// The test frequency screen of the VHF and UHF models: the sixteen
// receive/transmit pairs of the test frequency table, edited in place,
// with the band's defaults brought back once no receive frequency is left.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_test_frequency_screen();

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU, shows
// the note on test mode, and restores the screen it was opened over.
void test_frequency_screen();

}  // namespace vrd
