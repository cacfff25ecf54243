// The FCC channel plans of the 800 and 900 MHz models: where each channel
// lies on the 6.25 kHz raster, which offsets it offers, and the storing of
// a test frequency entry by channel number and offset. Frequencies are
// handled in 10 Hz units, as the image stores them.
#pragma once

#include <cstdint>

#include "data/image.h"

namespace vrd {

// Band flag: 0 for 800 MHz (band type 9), 1 for 900 MHz (band type 10).
struct FccBand {
    long base;          // receive frequency of position 0
    int highest;        // highest channel number
    long split;         // transmit = receive - split
    uint8_t step_set;   // step set of the encoding
};
extern const FccBand kFccBands[2];

constexpr long kRasterUnits = 625;  // 6.25 kHz

// The FCC band of the image's band type: 1 for 900 MHz, else 0.
int fcc_band_of_image(const Image& image);

// The step set that test entry frequency `which` (0 receive, 1 transmit)
// is encoded with: on the models whose test entries are set by FCC
// channel, the band's one set for both; on the others the frequency's own.
uint8_t test_step_set(const RadioView& r, uint8_t which);

// The offset-0 position of channel n (1..highest), or -1.
int fcc_offset0_position(int n, int band);

// The channel whose positions contain p, or 0 when p is on none.
int fcc_channel_at(long p, int band);

// Offset index 0..3 of position p ("-18.75", "-12.5", "-6.25", "  0"),
// or -1 when p lies on no channel.
int fcc_offset_index(long p, int band);
extern const char* const kFccOffsetTexts[4];

// The raster position of a receive frequency in 10 Hz units, or -1 when it
// lies below the band's base.
long fcc_position(long units, int band);

// Channel number of test entry e from its receive frequency; 0 while the
// frequency is unset or on no channel of the plan.
int fcc_channel_of_entry(const Image& image, int e, int band);

// Offset text of test entry e; "" in the same cases.
const char* fcc_offset_text(const Image& image, int e, int band);

// Stores a typed channel number into test entry e: three spaces or an
// emptied field (length 0) clear the entry, any other text is limited to
// 1..highest (with a beep) and gives the receive and transmit frequencies
// at offset 0. 0 when a channel was stored, 1 when the entry was cleared
// or e is not an entry.
uint8_t fcc_store_channel(const RadioView& r, int e, int band, const char* text, int length);

// Moves test entry e to the next offset of its channel: forward (F2)
// towards the lower offsets, wrapping; backward (Shift-F2) the other way.
// An unset entry, or one on no channel, only beeps and gives 1; 0 when
// moved.
uint8_t fcc_change_offset(const RadioView& r, int e, int band, bool forward);

// The same on the test entry whose frequency pair lies at `pair`.
int fcc_channel_of_pair(const uint8_t* pair, int band);
const char* fcc_offset_text_of_pair(const uint8_t* pair, int band);
uint8_t fcc_store_channel_at(const RadioView& r, uint8_t* pair, int band, const char* text, int length);
uint8_t fcc_change_offset_at(const RadioView& r, uint8_t* pair, int band, bool forward);

}  // namespace vrd
