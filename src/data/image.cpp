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

}  // namespace vrd
