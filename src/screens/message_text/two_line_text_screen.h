// The two-line text screen: the radio's free text of two lines of 32
// characters, typed in upper and lower case; typing on the first line runs
// on into the second.
#pragma once

namespace vrd {

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void two_line_text_screen();

}  // namespace vrd
