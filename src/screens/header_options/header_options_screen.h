// The header options screen: the scan settings of the image header, with
// the scan type governing the two priority times and the
// range of the resume mode.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_header_options_screen();

// Runs the screen until the user leaves it with CMD_ESC or CMD_MENU.
void header_options_screen();

}  // namespace vrd
