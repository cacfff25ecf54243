// The group dialog of the current group (its name, its flag in the group
// flag bitmap, its reference channel) and the reference check, which warns
// about a reference to a channel that is gone and about changing a channel
// that some group refers to.
#pragma once

namespace vrd {

// Brings the screen's cursor back to where it starts.
void reset_group_dialog();

// Runs the dialog on the current group, which has at least one channel.
void group_dialog();

enum ReferenceMode : int {
    reference_of_group = 0,  // the current group's reference channel
    reference_to_channel = 1,  // whether some group refers to the current channel
};

// 1 when the caller must not go on (the warning was shown and kept), else 0.
int reference_check(int mode);

}  // namespace vrd
