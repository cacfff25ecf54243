// The list operations through the whole program on key scripts: channel
// copy to one or more targets, group copy with the 250-channel limit, the
// target number fields, the transmit frequency and tone dialogs, and the
// gaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "support/program_run.h"
#include "support/program_run_state.h"

namespace vrd {
namespace {

// Runs key scripts against the list's copy, transmit value and gap commands, then checks the
// records in g_image and the screens kept by "snap". A test builds an image, calls
// write_start_state to fix the cursor, and calls run; the state is written after the image is
// complete. Helper arguments are zero-based, while typed keys and the number bytes in a record are
// one-based, so index 6 is group 7. A channel that does not exist has offset 0, which becomes a
// null record.
uint8_t* record_of(uint8_t g, uint8_t c) {
    const uint16_t at = channel_record_offset(g_image, g, c);
    return at ? g_image.bytes + at : nullptr;
}

// Returns a copy, so bytes taken before run can still be compared once the image has changed. A
// missing channel gives an empty vector, which makes a comparison fail instead of reading through
// null.
std::vector<uint8_t> record_bytes(uint8_t g, uint8_t c) {
    const uint8_t* r = record_of(g, c);
    return r ? std::vector<uint8_t>(r, r + kChannelRecordSize) : std::vector<uint8_t>{};
}

// Gives the numbers as a user types them, one-based and ascending, although the lookup is
// zero-based.
std::vector<int> channels_of(uint8_t g) {
    std::vector<int> out;
    for (int c = 0; c < kMaxChannels; ++c)
        if (channel_exists(g_image, g, uint8_t(c))) out.push_back(c + 1);
    return out;
}

struct ListOperations : ProgramRun {
    // Left open on purpose: the scripts end in the dialog they check.
    ListOperations() { leftovers = leaves_windows_open; }

    bool shown(int n, const std::string& text) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Fills the image up to 250 channels in groups 100 and up, leaving
    // the groups below alone.
    static void fill_to_250() {
        // Both loops test the total, so the last group may be partly filled: from 2 channels, 248
        // more fill groups 100 to 123 and put 8 in group 124. A failed ASSERT returns from this
        // helper, which also keeps the loop from running on.
        for (int g = 100; total_channels(g_image) < kMaxChannels; ++g)
            for (int c = 0; c < 10 && total_channels(g_image) < kMaxChannels; ++c) ASSERT_TRUE(add_start_channel(uint8_t(g), uint8_t(c)));
    }
    // Channel 1 of group 1 with a name, a transmit frequency and options
    // of its own, and channel 3 plain.
    static void two_channels() {
        begin_start_image();
        ASSERT_TRUE(add_start_channel(0, 0));
        ASSERT_TRUE(add_start_channel(0, 2));
        uint8_t* rec = g_image.bytes + channel_record_offset(g_image, 0, 0);
        std::memcpy(rec + channel_name, "Source    ", kNameSize);
        pack_frequency(rec + channel_tx_freq, 14700000);
        rec[channel_tx_step] = '6';
        rec[channel_six_state] = '2';
        rec[channel_flag_byte] = 0x5A;
        // The cleared flag is what later shows that a copy takes the flag over from its source.
        channel_flag(g_image, 0, 0, flag_clear);
    }
};

// The dialog stays open after a copy, so F2 steps the target number up and Enter copies again.
// Channel 2 is skipped and must not appear.
TEST_F(ListOperations, ChannelCopyReplacesTheTargetAndRepeats) {
    two_channels();
    const std::vector<uint8_t> source = record_bytes(0, 0);
    write_start_state({0, 0, 0, 0});
    // Onto channel 3, which exists; then with F2 onto 4 and 5.
    run("S-F3 \"3\" Enter F2 Enter F2 Enter snap Esc");
    for (int c : {2, 3, 4}) {
        std::vector<uint8_t> expected = source;
        // The number byte is the one allowed difference from the source; the group byte stays
        // equal because the target is in the same group.
        expected[channel_number] = uint8_t(c + 1);
        EXPECT_EQ(record_bytes(0, uint8_t(c)), expected) << "channel " << c + 1;
        EXPECT_EQ(channel_flag(g_image, 0, uint8_t(c)), 0) << "channel " << c + 1;
    }
    EXPECT_EQ(channels_of(0), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_TRUE(shown(1, "Grp   1 Chan   1 ---->  Grp [  1] Chan [  5]"));
}

TEST_F(ListOperations, ChannelCopyToItselfOrToAnotherGroupNumber) {
    two_channels();
    const std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);
    write_start_state({0, 0, 0, 0});
    // Nothing is typed, so the target is still the source channel itself and the whole image has
    // to stay byte for byte the same.
    run("S-F3 Enter Enter Esc");
    EXPECT_EQ(std::memcmp(before.data(), g_image.bytes, kImageSize), 0);

    two_channels();
    write_start_state({0, 0, 0, 0});
    // The group field first: Enter there moves on to the channel field.
    run("S-F3 Left \"7\" Enter \"9\" Enter Esc");
    ASSERT_EQ(channels_of(6), (std::vector<int>{9}));
    // A copy into another group must rewrite both number bytes in the record, or it would still
    // claim to be channel 1 of group 1.
    EXPECT_EQ(record_of(6, 8)[channel_group], 7);
    EXPECT_EQ(record_of(6, 8)[channel_number], 9);
}

TEST_F(ListOperations, AtTwoHundredAndFiftyChannelsOnlyExistingTargetsTakeACopy) {
    two_channels();
    fill_to_250();
    const std::vector<uint8_t> source = record_bytes(0, 0);
    write_start_state({0, 0, 0, 0});
    // Channel 2 does not exist, so copying there would need a 251st record and brings the message,
    // which Enter closes. Channel 3 exists and is overwritten, leaving the total at 250.
    run("S-F3 \"2\" Enter snap Enter \"3\" Enter Esc");
    EXPECT_TRUE(shown(1, "No more than 250 channels allowed."));
    EXPECT_EQ(channel_exists(g_image, 0, 1), 0);
    EXPECT_EQ(total_channels(g_image), kMaxChannels);
    std::vector<uint8_t> expected = source;
    expected[channel_number] = 3;
    EXPECT_EQ(record_bytes(0, 2), expected);
}

TEST_F(ListOperations, TargetNumbersStepRoundAndAreLimited) {
    struct Case {
        const char* keys;
        const char* target;  // the channel field as shown
        bool space_error;
    };
    // F2 after 250 goes round to 1, and S-F2 from the proposed 1 goes round to 250. Typed numbers
    // are limited instead of wrapped: 0 becomes 1 and 999 becomes 250.
    const Case cases[] = {
        {"\"250\" Enter F2", "  1", false},
        {"S-F2", "250", false},
        {"\"0\" Enter", "  1", false},
        {"\"999\" Enter", "250", false},
        {"\"1 2\" Enter", "  1", true},
    };
    for (const Case& k : cases) {
        // Built anew for each case, because a copy to channel 250 leaves a channel behind.
        begin_start_image();
        ASSERT_TRUE(add_start_channel(0, 0));
        write_start_state({0, 0, 0, 0});
        run(std::string("S-F3 ") + k.keys + " snap");
        EXPECT_EQ(shown(1, "Spaces are not allowed here."), k.space_error) << k.keys;
        if (!k.space_error) {
            // The last bracket on the line opens the channel field, as the group field comes
            // before it: "Grp [  1] Chan [  5]" yields "  5".
            const std::string row = snap(1)[9];
            EXPECT_EQ(row.substr(row.rfind("[") + 1, 3), k.target) << k.keys;
        }
    }
}

TEST_F(ListOperations, GroupCopyReplacesTheTargetGroupWithinTheLimit) {
    begin_start_image();
    // Source group 3 holds channels 1, 2 and 7; target group 5 holds 1, 3, 4, 5 and 6. Channels 3
    // to 6 must vanish, so a copy that merely merged the groups would fail.
    for (int c : {0, 1, 6}) ASSERT_TRUE(add_start_channel(2, uint8_t(c)));
    for (int c : {0, 2, 3, 4, 5}) ASSERT_TRUE(add_start_channel(4, uint8_t(c)));
    std::memcpy(g_image.bytes + group_record_offset(g_image, 2) + group_name, "Three     ", kNameSize);
    g_image.bytes[group_record_offset(g_image, 2) + group_ref_group] = 3;
    g_image.bytes[group_record_offset(g_image, 2) + group_ref_channel] = 7;
    group_flag(g_image, 2, flag_clear);
    fill_to_250();
    write_start_state({2, 0, 0, 0});
    // 250 + 3 - 5 = 248: allowed.
    run("S-F8 \"5\" Enter Esc");
    EXPECT_EQ(channels_of(4), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(total_channels(g_image), 248);
    const uint8_t* target = g_image.bytes + group_record_offset(g_image, 4);
    const uint8_t* source = g_image.bytes + group_record_offset(g_image, 2);
    EXPECT_EQ(target[group_number], 5);
    // Skips the first byte, the group number, and wants the rest equal. The reference to group 3,
    // channel 7 is therefore carried over unchanged and not turned towards group 5.
    EXPECT_EQ(std::memcmp(target + 1, source + 1, kGroupRecordSize - 1), 0);
    EXPECT_EQ(group_flag(g_image, 4), 0);
    EXPECT_EQ(record_of(4, 6)[channel_group], 5);

    // The other way, 248 + 3 - 0 = 251: refused.
    write_start_state({2, 0, 0, 0});
    // These two bring the total from 248 back to 250. Group 9 is empty and frees nothing, so three
    // more channels would make 253.
    ASSERT_TRUE(add_start_channel(99, 0));
    ASSERT_TRUE(add_start_channel(99, 1));
    write_start_state({2, 0, 0, 0});
    run("S-F8 \"9\" Enter snap Enter Esc");
    EXPECT_TRUE(shown(1, "No more than 250 channels allowed."));
    EXPECT_EQ(channels_of(8), std::vector<int>{});
}

TEST_F(ListOperations, SetTransmitFrequencyAndToneProposeTheReceiveValue) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    // Tones are stored in tenths, so 1000 is shown as 100.0.
    g_image.set_word(uint16_t(channel_record_offset(g_image, 0, 0) + channel_rx_tone), 1000);
    write_start_state({0, 0, 0, 0});
    // Enter accepts the proposed receive value in both dialogs. The frequency is stored as a whole
    // number with five decimals, 146.52000 as 14652000.
    run("S-F4 snap Enter S-F5 snap Enter");
    EXPECT_EQ(column_of(snap(1)[10], "[146.52000] ----> [146.52000]"), 32);
    const uint8_t* rec = record_of(0, 0);
    EXPECT_EQ(frequency_units(rec + channel_tx_freq), 14652000);
    EXPECT_EQ(column_of(snap(2)[10], "[100.0]    ---->   [100.0]"), 34);
    EXPECT_EQ(g_image.word(uint16_t(rec - g_image.bytes + channel_tx_tone)), 1000);
    EXPECT_NE(snap(0)[7].find("146.52000   146.52000 100.0 100.0"), std::string::npos);

    // Esc leaves the transmit values alone.
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    write_start_state({0, 0, 0, 0});
    run("S-F4 \"150\" Esc");
    EXPECT_EQ(frequency_unset(record_of(0, 0) + channel_tx_freq), 1);
}

TEST_F(ListOperations, GapsRenumberTheGroupFromTheCursor) {
    begin_start_image();
    for (int c : {0, 1, 3}) ASSERT_TRUE(add_start_channel(0, uint8_t(c)));
    // The cursor is on channel 2. Opening a gap moves 2 and 4 up to 3 and 5 and leaves channel 1
    // alone; closing it from the now empty channel 2 moves them back to 2 and 4.
    write_start_state({0, 1, 1, 0});
    run("S-F9");
    EXPECT_EQ(channels_of(0), (std::vector<int>{1, 3, 5}));
    write_start_state({0, 1, 1, 0});
    run("S-F10");
    EXPECT_EQ(channels_of(0), (std::vector<int>{1, 2, 4}));
}

}  // namespace
}  // namespace vrd
