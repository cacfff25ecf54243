// The operations on whole channels and groups that the list screen and the
// channel detail form start with the same Shift keys: copy a channel to
// further targets, copy a group, open and close a gap in a group's channel
// numbers, and set the transmit frequency or tone from the receive value.
// Each works on the current group and channel and leaves the redrawing of
// the caller's rows to the caller.
#pragma once

#include <cstdint>

namespace vrd {

// Draws the caller's picture (its list rows, and the form it shows) into
// the open window n, so that the dialogs stand over it.
using OperationPicture = void (*)(int n);

// Runs the operation of cmd (Shift-F3, F4, F5, F8, F9, F10) when its
// precondition holds, with its help words; false when cmd names none.
bool run_list_operation(int16_t cmd, OperationPicture picture);

// The dialogs on their own, for the keys above; the caller has tested the
// precondition.
void channel_copy(OperationPicture picture);
void group_copy(OperationPicture picture);
void set_transmit_frequency(OperationPicture picture);
void set_transmit_tone(OperationPicture picture);

// Copies the record of channel (sg, sc) onto (tg, tc), replacing a channel
// there: 0 copied, 1 refused with message 723 (a 251st channel), 2 nothing
// to do (the same channel, or no source).
int copy_channel(uint8_t sg, uint8_t sc, uint8_t tg, uint8_t tc);

// Replaces the channels of group tg by copies of those of sg, with the
// group's flag and record bytes: 0 copied, 1 refused with message 723, 2
// nothing to do.
int copy_group(uint8_t sg, uint8_t tg);

}  // namespace vrd
