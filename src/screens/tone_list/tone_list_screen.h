// The tone list sub-screen of the common options: two option bits of the
// header and the list of 16 entries of a name and two tones.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_tone_list_screen();

// Runs the screen in window 43 over window 42 until the user leaves it;
// Esc in the tone selection box leaves it too.
void tone_list_screen();

}  // namespace vrd
