#include "tool/fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/model.h"
#include "radio/decimal.h"
#include "radio/tone.h"

namespace vrd::tool {
namespace {

constexpr uint8_t kUnset = 0xFF;

constexpr Field kModelFields[] = {
    {"model", kind_model, kModelCode.at, kModelCode.size},
    bits_field("band_type", kBandTypeBits),
    bits_field("signalling", kSignallingBits),
    bits_field("system_type", kSystemTypeBits),
    bits_field("no_h_variant", kNoHBit),
    bits_field("second_digits_empty", kSecondDigitsEmpty),
    byte_field("answer", kAnswerByte),
    bits_field("property", kPropertyBit),
    text_field("version", kVersionText),
};

constexpr Field kCommonFields[] = {
    byte_field("item_0", kCommonItem0),         byte_field("item_1", kCommonItem1),
    bits_field("item_2", kCommonItem2),         bits_field("item_3", kCommonItem3),
    bits_field("item_4", kCommonItem4),         bits_field("item_5", kCommonItem5),
    word_field("item_6", kCommonItem6),         text_field("item_7", kCommonItem7),
    text_field("item_8", kCommonItem8),         text_field("item_9", kCommonItem9),
    bits_field("item_10", kCommonItem10),       bits_field("item_11", kCommonItem11),
    bits_field("item_12", kCommonItem12),       byte_field("item_13", kCommonItem13),
    byte_field("item_14", kCommonItem14),       byte_field("item_15", kCommonItem15),
    word_field("item_16", kCommonItem16),       word_field("item_17", kCommonItem17),
    word_field("item_18", kCommonItem18),       word_field("item_19", kCommonItem19),
    byte_field("item_20", kCommonItem20),       bits_field("item_21", kCommonItem21),
    bits_field("item_22", kCommonItem22),       byte_field("item_23", kCommonItem23),
    bits_field("word_bit_9", kCommonWordBit9),  bits_field("word_bit_10", kCommonWordBit10),
};

constexpr Field kFirstSubFields[] = {
    bits_field("row_0", kFirstSubScreenRow0), bits_field("row_1", kFirstSubScreenRow1),
    bits_field("row_2", kFirstSubScreenRow2), byte_field("row_3", kFirstSubScreenRow3),
    byte_field("row_4", kFirstSubScreenRow4),
};
constexpr Field kSecondSubFields[] = {
    byte_field("mode", kSecondSubScreenMode),  bits_field("row_1", kSecondSubScreenRow1),
    text_field("row_2", kSecondSubScreenRow2), text_field("row_3", kSecondSubScreenRow3),
    bits_field("row_4", kSecondSubScreenRow4),
};
constexpr Field kThirdSubFields[] = {
    bits_field("row_0", kThirdSubScreenRow0), bits_field("row_1", kThirdSubScreenRow1),
    bits_field("row_2", kThirdSubScreenRow2), bits_field("row_3", kThirdSubScreenRow3),
    bits_field("row_4", kThirdSubScreenRow4),
};
constexpr Field kFourthSubFields[] = {
    bits_field("row_0", kFourthSubScreenRow0), bits_field("row_1", kFourthSubScreenRow1),
    bits_field("row_2", kFourthSubScreenRow2), bits_field("row_3", kFourthSubScreenRow3),
    bits_field("row_4", kFourthSubScreenRow4),
};
constexpr Field kFifthSubFields[] = {
    bits_field("row_0", kFifthSubScreenRow0),
    bits_field("row_1", kFifthSubScreenRow1),
    bits_field("row_2", kFifthSubScreenRow2),
};

constexpr Field kKeyFields[] = {
    hex_field("key_numbers", kKeyNumbers),
    text_field("key_functions", ImageRun{kKeyFunctions, kKeyFunctionsSize}),
    hex_field("key_functions_rest", kKeyFunctionsRest),
    byte_field("three_way_setting", kThreeWaySetting),
    byte_field("key_function_last", kKeyFunctionLast),
    text_field("keypad_functions", ImageRun{kKeypadList, kKeypadListSize}),
    bits_field("keypad_not_in_use", kKeypadNotInUse),
};

constexpr Field kHeaderFields[] = {
    byte_field("mode", kModeByte),
    word_field("row_1", kHeaderRow1),
    word_field("row_2", kHeaderRow2),
    byte_field("row_3", kHeaderRow3),
    word_field("row_4", kHeaderRow4),
    word_field("row_5", kHeaderRow5),
    byte_field("row_6", kHeaderRow6),
    bits_field("row_7", kHeaderRow7),
    bits_field("row_8", kHeaderRow8),
    byte_field("tone_bits", kHeaderToneBits),
    tenths_field("tone_a_nominal", kHeaderToneANominal),
    tenths_field("tone_a_upper", kHeaderToneAUpper),
    tenths_field("tone_a_lower", kHeaderToneALower),
    tenths_field("tone_b_nominal", kHeaderToneBNominal),
    tenths_field("tone_b_upper", kHeaderToneBUpper),
    tenths_field("tone_b_lower", kHeaderToneBLower),
    word_field("tone_time", kHeaderToneTime),
};

constexpr Field kDtmfFields[] = {
    hex_field("code_1", kDtmfCode1), hex_field("code_2", kDtmfCode2), hex_field("code_3", kDtmfCode3),
    word_field("row_7", kDtmfRow7),  word_field("row_13", kDtmfRow13), word_field("row_14", kDtmfRow14),
    word_field("row_15", kDtmfRow15), byte_field("row_16_set", kDtmfRow16Set), byte_field("row_16", kDtmfRow16),
};

constexpr Field kTwoLineFields[] = {text_field("text", kTwoLineText)};

constexpr Field kModeFields[] = {
    bits_field("mode", kOptionMode),  word_field("row_1", kModeRow1),   word_field("row_2", kModeRow2),
    word_field("row_3", kModeRow3),   word_field("row_4", kModeRow4),   word_field("row_5", kModeRow5),
    byte_field("row_6", kModeRow6),   byte_field("row_7", kModeRow7),   bits_field("row_8", kModeRow8),
    bits_field("row_9", kModeRow9),   bits_field("row_11", kModeRow11), text_field("row_13", kModeRow13),
    byte_field("row_14", kModeRow14), word_field("row_15", kModeRow15),
};

constexpr Field kToneListFields[] = {bits_field("row_0", kToneListRow0), bits_field("row_1", kToneListRow1)};

constexpr Field kRadioFields[] = {
    word_field("b6000_word_3", kB6000Word3),   word_field("b6000_word_5", kB6000Word5),
    word_field("b6000_word_7", kB6000Word7),   byte_field("b6000_byte_9", kB6000Byte9),
    byte_field("b6000_byte_14", kB6000Byte14), word_field("b6000_word_15", kB6000Word15),
    word_field("b6000_word_17", kB6000Word17), byte_field("b6000_byte_19", kB6000Byte19),
    word_field("b6000_word_20", kB6000Word20), word_field("b6000_word_22", kB6000Word22),
    byte_field("b6000_byte_24", kB6000Byte24), byte_field("b6000_byte_27", kB6000Byte27),
    byte_field("b6000_byte_32", kB6000Byte32), byte_field("b6000_byte_67", kB6000Byte67),
    byte_field("b6100_byte_1", kB6100Byte1),   byte_field("b6100_byte_2", kB6100Byte2),
    word_field("b6100_word_3", kB6100Word3),   word_field("b6100_word_5", kB6100Word5),
    byte_field("b6100_byte_7", kB6100Byte7),   word_field("b6100_word_8", kB6100Word8),
    byte_field("b6100_byte_14", kB6100Byte14), byte_field("b6100_byte_15", kB6100Byte15),
};

// The mode sub-screen's row 10 lies inside the test frequency table, so
// it comes after it in the text: a name given there wins.
constexpr Field kModeNameFields[] = {text_field("row_10", kModeRow10)};

constexpr Section kSections[] = {
    {"model", "model", kModelFields},
    {"common_options", "common options", kCommonFields},
    {"first_sub_screen", "first sub-screen", kFirstSubFields},
    {"second_sub_screen", "second sub-screen", kSecondSubFields},
    {"third_sub_screen", "third sub-screen", kThirdSubFields},
    {"fourth_sub_screen", "fourth sub-screen", kFourthSubFields},
    {"fifth_sub_screen", "fifth sub-screen", kFifthSubFields},
    {"key_assignment", "key assignment", kKeyFields},
    {"header_options", "header options", kHeaderFields},
    {"dtmf", "DTMF", kDtmfFields},
    {"two_line_text", "two-line text", kTwoLineFields},
    {"mode", "mode", kModeFields},
    {"tone_list_options", "tone list", kToneListFields},
    {"radio_settings", "radio settings", kRadioFields},
    {"mode_name", "mode", kModeNameFields},
};

constexpr Field kDialFields[] = {
    {"used", kind_byte, dial_used, 1},
    {"count", kind_byte, dial_count, 1},
    {"name", kind_text, dial_name, dial_number - dial_name},
    {"number", kind_hex, dial_number, kDialNumberBytes},
};

constexpr Field kToneSetFields[] = {
    {"a_lower", kind_tenths, tone_set_a_lower, 2}, {"a_upper", kind_tenths, tone_set_a_upper, 2},
    {"b_lower", kind_tenths, tone_set_b_lower, 2}, {"b_upper", kind_tenths, tone_set_b_upper, 2},
    {"c_lower", kind_tenths, tone_set_c_lower, 2}, {"c_upper", kind_tenths, tone_set_c_upper, 2},
    {"a", kind_tenths, tone_set_a, 2},             {"b", kind_tenths, tone_set_b, 2},
    {"c", kind_tenths, tone_set_c, 2},             {"byte_18", kind_byte, tone_set_byte18, 1},
    {"byte_19", kind_byte, tone_set_byte19, 1},    {"byte_20", kind_byte, tone_set_byte20, 1},
    {"time", kind_word, tone_set_time, 2},         {"bits", kind_byte, tone_set_bits, 1},
};

constexpr Field kToneRecordFields[] = {
    {"tone_a", kind_tone, tone_list_a, 2},
    {"tone_b", kind_tone, tone_list_b, 2},
    {"name", kind_text, tone_list_name, kToneListRecordSize - tone_list_name},
};

constexpr RecordList kRecordLists[] = {
    {"dial_memory", "dial memory", kDialMemory, kDialEntries, kDialRecordSize, kDialFields},
    {"tone_sets", "tone set", kToneSets, kToneSetCount, kToneSetSize, kToneSetFields},
    {"tone_list", "tone list", kToneList, kToneListRecords, kToneListRecordSize, kToneRecordFields},
};

int shift_of(uint8_t mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask = uint8_t(mask >> 1);
        ++n;
    }
    return n;
}

bool printable(uint8_t b) { return b >= 0x20 && b < 0x7F; }

// Characters, then nothing but unset bytes.
bool text_readable(const uint8_t* p, int n, std::string& text) {
    int len = 0;
    while (len < n && p[len] != kUnset) ++len;
    for (int i = 0; i < n; ++i)
        if (i < len ? !printable(p[i]) : p[i] != kUnset) return false;
    text.assign(reinterpret_cast<const char*>(p), size_t(len));
    return true;
}

uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put_word(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

std::string number_store(const std::string& text, long max, long& v) {
    if (!parse_number(text, v) || v < 0 || v > max) return "\"" + text + "\" is no number from 0 to " + std::to_string(max);
    return "";
}

std::string tenths_store(const std::string& text, uint16_t& word) {
    if (text == "none") {
        word = 0xFFFF;
        return "";
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const char* dot = std::strchr(text.c_str(), '.');
    if (text.empty() || *end != '\0' || !(v >= 0 && v < 6553.5) || (dot && std::strlen(dot) > 2))
        return "\"" + text + "\" is no value in tenths (\"100.0\") from 0.0 to 6553.4, nor none";
    word = uint16_t(v * 10 + 0.5);
    return "";
}

std::string model_store(const std::string& text, uint8_t* at) {
    for (const ModelEntry& m : kModels)
        if (text == m.name) {
            std::memcpy(at, m.code, kModelCode.size);
            return "";
        }
    return "\"" + text + "\" is no model (QM-612, QM-614, QM-616, QM-617, QM-212, QM-214, QM-216, QM-217)";
}

}  // namespace

std::span<const Section> sections() { return kSections; }
std::span<const RecordList> record_lists() { return kRecordLists; }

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
    if (!parse_hex_any(text, bytes) || int(bytes.size()) != n) return false;
    std::memcpy(out, bytes.data(), size_t(n));
    return true;
}

bool parse_number(const std::string& text, long& out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    out = std::strtol(text.c_str(), &end, hex ? 16 : 10);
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
    if (text.empty() || text.size() > 5) return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
    std::memcpy(buf, text.data(), text.size());
    if (text[0] != 'D') {
        char* end = nullptr;
        const double v = std::strtod(buf, &end);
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

std::string field_text(const Field& f, const uint8_t* at, bool& raw) {
    raw = false;
    std::string s;
    switch (f.kind) {
    case kind_byte: return std::to_string(at[0]);
    case kind_word: return std::to_string(word_at(at));
    case kind_bits: return std::to_string((at[0] & f.mask) >> shift_of(f.mask));
    case kind_text:
        if (text_readable(at, f.size, s)) return s;
        break;
    case kind_tone:
        if (tone_readable(word_at(at), s)) return s;
        break;
    case kind_tenths: {
        const uint16_t w = word_at(at);
        if (w == 0xFFFF) return "none";
        return std::to_string(w / 10) + "." + std::to_string(w % 10);
    }
    case kind_model:
        for (const ModelEntry& m : kModels)
            if (std::memcmp(at, m.code, kModelCode.size) == 0) return m.name;
        break;
    case kind_hex: break;
    }
    raw = true;
    return hex_text(at, f.size);
}

std::string store_field(const Field& f, uint8_t* at, const std::string& text, bool raw) {
    if (raw) {
        if (f.kind == kind_bits) return "takes a number, not bytes";
        return parse_hex(text, at, f.size) ? "" : "\"" + text + "\" is not " + std::to_string(f.size) + " hex bytes";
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
        if ((err = number_store(text, f.mask >> sh, v)).empty()) at[0] = uint8_t((at[0] & ~f.mask) | ((v << sh) & f.mask));
        return err;
    }
    case kind_text:
        if (int(text.size()) > f.size) return "\"" + text + "\" is longer than " + std::to_string(f.size) + " characters";
        for (char ch : text)
            if (!printable(uint8_t(ch))) return "\"" + text + "\" holds a character the radio cannot show";
        std::memset(at, kUnset, f.size);
        std::memcpy(at, text.data(), text.size());
        return "";
    case kind_tone: {
        uint16_t w = 0;
        if ((err = tone_of_text(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_tenths: {
        uint16_t w = 0;
        if ((err = tenths_store(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_model: return model_store(text, at);
    case kind_hex: return "takes hex bytes (!raw 41 42 ...)";
    }
    return "";
}

}  // namespace vrd::tool
