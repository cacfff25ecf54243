/*
 * Checks how the model code, band type and system byte in the image turn into a model index, a
 * name, a band text and menu rows, and what a change of model does to the rest of the image. For a
 * change, model_change_check tells which lines to show and whether the tables go,
 * apply_model_change writes the image and flags, and commit_model_change can ask first and leaves
 * the image alone on a refusal. The tests share g_image and g_edit and often compare bytes at
 * literal offsets.
 */
#include "data/defaults.h"
#include "data/model.h"
#include "data/tables.h"
#include "support/data_fixture.h"

namespace vrd::data_test {
namespace {

using ModelTest = ImageFixture;

const uint8_t* code4(const char* code5) { return reinterpret_cast<const uint8_t*>(code5) + 1; }

// Writes the bytes only. The mobile and trunked flags in g_edit stay as they were until a call
// such as derived_flags_after_change sets them.
void set_model(const char* code5, uint8_t band, uint8_t system_byte) {
    std::memcpy(g_image.bytes + 0x00A7, code5, 5);
    g_image.bytes[0x00AC] = band;
    g_image.bytes[0x00AE] = system_byte;
}

TEST_F(ModelTest, ModelIndexOfCodes) {
    struct Case {
        const char* code;
        uint8_t index;
        uint8_t index_v100;
    };
    const Case cases[] = {
        {"M0616", 0, 255}, {"MG617", 1, 255}, {"M0612", 2, 2}, {"MG614", 3, 3},
        {"P0212", 4, 4},   {"PG214", 5, 5},   {"PG216", 6, 6}, {"PG217", 7, 7},
        {"X0612", 2, 2},   // the first character is not compared
        {"M0618", 255, 255}, {"\xFF\xFF\xFF\xFF\xFF", 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g_edit.v100_mode = 0;
        EXPECT_EQ(model_index(program_view(), code4(c.code)), c.index);
        // In this mode the 616 and 617 codes are unknown too and give 255; the other indexes stay
        // the same.
        g_edit.v100_mode = 1;
        EXPECT_EQ(model_index(program_view(), code4(c.code)), c.index_v100);
    }
}

TEST_F(ModelTest, ModelNameAndBandText) {
    struct Case {
        const char* code;
        uint8_t band;
        uint8_t system_byte;
        const char* name;
        const char* band_text;
    };
    // The H is added for the 612 and 614 mobiles when bit 7 of the system byte is clear: 0x01
    // gives QM-612H, 0x81 gives QM-612. The 214 and the 616 go without it even then.
    const Case cases[] = {
        {"M0612", 0x04, 0x81, "QM-612", "VHF : 146 - 174MHz"},
        {"M0612", 0x05, 0x01, "QM-612H", "VHF : 136 - 162MHz"},
        {"M0614", 0x07, 0x01, "QM-614H", "UHF : 485 - 512MHz"},
        {"P0214", 0x07, 0x01, "QM-214", "UHF : 470 - 512MHz"},
        {"P0214", 0x08, 0x81, "QM-214", "UHF : 400 - 430MHz"},
        {"M0616", 0x09, 0x02, "QM-616", "800MHz"},
        {"PG217", 0x0A, 0x02, "QM-217", "900MHz"},
        {"ZZZZZ", 0x04, 0x81, "", "VHF : 146 - 174MHz"},
        {"M0612", 0x0B, 0x81, "QM-612", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_model(c.code, c.band, c.system_byte);
        // Filled beforehand to tell an empty name that was written from a buffer left alone. The
        // band text below is the reverse: a band type outside the table must leave it as it was.
        char name[16] = "x";
        model_name(program_view(), name);
        EXPECT_STREQ(name, c.name);
        char band[32] = "unchanged";
        band_text(program_view(), band);
        EXPECT_STREQ(band, c.band_text);
    }
}

TEST_F(ModelTest, MenuRowsAndLines) {
    for (int row = 0; row < 8; ++row) EXPECT_EQ(row_of_model(model_of_row(row)), row);
    // Rows and model indexes differ: the first row is QM-612, index 2, and QM-616, index 0, comes
    // fifth. An unknown model falls back to the first row.
    EXPECT_EQ(model_of_row(0), 2);
    EXPECT_EQ(model_of_row(4), 0);
    EXPECT_EQ(row_of_model(255), 0);
    EXPECT_EQ(model_menu_rows(program_view()), 8);
    set_model("PG216", 0x09, 0x82);
    EXPECT_EQ(model_menu_start_row(program_view()), 6);
    g_edit.v100_mode = 1;
    EXPECT_EQ(model_menu_rows(program_view()), 4);
    EXPECT_EQ(model_menu_start_row(program_view()), 3);  // QM-216's row is not shown: the last row
    set_model("ZZZZZ", 0x09, 0x82);
    EXPECT_EQ(model_menu_start_row(program_view()), 0);

    char line[40];
    menu_line(line, sizeof line, 5);
    EXPECT_EQ(std::string(line).substr(0, 8), "6.QM-214");
    EXPECT_EQ(std::string(line).back(), ']');
    char tiny[4];
    // Four bytes hold three characters and the terminator, so the line is cut rather than written
    // past the end.
    menu_line(tiny, sizeof tiny, 0);
    EXPECT_STREQ(tiny, "1.Q");
}

// Each model's band types are in the band table with the model's band
// word; the VHF and UHF models are the ones with a band step, which list
// their test frequencies, and the bands without a range text are the ones
// with an FCC plan and ten default test frequencies.
TEST_F(ModelTest, ModelAndBandTablesAgree) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        const ModelEntry& e = kModels[m];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(model_is_mobile(m), m < 4);
        EXPECT_EQ(vhf_or_uhf_model(m), e.test_screen == test_by_frequency);
        // No band rows means a single band type without a choice. Otherwise the types follow on
        // from the first: QM-214 starts at 6, so its second row is type 7.
        const int types = e.band_rows ? e.band_rows : 1;
        for (int r = 0; r < types; ++r) {
            const BandEntry* b = band_entry(uint8_t(e.first_band_type + r));
            ASSERT_NE(b, nullptr);
            EXPECT_STREQ(b->word, e.band_word);
            EXPECT_EQ(b->range != nullptr, vhf_or_uhf_model(m));
            EXPECT_EQ(b->fcc_band >= 0, !vhf_or_uhf_model(m));
            const int entries = vhf_or_uhf_model(m) ? 6 : 10;
            EXPECT_EQ(b->mobile_tests.count, entries);
            EXPECT_EQ(b->portable_tests.count, entries);
        }
    }
    EXPECT_FALSE(model_is_mobile(kNoModel));
    EXPECT_EQ(band_entry(3), nullptr);
    EXPECT_EQ(band_entry(11), nullptr);
    EXPECT_EQ(band_entry(9)->fcc_band, 0);
    EXPECT_EQ(band_entry(10)->fcc_band, 1);
}

TEST_F(ModelTest, DerivedFlagsAfterChange) {
    set_model("P0212", 0x04, 0x82);
    // Both flags start wrong, so that the call has to correct them; handover_return then tells
    // that the trunked flag changed.
    g_edit.mobile = 1;
    g_edit.trunked = 0;
    derived_flags_after_change(true);
    EXPECT_EQ(g_edit.mobile, 0);
    EXPECT_EQ(g_edit.trunked, 1);
    EXPECT_EQ(g_edit.handover_return, 1);
    derived_flags_after_change(true);  // trunked flag unchanged
    EXPECT_EQ(g_edit.handover_return, 0);

    set_model("ZZZZZ", 0x04, 0x81);
    derived_flags_after_change(false);
    EXPECT_EQ(g_edit.mobile, 0);  // kept for an unknown model
    EXPECT_EQ(g_edit.trunked, 0);
}

TEST_F(ModelTest, FirstSelectionsFromTheImage) {
    set_model("P0214", 0x07, 0x82);
    // The top three bits are a pattern, not the number: 110 reads as signalling 2, and option 1 is
    // stored as 011 in ApplyQm214SecondBandRow.
    g_image.bytes[0x00AD] = 0xC0;  // 110
    g_image.bytes[0x00A6] = 0;
    EXPECT_EQ(band_row_of_image(g_image, 5), 1);
    EXPECT_EQ(band_row_of_image(g_image, 2), 0);  // type 7 is no VHF row
    EXPECT_EQ(signalling_of_image(g_image), 2);
    EXPECT_EQ(answer_of_image(g_image), 0);
    EXPECT_EQ(system_type_of_image(g_image), 1);
}

// The cold-start image with one channel in group 1.
void qm612_with_a_channel() {
    reset_image_and_state();
    default_data(true);
    g_image.bytes[0x00AE] |= 0x80;
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_EQ(add_channel(g_image, 0, 0), 0);
}

TEST_F(ModelTest, ChangeCheckLines) {
    struct Case {
        const char* what;
        // The initialisers below give model, band row, signalling, answer and system type in that
        // order, then a bool.
        ModelChange sel;
        std::vector<int> lines;
        bool deletes;
    };
    // The image: QM-612, band 4, conventional, answer 0xFF (second button).
    const Case cases[] = {
        {"same model", {2, 0, 0, 1, 0, false}, {}, false},
        {"VHF to UHF", {3, 0, 0, 1, 0, false}, {130}, true},
        {"to a portable UHF, other answer", {5, 1, 0, 0, 0, false}, {130, 928, 932}, true},
        {"band split only", {4, 1, 0, 1, 0, false}, {130, 928}, true},
        {"to trunked", {2, 0, 0, 1, 1, false}, {83}, false},
        {"to 800 MHz", {0, 0, 0, 1, 0, false}, {83}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qm612_with_a_channel();
        const ChangeCheck check = model_change_check(program_view(), c.sel);
        EXPECT_EQ(std::vector<int>(check.lines, check.lines + check.count), c.lines);
        EXPECT_EQ(check.delete_tables, c.deletes);
    }
}

TEST_F(ModelTest, ChangeBetween616And617KeepsTheTables) {
    default_data(true);
    set_model("M0616", 0x09, 0x82);
    ASSERT_EQ(add_channel(g_image, 0, 0), 0);
    const ChangeCheck check = model_change_check(program_view(), {1, 0, 0, 1, 1, true});
    ASSERT_EQ(check.count, 1);
    EXPECT_EQ(check.lines[0], 83);
    EXPECT_TRUE(commit_model_change({1, 0, 0, 1, 1, true}));
    EXPECT_EQ(channel_exists(g_image, 0, 0), 1);
    EXPECT_EQ(image_model_index(program_view()), 1);
    EXPECT_EQ(band_type(g_image), 10);
}

// File scope, because the dialog hook below captures nothing: g_asked counts its calls and g_agree
// is the answer it gives.
int g_asked = 0;
bool g_agree = false;

TEST_F(ModelTest, CommitAsksAndCancelChangesNothing) {
    qm612_with_a_channel();
    g_edit.serial_valid = 1;
    g_dialogs.confirm_model_change = [](const int*, int) {
        ++g_asked;
        return g_agree;
    };
    const std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);
    g_agree = false;
    EXPECT_FALSE(commit_model_change({3, 2, 0, 1, 0, false}));
    EXPECT_EQ(std::vector<uint8_t>(g_image.bytes, g_image.bytes + kImageSize), before);

    g_agree = true;
    EXPECT_TRUE(commit_model_change({3, 2, 0, 1, 0, false}));
    // The hook is global and would go on answering for later tests.
    g_dialogs.confirm_model_change = nullptr;
    EXPECT_EQ(g_asked, 2);
    EXPECT_EQ(channel_exists(g_image, 0, 0), 0);
    EXPECT_EQ(g_image.word(0x0002), 0xFFFF);
    EXPECT_EQ(g_edit.serial_valid, 0);
    // Row 2 counts from the model's first band type, 6, which gives 8.
    EXPECT_EQ(band_type(g_image), 8);
    EXPECT_EQ(g_image.bytes[0x0143], 0x41);  // 418.05000 of the band 8 table
}

TEST_F(ModelTest, ApplyQm214SecondBandRow) {
    default_data(true);
    apply_model_change(program_view(), {5, 1, 1, 0, 0, false});
    char name[16];
    model_name(program_view(), name);
    EXPECT_STREQ(name, "QM-214");
    EXPECT_EQ(band_type(g_image), 7);
    char band[32];
    band_text(program_view(), band);
    EXPECT_STREQ(band, "UHF : 470 - 512MHz");
    EXPECT_EQ(g_image.bytes[0x00AE] & 0x8F, 0x81);  // conventional, bit 7 set
    EXPECT_EQ(g_image.bytes[0x00AD] >> 5, 0x3);    // option 1
    EXPECT_EQ(g_edit.mobile, 0);
    EXPECT_EQ(g_edit.option1, 1);
    // Offset 1 is the first that tells the two key tables apart: portables have '7' there and
    // mobiles 'O', while both start with 'O'.
    EXPECT_EQ(g_image.bytes[0x0110 + 1], '7');     // portable key defaults
    EXPECT_EQ(g_image.bytes[0x00A6], 0);
    EXPECT_EQ(g_image.bytes[0x5800] & 0x08, 0);
    EXPECT_EQ(g_image.bytes[0x6100 + 7], 0xFF);    // the answer changed
    EXPECT_EQ(g_image.word(0x6100 + 3), 1800);
    EXPECT_EQ(g_image.bytes[0x6100 + 15] & 0x3E, 0x3E);
    EXPECT_EQ(g_image.bytes[0x0140 + 3], 0x49);    // band 7 portable table: 491.05000
}

TEST_F(ModelTest, ApplyResetsFunctionsTheSignallingNoLongerAllows) {
    default_data(true);
    g_image.bytes[0x0110 + 9] = 'M';  // slot 9, a mobile row
    g_image.bytes[0x0130 + 3] = 'D';
    g_image.bytes[0x0130 + 4] = 'M';
    g_image.bytes[0x01ED] = 0;
    apply_model_change(program_view(), {3, 0, 2, 1, 0, false});  // QM-614 with option 2
    // Back to the default of this very slot, 'Q' in the mobile key table, whereas the run at
    // 0x0130 defaults to 'O' throughout.
    EXPECT_EQ(g_image.bytes[0x0110 + 9], 'Q');
    EXPECT_EQ(g_image.bytes[0x0130 + 3], 'O');
    EXPECT_EQ(g_image.bytes[0x0130 + 4], 'O');
    EXPECT_EQ(g_image.bytes[0x01ED], 0xFF);
}

TEST_F(ModelTest, PortableClearsChannelNumberBytesAbove4) {
    qm612_with_a_channel();
    // The offset still holds after the change, because the band stays the same and the tables are
    // kept.
    const uint16_t rec = channel_record_offset(g_image, 0, 0);
    g_image.bytes[rec + 30] = 5;
    apply_model_change(program_view(), {4, 0, 0, 1, 0, false});  // QM-212, same band
    EXPECT_EQ(g_image.bytes[rec + 30], 0xFF);
    EXPECT_EQ(channel_exists(g_image, 0, 0), 1);
}

}  // namespace
}  // namespace vrd::data_test
