/*
 * Checks the default contents that the defaults code writes into the program's image: the cold
 * start, the band's test frequencies, the key tables, a cleared image, new data and the upgrade of
 * older data. A test sets the bytes and g_edit flags that steer a default, calls the function and
 * compares raw bytes at literal offsets. The expected values therefore pin the layout as well as
 * the content.
 */
#include "data/defaults.h"
#include "data/model.h"
#include "data/tables.h"
#include "support/data_fixture.h"

namespace vrd::data_test {
namespace {

using DefaultsTest = ImageFixture;

// Nothing checks the range: at + n must stay within the image.
std::vector<uint8_t> bytes_at(uint16_t at, int n) { return {g_image.bytes + at, g_image.bytes + at + n}; }

// Leaves out the terminating zero, because the text fields in the image have none: the model code
// fills 0x00A7 to 0x00AB and the band type follows at once in 0x00AC.
std::vector<uint8_t> text(const char* t) { return {t, t + std::strlen(t)}; }

TEST_F(DefaultsTest, ColdStartGivesQm612OnBand4WithMobileKeys) {
    default_data(true);
    EXPECT_EQ(bytes_at(0x00A7, 5), text("M0612"));
    EXPECT_EQ(image_model_index(program_view()), 2);
    EXPECT_EQ(g_image.bytes[0x00AC], 0x04);
    EXPECT_EQ(g_image.bytes[0x00AE] & 0x0F, 1);
    EXPECT_EQ(g_edit.mobile, 1);
    EXPECT_EQ(g_edit.edit_menu, 1);
    EXPECT_EQ(bytes_at(0x00BB, 5), text("V3.01"));

    // Band 4 test frequencies: 160.05000 / 160.10000 "62" first, 160.40000 "52" sixth.
    EXPECT_EQ(bytes_at(0x0140, 10), (std::vector<uint8_t>{0x00, 0x50, 0x00, 0x16, 0x00, 0x00, 0x01, 0x16, '6', '2'}));
    // An entry is ten bytes, two frequencies of four bytes and two code characters, so the sixth
    // starts at 50. Digit pairs run lowest first: 00 00 04 16 reads 16 04 00 00, or 160.40000.
    EXPECT_EQ(bytes_at(0x0140 + 50, 10), (std::vector<uint8_t>{0x00, 0x00, 0x04, 0x16, 0x00, 0x00, 0x04, 0x16, '5', '2'}));
    EXPECT_EQ(bytes_at(0x0140 + 60, 100), std::vector<uint8_t>(100, 0xFF));

    EXPECT_EQ(bytes_at(0x0110, 11), text("OO78O@OKJQP"));
    EXPECT_EQ(g_image.bytes[0x0124], 'O');
    EXPECT_EQ(bytes_at(0x011B, 9), text("OOOOOOOOO"));
    EXPECT_EQ(bytes_at(0x0130, 16), text("OOOOOOOOOOOOOOOO"));
    EXPECT_EQ(g_image.bytes[0x0100], 0x20);
    EXPECT_EQ(g_image.bytes[0x010F], 0x2F);
    EXPECT_TRUE(g_image.bytes[0x0090] & 0x40);
    EXPECT_EQ(g_image.bytes[0x008A], 8);

    // Header, DTMF, the settings blocks and a tone set record.
    EXPECT_EQ(g_image.word(0x0023), 2000);
    EXPECT_EQ(g_image.word(0x0034), 0x0C51);
    EXPECT_EQ(g_image.bytes[0x002F], 0xF7);
    EXPECT_EQ(bytes_at(0x00C0, 14), text("159D   A68*   "));
    EXPECT_EQ(g_image.word(0x6000 + 15), 10000);
    EXPECT_EQ(g_image.bytes[0x6043], 90);
    EXPECT_EQ(g_image.word(0x6100 + 3), 1800);
    EXPECT_EQ(g_image.word(0x0840 + 16), 0x1779);
    EXPECT_EQ(g_image.word(0x0840 + 21), 10);
    EXPECT_EQ(g_image.bytes[0x0840 + 23], 0xFD);

    // No groups or channels.
    for (int w = 0; w < 6; ++w) EXPECT_EQ(g_image.word(uint16_t(2 * w)), 0xFFFF);
}

TEST_F(DefaultsTest, BandTablePerBandTypeAndKind) {
    struct Case {
        uint8_t type;
        uint8_t mobile;
        int entries;
        uint32_t first_rx;  // packed digits
    };
    const Case cases[] = {
        {4, 1, 6, 0x16005000}, {5, 0, 6, 0x14905000}, {6, 1, 6, 0x47005000},
        {7, 1, 6, 0x49855000}, {7, 0, 6, 0x49105000}, {8, 0, 6, 0x41805000},
        {9, 1, 10, 0x85105000}, {10, 0, 10, 0x93502500}, {3, 1, 0, 0}, {11, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        g_image.bytes[0x00AC] = c.type;
        g_edit.mobile = c.mobile;
        // Zeros first, so that an 0xFF in an unused entry must come from the call itself.
        std::memset(g_image.bytes + 0x0140, 0x00, 160);
        band_default_table(program_view());
        for (int e = 0; e < 16; ++e) {
            // An entry counts as used when its first byte is not 0xFF; types 3 and 11 have no
            // defaults and leave all sixteen empty.
            EXPECT_EQ(g_image.bytes[0x0140 + 10 * e] != 0xFF, e < c.entries) << "entry " << e;
        }
        if (c.entries > 0) {
            // Joins two little-endian words, low one first: for type 4 the bytes 00 50 00 16 give
            // 0x5000 and 0x1600, together 0x16005000.
            EXPECT_EQ(uint32_t(g_image.word(0x0140)) | uint32_t(g_image.word(0x0142)) << 16, c.first_rx);
        }
    }
    // The 900 MHz entries all take code "55".
    g_image.bytes[0x00AC] = 10;
    band_default_table(program_view());
    EXPECT_EQ(bytes_at(0x0140 + 90 + 8, 2), text("55"));
}

TEST_F(DefaultsTest, PortableKeyDefaults) {
    g_edit.mobile = 0;
    key_function_defaults(program_view());
    EXPECT_EQ(bytes_at(0x0110, 11), text("O78:O@OOOOO"));
    EXPECT_EQ(g_image.bytes[0x0124], 0xA2);
}

TEST_F(DefaultsTest, ClearImageKeepsTheModelAnswerAndItsMirrorBit) {
    std::memset(g_image.bytes, 0x00, kImageSize);
    g_image.bytes[0x5800] = 0x08;
    clear_image(g_image);
    EXPECT_EQ(g_image.bytes[0x00A6], 0x00);
    EXPECT_EQ(g_image.bytes[0x5800], 0xFF);
    for (int i = 0; i < kImageSize; ++i) {
        if (i != 0x00A6) {
            ASSERT_EQ(g_image.bytes[i], 0xFF) << i;
        }
    }

    // 0xF7 has only bit 3 clear and must stay so, while 0x08 above became 0xFF: clearing sets the
    // other seven bits and keeps bit 3, the mirror of the answer at 0x00A6.
    g_image.bytes[0x5800] = 0xF7;
    clear_image(g_image);
    EXPECT_EQ(g_image.bytes[0x5800], 0xF7);
}

TEST_F(DefaultsTest, NewDataKeepsModelAndBandAndEmptiesTheTables) {
    default_data(true);
    std::memcpy(g_image.bytes + 0x00A7, "P0214", 5);
    g_image.bytes[0x00AC] = 0x07;
    g_image.bytes[0x00AE] = 0x81;
    g_edit.mobile = 0;
    // Something for new_data to remove; the file name and serial flag below are set for the same
    // reason.
    ASSERT_EQ(add_channel(g_image, 4, 0), 0);
    std::strcpy(g_edit.data_file, "MINE.DAT");
    g_edit.serial_valid = 1;

    new_data();
    EXPECT_EQ(bytes_at(0x00A7, 6), (std::vector<uint8_t>{'P', '0', '2', '1', '4', 0x07}));
    EXPECT_EQ(g_image.bytes[0x00AE], 0xC1);  // bit 6 set, conventional
    EXPECT_EQ(channel_exists(g_image, 4, 0), 0);
    EXPECT_EQ(g_image.bytes[0x000F], 0xFF);
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
    EXPECT_EQ(g_edit.serial_valid, 0);
    EXPECT_EQ(bytes_at(0x0140, 4), (std::vector<uint8_t>{0x00, 0x50, 0x10, 0x49}));  // band 7 portable
    EXPECT_EQ(bytes_at(0x0110, 11), text("O78:O@OOOOO"));
}

TEST_F(DefaultsTest, UpgradeOfOlderData) {
    struct Case {
        const char* version;
        uint8_t system;
        bool step3;
        bool tone_sets;
    };
    const Case cases[] = {
        {"V3.01", 1, false, false},
        {"V1.00", 2, true, false},
        {"V1.00", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " system " + std::to_string(c.system));
        // A fresh image for each case, or values written by the case before would pass for
        // upgraded ones.
        reset_image_and_state();
        std::memcpy(g_image.bytes + 0x00BB, c.version, 5);
        g_image.bytes[0x00AE] = uint8_t(0x80 | c.system);
        g_image.bytes[0x00FF] = 0x00;
        upgrade_older_data(g_image);
        EXPECT_EQ(g_image.bytes[0x01E7], c.step3 ? 0 : 0xFF);
        EXPECT_EQ(g_image.bytes[0x01E8], c.step3 ? 10 : 0xFF);
        EXPECT_EQ(g_image.word(0x0252), c.step3 ? 5 : 0xFFFF);
        // Among these cases only V1.00 with system 1 gets tone sets; system 2 of the same version
        // gets the values above alone.
        EXPECT_EQ(g_image.word(0x0820), c.tone_sets ? 0x0C51 : 0xFFFF);
        EXPECT_EQ(g_image.word(0x003C), c.tone_sets ? 10 : 0xFFFF);
    }
}

}  // namespace
}  // namespace vrd::data_test
