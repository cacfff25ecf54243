// The channel detail form beside the list: every field of the current
// channel on a line of its own, edited with the list's rules, with the
// moves to other channels and groups and the list operations on the same
// keys as on the list.
#pragma once

#include <cstdint>

namespace vrd {

// The line under the cursor; kept between visits.
inline uint8_t g_detail_line = 0;

// Runs the form until Esc or Alt alone, then redraws the list.
void channel_detail();

}  // namespace vrd
