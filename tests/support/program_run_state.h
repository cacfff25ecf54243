// Starting a run from a prepared image and list position: the state file
// a companion program leaves behind, so that start-up restores it instead
// of building default data. For screen tests that need data the keys
// would take long to type (250 channels, marks, odd bytes).
#pragma once

#include <cstdint>

namespace vrd {

// The image as a cold start builds it (default data, the default model),
// no groups or channels, and the editing state of start-up.
void begin_start_image();

// Adds channel c (0-based) of group g with a receive frequency of
// 146.52 MHz and the default names; false when the tables refuse it.
bool add_start_channel(uint8_t g, uint8_t c);

// Where the list stands when the run begins.
struct StartPosition {
    uint8_t group = 0;
    uint8_t channel = 0;
    uint8_t row = 0;
    uint8_t column = 0;
};

// Writes the current image and editing state, with the position, as
// VRD72M.TMP into the current directory; the next run starts from it on
// the list screen.
void write_start_state(const StartPosition& at);

}  // namespace vrd
