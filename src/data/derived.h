// Bytes that the edit screens set along with the values they follow: the
// header's copy of the first tone set, where the radio reads it, and the
// used byte of a dial memory entry. The tone set screen and the dial
// memory call these after each change, and so does any other writer that
// wants the image the screens would make.
#pragma once

#include <cstdint>

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {

// The parts of the first tone set that the header copies, each kept in
// step on its own: tone A's words, tone B's words, the time, and the tone
// bits (which tones sound, and the reset kind).
enum ToneCopy : unsigned {
    tone_copy_a = 1,
    tone_copy_b = 2,
    tone_copy_time = 4,
    tone_copy_bits = 8,
    tone_copy_all = 15,
};

// Copies the parts named into the header from tone set 1; the high four
// bits of the tone bits byte are left as they are.
void copy_first_tone_set(Image& image, unsigned parts);

// The header's bytes from the tone bits to the end of the time, as all of
// tone set 1 copied would leave them; the image is not changed.
constexpr int kToneCopyFirst = kHeaderToneBits.at;
constexpr int kToneCopyBytes = kHeaderToneTime.at + 2 - kToneCopyFirst;
void first_tone_set_copy(Image& image, uint8_t (&header)[kToneCopyBytes]);

// A tone set's frequency: 288.5 Hz to 2840.0 Hz, kept in 0.1 Hz as the
// nominal value and the limits 2 % above and below it.
constexpr double kLowestToneHz = 288.5, kHighestToneHz = 2840.0;
struct ToneLimits {
    uint16_t lower, upper, nominal;
};
ToneLimits tone_limits(double hertz);

// Byte 0 of dial memory entry e (0-based): e + 1 while the entry has a
// name or a number, else unset.
uint8_t dial_used_value(const Image& image, int e);
void mark_dial_used(Image& image, int e);

}  // namespace vrd
