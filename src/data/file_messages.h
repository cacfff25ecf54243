// How the file readers and writers reach the user: a message box, the
// old-version box and the critical-error box, each waiting for a key. The
// dialog layer connects them to its boxes; until then they show nothing,
// and tests put recording functions in their place.
#pragma once

#include <cstdint>

namespace vrd {

struct FileMessages {
    // Message n in a box in the given window, then a key.
    void (*message_box)(int message, int window) = [](int, int) {};
    // count messages from first, shown together in the given window, then a key.
    void (*message_lines)(int first, int count, int window) = [](int, int, int) {};
    // Message 99 (class 1) or 91 (classes 2 and 3), then a key.
    void (*critical_error)(uint8_t crit) = [](uint8_t) {};
};

inline FileMessages g_file_messages;

}  // namespace vrd
