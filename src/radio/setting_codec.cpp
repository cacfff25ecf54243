/*
 * Translates settings between their bytes in the image and readable text, in both directions. A
 * Setting describes the field: when it has rules, its choices and number range decide the text,
 * otherwise its kind selects a converter. setting_text falls back to a raw form and sets a flag
 * when the bytes are nothing the normal form can express; store_setting takes that flag back and
 * reads the raw form. Store functions return an empty string on success and the refusal message
 * otherwise. Several converters rely on bytes next to the field, so the pointer passed in must
 * point into a complete record.
 */
#include "radio/setting_codec.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/derived.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "radio/tone.h"

namespace vrd {
namespace {


// Gives the position of the lowest set bit, 2 for 0x0C. A zero mask gives 0, which also keeps the
// loop from running forever.
int shift_of(uint8_t mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask = uint8_t(mask >> 1);
        ++n;
    }
    return n;
}

bool printable(uint8_t b) { return b >= 0x20 && b < 0x7F; }

// The sixteen DTMF symbols by value.
constexpr char kSymbols[] = "0123456789ABCD*#";

// The NUL is excluded first because strchr would find the terminator and report it as symbol 16.
// The index is the stored value: 'A' is 10, '*' is 14 and '#' is 15.
int symbol_value(char ch) {
    const char* p = ch ? std::strchr(kSymbols, ch) : nullptr;
    return p ? int(p - kSymbols) : -1;
}

bool symbols_only(const std::string& text) {
    for (char ch : text)
        if (symbol_value(ch) < 0) return false;
    return true;
}

// The characters of a text setting's set. DTMF codes may end in the
// spaces the defaults pad them with.
bool in_charset(const Setting& s, const std::string& text) {
    switch (s.chars) {
    case chars_digits: return text.find_first_not_of("0123456789") == std::string::npos;
    case chars_dtmf: {
        // Only spaces at the end are forgiven; one between symbols still fails, and a text of
        // nothing but spaces passes as empty.
        const size_t end = text.find_last_not_of(' ');
        return symbols_only(text.substr(0, end == std::string::npos ? 0 : end + 1));
    }
    case chars_printable: break;
    }
    for (char ch : text)
        if (!printable(uint8_t(ch))) return false;
    return true;
}

bool all_unset(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] != kUnset) return false;
    return true;
}

// The text a screen could have stored: all unset is the empty text; else
// the characters, then nothing but the pad byte. A text padded with spaces
// that is all spaces is none the screens store.
bool text_readable(const Setting& s, const uint8_t* p, std::string& text) {
    const int n = s.size;
    text.clear();
    if (all_unset(p, n)) return true;
    int len = n;
    // With unset bytes as padding the text ends at the first of them. With another pad character
    // it is stripped from the end, so a pad character inside the text survives.
    if (s.pad == kUnset) {
        len = 0;
        while (len < n && p[len] != kUnset) ++len;
    } else {
        while (len > 0 && p[len - 1] == s.pad) --len;
        if (len == 0) return false;
    }
    // Anything other than padding behind the text means the bytes were not written as a text, and
    // the caller shows them as hex.
    for (int i = len; i < n; ++i)
        if (p[i] != s.pad) return false;
    // The screens store no blank before the unset bytes; only the defaults
    // pad DTMF codes so.
    if (s.pad == kUnset && s.chars != chars_dtmf && len > 0 && p[len - 1] == ' ') return false;
    // This matters for texts padded with another character, where an unset byte could still sit in
    // the middle.
    for (int i = 0; i < len; ++i)
        if (p[i] == kUnset) return false;
    text.assign(reinterpret_cast<const char*>(p), size_t(len));
    return in_charset(s, text);
}

}  // namespace

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so a
// two-byte letter counts once.
size_t character_count(const std::string& text) {
    size_t n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

std::string text_refusal(const Setting& s, const std::string& text) {
    const std::string size = std::to_string(s.size);
    switch (s.chars) {
    case chars_digits: return "\"" + text + "\" is no number of up to " + size + " digits";
    case chars_dtmf: return "\"" + text + "\" is no DTMF code of up to " + size + " of 0-9, A-D, * and #";
    case chars_printable: break;
    }
    // The store compares bytes with the size, but the message counts characters. A text that is
    // too long only because of multi-byte letters is therefore reported for the character and not
    // for its length.
    if (int(character_count(text)) > s.size) return "\"" + text + "\" is longer than " + size + " characters";
    return "\"" + text + "\" holds a character the radio cannot show";
}

std::string text_store(const Setting& s, uint8_t* at, const std::string& text) {
    // Both checks come before the write, so a refused text leaves the field as it was.
    if (int(text.size()) > s.size || !in_charset(s, text)) return text_refusal(s, text);
    store_typed_text(s, at, text.c_str());
    return "";
}

// Words are stored low byte first, whatever the byte order of the host.
uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put_word(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The six states of a channel's signaling: its option byte, and the tone
// set of the sub value two bytes on while it is "1". The sub value's low
// bits are the state's only while the option is "1"; the list screen
// leaves them as they were for the other states, and the text gives them
// with the sub value's other bits.
constexpr int kSubAfterOption = channel_sub_value - channel_six_state;
constexpr uint8_t kToneSetBits = 0x03;
// One past the last state. Reading gives it for bytes that match no state, and writing ignores it.
constexpr unsigned kNoState = 6;

// Option '1' spreads over states 2 to 4 by the low two bits: a sub value ending in binary 01 gives
// state 3. The fourth pattern, binary 11, belongs to no state.
unsigned signaling_state(const uint8_t* at) {
    const uint8_t sub = at[kSubAfterOption] & kToneSetBits;
    switch (at[0]) {
    case kUnset: return 0;
    case '0': return 1;
    case '1': return sub < 3 ? 2u + sub : kNoState;
    case '2': return 5;
    default: return kNoState;
    }
}

void put_signaling(uint8_t* at, unsigned state) {
    static constexpr uint8_t kOptions[] = {kUnset, '0', '1', '1', '1', '2'};
    if (state >= kNoState) return;
    at[0] = kOptions[state];
    // Only the two tone set bits change; the other bits of that byte belong to other fields, such
    // as the channel mode.
    if (state >= 2 && state <= 4) at[kSubAfterOption] = uint8_t((at[kSubAfterOption] & ~kToneSetBits) | (state - 2));
}

// A channel's channel mode: the flag bit gives 4, bits 2 and 3 of the sub
// value the rest.
constexpr int kSubAfterFlags = channel_sub_value - channel_flag_byte;
constexpr uint8_t kModeSubBits = 0x0C;

// Gathers a value that may be spread over two bytes into one number, which the rules then name.
// For the mode, a clear flag and a sub value of 0x08 give 2; with the flag set the same sub value
// gives 6.
unsigned stored_value(const Setting& f, const uint8_t* at) {
    switch (f.kind) {
    case kind_signaling: return signaling_state(at);
    case kind_mode: return unsigned((at[0] & f.mask ? 4 : 0) | (at[kSubAfterFlags] & kModeSubBits) >> 2);
    case kind_word: return word_at(at);
    // The second bit of a pair lies in the next byte, four places higher than the first, so the
    // mask has to be within the low half.
    case kind_pair: return unsigned((at[0] & f.mask ? 1 : 0) | (at[1] & f.mask << 4 ? 2 : 0));
    case kind_bits: return unsigned((at[0] & f.mask) >> shift_of(f.mask));
    default: return at[0];
    }
}

// The inverse of stored_value. Each packed kind changes only its own bits, because the rest of the
// byte holds other settings.
void put_value(const Setting& f, uint8_t* at, unsigned v) {
    switch (f.kind) {
    case kind_signaling: put_signaling(at, v); break;
    case kind_mode:
        at[0] = uint8_t(v & 4 ? at[0] | f.mask : at[0] & ~f.mask);
        at[kSubAfterFlags] = uint8_t((at[kSubAfterFlags] & ~kModeSubBits) | (v & 3) << 2);
        break;
    case kind_word: put_word(at, uint16_t(v)); break;
    case kind_pair:
        at[0] = uint8_t(v & 1 ? at[0] | f.mask : at[0] & ~f.mask);
        at[1] = uint8_t(v & 2 ? at[1] | f.mask << 4 : at[1] & ~(f.mask << 4));
        break;
    case kind_bits: {
        const int sh = shift_of(f.mask);
        // The final mask cuts off a value too large for the field before it can spill into
        // neighbouring bits.
        at[0] = uint8_t((at[0] & ~f.mask) | ((v << sh) & f.mask));
        break;
    }
    default: at[0] = uint8_t(v);
    }
}

// A maximum of 0 marks rules that consist of named choices alone.
bool numbered(const Rules& s) { return s.max > 0; }

// Turns the stored integer into the shown number: with scale 10, offset 0 and one decimal, 885
// becomes "88.5". rules_store applies the inverse.
std::string plain_number(const Rules& s, unsigned v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.*f", int(s.decimals), double(v) / s.scale + s.offset);
    return t;
}

std::string rules_number(const Rules& s, unsigned v) {
    std::string text = plain_number(s, v);
    if (s.unit) text += std::string(" ") + s.unit;
    return text;
}

// The value as the screen shows it, or false when the screen could not
// have stored it.
bool listed(const Rules& s, unsigned v) {
    // An empty level list places no restriction on the value.
    if (s.levels.empty()) return true;
    for (uint16_t l : s.levels)
        if (l == v) return true;
    return false;
}

bool number_of_rules(const Rules& s, unsigned v) {
    // The comparison with the minimum comes first so that the subtraction cannot wrap. The step
    // must not be 0.
    return numbered(s) && v >= s.min && v <= s.max && (v - s.min) % s.step == 0 && listed(s, v);
}

bool rules_text(const Rules& s, unsigned v, std::string& text) {
    // Names take precedence, so a value that is both a choice and within the range is shown by its
    // name.
    for (const Choice& c : s.choices)
        if (c.value == v) {
            text = c.name;
            return true;
        }
    if (!number_of_rules(s, v)) return false;
    text = rules_number(s, v);
    return true;
}

// Builds the list of accepted forms for refusal messages. Levels replace the range when there are
// any, since the range alone would promise values that are refused.
std::string rules_forms(const Rules& s) {
    std::string forms;
    for (const Choice& c : s.choices) forms += (forms.empty() ? "" : ", ") + std::string(c.name);
    if (!s.levels.empty()) {
        for (uint16_t l : s.levels) forms += (forms.empty() ? "" : ", ") + rules_number(s, l);
    } else if (numbered(s)) {
        std::string range = rules_number(s, s.min) + " to " + rules_number(s, s.max);
        // The step is mentioned only when it matters to the user: with round_down a value between
        // steps is accepted and lowered.
        if (s.step != 1 && !s.round_down) {
            char t[32];
            std::snprintf(t, sizeof t, "%.*f", int(s.decimals), double(s.step) / s.scale);
            range += std::string(" in steps of ") + t;
        }
        forms += (forms.empty() ? "" : ", ") + range;
    }
    return forms;
}

// A text of the screen's forms into a stored value, with the screen's
// rounding; empty on success, else the rule.
std::string rules_store(const Rules& s, const std::string& text, unsigned& v, Policy policy, bool* clamped) {
    for (const Choice& c : s.choices)
        if (text == c.name) {
            v = c.value;
            return "";
        }
    const std::string refused = "\"" + text + "\" is none of " + rules_forms(s);
    if (!numbered(s)) return refused;
    std::string number = text;
    if (s.unit) {
        const std::string unit = std::string(" ") + s.unit;
        // The unit is optional and is removed only if something remains before it.
        if (number.size() > unit.size() && number.compare(number.size() - unit.size(), unit.size(), unit) == 0)
            number.resize(number.size() - unit.size());
    }
    // Allowing digits and points only keeps out signs, exponents and the words that strtod would
    // accept.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return refused;
    const size_t dot = number.find('.');
    // Refuses too many decimals, a leading point and a second point. A trailing point passes.
    if (dot != std::string::npos && (number.size() - dot - 1 > s.decimals || dot == 0 || number.find('.', dot + 1) != std::string::npos))
        return refused;
    const bool clamp = policy == policy_clamp;
    if (number.size() > 9 && !clamp) return refused;
    // Too many digits saturate, so that the screens limit them to the maximum.
    const double x = number.size() > 9 ? 1e12 : (std::strtod(number.c_str(), nullptr) - s.offset) * s.scale;
    // x is already the stored scale, so this catches a typed number that would be stored as 0. The
    // first choice stands for it, and the choice list must not be empty.
    if (s.zero_is_choice && x == 0) {
        v = s.choices.front().value;
        return "";
    }
    unsigned n = 0;
    if (x < s.min - 0.5 || x > s.max + 0.5) {
        if (!clamp) return refused;
        if (clamped) *clamped = true;
        // Under the clamp policy the nearer end of the range is taken, and the caller learns of it
        // through the flag, which may be null.
        n = x < s.min ? s.min : s.max;
    } else {
        // Adding one half rounds to the nearest stored value, which also absorbs the error of the
        // scaling: 88.5 at scale 10 gives 885.
        n = unsigned(x + 0.5);
    }
    if ((n - s.min) % s.step != 0) {
        if (!s.round_down) return refused;
        // Steps count from the minimum, not from zero: with minimum 0 and step 5, 13 becomes 10,
        // while with minimum 1 it becomes 11.
        n -= (n - s.min) % s.step;
    }
    if (!listed(s, n)) {
        if (!s.round_down) return refused;
        // Picks the last level not above n, which is the nearest one below as long as the levels
        // ascend. If all are higher, the first level is used.
        unsigned below = s.levels.front();
        for (uint16_t l : s.levels)
            if (l <= n) below = l;
        n = below;
    }
    v = n;
    return "";
}

std::string number_store(const std::string& text, long max, long& v) {
    // v may already hold the parsed number when this refuses, so callers use it only after an
    // empty result.
    if (!parse_number(text, v) || v < 0 || v > max) return "\"" + text + "\" is no number from 0 to " + std::to_string(max);
    return "";
}

// Doubles as the unset word, so hz_store has to keep real frequencies below it.
constexpr uint16_t kNoHz = 0xFFFF;

// Hertz with one decimal, the unit optional; false for anything else.
bool hz_of_text(const std::string& text, double& hz) {
    std::string number = text;
    if (number.size() > 3 && number.compare(number.size() - 3, 3, " Hz") == 0) number.resize(number.size() - 3);
    if (number.empty() || number.size() > 8 || number.find_first_not_of("0123456789.") != std::string::npos) return false;
    const size_t dot = number.find('.');
    if (dot != std::string::npos && (dot == 0 || number.size() - dot - 1 > 1 || number.find('.', dot + 1) != std::string::npos))
        return false;
    hz = std::strtod(number.c_str(), nullptr);
    return true;
}

std::string hz_store(const std::string& text, uint16_t& word) {
    double hz = 0;
    if (text == "none") word = kNoHz;
    else if (hz_of_text(text, hz) && hz < 6553.45) word = uint16_t(hz * 10 + 0.5);
    else return "\"" + text + "\" is no frequency (\"1000.0 Hz\") from 0.0 Hz to 6553.4 Hz, nor none";
    return "";
}

std::string hz_text(uint16_t w) {
    if (w == kNoHz) return "none";
    return std::to_string(w / 10) + "." + std::to_string(w % 10) + " Hz";
}

// A typed tone with the limits 2 % around it, as the tone set screen
// stores it.
std::string tone_hz_store(const Setting& f, uint8_t* at, const std::string& text) {
    double hz = 0;
    if (!hz_of_text(text, hz) || hz < kLowestToneHz || hz > kHighestToneHz)
        return "\"" + text + "\" is no tone from " + hz_text(uint16_t(kLowestToneHz * 10)) + " to " + hz_text(uint16_t(kHighestToneHz * 10));
    store_tone_set_hz(f, at, hz);
    return "";
}


// The count before the packed symbols says how many there are; the rest
// of the positions hold 15. No number is all unset.
constexpr int kDialSymbols = 2 * kDialNumberBytes;

// Symbols lie low half first: symbol 0 is the low half of byte 0 and symbol 1 its high half.
int nibble(const uint8_t* p, int i) { return i % 2 == 0 ? p[i / 2] & 0x0F : p[i / 2] >> 4; }

// The pointer addresses the packed symbols, and the count lies kDialCountBefore bytes ahead of it.
// The number 123 has count 3 and the bytes 21 F3, then FF for the rest.
bool dial_readable(const uint8_t* at, std::string& text) {
    const uint8_t count = at[-kDialCountBefore];
    text.clear();
    bool unset = count == kUnset;
    for (int i = 0; i < kDialNumberBytes; ++i) unset = unset && at[i] == kUnset;
    if (unset) return true;
    if (count < 1 || count > kDialSymbols) return false;
    for (int i = 0; i < kDialSymbols; ++i) {
        // The value 15 is also the symbol '#', so only the count tells a final '#' from filler.
        if (i < count) text += kSymbols[nibble(at, i)];
        else if (nibble(at, i) != 15) return false;
    }
    return true;
}

std::string dial_store(uint8_t* at, const std::string& text) {
    if (int(text.size()) > kDialSymbols || !symbols_only(text))
        return "\"" + text + "\" is no number of up to 16 of 0-9, A-D, * and #";
    // An empty text passes the checks and reaches this with length 0, which unsets the number.
    pack_dial_symbols(at, text.c_str(), int(text.size()));
    return "";
}

std::string model_store(const std::string& text, uint8_t* at) {
    std::string names;
    // The loop collects the names it has passed, so that the refusal can list them all when none
    // matched.
    for (const ModelEntry& m : kModels) {
        if (text == m.name) {
            std::memcpy(at, m.code, kModelCode.size);
            return "";
        }
        names += (names.empty() ? "" : ", ") + std::string(m.name);
    }
    return "\"" + text + "\" is no model (" + names + ")";
}

// The slots of a list that the text names, by their byte in the list.
int list_slot(const Setting& s, int i) { return s.kind == kind_keypad ? keypad_byte(i) : i; }
int list_slots(const Setting& s) { return s.kind == kind_keypad ? kKeypadRows : s.size; }

bool functions_readable(const RadioView& r, const Setting& s, const uint8_t* at, std::string& text) {
    text.clear();
    for (int i = 0; i < list_slots(s); ++i) {
        std::string name;
        // One code without a name makes the whole list unreadable, and setting_text then gives all
        // its bytes as hex.
        if (!function_code_name(r, at[list_slot(s, i)], name)) return false;
        text += (i ? ", " : "") + name;
    }
    return true;
}

// A list of function names, one per slot; a text of the codes themselves,
// as an earlier version wrote it, is taken as it was written.
std::string functions_store(const Setting& s, uint8_t* at, const std::string& text) {
    std::vector<std::string> names;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // A piece of blanks only becomes empty: the first erase removes everything, and in the
        // second npos + 1 wraps to 0. Empty pieces are kept, so they count as names and are
        // refused.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Without a comma, a text no longer than the field is taken as the codes themselves. It goes
    // through text_store under a temporary text setting for the same bytes, which checks its
    // characters.
    if (names.size() == 1 && int(text.size()) <= s.size) {
        const Setting codes{.name = s.name, .kind = kind_text, .at = s.at, .size = s.size};
        return text_store(codes, at, text);
    }
    if (int(names.size()) != list_slots(s))
        return "\"" + text + "\" is not " + std::to_string(list_slots(s)) + " function names (scan, no_function, ...)";
    // All names are translated before the first byte is written, so an unknown name late in the
    // list cannot leave it half changed.
    uint8_t codes[kKeypadListSize];
    for (size_t i = 0; i < names.size(); ++i)
        if (!function_code_of(names[i], codes[i])) return "\"" + names[i] + "\" is no key function";
    // Only bytes that belong to a slot are written; others in a keypad list keep their contents.
    for (size_t i = 0; i < names.size(); ++i) at[list_slot(s, int(i))] = codes[i];
    return "";
}
// ---- the test table's frequencies, channels and offsets -------------------

uint8_t* pair_record(const Setting& f, uint8_t* at) { return at - f.at; }
const uint8_t* pair_record(const Setting& f, const uint8_t* at) { return at - f.at; }
uint8_t frequency_which(const Setting& f) { return f.at == pair_tx ? 1 : 0; }

bool frequency_readable(const uint8_t* at, std::string& text) {
    char t[kFrequencyText + 1];
    if (frequency_unset(at)) text = "none";
    else if (frequency_units(at) >= 0 && format_frequency(at, t)) text = t;
    else return false;
    return true;
}

// MHz with up to five decimals, or false.
bool mhz_of_text(const std::string& text, double& mhz) {
    // Nine characters are just enough for three digits, the point and five decimals, as in
    // "146.52000".
    if (text.empty() || text.size() > kFrequencyText || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    const size_t dot = text.find('.');
    if (dot == 0 || (dot != std::string::npos && (text.size() - dot - 1 > 5 || text.find('.', dot + 1) != std::string::npos)))
        return false;
    mhz = std::strtod(text.c_str(), nullptr);
    return true;
}

// A frequency of the band's bounds on its step, as the test frequency
// screen stores a typed one; none clears it (the receive one the entry).
std::string frequency_store(const RadioView& r, const Setting& f, uint8_t* at, const std::string& text, Policy policy, bool* clamped) {
    uint8_t* pair = pair_record(f, at);
    const uint8_t which = frequency_which(f);
    if (text == "none") {
        // None for the receive frequency unsets the whole pair, so no transmit frequency remains
        // without it. For transmit only its own digits and step code go.
        std::memset(which == 1 ? pair + pair_tx : pair, kUnset, which == 1 ? kFrequencySize : kPairSize);
        if (which == 1) pair[pair_tx_step] = kUnset;
        return "";
    }
    if (which == 1 && frequency_unset(pair + pair_rx)) return "no transmit frequency is stored without a receive one";
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    double mhz = 0;
    char bounds[64];
    // The upper bound is shown as 999.99999 where the band's own limit is higher, because the
    // eight digits hold no more.
    std::snprintf(bounds, sizeof bounds, "%.5f to %.5f MHz", b.low, b.high < 1000 ? b.high : 999.99999);
    if (!mhz_of_text(text, mhz)) return "\"" + text + "\" is no frequency of " + bounds + ", nor none";
    if (mhz < b.low || mhz > b.high || mhz >= 1000) {
        if (policy != policy_clamp) return "\"" + text + "\" lies outside " + bounds;
        if (clamped) *clamped = true;
        // The value put in place of an excessive one is the band's own replacement, which is a
        // separate field from the bound it was compared with.
        mhz = mhz < b.low ? b.low_to : b.high_to;
    }
    char typed[kFrequencyText + 8];
    std::snprintf(typed, sizeof typed, "%9.5f", mhz);
    uint8_t field[kFrequencySize];
    // The step set comes from test_step_set, as models set by FCC channel use one set for both
    // frequencies. The result goes into a local field first, so a refusal leaves the pair
    // unchanged.
    const uint8_t code = encode_frequency(r, typed, test_step_set(r, which), field);
    if (code == 0) return "\"" + text + "\" is no frequency the eight digits hold";
    std::memcpy(pair + (which == 1 ? pair_tx : pair_rx), field, kFrequencySize);
    pair[which == 1 ? pair_tx_step : pair_rx_step] = code;
    return "";
}

bool fcc_channel_readable(const RadioView& r, const uint8_t* pair, std::string& text) {
    const int n = fcc_channel_of_pair(pair, fcc_band_of_image(r.image));
    if (n > 0) text = std::to_string(n);
    else if (frequency_unset(pair + pair_rx)) text = "none";
    else return false;
    return true;
}

std::string fcc_channel_store(const RadioView& r, uint8_t* pair, const std::string& text, Policy policy, bool* clamped) {
    const int band = fcc_band_of_image(r.image);
    const int highest = kFccBands[band].highest;
    if (text == "none") {
        std::memset(pair, kUnset, kPairSize);
        return "";
    }
    long n = 0;
    const std::string refused = "\"" + text + "\" is no FCC channel from 1 to " + std::to_string(highest) + ", nor none";
    // The extra digit check refuses the 0x form, which parse_number accepts.
    if (!parse_number(text, n) || text.find_first_not_of("0123456789") != std::string::npos) return refused;
    if (n < 1 || n > highest) {
        if (policy != policy_clamp) return refused;
        if (clamped) *clamped = true;
        n = n < 1 ? 1 : highest;
    }
    // The number is already within range and never blank, so the call neither beeps nor clears the
    // entry.
    const std::string number = std::to_string(n);
    fcc_store_channel_at(r, pair, band, number.c_str(), int(number.size()));
    return "";
}

std::string offset_shown(const RadioView& r, const uint8_t* pair) {
    std::string t = fcc_offset_text_of_pair(pair, fcc_band_of_image(r.image));
    // The offset 0 is kept with leading spaces for the screen; here it becomes plain "0". An entry
    // on no channel gives an empty text.
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

// An offset is reached by stepping its channel's offsets.
std::string fcc_offset_store(const RadioView& r, uint8_t* pair, const std::string& text) {
    const std::string now = offset_shown(r, pair);
    if (now.empty()) return "an entry on no FCC channel has no offset";
    // A channel has two or four offsets, so four steps reach each of them.
    for (int i = 0; i < 4 && offset_shown(r, pair) != text; ++i) fcc_change_offset_at(r, pair, fcc_band_of_image(r.image), true);
    // If the wanted offset never appeared, the entry is stepped on until it shows its starting
    // offset again before the text is refused.
    if (offset_shown(r, pair) == text) return "";
    while (offset_shown(r, pair) != now) fcc_change_offset_at(r, pair, fcc_band_of_image(r.image), true);
    return "\"" + text + "\" is no offset of the channel (0, -6.25, -12.5, -18.75)";
}

}  // namespace

std::string hex_text(const uint8_t* p, int n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Blanks may separate whole bytes but not split one: "41 42" and "4142" are accepted, "4 1" is
// not. An empty text succeeds with no bytes.
bool parse_hex_any(const std::string& text, std::string& out) {
    out.clear();
    int nibbles = 0;
    unsigned v = 0;
    for (char ch : text) {
        if (ch == ' ') {
            if (nibbles % 2) return false;
            continue;
        }
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | unsigned(d);
        if (++nibbles % 2 == 0) {
            out += char(v & 0xFF);
            v = 0;
        }
    }
    return nibbles % 2 == 0;
}

bool parse_hex(const std::string& text, uint8_t* out, int n) {
    std::string bytes;
    // The length must match exactly, and out is written only after that check.
    if (!parse_hex_any(text, bytes) || int(bytes.size()) != n) return false;
    std::memcpy(out, bytes.data(), size_t(n));
    return true;
}

bool parse_number(const std::string& text, long& out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    // The base is chosen explicitly so that a leading zero does not mean octal: "010" is 10, while
    // "0x10" is 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    out = std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // The first character must be a digit in the decimal form, because strtol would accept a sign
    // or leading blanks.
    return *end == '\0' && (hex || std::isdigit(static_cast<unsigned char>(text[0])));
}

bool tone_readable(uint16_t word, std::string& text) {
    if (word == kToneNone) {
        text = "none";
        return true;
    }
    char t[kToneText + 1];
    tone_text(word, t);
    std::string s = t;
    s.erase(0, s.find_first_not_of(' '));
    uint16_t back = 0;
    // The text counts only if it converts back to the very same word. Otherwise exporting and
    // storing it again would change the image.
    if (s.empty() || !tone_of_text(s, back).empty() || back != word) return false;
    text = s;
    return true;
}

std::string tone_of_text(const std::string& text, uint16_t& word) {
    if (text == "none") {
        word = kToneNone;
        return "";
    }
    char buf[16] = {};
    // Five characters suffice for both "100.0" and "D023N", and the zeroed buffer stays terminated
    // after the copy.
    if (text.empty() || text.size() > 5) return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
    std::memcpy(buf, text.data(), text.size());
    if (text[0] != 'D') {
        char* end = nullptr;
        const double v = std::strtod(buf, &end);
        // strtod would also take signs, exponents such as "1e2" and words such as "inf"; the
        // character check refuses these.
        if (*end != '\0' || text.find_first_not_of("0123456789.") != std::string::npos)
            return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
        if (v < kCtcssLow || v > kCtcssHigh) return "CTCSS tone " + text + " is outside 67.0 to 250.3";
    }
    const int r = tone_word_of_text(buf, &word);
    switch (r) {
    case tone_ok: return "";
    case tone_bad_digit: return "DCS code \"" + text + "\" needs three octal digits";
    case tone_bad_polarity: return "DCS code \"" + text + "\" ends in N or I";
    default: return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
    }
}

unsigned setting_value(const Setting& s, const uint8_t* at) { return stored_value(s, at); }
void put_setting_value(const Setting& s, uint8_t* at, unsigned v) { put_value(s, at, v); }

const Choice* choice_of(const Setting& s, unsigned value) {
    if (!s.rules) return nullptr;
    for (const Choice& c : s.rules->choices)
        if (c.value == value) return &c;
    return nullptr;
}

bool number_text(const Rules& r, unsigned v, std::string& out) {
    if (!number_of_rules(r, v)) return false;
    out = plain_number(r, v);
    return true;
}

// Writes the count as well as the symbols, so the two cannot disagree. n must not exceed
// kDialSymbols, as the count is stored without a check.
void pack_dial_symbols(uint8_t* at, const char* text, int n) {
    uint8_t& count = at[-kDialCountBefore];
    if (n == 0) {
        count = kUnset;
        std::memset(at, kUnset, kDialNumberBytes);
        return;
    }
    count = uint8_t(n);
    for (int i = 0; i < kDialNumberBytes; ++i) {
        uint8_t nibbles[2];
        for (int k = 0; k < 2; ++k) {
            const int p = 2 * i + k;
            const int v = p < n ? symbol_value(text[p]) : 15;
            // A character that is no symbol is stored by its low four bits. dial_store has refused
            // such texts before, so this concerns other callers.
            nibbles[k] = v >= 0 ? uint8_t(v) : uint8_t(text[p] & 0x0F);
        }
        at[i] = uint8_t(nibbles[0] | nibbles[1] << 4);
    }
}

// Unlike dial_readable this accepts damaged data: a count too large is limited to 16, which with
// the NUL just fills out, and the filler is not checked.
void dial_symbols_text(const uint8_t* at, char out[17]) {
    const uint8_t count = at[-kDialCountBefore];
    const int n = count == kUnset ? 0 : std::min<int>(count, kDialSymbols);
    for (int p = 0; p < n; ++p) out[p] = kSymbols[nibble(at, p)];
    out[n] = 0;
}

void store_tone_set_hz(const Setting& f, uint8_t* at, double hz) {
    uint8_t* record = at - f.at;
    // k tells which tone of the set this is. The nominal words lie 2 bytes apart and the limits of
    // successive tones 4 bytes, so tone 1 has its limits 4 bytes after those of tone 0.
    const int k = (f.at - tone_set_a) / 2;
    const ToneLimits t = tone_limits(hz);
    put_word(at, t.nominal);
    put_word(record + tone_set_a_lower + 4 * k, t.lower);
    put_word(record + tone_set_a_upper + 4 * k, t.upper);
}

// An empty or all-blank text unsets the field instead of storing spaces. A text longer than the
// field is cut to its size, so callers that want a refusal must check first.
void store_typed_text(const Setting& s, uint8_t* at, const char* text) {
    const int length = int(std::strlen(text));
    bool blank = true;
    for (int i = 0; i < length; ++i) blank = blank && text[i] == ' ';
    if (blank) {
        std::memset(at, kUnset, s.size);
        return;
    }
    for (int i = 0; i < s.size; ++i) at[i] = i < length ? uint8_t(text[i]) : s.pad;
}

std::string setting_text(const RadioView& r, const Setting& f, const uint8_t* at, bool& raw) {
    raw = false;
    std::string s;
    if (f.rules) {
        if (rules_text(*f.rules, stored_value(f, at), s)) return s;
        // The value is outside the rules, so the raw form keeps it exactly instead of showing the
        // nearest allowed one.
        raw = true;
        return raw_setting_text(f, at);
    }
    switch (f.kind) {
    case kind_byte: return std::to_string(at[0]);
    case kind_word: return std::to_string(word_at(at));
    case kind_bits: return std::to_string((at[0] & f.mask) >> shift_of(f.mask));
    case kind_pair: return std::to_string(stored_value(f, at));
    case kind_text:
        if (text_readable(f, at, s)) return s;
        break;
    case kind_keys:
    case kind_keypad:
        if (functions_readable(r, f, at, s)) return s;
        break;
    case kind_tone:
        if (tone_readable(word_at(at), s)) return s;
        break;
    case kind_hz: return hz_text(word_at(at));
    case kind_tone_hz: {
        const uint16_t w = word_at(at);
        // A word outside the tone range is left to the hex form, since tone_hz_store would refuse
        // its text.
        if (w == kNoHz || (w >= kLowestToneHz * 10 && w <= kHighestToneHz * 10)) return hz_text(w);
        break;
    }
    case kind_dial:
        if (dial_readable(at, s)) return s;
        raw = true;
        return raw_setting_text(f, at);
    case kind_model:
        for (const ModelEntry& m : kModels)
            if (std::memcmp(at, m.code, kModelCode.size) == 0) return m.name;
        break;
    case kind_frequency:
        if (frequency_readable(at, s)) return s;
        break;
    case kind_fcc_channel:
        if (fcc_channel_readable(r, pair_record(f, at), s)) return s;
        break;
    case kind_fcc_offset:
        s = offset_shown(r, pair_record(f, at));
        if (!s.empty()) return s;
        // An entry without a frequency has no offset and reads as none; one with a frequency off
        // the plan goes on to the hex form.
        if (frequency_unset(pair_record(f, at) + pair_rx)) return "none";
        break;
    case kind_signaling:
    case kind_mode:
    case kind_hex: break;
    }
    raw = true;
    return hex_text(at, f.size);
}

std::string raw_setting_text(const Setting& f, const uint8_t* at) {
    // Bits share their byte with other fields: their raw form is the number.
    if ((f.kind == kind_bits || f.kind == kind_pair || f.kind == kind_mode) && f.rules) return std::to_string(stored_value(f, at));
    if (f.kind == kind_signaling) {
        // Only the tone set bits of the second byte are given, because the others belong to other
        // settings. Storing this form merges them back in the same way.
        const uint8_t both[2] = {at[0], uint8_t(at[kSubAfterOption] & kToneSetBits)};
        return hex_text(both, 2);
    }
    // The count comes first although it lies outside the field, as the symbols mean nothing
    // without it.
    if (f.kind == kind_dial) return hex_text(at - kDialCountBefore, 1) + " " + hex_text(at, f.size);
    return hex_text(at, f.size);
}

std::string store_setting(const RadioView& r, const Setting& f, uint8_t* at, const std::string& text, bool raw, Policy policy, bool* clamped) {
    if (raw && (f.kind == kind_bits || f.kind == kind_pair || f.kind == kind_mode) && f.rules) {
        long v = 0;
        const int sh = shift_of(f.mask);
        // The limit is the largest value the bits can hold: 3 for the two bits of a pair, 7 for
        // the mode's flag and two bits, and for a mask of 0x30 also 3.
        std::string err = number_store(text, f.kind == kind_pair ? 3 : f.kind == kind_mode ? 7 : f.mask >> sh, v);
        if (err.empty()) put_value(f, at, unsigned(v));
        return err;
    }
    if (raw && f.kind == kind_signaling) {
        uint8_t both[2];
        // The option byte is taken as given, even if it names no state, since the raw form exists
        // to bring such bytes back.
        if (!parse_hex(text, both, 2) || both[1] > kToneSetBits) return "\"" + text + "\" is not the option byte and the tone set bits (0 to 3)";
        at[0] = both[0];
        at[kSubAfterOption] = uint8_t((at[kSubAfterOption] & ~kToneSetBits) | both[1]);
        return "";
    }
    if (raw && f.kind == kind_dial) {
        uint8_t bytes[1 + kDialNumberBytes];
        if (!parse_hex(text, bytes, 1 + kDialNumberBytes)) return "\"" + text + "\" is not the count and 8 hex bytes";
        at[-kDialCountBefore] = bytes[0];
        std::memcpy(at, bytes + 1, kDialNumberBytes);
        return "";
    }
    if (raw) {
        if (f.kind == kind_bits) return "takes a number, not bytes";
        return parse_hex(text, at, f.size) ? "" : "\"" + text + "\" is not " + std::to_string(f.size) + " hex bytes";
    }
    if (f.rules) {
        unsigned v = 0;
        std::string err = rules_store(*f.rules, text, v, policy, clamped);
        if (err.empty()) put_value(f, at, v);
        // The follow-up hook runs only after a successful store, when the new value is already in
        // place for it to see.
        if (err.empty() && f.after) f.after(at);
        return err;
    }
    long v = 0;
    std::string err;
    switch (f.kind) {
    case kind_byte:
        if ((err = number_store(text, 255, v)).empty()) at[0] = uint8_t(v);
        return err;
    case kind_word:
        if ((err = number_store(text, 65535, v)).empty()) put_word(at, uint16_t(v));
        return err;
    case kind_bits: {
        const int sh = shift_of(f.mask);
        // v is within the field's bits here, so the shift only places it beside the untouched bits
        // of the byte.
        if ((err = number_store(text, f.mask >> sh, v)).empty()) at[0] = uint8_t((at[0] & ~f.mask) | ((v << sh) & f.mask));
        return err;
    }
    case kind_text: return text_store(f, at, text);
    case kind_keys:
    case kind_keypad: return functions_store(f, at, text);
    case kind_tone: {
        uint16_t w = 0;
        if ((err = tone_of_text(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_hz: {
        uint16_t w = 0;
        if ((err = hz_store(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_tone_hz:
        if (text == "none") {
            put_word(at, kNoHz);
            return "";
        }
        return tone_hz_store(f, at, text);
    case kind_dial: return dial_store(at, text);
    case kind_model: return model_store(text, at);
    case kind_pair:
        if ((err = number_store(text, 3, v)).empty()) put_value(f, at, unsigned(v));
        return err;
    case kind_frequency: return frequency_store(r, f, at, text, policy, clamped);
    case kind_fcc_channel: return fcc_channel_store(r, pair_record(f, at), text, policy, clamped);
    case kind_fcc_offset:
        // setting_text gives none for an unset entry, so storing that text again has to succeed
        // without a change.
        if (text == "none" && frequency_unset(pair_record(f, at) + pair_rx)) return "";
        return fcc_offset_store(r, pair_record(f, at), text);
    // Without rules these kinds have no plain text form and are stored only through the raw
    // branches above.
    case kind_signaling:
    case kind_mode:
    case kind_hex: return "takes hex bytes (!raw 41 42 ...)";
    }
    return "";
}

}  // namespace vrd
