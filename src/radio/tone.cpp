#include "radio/tone.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/dialogs.h"
#include "data/image.h"
#include "data/tables.h"
#include "radio/decimal.h"

namespace vrd {

namespace {

constexpr const char* kCtcssTones[] = {
    " 67.0", " 69.3", " 71.9", " 74.4", " 77.0", " 79.7", " 82.5", " 85.4", " 88.5", " 91.5",
    " 94.8", " 97.4", "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9",
    "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3",
};

constexpr const char* kDcsCodes[kToneRows] = {
    "023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072", "073", "074",
    "114", "115", "116", "125", "131", "132", "134", "143", "152", "155", "156", "162", "165", "172",
    "174", "205", "223", "226", "243", "244", "245", "251", "261", "263", "265", "271", "306", "311",
    "315", "331", "343", "346", "351", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "464", "465", "466", "503", "506", "516", "532", "546", "565", "606", "612", "624", "627",
    "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754",
};

constexpr std::array<ToneEntry, kToneColumns * kToneRows> build_tone_table() {
    // Column 0 has 39 tones, so its rows 39 to 82 are five blanks. Code 023 of row 0 lands as
    // D023N at index 83 and as D023I at 166.
    std::array<ToneEntry, kToneColumns * kToneRows> t{};
    constexpr int ctcss = int(std::size(kCtcssTones));
    for (int r = 0; r < kToneRows; ++r) {
        const char* f = r < ctcss ? kCtcssTones[r] : "     ";
        const char* d = kDcsCodes[r];
        t[r] = ToneEntry{{f[0], f[1], f[2], f[3], f[4], '\0'}};
        t[kToneRows + r] = ToneEntry{{'D', d[0], d[1], d[2], 'N', '\0'}};
        t[2 * kToneRows + r] = ToneEntry{{'D', d[0], d[1], d[2], 'I', '\0'}};
    }
    return t;
}

bool octal_digit(char ch) { return ch >= '0' && ch <= '7'; }

// Where the tone word lives, or nullptr when there is no such place.
template <class I>
auto tone_place(I& image, uint8_t g, uint8_t c, uint8_t which, bool table_row) -> decltype(image.bytes + 0) {
    int byte = which ? 2 : 0;
    if (table_row) {
        if (c >= kToneListRecords) return nullptr;
        return image.bytes + kToneList + kToneListRecordSize * c + byte;
    }
    uint16_t off = channel_record_offset(image, g, c);
    if (off == 0) return nullptr;
    return image.bytes + off + channel_rx_tone + byte;
}

uint16_t read_word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void write_word(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

int dcs_word(char* text, uint16_t* word) {
    if (text[0] != 'D') return tone_not_dcs;
    // Stops at the first character that fails, the NUL included, so a short text is not read past
    // its end.
    for (int i = 1; i <= 3; ++i)
        if (!octal_digit(text[i])) return tone_bad_digit;
    if (text[4] == '\0') {
        text[4] = 'N';
        text[5] = '\0';
    }
    if (text[4] != 'N' && text[4] != 'I') return tone_bad_polarity;
    // The digits are octal: D023N gives 16 + 3 = 19, hence word 0x2813, and D023I gives 0xA813.
    // The largest code, 511, stays below the mark bit.
    int code = 64 * (text[1] - '0') + 8 * (text[2] - '0') + (text[3] - '0');
    *word = uint16_t(kToneDcsMarkBit | kToneDcsBit | code | (text[4] == 'N' ? 0 : kToneInvertedBit));
    return tone_ok;
}

}  // namespace

constinit const std::array<ToneEntry, kToneColumns * kToneRows> kToneTable = build_tone_table();

void tone_text(uint16_t word, char out[kToneText + 1]) {
    // Both words have the DCS bit set, so they must be caught first; 0xFFFF would otherwise read
    // D777I.
    if (word == kToneNone || word == kToneNoneAlt) {
        std::memcpy(out, "     ", kToneText + 1);
    } else if (word & kToneDcsBit) {
        out[0] = 'D';
        out[1] = char('0' + ((word >> 6) & 7u));
        out[2] = char('0' + ((word >> 3) & 7u));
        out[3] = char('0' + (word & 7u));
        out[4] = (word & kToneInvertedBit) ? 'I' : 'N';
        out[5] = '\0';
    } else {
        // Tenths of a hertz, written from the integer so that no rounding
        // comes in; right-aligned in five, and words that need more (only
        // from damaged data) are cut to five.
        char digits[8];
        int n = 0;
        // Digits are collected from the right and copied out in reverse: 670 is gathered as 0,
        // point, 7, 6 and comes out as 67.0 after one blank.
        digits[n++] = char('0' + word % 10);
        digits[n++] = '.';
        unsigned whole = word / 10u;
        do {
            digits[n++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole);
        int pad = n < kToneText ? kToneText - n : 0, k = 0;
        for (; k < pad; ++k) out[k] = ' ';
        for (int i = n - 1; i >= 0 && k < kToneText; --i) out[k++] = digits[i];
        out[k] = '\0';
    }
}

int tone_word_of_text(char* text, uint16_t* word) {
    if (text[0] == '\0') return tone_ok;
    double v = decimal_value(text);
    // Text without a numeric value, a typed 0 included, is tried as DCS. Numbers between the
    // limits need not be in the standard list.
    if (v == 0.0) return dcs_word(text, word);
    if (v < kCtcssLow) {
        dialog_beep(1);
        v = kCtcssLow;
    } else if (v > kCtcssHigh) {
        dialog_beep(1);
        v = kCtcssHigh;
    }
    *word = uint16_t(v * 10 + 0.5);
    return tone_ok;
}

void format_tone(const Image& image, uint8_t g, uint8_t c, uint8_t which, char out[kToneText + 1], bool table_row) {
    const uint8_t* place = tone_place(image, g, c, which, table_row);
    if (!place || (!table_row && row_is_empty(image, g, c))) {
        tone_text(kToneNone, out);
        return;
    }
    tone_text(read_word(place), out);
}

int parse_tone(Image& image, uint8_t g, uint8_t c, uint8_t which, char* text, bool table_row) {
    if (text[0] == '\0') return tone_ok;
    uint8_t* place = tone_place(image, g, c, which, table_row);
    if (!place) return tone_no_place;
    uint16_t word = 0;
    int result = tone_word_of_text(text, &word);
    if (result == tone_ok) write_word(place, word);
    return result;
}

}  // namespace vrd
