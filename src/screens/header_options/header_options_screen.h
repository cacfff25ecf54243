// The header options screen: the scan settings of the image header, with
// the scan type governing the two priority times and the
// range of the resume mode.
#pragma once

#include <cstdint>

namespace vrd {

// The cursor row, kept from one visit to the next.
inline uint8_t g_header_options_row = 0;

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void header_options_screen();

}  // namespace vrd
