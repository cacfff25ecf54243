// The tone set screen: three sets of audio tone frequencies, one a page,
// with their 2 % limits; the first set is also copied into the header,
// where the radio reads it.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_tone_set_screen();

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void tone_set_screen();

}  // namespace vrd
