/*
 * Recomputes image bytes that depend on other image bytes, so it has to run after the source
 * fields change. Tone data flows from the first tone set record into the header, and the preview
 * of that copy runs the same code, so both give equal bytes. The tone limits are plain arithmetic
 * and touch no image.
 */
#include "data/derived.h"

#include "data/image.h"

#include <cstring>

namespace vrd {
namespace {

uint16_t set_word(const Image& image, int at) { return image.word(uint16_t(kToneSets + at)); }

}  // namespace

void copy_first_tone_set(Image& image, unsigned parts) {
    const uint8_t* r = image.bytes + kToneSets;
    if (parts & tone_copy_a) {
        image.set_word(kHeaderToneANominal, set_word(image, tone_set_a));
        image.set_word(kHeaderToneAUpper, set_word(image, tone_set_a_upper));
        image.set_word(kHeaderToneALower, set_word(image, tone_set_a_lower));
    }
    if (parts & tone_copy_b) {
        image.set_word(kHeaderToneBNominal, set_word(image, tone_set_b));
        image.set_word(kHeaderToneBUpper, set_word(image, tone_set_b_upper));
        image.set_word(kHeaderToneBLower, set_word(image, tone_set_b_lower));
    }
    if (parts & tone_copy_time) image.set_word(kHeaderToneTime, set_word(image, tone_set_time));
    if (parts & tone_copy_bits) {
        // With byte 19 at '4', bit 2 of the bits byte set and byte 20 unset, tones is 2 and reset
        // 3, so the low half becomes 2 | 3 << 2 = 0x0E.
        const uint8_t second = r[tone_set_byte19];
        const int tones = second == '3' ? 1 : second == '4' ? 2 : 3;
        const int reset = !((r[tone_set_bits] >> 2) & 1) ? 2 : r[tone_set_byte20] != kUnset ? 1 : 3;
        uint8_t& b = image.byte(kHeaderToneBits);
        b = uint8_t((b & 0xF0) | tones | reset << 2);
    }
}

void first_tone_set_copy(Image& image, uint8_t (&header)[kToneCopyBytes]) {
    uint8_t* at = image.bytes + kToneCopyFirst;
    // The copy runs in place and the held bytes then go back, so the image is briefly changed
    // during the call.
    uint8_t held[kToneCopyBytes];
    std::memcpy(held, at, kToneCopyBytes);
    copy_first_tone_set(image, tone_copy_all);
    std::memcpy(header, at, kToneCopyBytes);
    std::memcpy(at, held, kToneCopyBytes);
}

uint8_t dial_used_value(const Image& image, int e) {
    const uint8_t* b = image.bytes + kDialMemory + kDialRecordSize * e;
    return b[dial_name] == kUnset && b[dial_number] == kUnset ? kUnset : uint8_t(e + 1);
}

void mark_dial_used(Image& image, int e) { image.bytes[kDialMemory + kDialRecordSize * e + dial_used] = dial_used_value(image, e); }

// 1.02 and 0.98 as the radio's tables were computed: single-precision
// constants, multiplied in double precision.
ToneLimits tone_limits(double hertz) {
    constexpr double kUpper = double(1.02f);
    constexpr double kLower = double(0.98f);
    // Adding 0.5 makes the cast round to nearest: 1000.0 Hz gives 9800, 10200 and 10000.
    return {uint16_t(hertz * kLower * 10 + 0.5), uint16_t(hertz * kUpper * 10 + 0.5), uint16_t(hertz * 10 + 0.5)};
}

}  // namespace vrd
