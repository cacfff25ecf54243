// The text holds the whole data file: apply of a dump gives the file's
// bytes back and a dump of that gives the same text, on the defaults of
// every model, on files the program saved after random key scripts, on
// images with each table damaged in turn, and on random bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "support/temp_dir.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::round_trip_fault;

// The header is made from g_image as it stands at the call, so call this after the image has been
// set up or changed. The trailer is left as FileExtras starts it.
tool::FileExtras standard() {
    tool::FileExtras e;
    tool::standard_header(g_image, e.header);
    return e;
}

TEST(RoundTrip, EveryModelsDefaultsAndChannels) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        // Each model is tried twice, first with bare defaults and then with the three channels
        // that image_with_channels sets up in g_image.
        tool::new_image(program_view(), m);
        EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << kModels[m].name << " defaults";
        tool_test::image_with_channels(m);
        EXPECT_EQ(total_channels(g_image), 3) << kModels[m].name;
        EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << kModels[m].name << " with channels";
    }
}

// The finest VHF step, which the program's step word allows, is written
// with its step code and read back by it, or typed with --step.
TEST(RoundTrip, FinestStepFrequenciesAsTheStepWordStoresThem) {
    for (uint8_t m : {uint8_t(kDefaultModel), uint8_t(4)}) {  // the VHF mobile and portable
        tool_test::image_with_channels(m);
        // The option lets encode_frequency accept the finest step. It is needed only while the
        // frequencies are stored and is cleared again below, so the round trip has to manage with
        // the step code in the data.
        g_edit.step_option = 1;
        uint8_t* r = g_image.bytes + channel_record_offset(g_image, 1, 0);
        // encode_frequency writes the frequency bytes through its last argument and returns the
        // step code, which has to be stored beside them. The record is that of group 2 channel 1,
        // as indices count from 0.
        r[channel_rx_step] = encode_frequency(program_view(), "146.50125", step_set_rx, r + channel_rx_freq);
        r[channel_tx_step] = encode_frequency(program_view(), "146.50375", step_set_tx, r + channel_tx_freq);
        uint8_t* t = g_image.bytes + kTestTable + kPairSize * 15;
        t[pair_rx_step] = encode_frequency(program_view(), "151.00125", step_set_rx, t + pair_rx);
        g_edit.step_option = 0;
        // Makes sure the finest step was really used; with a coarser code the checks below would
        // test something else.
        ASSERT_EQ(r[channel_rx_step], '/');
        EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << kModels[m].name;
        const std::string text = tool::yaml_of(tool::outline(program_view(), standard()));
        // The indent tells the two places apart: eight spaces for a field of a channel, four for
        // one of a test entry.
        for (const char* line : {"        receive: 146.50125\n        receive_step: /\n", "        transmit: 146.50375\n        transmit_step: /\n",
                                 "    receive: 151.00125\n    receive_step: /\n"})
            EXPECT_NE(text.find(line), std::string::npos) << kModels[m].name << ": " << line;
    }

    // The receive frequency stands on the eighth line of this text, the line the error must name,
    // and has no receive_step beside it.
    const std::string typed = "base: defaults\nmodel:\n  model: QM-612\ngroups:\n  - group: 1\n    channels:\n"
                              "      - channel: 1\n        receive: 146.50125\n";
    tool::FileExtras extras;
    const std::vector<tool::TextError> without = tool::apply_text(program_view(), typed, extras);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].line, 8);
    EXPECT_EQ(without[0].message, "receive: 146.50125 MHz lies on no channel step of the band (the finest step needs --step, or its step code \"/\")");
    // The last argument plays the part of --step. The same text that was just refused is now
    // taken, and the step code "/" is stored though the text did not give it.
    ASSERT_TRUE(tool::apply_text(program_view(), typed, extras, true).empty());
    EXPECT_EQ(g_image.bytes[channel_record_offset(g_image, 0, 0) + channel_rx_step], '/');
}

// The test entries each model's test screen stores are written readable:
// by channel and offset on the 800 and 900 MHz models, whose screen
// encodes both frequencies with the band's one step set, and as typed on
// the others.
TEST(RoundTrip, TestEntriesAsTheirScreenStoresThem) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        tool::new_image(program_view(), m);
        // Clears whatever entries the defaults hold, so that the table has just the ones stored
        // below.
        std::memset(g_image.bytes + kTestTable, 0xFF, kPairSize * kTestEntries);
        const bool fcc = kModels[m].test_screen == test_by_fcc_channel;
        if (fcc) {
            const int band = fcc_band_of_image(g_image);
            const char* const channels[] = {"1", "2", "602", "603", "639", "700", "911"};
            for (int e = 0; e < int(std::size(channels)); ++e) {
                ASSERT_EQ(fcc_store_channel(program_view(), e, band, channels[e], 3), 0) << kModels[m].name << " channel " << channels[e];
                // The offset is changed e % 4 times: entries 0 and 4 keep the one they were stored
                // with, entry 3 has it changed three times and entry 6 twice. Entry 0 must stay
                // unchanged for the check on band type 9 below.
                for (int k = 0; k < e % 4; ++k) fcc_change_offset(program_view(), e, band, true);
            }
        } else {
            // The typed frequencies must lie in the model's band, so the band type picks the VHF
            // or the UHF list.
            const bool vhf = band_type(g_image) < 6;
            const char* const typed[][2] = {{"146.52", "151.625"}, {"155.34", ""}, {"162.5525", "162.5575"}};
            const char* const typed_uhf[][2] = {{"450.0125", "455.00625"}, {"462.5625", ""}, {"467.7125", "462.5"}};
            for (int e = 0; e < 3; ++e)
                for (uint8_t which = 0; which < 2; ++which) {
                    // The longest text, "455.00625", takes nine characters and a terminator, so it
                    // fits.
                    char text[16];
                    std::snprintf(text, sizeof text, "%s", vhf ? typed[e][which] : typed_uhf[e][which]);
                    // which is 0 for receive and 1 for transmit, so an entry's receive frequency
                    // is stored first. An empty text is skipped and leaves the transmit frequency
                    // unset.
                    if (*text) store_frequency(program_view(), text, 0, uint8_t(e), which, int(std::strlen(text)), true);
                }
        }
        const std::string text = tool::yaml_of(tool::outline(program_view(), standard()));
        // Cuts the test entries out of the text, because the search for !raw below is about them
        // and not about the rest of the file.
        std::string table = text.substr(text.find("test_frequencies:"));
        // Goes from line end to line end and cuts at the first line that does not start with a
        // space, which is where the next section begins. If the entries come last, the loop runs
        // out and the text is kept to its end.
        for (size_t at = table.find('\n'); at != std::string::npos && at + 1 < table.size(); at = table.find('\n', at + 1))
            if (table[at + 1] != ' ') {
                table.resize(at + 1);
                break;
            }
        EXPECT_EQ(table.find("!raw"), std::string::npos) << kModels[m].name << ":\n" << table.substr(0, 600);
        // The example is entry 0, channel 1 with its offset unchanged: it receives on 851.0125 MHz
        // and transmits 45 MHz lower, on 806.0125 MHz, both with step code 5.
        if (band_type(g_image) == 9) {
            EXPECT_NE(table.find("    receive: 851.01250\n    receive_step: 5\n    transmit: 806.01250\n    transmit_step: 5\n"),
                      std::string::npos)
                << table.substr(0, 300);
        }
        EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << kModels[m].name;
    }
}

// A channel's number byte the model does not offer goes out raw.
TEST(RoundTrip, ChannelNumbersTheModelDoesNotOfferAsTheyAreStored) {
    for (uint8_t m : {uint8_t(kDefaultModel), kModelQm214}) {
        tool_test::image_with_channels(m);
        // Number 5 is offered on a mobile and written plainly there; a portable offers 1 to 4, so
        // there it goes out as raw 05.
        g_image.bytes[channel_record_offset(g_image, 1, 0) + channel_number_byte] = 5;
        // Channel 3 gets 17, which neither model offers. Raw bytes are written in hex, so the text
        // shows 11.
        g_image.bytes[channel_record_offset(g_image, 1, 2) + channel_number_byte] = 17;
        const std::string text = tool::yaml_of(tool::outline(program_view(), standard()));
        const bool mobile = kModels[m].mobile;
        EXPECT_NE(text.find(mobile ? "        number: 5\n" : "        number: !raw 05\n"), std::string::npos) << kModels[m].name;
        EXPECT_NE(text.find("        number: !raw 11\n"), std::string::npos) << kModels[m].name;
        EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << kModels[m].name;
    }
}

// The screens store no transmit frequency without a receive frequency, and
// apply refuses one: a file that has one, on a channel or a test entry,
// has it written raw.
TEST(RoundTrip, ATransmitFrequencyWithoutItsReceiveFrequencyAsItIsStored) {
    tool_test::image_with_channels(kDefaultModel);
    uint8_t* r = g_image.bytes + channel_record_offset(g_image, 1, 0);
    // Only the receive side of the channel is unset; the transmit frequency that
    // image_with_channels gave it stays and is now without its partner.
    std::memset(r + channel_rx_freq, 0xFF, kFrequencySize);
    r[channel_rx_step] = 0xFF;
    uint8_t* t = g_image.bytes + kTestTable + kPairSize * 3;
    std::memset(t + pair_rx, 0xFF, kFrequencySize);
    // The entry keeps a step code without a receive frequency. It is the character '5', byte 0x35,
    // and so appears as "!raw 35" below.
    t[pair_rx_step] = '5';
    t[pair_tx_step] = encode_frequency(program_view(), "160.0", step_set_tx, t + pair_tx);
    const std::string text = tool::yaml_of(tool::outline(program_view(), standard()));
    // The channel's receive step is 0xFF, unset, so no receive_step line stands between the two;
    // the test entry checked next does have one.
    EXPECT_NE(text.find("        receive: none\n        transmit: !raw"), std::string::npos);
    EXPECT_NE(text.find("    receive: none\n    receive_step: !raw 35\n    transmit: !raw"), std::string::npos);
    EXPECT_EQ(round_trip_fault(program_view(), standard()), "");
}

// Each damage leaves the tables unreadable as groups and channels; the
// text then carries them as bytes, and still loses nothing.
struct Damage {
    // The name goes into the failure message. Damages that are not random ignore the generator
    // they are given.
    const char* name;
    void (*apply)(std::mt19937& rng);
};

// Both helpers point straight into g_image and count from 0 without a bounds check; a write
// through them changes the image the round trip then reads.
uint8_t* entry_at(int i) { return g_image.bytes + kEntryTable + kEntrySize * i; }
uint8_t* channel_rec(int r) { return g_image.bytes + kChannelTable + kChannelRecordSize * r; }

// The caller must keep at + size within the image, as nothing here checks it.
void scramble(uint16_t at, int size, std::mt19937& rng) {
    for (int i = 0; i < size; ++i) g_image.bytes[at + i] = uint8_t(rng());
}

// The fixed damages count on what image_with_channels sets up: with three channels a counter of 2
// is one short, and record 100 is free. The random rows draw from one generator in turn, so adding
// or moving one changes the bytes that later rows get.
const Damage kDamages[] = {
    {"group counter out of range", [](std::mt19937&) { g_image.byte(kGroupCounter) = 251; }},
    {"channel counter one short", [](std::mt19937&) { g_image.byte(kChannelCounter) = 2; }},
    {"entries out of order", [](std::mt19937&) { std::swap_ranges(entry_at(0), entry_at(1), entry_at(1)); }},
    {"entry record index beyond the table", [](std::mt19937&) { entry_at(1)[entry_channel_record] = 250; }},
    {"two entries share a record", [](std::mt19937&) { entry_at(1)[entry_channel_record] = entry_at(0)[entry_channel_record]; }},
    {"record names another channel", [](std::mt19937&) { channel_rec(0)[channel_number] = 9; }},
    {"group record count wrong", [](std::mt19937&) { g_image.bytes[kGroupTable + group_count] = 7; }},
    {"stray bytes in a free record", [](std::mt19937&) { channel_rec(100)[5] = 0; }},
    {"directory word changed", [](std::mt19937&) { g_image.bytes[kDirectory.at + 3] = 0x70; }},
    {"entry region random", [](std::mt19937& rng) { scramble(kEntryRegion.at, kEntryRegion.size, rng); }},
    {"group region random", [](std::mt19937& rng) { scramble(kGroupRegion.at, kGroupRegion.size, rng); }},
    {"channel region random", [](std::mt19937& rng) { scramble(kChannelRegion.at, kChannelRegion.size, rng); }},
    {"flag bitmaps random", [](std::mt19937& rng) { scramble(kFlagBitmaps.at, kFlagBitmaps.size, rng); }},
    {"test table random", [](std::mt19937& rng) { scramble(kTestTable, kTestTableRun.size, rng); }},
    {"channel fields random", [](std::mt19937& rng) { scramble(uint16_t(channel_rec(0) - g_image.bytes) + channel_name, 32, rng); }},
    {"number bytes the model does not offer", [](std::mt19937&) { channel_rec(0)[channel_number_byte] = 5; channel_rec(1)[channel_number_byte] = 17; }},
    {"model block random", [](std::mt19937& rng) { scramble(kModelBlock.at, kModelBlock.size, rng); }},
};

TEST(RoundTrip, EachTableDamagedInTurn) {
    // A fixed seed makes the random damages the same on each run, so a failure can be repeated.
    std::mt19937 rng(18);
    for (const Damage& d : kDamages) {
        for (uint8_t m : {uint8_t(kDefaultModel), kModelQm214}) {
            // The image is set up afresh before each damage, so damages do not add up and a
            // failure belongs to the one named.
            tool_test::image_with_channels(m);
            d.apply(rng);
            EXPECT_EQ(round_trip_fault(program_view(), standard()), "") << d.name << ", " << kModels[m].name;
        }
    }
}

TEST(RoundTrip, RandomImagesHeadersAndTrailers) {
    std::mt19937 rng(2026);
    for (int n = 0; n < 60; ++n) {
        // This runs before the image is refilled, so the header is made from the image of the
        // round before. The round trip has to give back the header it is handed, whether or not it
        // suits the image.
        tool::FileExtras e = standard();
        // Mostly unset bytes, as real images are, with a share of random ones.
        const unsigned share = 1 + unsigned(rng() % 100);
        // With a share of 30, a byte is random when the draw is below 30 and 0xFF otherwise. The
        // share runs from 1 to 100, so some images may be random throughout.
        for (uint8_t& b : g_image.bytes) b = rng() % 100 < share ? uint8_t(rng()) : 0xFF;
        // Every third round has a header of random bytes, which cannot be worked out again from
        // the image and must therefore travel in the text.
        if (n % 3 == 0)
            for (uint8_t& b : e.header) b = uint8_t(rng());
        // Every fourth round has up to 299 bytes after the image, each of them the round's number;
        // the length may also come out as 0.
        if (n % 4 == 0) e.trailer.assign(size_t(rng() % 300), uint8_t(n));
        EXPECT_EQ(round_trip_fault(program_view(), e), "") << "random image " << n << " with " << share << "% random bytes";
    }
}

// A key script of words a user would type on the list screen and the
// edit screens, from a seed, then saved with F4.
std::string random_script(unsigned seed) {
    // Enter is listed twice to double its chance, to 2 in 32. Some entries are several keys long,
    // such as the ones with Alt, so that they are typed as a unit.
    static const char* const words[] = {
        "Enter", "Enter", "Down", "Up", "Left", "Right", "Home", "End", "Esc", "F2", "S-F2", "Ins", "Del", "PgDn", "PgUp",
        "Tab", "\"146.52\"", "\"151.625\"", "\"155.34\"", "\"162.55\"", "\"100\"", "\"D023\"", "\"D754I\"", "\"88.5\"",
        "\"Yard 7\"", "\"1\"", "S-F8", "S-F9", "F7", "F8", "Alt \"e\" Enter", "Alt \"e\" Down Enter",
    };
    std::mt19937 rng(seed);
    // The fixed opening types two frequencies before the random part, so that most scripts have
    // channels to work on.
    std::string s = "Enter \"146.52\" Enter Enter Down Home \"151.625\" Enter Enter Down Home ";
    for (int i = 0; i < 120; ++i) s += std::string(words[rng() % std::size(words)]) + " ";
    // The random keys may end on an inner screen, so several Esc come first to leave it; F4 then
    // saves, and "y" answers the question it asks.
    return s + "Esc Esc Esc Esc Esc F4 \"y\"\n";
}

TEST(RoundTrip, FilesTheProgramSavedAfterRandomKeyScripts) {
    // A script may end without a saved file, which is no failure, so these counts keep the test
    // from passing with too few files tried.
    int saved = 0, with_channels = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // A new directory for each seed means that a file found below was saved by this script and
        // not by an earlier one.
        TempDir dir;
        std::ofstream(dir.path / "keys") << random_script(seed);
        // The program runs as a process of its own with the new directory as its working
        // directory, where it reads the keys and saves its file.
        const std::string cmd = "cd '" + dir.path.string() + "' && '" VRD_EXE "' --keys keys >/dev/null 2>&1";
        (void)std::system(cmd.c_str());
        const std::string file = (dir.path / "VRD72M.DAT").string();
        // The program's exit status is not used; whether the file exists decides if this seed
        // counts.
        if (!std::filesystem::exists(file)) continue;
        ++saved;
        tool::DataFile f;
        ASSERT_EQ(tool::read_data(file, f), "") << "seed " << seed;
        // Counted only when the tables are sound as well, so these are files whose groups and
        // channels can be read as such.
        if (total_channels(f.image) > 0 && tables_sound(f.image, nullptr)) ++with_channels;
        // Here the header and trailer are those read from the file, not the ones standard() would
        // make, so what the program itself wrote is tested.
        EXPECT_EQ(round_trip_fault(f.view(), f.extras), "") << "seed " << seed;
    }
    EXPECT_GE(saved, 6) << "most scripts end in a saved file";
    EXPECT_GE(with_channels, 6) << "and most files hold channels";
}

}  // namespace
}  // namespace vrd
