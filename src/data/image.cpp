#include "data/image.h"

#include <cstring>

namespace vrd {

void set_region_pointers() {
    g_image.common = g_image.bytes + kCommonBlock;
    g_image.tone_sets = g_image.bytes + kToneSets;
    g_image.block_5800 = g_image.bytes + kBlock5800;
    g_image.block_6000 = g_image.bytes + kBlock6000;
    g_image.block_6100 = g_image.bytes + kBlock6100;
}

void reset_image_and_state() {
    std::memset(g_image.bytes, 0xFF, sizeof g_image.bytes);
    set_region_pointers();
    g_edit = EditState{};
}

uint8_t signalling_bits() { return uint8_t(g_image.bytes[0x00AD] >> 5); }

uint8_t system_type() { return g_image.bytes[0x00AE] & 0x0F; }

void derive_flags() {
    g_edit.option1 = signalling_bits() == kSignalOption1 ? 1 : 0;
    g_edit.option2 = signalling_bits() == kSignalOption2 ? 1 : 0;
}

void clear_serial() {
    g_edit.serial_valid = 0;
    std::memset(g_edit.serial, 0, sizeof g_edit.serial);
}

}  // namespace vrd
