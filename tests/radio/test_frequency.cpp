/*
 * Checks the path from typed frequency text to stored bytes and back. check_frequency corrects the
 * text to the band's limits, encode_frequency turns it into four packed decimal bytes and a step
 * code, format_frequency shows the bytes again, and store_frequency places a result in a channel
 * record or a test table pair. All of them depend on the model and band bytes in the global
 * g_image, which the fixtures reset and then set before each test. Beeps and message numbers are
 * collected in shared test variables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/image.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "support/feedback_recorder.h"

namespace vrd {
namespace {

// The band byte comes directly after the five model characters, and the copy leaves out the NUL so
// as not to run into it.
void set_model(const char* code, uint8_t band) {
    std::memcpy(g_image.bytes + 0x00A7, code, 5);
    g_image.bytes[0x00AC] = band;
}

std::string hex(const uint8_t* p, int n) {
    std::string s;
    char b[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    return s;
}

// The reset has to come before set_model, since the model and band bytes live in the image being
// reset.
class Frequencies : public ::testing::Test {
protected:
    void SetUp() override {
        reset_image_and_state();
        set_model("M0612", 4);
    }
    test::FeedbackRecorder feedback;
};

struct EncodeCase {
    uint8_t band;
    uint8_t step_set;
    uint8_t step_option;
    const char* text;
    char code;
    const char* bytes;  // the field, byte 0 first
};

TEST_F(Frequencies, EncodeChoosesTheLargestDividingStep) {
    const EncodeCase cases[] = {
        {4, step_set_rx, 0, "146.52", '6', "00 20 65 14"},
        {4, step_set_rx, 0, "146.5234", '1', "00 20 65 14"},
        {4, step_set_rx, 1, "146.50125", '/', "25 01 65 14"},
        {4, step_set_rx, 0, "146.50125", '1', "00 00 65 14"},
        {4, step_set_rx, 0, "160.05", '6', "00 50 00 16"},
        {4, step_set_tx, 0, "160.10", '2', "00 00 01 16"},
        {4, step_set_rx, 0, "146.05", '5', "00 50 60 14"},
        {4, step_set_tx, 0, "146.10", '3', "00 00 61 14"},
        {5, step_set_rx, 0, "136.0025", '0', "50 02 60 13"},
        {6, step_set_rx, 1, "450.00125", '2', "00 00 00 45"},  // the step option is VHF only
        {6, step_set_rx, 0, "450.0031", '2', "00 00 00 45"},
        {9, step_set_rx, 0, "851.0125", '5', "50 12 10 85"},
        {10, step_set_tx, 0, "935.0125", '2', "50 12 50 93"},
        {4, step_set_rx, 0, "999.99", '6', "00 90 99 99"},
    };
    for (const EncodeCase& k : cases) {
        set_model("M0612", k.band);
        g_edit.step_option = k.step_option;
        // The 0xEE filler is no valid digit pair, so a byte the encoder failed to write would show
        // up in the comparison.
        uint8_t field[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(encode_frequency(program_view(), k.text, k.step_set, field), uint8_t(k.code)) << k.text;
        EXPECT_EQ(hex(field, 4), k.bytes) << k.text;
    }
}

TEST_F(Frequencies, EncodeRefusesWhatTheDigitsCannotHold) {
    // 1000 MHz would be 100000000 units, nine digits where the field holds eight. 1e400 is beyond
    // the range of a double. A refusal returns 0 and must leave the field as it was.
    for (const char* text : {"", "0", "abc", "-146.52", "1000", "1e400"}) {
        uint8_t field[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(encode_frequency(program_view(), text, step_set_rx, field), 0) << text;
        EXPECT_EQ(hex(field, 4), "EE EE EE EE") << text;
    }
}

TEST_F(Frequencies, FormatShowsNineCharacters) {
    const uint8_t f1[4] = {0x00, 0x20, 0x65, 0x14};
    // The low half of byte 0 is the last digit shown. With 0x0A there, formatting still succeeds
    // and prints an A, while frequency_units answers -1 because the field is no number.
    const uint8_t damaged[4] = {0x0A, 0x20, 0x65, 0x14};
    const uint8_t unset[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    char out[10] = "untouched";
    EXPECT_EQ(format_frequency(f1, out), 1);
    EXPECT_STREQ(out, "146.52000");
    EXPECT_EQ(frequency_units(f1), 14652000);
    EXPECT_EQ(format_frequency(damaged, out), 1);
    EXPECT_STREQ(out, "146.5200A");
    EXPECT_EQ(frequency_units(damaged), -1);
    std::strcpy(out, "untouched");
    EXPECT_EQ(format_frequency(unset, out), 0);
    EXPECT_STREQ(out, "untouched");
}

TEST_F(Frequencies, CheckAppliesTheBandBounds) {
    // The accepted range can be wider than the values put in its place. On band 4, 250 passes
    // unchanged, yet 300 becomes 174 and 46.52 becomes 146. The model counts as well: on band 7,
    // 300 becomes 470 for P0214 but 485 for M0614.
    const struct {
        const char* model;
        uint8_t band;
        const char* text;
        const char* after;
        int beeps;
    } cases[] = {
        {"M0612", 4, "146.52", "146.52000", 0},
        {"M0612", 4, "46.52", "146.00000", 1},
        {"M0612", 4, "300", "174.00000", 1},
        {"M0612", 4, "250", "250.00000", 0},
        {"P0212", 5, "99", "136.00000", 1},
        {"P0212", 5, "281", "162.00000", 1},
        {"M0614", 6, "400", "400.00000", 0},
        {"M0614", 6, "551", "490.00000", 1},
        {"P0214", 7, "300", "470.00000", 1},
        {"M0614", 7, "300", "485.00000", 1},
        {"M0614", 7, "600", "512.00000", 1},
        {"P0214", 8, "326.9", "400.00000", 1},
        {"M0616", 9, "851.0125", "851.01250", 0},
        {"M0616", 9, "699.9", "806.00000", 1},
        {"M0616", 9, "700", "700.00000", 0},
        {"M0616", 9, "900.5", "870.00000", 1},
        {"PG216", 9, "50", "806.00000", 1},
        {"M0617", 10, "935.0125", "935.01250", 0},
        {"M0617", 10, "600", "896.00000", 1},
        {"M0617", 10, "999.99", "999.99000", 0},
        {"PG217", 10, "1200", "941.00000", 1},
        // 1000 MHz passes the band's bound but not the 8 stored digits.
        {"M0617", 10, "1000", "941.00000", 1},
        {"PG217", 10, "1000.00", "941.00000", 1},
        {"M0612", 3, "50", "100.00000", 1},
        {"M0612", 3, "900", "550.00000", 1},
        {"M0612", 4, "abc", "146.00000", 1},
    };
    for (auto& k : cases) {
        set_model(k.model, k.band);
        test::g_beeps = 0;
        // check_frequency rewrites the text in place, and its nine characters and NUL fill this
        // buffer exactly.
        char text[10] = {};
        std::strcpy(text, k.text);
        check_frequency(program_view(), text);
        EXPECT_STREQ(text, k.after) << k.model << " " << k.text;
        EXPECT_EQ(test::g_beeps, k.beeps) << k.model << " " << k.text;
    }
}

class StoreFrequency : public Frequencies {
protected:
    void SetUp() override {
        Frequencies::SetUp();
        // The channel is added after the base reset, which would otherwise wipe it, and rec is
        // taken only once the record exists. If adding fails, gtest skips the test body, so the
        // null rec is not used.
        ASSERT_EQ(add_channel(g_image, 0, 0), 0);
        rec = g_image.bytes + channel_record_offset(g_image, 0, 0);
    }
    // which is 0 for receive and 1 for transmit. at is a channel index, or a test table entry when
    // table is true. typed may have at most nine characters, to fit text.
    uint8_t store(const char* typed, uint8_t which, bool table = false, uint8_t at = 0) {
        std::strcpy(text, typed);
        return store_frequency(program_view(), text, 0, at, which, int(std::strlen(typed)), table);
    }
    uint8_t* rec = nullptr;
    char text[10] = {};
};

TEST_F(StoreFrequency, IntoAChannelRecord) {
    ASSERT_EQ(store("146.52", 0), 0);
    EXPECT_STREQ(text, "146.52000");
    EXPECT_EQ(hex(rec + channel_rx_freq, 4), "00 20 65 14");
    EXPECT_EQ(rec[channel_rx_step], '6');
    ASSERT_EQ(store("146.10", 1), 0);
    EXPECT_EQ(hex(rec + channel_tx_freq, 4), "00 00 61 14");
    EXPECT_EQ(rec[channel_tx_step], '3');

    // Emptying the transmit frequency clears its tone too.
    rec[channel_tx_tone] = 0x13;
    rec[channel_tx_tone + 1] = 0x28;
    // The result 1 covers both an emptied field and a refusal, so the empty message list below is
    // what shows that this was no refusal.
    EXPECT_EQ(store("", 1), 1);
    EXPECT_EQ(hex(rec + channel_tx_freq, 4), "FF FF FF FF");
    EXPECT_EQ(rec[channel_tx_step], 0xFF);
    EXPECT_EQ(hex(rec + channel_tx_tone, 2), "FF FF");
    EXPECT_EQ(rec[channel_rx_step], '6');
    EXPECT_TRUE(test::g_messages.empty());
}

TEST_F(StoreFrequency, RefusalsShowTheirMessage) {
    // The new channel has no receive frequency yet, so the transmit one is turned down and its
    // bytes stay 0xFF.
    EXPECT_EQ(store("146.52", 1), 1) << "no transmit frequency without a receive frequency";
    EXPECT_EQ(test::g_messages, (std::vector<int>{725}));
    EXPECT_EQ(hex(rec + channel_tx_freq, 4), "FF FF FF FF");

    // Messages accumulate in the recorder, so the first must go before the next is compared.
    test::g_messages.clear();
    EXPECT_EQ(store("146 52", 0), 1);
    EXPECT_EQ(test::g_messages, (std::vector<int>{655}));
    EXPECT_EQ(hex(rec + channel_rx_freq, 4), "FF FF FF FF");

    // The fixture added only channel 0, so index 9 has no record.
    EXPECT_EQ(store("146.52", 0, false, 9), 1) << "no such channel";
    EXPECT_EQ(store("146.52", 0, true, 16), 1) << "no such test entry";
}

TEST_F(StoreFrequency, IntoTheTestTable) {
    // The fixture's band 4 is replaced because this test stores frequencies around 450 MHz.
    set_model("M0614", 6);
    uint8_t* pair = g_image.bytes + kTestTable + 5 * kPairSize;
    EXPECT_EQ(test_table_empty(g_image), 1);
    ASSERT_EQ(store("450", 0, true, 5), 0);
    ASSERT_EQ(store("455", 1, true, 5), 0);
    // Four receive bytes come first, then four transmit bytes, then the two step codes as
    // characters: 0x36 is '6' and 0x32 is '2'.
    EXPECT_EQ(hex(pair, 10), "00 00 00 45 00 00 50 45 36 32");
    EXPECT_EQ(test_table_empty(g_image), 0);
    // Nine spaces clear the receive frequency and with it the pair.
    EXPECT_EQ(store("         ", 0, true, 5), 1);
    // Clearing receive takes transmit along, whereas clearing transmit in a channel record leaves
    // receive in place.
    EXPECT_EQ(hex(pair, 10), "FF FF FF FF FF FF FF FF FF FF");
    EXPECT_EQ(test_table_empty(g_image), 1);
    EXPECT_EQ(hex(rec + channel_rx_freq, 4), "FF FF FF FF") << "the channel is not touched";
}

}  // namespace
}  // namespace vrd
