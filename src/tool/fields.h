// The fields of the image that the text names one by one, outside the
// group and channel tables: the model block, the radio-wide settings of
// each edit screen, and the record lists (dial memory, tone sets, tone
// list, test frequencies). Each is a kind and a place in the image map; the
// kind says how its value is written as text and read back.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/image_map.h"

namespace vrd::tool {

enum Kind : uint8_t {
    kind_byte,    // a number 0..255
    kind_word,    // a number 0..65535
    kind_bits,    // a number that fits the bits
    kind_text,    // characters, the rest of the run unset
    kind_hex,     // bytes shown as they are
    kind_tone,    // a tone word: "100.0", "D023N", none
    kind_model,   // the model code: the model's name
    kind_hz,      // a word in tenths of a hertz: "1000.0 Hz", none
    kind_tone_hz, // a tone set's nominal frequency, its limits set with it
    kind_code,    // DTMF symbols "12A*#", the rest of the run unset
    kind_dial,    // a dial memory number: its symbols, packed
    kind_pair,    // two bits: the mask's in the first byte (low), mask << 4 in the next
};

// A named value of a setting: the stored value and the key the text
// uses for it (the screen's value text in lower case, fixed here so that
// a translated language file leaves the text unchanged).
struct Choice {
    uint16_t value;
    const char* key;
};

// How a screen shows a byte, word or bits field: first by the named
// values, else as a number from min to max (stored units) on the step,
// shown as stored / scale + offset with its unit. A value that is
// neither could not have been stored by the screen and goes out raw.
struct Shown {
    std::span<const Choice> choices;
    uint16_t min = 0, max = 0, step = 1, scale = 1;
    int16_t offset = 0;
    uint8_t decimals = 0;
    const char* unit = nullptr;
    bool round_down = false;  // a typed value off the step is reduced onto it
    std::span<const uint16_t> levels = {};  // when given, the only numbers shown
    bool zero_is_choice = false;            // a typed 0 stores the first named value
};

struct Field {
    const char* key;
    Kind kind;
    uint16_t at;  // image offset, or offset in its record
    uint16_t size;
    uint8_t mask = 0xFF;
    const Shown* shown = nullptr;
    void (*after)(uint8_t* at) = nullptr;  // what the screen sets along with a stored value
    uint8_t copies = 0;  // of tone set 1: the header copies (ToneCopy) that follow it
};

constexpr Field byte_field(const char* key, ImageByte f) { return {key, kind_byte, f.at, 1}; }
constexpr Field word_field(const char* key, ImageWord f) { return {key, kind_word, f.at, 2}; }
constexpr Field bits_field(const char* key, ImageBits f) { return {key, kind_bits, f.at, 1, f.mask}; }
constexpr Field text_field(const char* key, ImageRun f) { return {key, kind_text, f.at, f.size}; }
constexpr Field hex_field(const char* key, ImageRun f) { return {key, kind_hex, f.at, f.size}; }
constexpr Field byte_shown(const char* key, ImageByte f, const Shown& s) { return {key, kind_byte, f.at, 1, 0xFF, &s}; }
constexpr Field word_shown(const char* key, ImageWord f, const Shown& s) { return {key, kind_word, f.at, 2, 0xFF, &s}; }
constexpr Field bits_shown(const char* key, ImageBits f, const Shown& s) { return {key, kind_bits, f.at, 1, f.mask, &s}; }
constexpr Field hz_field(const char* key, ImageWord f) { return {key, kind_hz, f.at, 2}; }
constexpr Field code_field(const char* key, ImageRun f) { return {key, kind_code, f.at, f.size}; }

// A dial memory number's symbol count lies this far before its packed
// symbols; its raw form is the count and then the symbols' bytes.
constexpr int kDialCountBefore = dial_number - dial_count;

// A section of single fields, named as the text names it and as messages
// and the diff name its place.
struct Section {
    const char* key;
    const char* where;
    std::span<const Field> fields;
};

// A list of records of one layout: element n (1-based) of the list is the
// record at base + (n - 1) * size.
struct RecordList {
    const char* key;
    const char* where;  // "dial memory" -> "dial memory 3"
    uint16_t base;
    int count;
    int size;
    std::span<const Field> fields;
};

std::span<const Section> sections();
std::span<const RecordList> record_lists();

// The header's copies of tone set 1, in the header options section. The
// screens keep them in step with the set, so the text gives one only where
// it differs from what the set gives it (a damaged or hand-made image).
std::span<const Field> tone_set_copies();

// The value of a field as text; raw is set when the value is shown as
// hex bytes because no readable text stands for it.
std::string field_text(const Field& f, const uint8_t* at, bool& raw);

// The raw form of a field as it is stored: the number of bits, else the
// bytes as hex.
std::string raw_field_text(const Field& f, const uint8_t* at);

// Stores a text into a field: an empty string, or the rule it breaks.
std::string store_field(const Field& f, uint8_t* at, const std::string& text, bool raw);

// Hex bytes "41 42 FF" and back; false when the text is not that many.
std::string hex_text(const uint8_t* p, int n);
bool parse_hex(const std::string& text, uint8_t* out, int n);
bool parse_hex_any(const std::string& text, std::string& out);

// A whole number in decimal, or 0x hex; false for anything else.
bool parse_number(const std::string& text, long& out);

// The tone word as text, and back: empty on success, else the rule.
bool tone_readable(uint16_t word, std::string& text);
std::string tone_of_text(const std::string& text, uint16_t& word);

}  // namespace vrd::tool
