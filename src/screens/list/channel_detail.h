// The channel detail form beside the list: every field of the current
// channel on a line of its own, edited with the list's rules, with the
// moves to other channels and groups and the list operations on the same
// keys as on the list.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_channel_detail();

// Runs the form until Esc or Alt alone, then redraws the list.
void channel_detail();

}  // namespace vrd
