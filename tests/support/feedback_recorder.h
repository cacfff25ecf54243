// Records the beeps and message boxes the image and radio operations would
// show, for the duration of one test.
#pragma once

#include <vector>

#include "data/dialogs.h"

namespace vrd::test {

inline int g_beeps = 0;
inline std::vector<int> g_messages;  // the message numbers shown

struct FeedbackRecorder {
    FeedbackRecorder() {
        g_beeps = 0;
        g_messages.clear();
        g_dialogs.beep = [](int count) { g_beeps += count; };
        g_dialogs.message = [](int number) { g_messages.push_back(number); };
    }
    ~FeedbackRecorder() { g_dialogs = DialogHooks{}; }
};

}  // namespace vrd::test
