// Program-wide state created by start-up and owned by the program frame:
// directories and names, the run's options and flags. Other layers read it;
// the Parts that own an item change it.
#pragma once

#include <cstdint>

namespace vrd {

// Directory texts: what the user typed (at most 28 characters) or a
// built-in default, which on this system may be a longer native path.
constexpr int kDirSize = 256;

struct Program {
    char start_dir[kDirSize] = {};
    char data_dir[kDirSize] = {};
    char install_dir[kDirSize] = {};
    char companion_dir[kDirSize] = {};
    char companion_check[15] = {};
    char help_files[8][15] = {};
    char ext_data[5] = {};
    char ext_system[5] = {};
    char numbers[171][4] = {};  // "%3d" of 0..170
    uint8_t quit = 0;
    uint8_t colour_mode = 1;     // 1 monochrome set, 0 custom set
    uint8_t port = 0;            // 0 COM1, 1 COM2
    uint8_t crit = 0;            // critical-error code of the last file call
    uint8_t startup_step = 0;    // how far start-up got
    uint8_t config_trunked = 0;  // trunked flag of the configuration file
    uint8_t remembered_model[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t remembered_missing = 1;  // remembered model names no model
};

inline Program g_program;

}  // namespace vrd
