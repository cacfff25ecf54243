#include "platform/key_queue.h"

#include "platform/platform.h"

namespace vrd::plat {
namespace {

KeyQueue g_queue;

void take_snaps(void (*on_snap)()) {
    while (!g_queue.events.empty() && g_queue.events.front().kind == KeyEvent::snap) {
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
    if (g_queue.buffer.empty()) {
        take_snaps(on_snap);
        if (!g_queue.events.empty()) {
            KeyEvent e = g_queue.events.front();
            g_queue.events.pop_front();
            if (e.kind == KeyEvent::flags)
                g_queue.shift = e.shift;
            else
                g_queue.buffer.push_back(e.word);
        }
    }
    return g_queue.shift;
}

bool key_queue_key_waiting(void (*on_snap)()) {
    if (g_queue.buffer.empty()) take_snaps(on_snap);
    if (g_queue.buffer.empty() && !g_queue.events.empty() &&
        g_queue.events.front().kind == KeyEvent::key) {
        g_queue.buffer.push_back(g_queue.events.front().word);
        g_queue.events.pop_front();
    }
    return !g_queue.buffer.empty();
}

uint16_t key_queue_take() {
    if (g_queue.buffer.empty()) return 0;
    uint16_t k = g_queue.buffer.front();
    g_queue.buffer.pop_front();
    return k;
}

uint8_t shift_flags_now() { return g_queue.shift; }

bool key_queue_empty() { return g_queue.events.empty() && g_queue.buffer.empty(); }

}  // namespace vrd::plat
