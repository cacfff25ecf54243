// Starts the platform headless on a key script with the toolkit in its
// start-up state: no windows, the key layer idle, the default colours and
// the quit flag clear.
#pragma once

#include <string>

namespace vrd {

void start_toolkit(const std::string& script);

}  // namespace vrd
