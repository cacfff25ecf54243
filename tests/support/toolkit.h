// Starts the platform headless on a key script with the toolkit in its
// start-up state: no windows, the key layer idle, the default colours and
// the quit flag clear; and stops it again, failing the test on what a run
// must not leave behind.
#pragma once

#include <string>
#include <vector>

namespace vrd {

void start_toolkit(const std::string& script);

// What a test leaves behind on purpose, said where it stops: the toolkit's
// own error texts ("Error: ..."), or windows still open.
enum Leftovers : unsigned { leaves_nothing = 0, leaves_error_text = 1, leaves_windows_open = 2 };

// The numbers of the windows that are open.
std::vector<int> open_windows();

// Fails the test when shown holds a toolkit error text or a window is in
// open, unless leftovers allow it.
void expect_no_leftovers(const std::string& shown, const std::vector<int>& open, unsigned leftovers);

// Checks the snapshots, the screen as it stands and the open windows, then
// brings the toolkit back to its start-up state and stops the layer.
void stop_toolkit(unsigned leftovers = leaves_nothing);

}  // namespace vrd
