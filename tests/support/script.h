// Starts the platform layer headless on a key script given as text, for
// tests that drive the toolkit or the whole program in-process.
#pragma once

#include <string>

namespace vrd {

// Resets the layer and starts it on script; fails the test on an error.
void start_script(const std::string& script);

// Stops the layer (writes nothing outside the test's memory).
void stop_script();

}  // namespace vrd
