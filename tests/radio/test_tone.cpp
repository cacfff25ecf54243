/*
 * Checks how tone words are read from typed text, stored in a channel row or a tone list record,
 * and shown again as five characters. The fixture builds one channel row in the global image and
 * the tests compare its transmit word directly with what the parser and formatter report. The
 * later tests need no row: they walk the tone table and the 16-bit word range and compare the
 * results with text built by snprintf. Beeps go through a shared counter, so a test that counts
 * them per case clears it first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/image.h"
#include "data/tables.h"
#include "radio/tone.h"
#include "support/feedback_recorder.h"

namespace vrd {
namespace {

constexpr uint16_t kOld = 0x1234;  // a tone word that must survive a refusal

class Tones : public ::testing::Test {
protected:
    // The channel has to be added before rec is worked out, and set_tx_word() writes through rec,
    // so this order matters.
    void SetUp() override {
        reset_image_and_state();
        ASSERT_EQ(add_channel(g_image, 2, 5), 0);
        rec = g_image.bytes + channel_record_offset(g_image, 2, 5);
        rec[channel_rx_freq] = 0x00;  // the row is not empty
        set_tx_word(kOld);
    }
    void set_tx_word(uint16_t w) {
        rec[channel_tx_tone] = uint8_t(w);
        rec[channel_tx_tone + 1] = uint8_t(w >> 8);
    }
    // The shift binds tighter than the bitwise or, so the low byte comes first: bytes 34 12 give
    // 0x1234.
    uint16_t tx_word() const { return uint16_t(rec[channel_tx_tone] | rec[channel_tx_tone + 1] << 8); }

    uint8_t* rec = nullptr;
    test::FeedbackRecorder feedback;
};

struct ParseCase {
    const char* text;
    int result;
    uint16_t word;          // stored word (kOld: unchanged)
    int beeps;
    const char* text_after;  // the caller's text afterwards
};

// Plain tones are stored in tenths of a hertz and pulled into range with a beep: "300" becomes
// 2503 and "50" becomes 670. A DCS code is read as octal, so D023 is 0x13 on top of 0x2800, and
// the inverted form adds 0x8000.
TEST_F(Tones, ParseStoresTheWordOrNothing) {
    const ParseCase cases[] = {
        {" 67.0", tone_ok, 670, 0, " 67.0"},
        {"250.3", tone_ok, 2503, 0, "250.3"},
        {"300", tone_ok, 2503, 1, "300"},
        {"50", tone_ok, 670, 1, "50"},
        {"-5", tone_ok, 670, 1, "-5"},
        {"150", tone_ok, 1500, 0, "150"},
        {"88.54", tone_ok, 885, 0, "88.54"},
        {"D023", tone_ok, 0x2813, 0, "D023N"},
        {"D023I", tone_ok, 0xA813, 0, "D023I"},
        {"D754N", tone_ok, 0x29EC, 0, "D754N"},
        {"D777I", tone_ok, 0xA9FF, 0, "D777I"},
        {"D0238", tone_bad_polarity, kOld, 0, "D0238"},
        {"D083N", tone_bad_digit, kOld, 0, "D083N"},
        {"D02", tone_bad_digit, kOld, 0, "D02"},
        {"X", tone_not_dcs, kOld, 0, "X"},
        {"0", tone_not_dcs, kOld, 0, "0"},
        {"", tone_ok, kOld, 0, ""},
    };
    for (const ParseCase& k : cases) {
        set_tx_word(kOld);
        test::g_beeps = 0;
        // The parser may write to the caller's text, as when "D023" grows to "D023N", so it gets a
        // writable copy with room to spare.
        char text[8] = {};
        std::strcpy(text, k.text);
        EXPECT_EQ(parse_tone(g_image, 2, 5, 1, text, false), k.result) << k.text;
        EXPECT_EQ(tx_word(), k.word) << k.text;
        EXPECT_EQ(test::g_beeps, k.beeps) << k.text;
        EXPECT_STREQ(text, k.text_after);
    }
}

TEST_F(Tones, FormatGivesFiveCharacters) {
    const struct {
        uint16_t word;
        const char* text;
    } cases[] = {
        {0xFFFF, "     "}, {0x7FFF, "     "}, {670, " 67.0"}, {1500, "150.0"},
        {0x2813, "D023N"}, {0xA813, "D023I"}, {0x29EC, "D754N"},
        {0x5000, "2048."},  // neither kind (damaged data): cut to five
    };
    for (auto& k : cases) {
        set_tx_word(k.word);
        char out[6];
        format_tone(g_image, 2, 5, 1, out, false);
        EXPECT_STREQ(out, k.text) << std::hex << k.word;
    }
}

TEST_F(Tones, EmptyRowsAndMissingPlacesShowNoTone) {
    char out[6];
    format_tone(g_image, 9, 9, 0, out, false);
    EXPECT_STREQ(out, "     ");
    // The transmit word still holds kOld here, so the blanks come from the unset frequency alone.
    std::memset(rec + channel_rx_freq, 0xFF, 4);  // receive frequency unset
    format_tone(g_image, 2, 5, 1, out, false);
    EXPECT_STREQ(out, "     ");

    char text[8] = "100";
    EXPECT_EQ(parse_tone(g_image, 9, 9, 0, text, false), tone_no_place);
    EXPECT_EQ(parse_tone(g_image, 0, 16, 0, text, true), tone_no_place);
}

// Writing names 77 and reading names 0, yet both reach record 3: for the tone list only the second
// index counts. D025 is 0x2815, kept low byte first after the receive word.
TEST_F(Tones, ToneListRecordsHoldTwoWords) {
    char text[8] = "D025";
    ASSERT_EQ(parse_tone(g_image, 77, 3, 1, text, true), tone_ok);
    const uint8_t* r = g_image.bytes + kToneList + 3 * kToneListRecordSize;
    EXPECT_EQ(r[2], 0x15);
    EXPECT_EQ(r[3], 0x28);
    EXPECT_EQ(r[0], 0xFF) << "the receive word is untouched";
    char out[6];
    format_tone(g_image, 0, 3, 1, out, true);
    EXPECT_STREQ(out, "D025N");
}

// Each list takes 83 rows. The plain tones fill rows 0 to 38 and blanks pad the rest, so the DCS
// lists start at 83 and 166.
TEST(ToneTable, ThreeListsBackToBack) {
    EXPECT_STREQ(kToneTable[0].text, " 67.0");
    EXPECT_STREQ(kToneTable[38].text, "250.3");
    EXPECT_STREQ(kToneTable[39].text, "     ");
    EXPECT_STREQ(kToneTable[82].text, "     ");
    EXPECT_STREQ(kToneTable[83].text, "D023N");
    EXPECT_STREQ(kToneTable[83 + 82].text, "D754N");
    EXPECT_STREQ(kToneTable[2 * 83].text, "D023I");
    EXPECT_STREQ(kToneTable[2 * 83 + 82].text, "D754I");
}

// Every entry of the lists parses to a word that shows as the entry again.
TEST(ToneTable, EveryEntryRoundTrips) {
    test::FeedbackRecorder feedback;
    for (int i = 0; i < kToneColumns * kToneRows; ++i) {
        if (std::string(kToneTable[i].text) == "     ") continue;
        char text[8];
        std::strcpy(text, kToneTable[i].text);
        uint16_t word = 0;
        ASSERT_EQ(tone_word_of_text(text, &word), tone_ok) << i;
        char out[6];
        tone_text(word, out);
        EXPECT_STREQ(out, kToneTable[i].text) << i;
    }
    // A tone pulled into range would have beeped, so silence shows that the entries were taken as
    // they stand.
    EXPECT_EQ(test::g_beeps, 0);
}

// A plain tone word shows as its tenths of a hertz in five columns, as
// the floating-point format shows it, the widest cut to five.
TEST(ToneText, PlainWordsShowAsTheFloatingPointFormatDoes) {
    // The counter is wider than the word, since a 16-bit one would wrap to 0 and never end the
    // loop.
    for (unsigned word = 0; word < 0x10000; ++word) {
        if (word & kToneDcsBit || word == kToneNone || word == kToneNoneAlt) continue;
        char expected[8], out[kToneText + 1];
        // The size limit does the cutting: 20480 prints as 2048.0 and keeps "2048.".
        std::snprintf(expected, kToneText + 1, "%5.1f", word / 10.0);
        tone_text(uint16_t(word), out);
        ASSERT_STREQ(out, expected) << word;
    }
}

// A DCS word shows its three octal digits and its polarity, whatever its
// other bits hold.
TEST(ToneText, DcsWordsShowAsTheOctalFormatDoes) {
    for (unsigned word = 0; word < 0x10000; ++word) {
        if (!(word & kToneDcsBit) || word == kToneNone || word == kToneNoneAlt) continue;
        char expected[8], out[kToneText + 1];
        // For 0x29EC the three groups are 7, 5 and 4 and the inverted bit is clear, which gives
        // D754N.
        std::snprintf(expected, sizeof expected, "D%o%o%o%c", (word >> 6) & 7u, (word >> 3) & 7u, word & 7u,
                      (word & kToneInvertedBit) ? 'I' : 'N');
        tone_text(uint16_t(word), out);
        ASSERT_STREQ(out, expected) << word;
    }
}

}  // namespace
}  // namespace vrd
