/*
 * Converts frequencies between typed MHz text and the packed field, and stores them with a
 * matching step code. A typed value passes through check_frequency, which limits it and rewrites
 * the text, and then encode_frequency, which chooses the step and packs the digits. The caller's
 * bytes are replaced only after a nonzero step code came back. Channel records and test entries
 * share one pair layout, so store_frequency just finds the pair and store_pair_frequency does the
 * work for both.
 */
#include "radio/frequency.h"

#include <cstdio>
#include <cstring>

#include "data/dialogs.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/decimal.h"
#include "text/messages.h"

namespace vrd {

// The order matters: encode_frequency walks these indices downwards and takes the first step that
// divides, and the band rules name their limits as indices into this table.
const Step kSteps[kStepCount] = {
    {1250, '/'}, {2500, '0'}, {5000, '1'}, {6250, '2'},
    {7500, '3'}, {10000, '4'}, {12500, '5'}, {15000, '6'},
};

namespace {

// Hz values at or above this need more than the 8 digits (10 Hz units).
constexpr double kEncodeLimitMhz = 1000.0;

void fill(uint8_t* p, int n) { std::memset(p, 0xFF, size_t(n)); }

// Null stands for a test entry out of range or a channel without a record. For a channel the pair
// begins at its receive frequency.
uint8_t* pair_of(Image& image, uint8_t g, uint8_t c, bool table) {
    if (table) return c < kTestEntries ? image.bytes + kTestTable + kPairSize * c : nullptr;
    uint16_t off = channel_record_offset(image, g, c);
    return off == 0 ? nullptr : image.bytes + off + channel_rx_freq;
}

bool nine_spaces(const char* text) {
    for (int i = 0; i < kFrequencyText; ++i)
        if (text[i] != ' ') return false;
    return true;
}

bool has_inner_space(const char* text) {
    for (int i = 0; i < kFrequencyText && text[i]; ++i)
        if (text[i] == ' ') return true;
    return false;
}

int nibble(char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : 0; }

}  // namespace

uint8_t frequency_unset(const uint8_t* field) {
    return field[0] == 0xFF && field[1] == 0xFF && field[2] == 0xFF && field[3] == 0xFF ? 1 : 0;
}

// The least significant digits lie in the first byte, so the loop runs from the last: 146.52 MHz
// is stored as 00 20 65 14 and gives 14652000. Unset bytes fail the digit check and give -1.
long frequency_units(const uint8_t* field) {
    long units = 0;
    for (int i = kFrequencySize - 1; i >= 0; --i) {
        int hi = field[i] >> 4, lo = field[i] & 0x0F;
        if (hi > 9 || lo > 9) return -1;
        units = units * 100 + hi * 10 + lo;
    }
    return units;
}

void pack_frequency(uint8_t* field, long units) {
    for (int i = 0; i < kFrequencySize; ++i) {
        int pair = int(units % 100);
        field[i] = uint8_t((pair / 10) << 4 | pair % 10);
        units /= 100;
    }
}

uint8_t format_frequency(const uint8_t* field, char out[kFrequencyText + 1]) {
    if (frequency_unset(field)) return 0;
    // Nibbles that are not decimal (damaged data) show as hex digits.
    static const char kDigits[] = "0123456789ABCDEF";
    int d[8];
    for (int i = 0; i < kFrequencySize; ++i) {
        // Byte 3 supplies digits 0 and 1, byte 0 digits 6 and 7; the point goes in before digit 3.
        d[2 * (3 - i)] = field[i] >> 4;
        d[2 * (3 - i) + 1] = field[i] & 0x0F;
    }
    char* p = out;
    for (int k = 0; k < 8; ++k) {
        if (k == 3) *p++ = '.';
        *p++ = kDigits[d[k]];
    }
    *p = '\0';
    return 1;
}

void check_frequency(const RadioView& r, char* text) {
    double v = decimal_value(text);
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    double limited = v;
    if (v < b.low) {
        limited = b.low_to;
    } else if (v > b.high || v >= kEncodeLimitMhz) {
        // A value the digits cannot hold would be dropped when stored.
        limited = b.high_to;
    }
    if (limited != v) dialog_beep(1);
    std::snprintf(text, kFrequencyText + 1, "%9.5f", limited);
}

uint8_t encode_frequency(const RadioView& r, const char* text, uint8_t step_set, uint8_t* field) {
    return encode_frequency(r.image, text, step_set, field, r.step_option != 0);
}

uint8_t encode_frequency(const Image& image, const char* text, uint8_t step_set, uint8_t* field, bool finest) {
    double v = decimal_value(text);
    if (!(v > 0.0 && v < kEncodeLimitMhz)) return 0;
    // The value is now in whole Hz. The added 0.1 keeps a product that fell just below a whole
    // number from being truncated to one Hz less.
    long n = long(v * 1000000.0 + 0.1);
    const StepRule rule = band_steps(band_type(image));
    int kmax = step_set == step_set_rx ? 7 : 4;
    int kmin = finest ? rule.finest_with_option : rule.finest;
    uint8_t code = 0;
    // The largest dividing step within the limits wins. 146520000 Hz is a multiple of 15000, so
    // the receive set gives '6'; the transmit set starts at index 4, where 7500 divides too, and
    // gives '3'.
    for (int k = kmax; k >= kmin && code == 0; --k)
        if (n % long(kSteps[k].hz) == 0) code = uint8_t(kSteps[k].code);
    // With a coarse step of 5000, for example, 146523000 becomes 146520000.
    if (code == 0) {
        const Step& coarse = kSteps[rule.coarse];
        n = n / long(coarse.hz) * long(coarse.hz);
        code = uint8_t(coarse.code);
    }
    // The Hz value is printed and its first eight characters packed: the
    // 10 Hz digits for 100 MHz and more. Leading blanks pack as zeros.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%8ld", n);
    for (int i = 0; i < kFrequencySize; ++i)
        field[3 - i] = uint8_t(nibble(digits[2 * i]) << 4 | nibble(digits[2 * i + 1]));
    return code;
}

uint8_t store_frequency(const RadioView& r, char* text, uint8_t g, uint8_t c, uint8_t which, int length, bool table) {
    uint8_t* pair = pair_of(r.image, g, c, table);
    return pair ? store_pair_frequency(r, text, pair, which, length, table) : 1;
}

uint8_t store_pair_frequency(const RadioView& r, char* text, uint8_t* pair, uint8_t which, int length, bool table) {
    // A transmit frequency needs a receive one first, and this is checked even when the text would
    // only clear the field.
    if (which == 1 && frequency_unset(pair + pair_rx)) {
        dialog_message(kMsgNoReceive);
        return 1;
    }
    int freq_at = which == 1 ? pair_tx : pair_rx;
    int step_at = which == 1 ? pair_tx_step : pair_rx_step;
    if (length != 0 && text[0] != '\0' && !nine_spaces(text)) {
        if (has_inner_space(text)) {
            dialog_message(kMsgSpaceInText);
            return 1;
        }
        check_frequency(r, text);
        uint8_t field[kFrequencySize];
        uint8_t code = encode_frequency(r, text, which, field);
        if (code == 0) return 1;
        std::memcpy(pair + freq_at, field, kFrequencySize);
        pair[step_at] = code;
        return 0;
    }
    // Clearing the receive frequency clears the whole pair, so no transmit frequency is left
    // without one. Clearing transmit leaves receive alone, but in a channel record it also unsets
    // the two bytes of the transmit tone.
    if (which == 1) {
        fill(pair + pair_tx, kFrequencySize);
        pair[pair_tx_step] = 0xFF;
        if (!table) fill(pair + (channel_tx_tone - channel_rx_freq), 2);
    } else {
        fill(pair, kPairSize);
    }
    return 1;
}

uint8_t test_table_empty(const Image& image) {
    for (int i = 0; i < kTestEntries; ++i)
        if (!frequency_unset(image.bytes + kTestTable + kPairSize * i)) return 0;
    return 1;
}

}  // namespace vrd
