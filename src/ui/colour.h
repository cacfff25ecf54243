// The colour table every drawing call takes its attributes from, and the
// colour sets that fill it: the monochrome set, the default colour set and
// the user's custom set (saved in the configuration file).
#pragma once

#include <cstdint>

namespace vrd {

struct Colours {
    uint8_t screen, edit, field, bar, menu, error, alert, pick, window, help, mark, shadow;
};

// The live table; the custom set is a setting (data/settings.h).
struct ColourState {
    Colours live{};
};

inline ColourState g_colours;

inline uint8_t& colour_screen = g_colours.live.screen;
inline uint8_t& colour_edit = g_colours.live.edit;
inline uint8_t& colour_field = g_colours.live.field;
inline uint8_t& colour_bar = g_colours.live.bar;
inline uint8_t& colour_menu = g_colours.live.menu;
inline uint8_t& colour_error = g_colours.live.error;
inline uint8_t& colour_alert = g_colours.live.alert;
inline uint8_t& colour_pick = g_colours.live.pick;
inline uint8_t& colour_window = g_colours.live.window;
inline uint8_t& colour_help = g_colours.live.help;
inline uint8_t& colour_mark = g_colours.live.mark;
inline uint8_t& colour_shadow = g_colours.live.shadow;

void colours_mono();           // the monochrome set into the live table
void colours_default();        // the default colour set, also into the custom set
void colours_apply_custom();   // the custom set into the live table
void colours_save_custom();    // the live table into the custom set
// The set the settings choose: monochrome on a monochrome display (which
// also sets the colour mode) or by the colour mode, else the custom set.
void colours_from_settings();

}  // namespace vrd
