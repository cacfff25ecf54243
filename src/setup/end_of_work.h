// The end-of-work question (file menu and the global key F3): sets the
// quit flag to the answer and removes a pending state file either way.
#pragma once

namespace vrd {

// Asks with message 128. The first answer sets the quit flag and leaves
// cmd CMD_ESC; the second leaves CMD_DONE (CMD_ESC when left with Esc).
void end_of_work();

}  // namespace vrd
