// The hexadecimal memory map: the whole image, sixteen bytes a row and
// sixteen rows at a time, or the bytes of one group or channel record; a
// byte changes by typing hexadecimal digits and Enter, straight into the
// image. Drawn in window 57; the caller saves and restores the screen
// around it.
#pragma once

#include <cstdint>

namespace vrd {

// The full map over the image, from address 0: the command that ended it
// (CMD_ESC or CMD_MENU).
int16_t memory_map();

// The view over the record of `rows` rows (1 a group record, 3 a channel
// record) at image offset `offset`, from its first byte: the command that
// ended it.
int16_t record_map(uint16_t offset, int rows);

// Shows the byte at address on screen row y, reads keys until one that
// does not type a digit, and stores the typed value on Enter; the command
// is left in `cmd`.
void edit_map_byte(uint16_t address, int y);

}  // namespace vrd
