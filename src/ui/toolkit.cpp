/*
 * Resets the toolkit's layers in turn; screen_reset also frees the windows' buffers.
 */
#include "ui/toolkit.h"

#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {

void reset_toolkit() {
    screen_reset();
    keyboard_reset();
    g_colours = ColourState{};
    g_f2_chooses = 0;
}

}  // namespace vrd
