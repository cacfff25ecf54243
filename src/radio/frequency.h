// Frequencies: the 4-byte packed-decimal field (8 digits in 10 Hz units),
// its nine-character MHz text, the band's sanity bounds for typed values,
// the choice of the step code, and the storing of a typed frequency into
// a channel record or an entry of the test frequency table.
#pragma once

#include <cstdint>

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {

constexpr int kFrequencyText = 9;  // characters of the MHz text, without the NUL

// The channel steps, finest first; step k has the code "0" + k - 1.
struct Step {
    uint32_t hz;
    char code;
};
constexpr int kStepCount = 8;
extern const Step kSteps[kStepCount];

enum StepSet : uint8_t { step_set_rx = 0, step_set_tx = 1 };

// 1 when all four bytes are 0xFF.
uint8_t frequency_unset(const uint8_t* field);

// The frequency in 10 Hz units, or -1 when unset or not packed decimal.
long frequency_units(const uint8_t* field);

// Packs units (0..99,999,999) as 8 decimal digits.
void pack_frequency(uint8_t* field, long units);

// The nine-character text ("146.52000") and 1, or 0 with out untouched
// when the field is unset (the caller shows nine spaces).
uint8_t format_frequency(const uint8_t* field, char out[kFrequencyText + 1]);

// Applies the image's band bounds to a typed MHz text (a value beyond them
// beeps and becomes the bound; 1000 MHz and more, which the stored digits
// cannot hold, is beyond the upper one) and rewrites it with "%9.5f"; the
// buffer holds at least 10 bytes.
void check_frequency(const RadioView& r, char* text);

// The step code of text (MHz) for a step set, with its frequency packed
// into field; a value no step divides is rounded down to the band's
// coarse step first. 0 for an empty text, zero, or a value outside
// 0..1000 MHz, which the 8 digits cannot hold; field is then untouched.
uint8_t encode_frequency(const RadioView& r, const char* text, uint8_t step_set, uint8_t* field);
// The same with the finest VHF step allowed or not, whatever the step word
// of this run says.
uint8_t encode_frequency(const Image& image, const char* text, uint8_t step_set, uint8_t* field, bool finest);

// Stores a typed frequency: into channel c of group g (table false) or
// test entry `c` (table true); which 0 receive, 1 transmit; length is the
// field editor's result. 0 when a frequency was stored, 1 otherwise
// (refused with message 725 or 655, cleared, or no such channel or entry).
uint8_t store_frequency(const RadioView& r, char* text, uint8_t g, uint8_t c, uint8_t which, int length, bool table);
// The same into the frequency pair at `pair` (a channel record's from its
// receive frequency when table is false, else a test table entry).
uint8_t store_pair_frequency(const RadioView& r, char* text, uint8_t* pair, uint8_t which, int length, bool table);

// 1 when no entry of the test table has a receive frequency.
uint8_t test_table_empty(const Image& image);

}  // namespace vrd
