/*
 * Hands queued input events to a polling program one at a time, through a buffer that holds a
 * single key. Events leave the queue only while that buffer is empty, so a key not yet taken holds
 * back everything queued behind it. The functions share one global queue and do no locking.
 */
#include "platform/key_queue.h"

#include "platform/platform.h"

namespace vrd::plat {
namespace {

KeyQueue g_queue;

void hold(uint16_t word) {
    g_queue.held = word;
    g_queue.key_held = true;
}

void take_snaps(void (*on_snap)()) {
    while (!g_queue.events.empty() && g_queue.events.front().kind == KeyEvent::snap) {
        // The event is removed before the callback runs; without a callback the snapshot is
        // dropped.
        g_queue.events.pop_front();
        if (on_snap) on_snap();
    }
}

}  // namespace

KeyQueue& key_queue() { return g_queue; }

void key_queue_reset() { g_queue = KeyQueue{}; }

void key_queue_push(const KeyEvent& e) { g_queue.events.push_back(e); }

// A snapshot is taken only once the program has used every event before it.
uint8_t key_queue_poll_flags(void (*on_snap)()) {
    if (!g_queue.key_held) {
        take_snaps(on_snap);
        if (!g_queue.events.empty()) {
            KeyEvent e = g_queue.events.front();
            g_queue.events.pop_front();
            if (e.kind == KeyEvent::flags) {
                g_queue.shift = e.shift;
                // An ordinary flag change carries 0, which clears the letter of an earlier Alt
                // tap.
                g_queue.alt_letter = uint8_t(e.word);
            } else
                hold(e.word);
        }
    }
    return g_queue.shift;
}

bool key_queue_key_waiting(void (*on_snap)()) {
    if (!g_queue.key_held) take_snaps(on_snap);
    // A flag change at the front gives false here; key_queue_poll_flags must take it before the
    // key behind it can be seen.
    if (!g_queue.key_held && !g_queue.events.empty() &&
        g_queue.events.front().kind == KeyEvent::key) {
        hold(g_queue.events.front().word);
        g_queue.events.pop_front();
    }
    return g_queue.key_held;
}

uint16_t key_queue_take() {
    if (!g_queue.key_held) return 0;
    g_queue.key_held = false;
    return g_queue.held;
}

uint8_t shift_flags_now() { return g_queue.shift; }

uint8_t alt_tap_letter() { return g_queue.alt_letter; }

bool key_queue_empty() { return g_queue.events.empty() && !g_queue.key_held; }

}  // namespace vrd::plat
