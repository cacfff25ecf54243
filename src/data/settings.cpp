/*
 * Finds custom text colours that cannot be read and puts the core's global state back to its
 * start-up values.
 */
#include "data/settings.h"

#include "data/data_file.h"
#include "data/dialogs.h"
#include "data/image.h"

namespace vrd {

namespace {

constexpr int kTextColours = 8;

// Bit 3 brightens the foreground, bit 7 blinks.
bool text_visible(uint8_t attr) { return (attr & 0x0F) != ((attr >> 4) & 0x07); }

}  // namespace

// Attribute 0x77 is unreadable, 0x7F is not: the brightness bit makes its foreground 15.
int unreadable_colour(const uint8_t* set) {
    for (int i = 0; i < kTextColours; ++i)
        if (!text_visible(set[i])) return i;
    return -1;
}

void reset_core() {
    forget_rescue_file();
    g_settings = Settings{};
    reset_image_and_state();
    g_file_cmd = FileCommandState{};
    g_dialogs = DialogHooks{};
}

}  // namespace vrd
