// CTCSS and DCS tones: the 16-bit tone word of the channel records and of
// the tone list, its five-character text, the parsing of typed
// tone texts, and the three standard lists the tone selection box offers.
#pragma once

#include <array>
#include <cstdint>

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {

constexpr uint16_t kToneNone = 0xFFFF;
constexpr uint16_t kToneInvertedBit = 0x8000;
constexpr uint16_t kToneNoneAlt = kToneNone & ~kToneInvertedBit;  // also shown as no tone
constexpr uint16_t kToneDcsBit = 1u << 13;
constexpr uint16_t kToneDcsMarkBit = 1u << 11;  // set in every DCS word

constexpr double kCtcssLow = 67.0;
constexpr double kCtcssHigh = 250.3;

constexpr int kToneText = 5;  // characters of a tone text, without the NUL

// The standard lists: column 0 CTCSS, 1 DCS normal, 2 DCS inverted, 83
// rows each, stored back to back; entry (k, r) is kToneTable[83 * k + r].
constexpr int kToneRows = 83;
constexpr int kToneColumns = 3;
struct ToneEntry {
    char text[kToneText + 1];
};
extern const std::array<ToneEntry, kToneColumns * kToneRows> kToneTable;

// The tone text of a word: five characters and a NUL.
void tone_text(uint16_t word, char out[kToneText + 1]);

// Parse results.
enum ToneParse : int {
    tone_ok = 0, tone_not_dcs = -1, tone_bad_digit = -2, tone_bad_polarity = -3, tone_no_place = -4,
};

// The tone word a text stands for, without storing it: 0 with *word set,
// or a negative result. An empty text gives 0 and leaves *word alone. A
// four-character DCS text gets "N" appended, so the buffer needs room for
// six bytes. CTCSS values outside the limits beep and are limited.
int tone_word_of_text(char* text, uint16_t* word);

// Tone of a channel record (table_row false: group g, channel c) or of
// tone list record c (table_row true); which 0 receive, 1 transmit.
void format_tone(const Image& image, uint8_t g, uint8_t c, uint8_t which, char out[kToneText + 1], bool table_row);

// Parses text and stores its word in the same place. tone_no_place when
// the channel does not exist or the record number is above 15; nothing is
// written on any negative result.
int parse_tone(Image& image, uint8_t g, uint8_t c, uint8_t which, char* text, bool table_row);

}  // namespace vrd
