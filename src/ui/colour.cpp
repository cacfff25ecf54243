#include "ui/colour.h"

#include "data/settings.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr Colours kMonochrome = {15, 0x70, 0x70, 0x70, 15, 15, 15, 15, 15, 15, 15, 0};
constexpr Colours kDefault = {0x1F, 0x6F, 0x5F, 0x2F, 0x3F, 0x4C, 0x4F, 0x4E, 0x7F, 0x7F, 14, 1};

}  // namespace

void colours_mono() { g_colours.live = kMonochrome; }

void colours_default() {
    g_colours.live = kDefault;
    colours_save_custom();
}

void colours_save_custom() {
    const Colours& c = g_colours.live;
    // The error entry is written from the error, alert and pick colours in
    // that order, so the pick colour is the one kept.
    const uint8_t set[10] = {c.screen, c.edit, c.field, c.bar, c.menu, c.pick, c.window, c.help, c.mark, c.shadow};
    for (int i = 0; i < kCustomColours; ++i) g_settings.custom_colours[i] = set[i];
}

void colours_apply_custom() {
    const uint8_t* s = g_settings.custom_colours;
    Colours& c = g_colours.live;
    c.screen = s[0];
    c.edit = s[1];
    c.field = s[2];
    c.bar = s[3];
    c.menu = s[4];
    c.error = c.alert = c.pick = s[5];
    c.window = s[6];
    c.help = s[7];
    c.mark = s[8];
    c.shadow = s[9];
}

void colours_from_settings() {
    if (g_screen.monochrome) {
        g_settings.colour_mode = 1;
        colours_mono();
    } else if (g_settings.colour_mode == 1) {
        colours_mono();
    } else {
        colours_apply_custom();
    }
}

}  // namespace vrd
