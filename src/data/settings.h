// The configuration that the radio data core works with: the directories
// and names, the colour mode, the custom colour set and the port, the model
// block remembered by the configuration file, and the critical-error byte
// of the last file call. Start-up sets the built-in values, the
// configuration file replaces them; the setup dialogs change them.
#pragma once

#include <cstdint>

namespace vrd {

// Directory texts: what the user typed (at most 28 characters) or a
// built-in default, which on this system may be a longer native path.
constexpr int kDirSize = 256;
constexpr int kCustomColours = 10;  // screen, edit, field, bar, menu, error, window, help, mark, shadow

struct Settings {
    char start_dir[kDirSize] = {};
    char data_dir[kDirSize] = {};
    char install_dir[kDirSize] = {};
    char companion_dir[kDirSize] = {};
    char companion_check[15] = {};
    char help_files[8][15] = {};
    char ext_data[5] = {};
    char ext_system[5] = {};
    uint8_t colour_mode = 1;     // 1 monochrome set, 0 custom set
    uint8_t custom_colours[kCustomColours] = {};
    uint8_t port = 0;            // 0 COM1, 1 COM2
    uint8_t crit = 0;            // critical-error code of the last file call
    uint8_t config_trunked = 0;  // trunked flag of the configuration file
    uint8_t remembered_model[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t remembered_missing = 1;  // remembered model names no model
};

inline Settings g_settings;

// The first of a custom set's eight text colours whose text cannot be
// seen (its foreground is its background), or -1 when all can be read;
// the mark and shadow colours carry no text of their own.
int unreadable_colour(const uint8_t* set);

// The state of the data core as at start-up: settings, image and editing
// state, the file command state, and no dialog hooks. The language texts
// stay loaded.
void reset_core();

}  // namespace vrd
