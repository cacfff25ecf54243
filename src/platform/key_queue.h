// The BIOS keyboard both back-ends feed: a queue of input events in arrival
// order (shift-flag changes and key words; the key script adds snapshots),
// a BIOS key buffer, and the shift-flag byte. The program's polls take one
// event at a time, so a modifier that goes down, a key, and the modifier
// going up are each seen by a separate poll, as on the PC.
#pragma once

#include <cstdint>
#include <deque>

namespace vrd::plat {

struct KeyEvent {
    enum Kind : uint8_t { flags, key, snap } kind;
    uint8_t shift;  // kind flags: the new shift-flag byte
    // kind key: the BIOS key word; kind flags: the letter of Alt with a
    // letter when the change ends a legacy terminal's stand-in for Alt
    // tapped alone (see key_decoder.h), else 0
    uint16_t word;
};

struct KeyQueue {
    std::deque<KeyEvent> events;
    // The key the BIOS holds for read_key: one at most, since a key enters
    // only an empty buffer.
    bool key_held = false;
    uint16_t held = 0;
    uint8_t shift = 0;
    uint8_t alt_letter = 0;  // the letter of the shift-flag change last taken
};

// The one keyboard of the process; reset by the back-ends at start.
KeyQueue& key_queue();
void key_queue_reset();

void key_queue_push(const KeyEvent& e);

// One poll of the shift flags: when the key buffer is empty, the next
// event is taken (a flag change applies, a key enters the buffer).
// Snapshot events are handed to on_snap as they are reached.
uint8_t key_queue_poll_flags(void (*on_snap)());

// Whether a key is waiting; a key at the front of the event queue enters
// the buffer first.
bool key_queue_key_waiting(void (*on_snap)());

// Takes the next key from the buffer; 0 when none is there.
uint16_t key_queue_take();

// No events and no keys left.
bool key_queue_empty();

}  // namespace vrd::plat
