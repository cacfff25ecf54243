/*
 * Checks how FCC channel numbers, raster positions and stored frequencies map onto one another in
 * two bands. The FccPlan tests work on the pure arithmetic, in both directions. The FccEntries
 * tests send typed channel text through fcc_store_channel into a pair in the global g_image, then
 * read the raw bytes and ask for the channel and offset back. The image and the beep counter are
 * shared state, so the fixture resets the image before each test, and each test selects a band
 * before it stores.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/image.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "support/feedback_recorder.h"

namespace vrd {
namespace {

// These index kFccBands and serve as the band argument. The image's own band byte holds 9 or 10
// instead, and use_band keeps the two in step.
constexpr int k800 = 0;
constexpr int k900 = 1;

// The buffer fits nine characters and the NUL. format_frequency leaves it alone when the field is
// all 0xFF, so such a field reads as "unset".
std::string freq_text(const uint8_t* field) {
    char out[10] = "unset";
    format_frequency(field, out);
    return out;
}

TEST(FccPlan, OffsetZeroPositions) {
    const struct {
        int band, channel, position;
        const char* rx;
    } cases[] = {
        {k800, 1, 3, "851.01250"},   {k800, 600, 2399, "865.98750"}, {k800, 602, 2407, nullptr},
        {k800, 603, 2409, nullptr},  {k800, 638, 2479, nullptr},     {k800, 639, 2483, nullptr},
        {k800, 641, 2489, nullptr},  {k800, 717, 2649, "867.55000"}, {k800, 754, 2727, nullptr},
        {k800, 911, 3041, nullptr},  {k900, 1, 1, "935.01250"},      {k900, 399, 797, nullptr},
        {k800, 0, -1, nullptr},      {k800, 912, -1, nullptr},       {k900, 400, -1, nullptr},
    };
    for (auto& k : cases) {
        EXPECT_EQ(fcc_offset0_position(k.channel, k.band), k.position) << k.band << " " << k.channel;
        if (!k.rx) continue;
        uint8_t field[4];
        // Frequencies count in units of 10 Hz. On 800, position 3 gives 85099375 + 3 * 625 =
        // 85101250, shown as 851.01250.
        pack_frequency(field, kFccBands[k.band].base + kRasterUnits * k.position);
        EXPECT_EQ(freq_text(field), k.rx);
    }
}

// The channels tile the raster from position 0 without gap or overlap,
// each with two or four positions and offset 0 on its last one.
TEST(FccPlan, ChannelsTileTheRaster) {
    for (int band : {k800, k900}) {
        long next = 0;
        for (int n = 1; n <= kFccBands[band].highest; ++n) {
            long last = fcc_offset0_position(n, band);
            // next is where channel n must begin. Channel 1 gives 3 - 0 + 1 = 4 positions on 800
            // and 1 - 0 + 1 = 2 on 900.
            long count = last - next + 1;
            ASSERT_TRUE(count == 2 || count == 4) << band << " " << n;
            for (long p = next; p <= last; ++p) {
                ASSERT_EQ(fcc_channel_at(p, band), n) << band << " " << p;
                // The index is anchored at the channel's last position, which is 3 for offset 0. A
                // channel with two positions therefore uses 2 and 3, not 0 and 1.
                ASSERT_EQ(fcc_offset_index(p, band), int(3 - (last - p))) << band << " " << p;
            }
            next = last + 1;
        }
        // After the loop next is one past the highest channel, so both ends of the plan must
        // answer 0, meaning no channel.
        EXPECT_EQ(fcc_channel_at(next, band), 0);
        EXPECT_EQ(fcc_channel_at(-1, band), 0);
    }
    EXPECT_EQ(fcc_offset0_position(639, k800) - fcc_offset0_position(638, k800), 4) << "639 has four";
    EXPECT_EQ(fcc_offset0_position(641, k800) - fcc_offset0_position(640, k800), 2) << "641 has two";
}

class FccEntries : public ::testing::Test {
protected:
    void SetUp() override { reset_image_and_state(); }
    void use_band(int band) {
        // Exactly five characters are copied, without the NUL: 0x00A7 + 5 is 0x00AC, the band byte
        // set next.
        std::memcpy(g_image.bytes + 0x00A7, band == k800 ? "M0616" : "M0617", 5);
        g_image.bytes[0x00AC] = band == k800 ? 9 : 10;
    }
    uint8_t* entry(int e) { return g_image.bytes + kTestTable + kPairSize * e; }
    test::FeedbackRecorder feedback;
};

TEST_F(FccEntries, Channel1Of900AndItsOffsets) {
    use_band(k900);
    ASSERT_EQ(fcc_store_channel(program_view(), 2, k900, "  1", 3), 0);
    EXPECT_EQ(freq_text(entry(2) + pair_rx), "935.01250");
    EXPECT_EQ(freq_text(entry(2) + pair_tx), "896.01250");
    EXPECT_EQ(entry(2)[pair_rx_step], '2') << "the transmit step set";
    EXPECT_EQ(fcc_channel_of_entry(g_image, 2, k900), 1);
    EXPECT_STREQ(fcc_offset_text(g_image, 2, k900), "  0");

    // A 900 channel has two positions, so one step forward goes down 6.25 kHz and the second wraps
    // to offset 0. Transmit stays 39 MHz below receive throughout.
    ASSERT_EQ(fcc_change_offset(program_view(), 2, k900, true), 0);
    EXPECT_EQ(freq_text(entry(2) + pair_rx), "935.00625");
    EXPECT_EQ(freq_text(entry(2) + pair_tx), "896.00625");
    EXPECT_STREQ(fcc_offset_text(g_image, 2, k900), "-6.25");
    EXPECT_EQ(fcc_channel_of_entry(g_image, 2, k900), 1);
    ASSERT_EQ(fcc_change_offset(program_view(), 2, k900, true), 0);
    EXPECT_STREQ(fcc_offset_text(g_image, 2, k900), "  0");
    EXPECT_EQ(freq_text(entry(2) + pair_rx), "935.01250");
    EXPECT_EQ(test::g_beeps, 0);
}

TEST_F(FccEntries, Channel1Of800StepsThroughFourOffsets) {
    use_band(k800);
    ASSERT_EQ(fcc_store_channel(program_view(), 0, k800, "1", 1), 0);
    EXPECT_EQ(freq_text(entry(0) + pair_rx), "851.01250");
    EXPECT_EQ(freq_text(entry(0) + pair_tx), "806.01250");
    EXPECT_EQ(entry(0)[pair_rx_step], '5') << "the receive step set";
    // Forward steps move down the raster, and the fourth wraps to offset 0. The channel number
    // must not change on the way.
    const char* forward[] = {"-6.25", "-12.5", "-18.75", "  0"};
    for (const char* want : forward) {
        ASSERT_EQ(fcc_change_offset(program_view(), 0, k800, true), 0);
        EXPECT_STREQ(fcc_offset_text(g_image, 0, k800), want);
        EXPECT_EQ(fcc_channel_of_entry(g_image, 0, k800), 1);
    }
    // From offset 0 a backward step wraps to the lowest position, 851.01250 - 0.01875 = 850.99375.
    ASSERT_EQ(fcc_change_offset(program_view(), 0, k800, false), 0);
    EXPECT_STREQ(fcc_offset_text(g_image, 0, k800), "-18.75");
    EXPECT_EQ(freq_text(entry(0) + pair_rx), "850.99375");
    EXPECT_EQ(freq_text(entry(0) + pair_tx), "805.99375");
}

TEST_F(FccEntries, StoredChannelsShowTheirNumber) {
    use_band(k800);
    const struct {
        const char* text;
        int shown;
        int beeps;
    } cases[] = {{"717", 717, 0}, {"638", 638, 0}, {"911", 911, 0}, {"0", 1, 1}, {"999", 911, 1}, {"abc", 1, 1}};
    for (auto& k : cases) {
        test::g_beeps = 0;
        // A number outside the plan is still stored, clamped to the nearest end with one beep, so
        // the result is 0 for "999" as well as "717". Text without a number counts as below the
        // plan and gives channel 1.
        ASSERT_EQ(fcc_store_channel(program_view(), 4, k800, k.text, int(std::strlen(k.text))), 0);
        EXPECT_EQ(fcc_channel_of_entry(g_image, 4, k800), k.shown) << k.text;
        EXPECT_STREQ(fcc_offset_text(g_image, 4, k800), "  0") << k.text;
        EXPECT_EQ(test::g_beeps, k.beeps) << k.text;
    }
    ASSERT_EQ(fcc_store_channel(program_view(), 4, k800, "717", 3), 0);
    EXPECT_EQ(freq_text(entry(4) + pair_rx), "867.55000");

    use_band(k900);
    test::g_beeps = 0;
    ASSERT_EQ(fcc_store_channel(program_view(), 4, k900, "1000", 4), 0);
    EXPECT_EQ(fcc_channel_of_entry(g_image, 4, k900), 399);
    EXPECT_EQ(test::g_beeps, 1);
}

TEST_F(FccEntries, BlankEntriesAndForeignFrequencies) {
    use_band(k800);
    ASSERT_EQ(fcc_store_channel(program_view(), 1, k800, "5", 1), 0);
    // Blank text erases the whole pair, transmit and step bytes included, and reports 1 rather
    // than 0.
    EXPECT_EQ(fcc_store_channel(program_view(), 1, k800, "   ", 3), 1);
    for (int i = 0; i < kPairSize; ++i) EXPECT_EQ(entry(1)[i], 0xFF);
    ASSERT_EQ(fcc_store_channel(program_view(), 1, k800, "5", 1), 0);
    // The length argument decides here: with 0 the "5" in the text is ignored.
    EXPECT_EQ(fcc_store_channel(program_view(), 1, k800, "5", 0), 1) << "an emptied field";
    EXPECT_EQ(entry(1)[0], 0xFF);

    EXPECT_EQ(fcc_channel_of_entry(g_image, 1, k800), 0);
    EXPECT_STREQ(fcc_offset_text(g_image, 1, k800), "");
    EXPECT_EQ(fcc_change_offset(program_view(), 1, k800, true), 1);
    // The counter is not reset within this test, so a total of one also shows that erasing an
    // entry is silent.
    EXPECT_EQ(test::g_beeps, 1) << "an offset change on an empty entry only beeps";

    // A frequency below the plan (left from a VHF image) is on no channel.
    pack_frequency(entry(3) + pair_rx, 14652000);
    EXPECT_EQ(fcc_channel_of_entry(g_image, 3, k800), 0);
    // The change is refused before anything is written, so the foreign frequency survives.
    EXPECT_EQ(fcc_change_offset(program_view(), 3, k800, true), 1);
    EXPECT_EQ(freq_text(entry(3) + pair_rx), "146.52000");
    EXPECT_EQ(fcc_store_channel(program_view(), 16, k800, "1", 1), 1);
}

}  // namespace
}  // namespace vrd
