// The mode sub-screen of the common options: sixteen settings around the
// four-valued signalling mode of the option word; the mode
// decides which rows can be edited, and leaving checks that the fields it
// needs are filled.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_mode_screen();

// Runs the screen in window 43 over window 42 until the user leaves it.
void mode_screen();

}  // namespace vrd
