// The maximum length of every message of the language file; the loader
// cuts a longer text there. Built into the program, not read from the file.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kMessageCount = 940;

extern const uint8_t kMessageMax[kMessageCount];

}  // namespace vrd
