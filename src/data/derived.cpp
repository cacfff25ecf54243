#include "data/derived.h"

#include "data/image.h"

#include <cstring>

namespace vrd {
namespace {

constexpr uint8_t kNone = 0xFF;

uint16_t set_word(int at) { return uint16_t(g_image.bytes[kToneSets + at] | g_image.bytes[kToneSets + at + 1] << 8); }

}  // namespace

void copy_first_tone_set(unsigned parts) {
    const uint8_t* r = g_image.bytes + kToneSets;
    if (parts & tone_copy_a) {
        g_image.set_word(kHeaderToneANominal, set_word(tone_set_a));
        g_image.set_word(kHeaderToneAUpper, set_word(tone_set_a_upper));
        g_image.set_word(kHeaderToneALower, set_word(tone_set_a_lower));
    }
    if (parts & tone_copy_b) {
        g_image.set_word(kHeaderToneBNominal, set_word(tone_set_b));
        g_image.set_word(kHeaderToneBUpper, set_word(tone_set_b_upper));
        g_image.set_word(kHeaderToneBLower, set_word(tone_set_b_lower));
    }
    if (parts & tone_copy_time) g_image.set_word(kHeaderToneTime, set_word(tone_set_time));
    if (parts & tone_copy_bits) {
        const uint8_t second = r[tone_set_byte19];
        const int tones = second == '3' ? 1 : second == '4' ? 2 : 3;
        const int reset = !((r[tone_set_bits] >> 2) & 1) ? 2 : r[tone_set_byte20] != kNone ? 1 : 3;
        uint8_t& b = g_image.byte(kHeaderToneBits);
        b = uint8_t((b & 0xF0) | tones | reset << 2);
    }
}

void first_tone_set_copy(uint8_t (&header)[kToneCopyBytes]) {
    uint8_t* at = g_image.bytes + kToneCopyFirst;
    uint8_t held[kToneCopyBytes];
    std::memcpy(held, at, kToneCopyBytes);
    copy_first_tone_set(tone_copy_all);
    std::memcpy(header, at, kToneCopyBytes);
    std::memcpy(at, held, kToneCopyBytes);
}

uint8_t dial_used_value(int e) {
    const uint8_t* b = g_image.bytes + kDialMemory + kDialRecordSize * e;
    return b[dial_name] == kNone && b[dial_number] == kNone ? kNone : uint8_t(e + 1);
}

void mark_dial_used(int e) { g_image.bytes[kDialMemory + kDialRecordSize * e + dial_used] = dial_used_value(e); }

// 1.02 and 0.98 as the radio's tables were computed: single-precision
// constants, multiplied in double precision.
ToneLimits tone_limits(double hertz) {
    constexpr double kUpper = double(1.02f);
    constexpr double kLower = double(0.98f);
    return {uint16_t(hertz * kLower * 10 + 0.5), uint16_t(hertz * kUpper * 10 + 0.5), uint16_t(hertz * 10 + 0.5)};
}

}  // namespace vrd
