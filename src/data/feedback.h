// How the image and radio operations reach the user: a beep, or a message
// box that stays until a key is pressed. The dialog layer connects both;
// while they are unset nothing is shown, so the operations also run
// headless and tests can record what would have been shown.
#pragma once

namespace vrd {

struct Feedback {
    void (*beep)(int count) = nullptr;
    void (*message)(int number, int window) = nullptr;
};

inline Feedback g_feedback;

inline void feedback_beep(int count) {
    if (g_feedback.beep) g_feedback.beep(count);
}

inline void feedback_message(int number, int window) {
    if (g_feedback.message) g_feedback.message(number, window);
}

}  // namespace vrd
