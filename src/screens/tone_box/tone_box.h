// The tone selection box: the three standard tone lists (CTCSS, DCS
// normal, DCS inverted) side by side in a fixed box at the right of the
// screen, from which the user picks one entry for a tone cell or field.
#pragma once

#include "radio/tone.h"
#include "ui/window_table.h"

namespace vrd {

// Window that holds the box, and the one that saves the screen under it.
constexpr int kToneBoxWindow = win_tone_box;
constexpr int kToneBoxSaveWindow = win_tone_box_save;

// Lets the user pick an entry; every opening starts on the first CTCSS
// tone. On CMD_ENTER the five characters of the chosen entry (five spaces
// for a blank CTCSS entry) replace text, which holds kToneText + 1 bytes,
// and g_keys.cmd stays CMD_ENTER. Left with CMD_ESC or CMD_MENU, text is
// untouched and g_keys.cmd holds that code. The screen is restored.
void tone_box(char* text);

}  // namespace vrd
