// The run state of the program frame: the ready-made number texts and how
// far start-up got. The configuration the lower layers read is in
// data/settings.h; the quit flag belongs to the key layer.
#pragma once

#include <cstdint>

namespace vrd {

struct Program {
    char numbers[171][4] = {};  // "%3d" of 0..170
    uint8_t startup_step = 0;   // how far start-up got
};

inline Program g_program;

}  // namespace vrd
