// The whole program's state as at start-up: the data core, the toolkit,
// the screens' own state and the program frame's run state. The memory
// that start-up reserves (message pool, help buffer) is not state; start-up
// releases it itself. Start-up calls this first, and so do the tests that
// run more than one layer.
#pragma once

namespace vrd {

void reset_all();

}  // namespace vrd
