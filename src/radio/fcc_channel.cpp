/*
 * Maps FCC channel numbers and offsets to positions on a raster above each band's base frequency,
 * and back, and writes the resulting frequencies into a test entry. Reading starts from the pair's
 * receive frequency, turns it into a position, finds the plan row that holds it and derives the
 * channel or offset from that row. Storing runs the other way and ends in encode_frequency, so
 * that digits and step code are always written together. The functions taking an entry number only
 * resolve its address and pass it on; the pair functions accept the null that a bad number gives.
 */
#include "radio/fcc_channel.h"

#include <cstdio>
#include <cstring>

#include "data/dialogs.h"
#include "data/image.h"
#include "data/model.h"
#include "radio/decimal.h"
#include "radio/frequency.h"

namespace vrd {

// The base belongs to the lowest offset of channel 1, not to its offset 0. On band 0 that channel
// has four positions, so offset 0 is position 3: 85099375 + 3 * 625 = 85101250, or 851.01250 MHz,
// with transmit 4500000 units lower.
const FccBand kFccBands[2] = {
    {85099375, 911, 4500000, step_set_rx},
    {93500625, 399, 3900000, step_set_tx},
};

const char* const kFccOffsetTexts[4] = {"-18.75", "-12.5", "-6.25", "  0"};

namespace {

// Channels first..last each take `count` consecutive positions, the first
// of channel n at mult * n + add; the last position is offset 0.
struct PlanRow {
    int first, last, count, mult, add;
};

// The rows must cover channels and positions without gap or overlap, since both lookups take the
// first match. Channel 602 ends at position 2407 and channel 603 starts at 2 * 603 + 1202 = 2408.
// A mult of 0 marks a row of one channel.
constexpr PlanRow kPlan800[] = {
    {1, 602, 4, 4, -4},
    {603, 638, 2, 2, 1202},
    {639, 639, 4, 0, 2480},
    {640, 640, 4, 0, 2484},
    {641, 676, 2, 2, 1206},
    {677, 677, 4, 0, 2560},
    {678, 678, 4, 0, 2564},
    {679, 714, 2, 2, 1210},
    {715, 715, 4, 0, 2640},
    {716, 716, 4, 0, 2644},
    {717, 752, 2, 2, 1214},
    {753, 753, 4, 0, 2720},
    {754, 754, 4, 0, 2724},
    {755, 911, 2, 2, 1218},
};

constexpr PlanRow kPlan900[] = {
    {1, 399, 2, 2, -2},
};

struct Plan {
    const PlanRow* rows;
    int count;
};

constexpr Plan kPlans[2] = {
    {kPlan800, int(sizeof kPlan800 / sizeof kPlan800[0])},
    {kPlan900, int(sizeof kPlan900 / sizeof kPlan900[0])},
};

bool valid_band(int band) { return band == 0 || band == 1; }

long first_position(const PlanRow& r, int n) { return long(r.mult) * n + r.add; }

const PlanRow* row_of_channel(int n, int band) {
    if (!valid_band(band)) return nullptr;
    const Plan& plan = kPlans[band];
    for (int i = 0; i < plan.count; ++i)
        if (n >= plan.rows[i].first && n <= plan.rows[i].last) return &plan.rows[i];
    return nullptr;
}

const PlanRow* row_of_position(long p, int band) {
    if (!valid_band(band) || p < 0) return nullptr;
    const Plan& plan = kPlans[band];
    for (int i = 0; i < plan.count; ++i) {
        const PlanRow& r = plan.rows[i];
        if (p >= first_position(r, r.first) && p < first_position(r, r.last) + r.count) return &r;
    }
    return nullptr;
}

// The division drops the offset within the channel, which works because count equals mult wherever
// mult is not 0. Position 7 in the first row gives (7 + 4) / 4 = 2.
int channel_in_row(const PlanRow& r, long p) {
    return r.mult == 0 ? r.first : int((p - r.add) / r.mult);
}

template <class I>
auto test_entry(I& image, int e) {
    return e >= 0 && e < kTestEntries ? image.bytes + kTestTable + kPairSize * e : nullptr;
}

// The position of the entry's receive frequency, or -1.
long pair_raster_position(const uint8_t* pair, int band) {
    if (!pair || !valid_band(band)) return -1;
    long units = frequency_units(pair + pair_rx);
    return units < 0 ? -1 : fcc_position(units, band);
}

// Stores a frequency given in 10 Hz units as the typed text would be:
// its "%9.5f" MHz text encoded with the band's step set.
void store_units(const RadioView& r, uint8_t* pair, int freq_at, int step_at, long units, int band) {
    char text[16];
    std::snprintf(text, sizeof text, "%9.5f", double(units) / 100000.0);
    uint8_t field[kFrequencySize];
    uint8_t code = encode_frequency(r, text, kFccBands[band].step_set, field);
    // A refused value leaves both the old digits and the old step code in place.
    if (code == 0) return;
    std::memcpy(pair + freq_at, field, kFrequencySize);
    pair[step_at] = code;
}

bool blank(const char* text, int length) {
    if (length == 0) return true;
    for (const char* p = text; *p; ++p)
        if (*p != ' ') return false;
    return true;
}

}  // namespace

int fcc_band_of_image(const Image& image) { return fcc_plan_of_band(band_type(image)); }

uint8_t test_step_set(const RadioView& r, uint8_t which) {
    if (fcc_model(image_model_index(r))) return kFccBands[fcc_band_of_image(r.image)].step_set;
    return which;
}

int fcc_offset0_position(int n, int band) {
    const PlanRow* r = row_of_channel(n, band);
    return r ? int(first_position(*r, n) + r->count - 1) : -1;
}

int fcc_channel_at(long p, int band) {
    const PlanRow* r = row_of_position(p, band);
    return r ? channel_in_row(*r, p) : 0;
}

// Shorter channels use the end of the offset list: with two positions, local 0 becomes index 2
// (-6.25) and local 1 becomes index 3 (0).
int fcc_offset_index(long p, int band) {
    const PlanRow* r = row_of_position(p, band);
    if (!r) return -1;
    long local = p - first_position(*r, channel_in_row(*r, p));
    return int(local) + 4 - r->count;
}

// A frequency between two raster points counts as the lower one, so 85101300 still reads as
// position 3.
long fcc_position(long units, int band) {
    if (!valid_band(band) || units < kFccBands[band].base) return -1;
    return (units - kFccBands[band].base) / kRasterUnits;
}

int fcc_channel_of_entry(const Image& image, int e, int band) { return fcc_channel_of_pair(test_entry(image, e), band); }
const char* fcc_offset_text(const Image& image, int e, int band) { return fcc_offset_text_of_pair(test_entry(image, e), band); }
uint8_t fcc_store_channel(const RadioView& r, int e, int band, const char* text, int length) {
    return fcc_store_channel_at(r, test_entry(r.image, e), band, text, length);
}
uint8_t fcc_change_offset(const RadioView& r, int e, int band, bool forward) {
    return fcc_change_offset_at(r, test_entry(r.image, e), band, forward);
}

int fcc_channel_of_pair(const uint8_t* pair, int band) {
    long p = pair_raster_position(pair, band);
    return p < 0 ? 0 : fcc_channel_at(p, band);
}

const char* fcc_offset_text_of_pair(const uint8_t* pair, int band) {
    long p = pair_raster_position(pair, band);
    int o = p < 0 ? -1 : fcc_offset_index(p, band);
    return o < 0 ? "" : kFccOffsetTexts[o];
}

uint8_t fcc_store_channel_at(const RadioView& r, uint8_t* pair, int band, const char* text, int length) {
    if (!pair || !valid_band(band)) return 1;
    if (blank(text, length)) {
        std::memset(pair, 0xFF, kPairSize);
        return 1;
    }
    const FccBand& b = kFccBands[band];
    long n = whole_value(text);
    if (n < 1 || n > b.highest) {
        dialog_beep(1);
        n = n < 1 ? 1 : b.highest;
    }
    // After the limiting, n lies in a row of the plan, so the position cannot be -1 here.
    long rx = b.base + kRasterUnits * fcc_offset0_position(int(n), band);
    store_units(r, pair, pair_rx, pair_rx_step, rx, band);
    store_units(r, pair, pair_tx, pair_tx_step, rx - b.split, band);
    return 0;
}

uint8_t fcc_change_offset_at(const RadioView& radio, uint8_t* pair, int band, bool forward) {
    long p = pair_raster_position(pair, band);
    const PlanRow* r = p < 0 ? nullptr : row_of_position(p, band);
    if (!r) {
        dialog_beep(1);
        return 1;
    }
    long local = p - first_position(*r, channel_in_row(*r, p));
    // Forward goes one position down; adding count before the modulo keeps the result from going
    // negative, so local 0 of 4 wraps to 3.
    long moved = forward ? (local + r->count - 1) % r->count : (local + 1) % r->count;
    // Only the difference is applied to both frequencies, so the distance between receive and
    // transmit is kept, even where it is not the band's split.
    long delta = (moved - local) * kRasterUnits;
    store_units(radio, pair, pair_rx, pair_rx_step, frequency_units(pair + pair_rx) + delta, band);
    long tx = frequency_units(pair + pair_tx);
    // An unset or non-decimal transmit field gives -1 and stays as it is.
    if (tx >= 0) store_units(radio, pair, pair_tx, pair_tx_step, tx + delta, band);
    return 0;
}

}  // namespace vrd
