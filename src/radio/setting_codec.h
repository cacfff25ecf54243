// The one codec of the field catalogue: a setting's value as text and
// back, for the screens and for vrdtool alike. It lies with the tones and
// frequencies, whose texts it uses, above the catalogue it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/catalogue.h"

namespace vrd {

// ---- the codec -------------------------------------------------------------

// The value of a setting as text; raw is set when the value is shown as
// hex bytes (or its number) because no readable text stands for it.
std::string setting_text(const RadioView& r, const Setting& s, const uint8_t* at, bool& raw);

// The raw form of a setting as it is stored: the number of bits, else the
// bytes as hex.
std::string raw_setting_text(const Setting& s, const uint8_t* at);

// How a text that breaks a rule is met: vrdtool refuses it with the
// reason; the screens limit a number to its nearest bound with a beep.
enum Policy : uint8_t { policy_refuse, policy_clamp };

// Stores a text into a setting: an empty string, or the rule it breaks.
// With policy_clamp a number outside the bounds is limited to them and
// `clamped` says so (the screen beeps).
std::string store_setting(const RadioView& r, const Setting& s, uint8_t* at, const std::string& text, bool raw, Policy policy = policy_refuse,
                          bool* clamped = nullptr);

// The stored number of a byte, word, bits or pair setting, and back.
unsigned setting_value(const Setting& s, const uint8_t* at);
void put_setting_value(const Setting& s, uint8_t* at, unsigned v);

// The choice a setting's value names, or null.
const Choice* choice_of(const Setting& s, unsigned value);

// The number a setting's value shows on the screens, without its unit
// ("45", "2.5"), or false when it is none of its numbers.
bool number_text(const Rules& r, unsigned value, std::string& out);

// A text setting's characters as the screens store a typed text: blank
// or empty is all unset, else the text padded with the pad byte.
void store_typed_text(const Setting& s, uint8_t* at, const char* text);

// A dial number at `at`, its count byte before it: the symbols 0-9, A-D,
// * and # two a byte, the first in the low four bits, 15 in the positions
// after the last; an empty number is all unset. A character that is no
// symbol packs as its low four bits. The text is the first `count`
// symbols, none when unset, into out of 17.
void pack_dial_symbols(uint8_t* at, const char* text, int n);
void dial_symbols_text(const uint8_t* at, char out[17]);

// A tone set's frequency (tone_a, tone_b or tone_c of its record, at `at`)
// of hz, with the limits 2 % around it beside it in the record.
void store_tone_set_hz(const Setting& f, uint8_t* at, double hz);

// ---- small helpers both sides use --------------------------------------------

// Hex bytes "41 42 FF" and back; false when the text is not that many.
std::string hex_text(const uint8_t* p, int n);
bool parse_hex(const std::string& text, uint8_t* out, int n);
bool parse_hex_any(const std::string& text, std::string& out);

// The characters of a UTF-8 text, as messages count them.
size_t character_count(const std::string& text);

// A whole number in decimal, or 0x hex; false for anything else.
bool parse_number(const std::string& text, long& out);

// The tone word as text, and back: empty on success, else the rule.
bool tone_readable(uint16_t word, std::string& text);
std::string tone_of_text(const std::string& text, uint16_t& word);

}  // namespace vrd
