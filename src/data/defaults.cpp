#include "data/defaults.h"

#include <cstring>

#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"

namespace vrd {
namespace {

struct WordValue {
    ImageWord field;
    uint16_t value;
};

// Header tone words, also restored by the upgrade of trunked data.
constexpr WordValue kHeaderToneWords[] = {
    {kHeaderToneANominal, 0x0C91}, {kHeaderToneAUpper, 0x0CD1}, {kHeaderToneALower, 0x0C51},
    {kHeaderToneBNominal, 0x2441}, {kHeaderToneBUpper, 0x24FB}, {kHeaderToneBLower, 0x2387},
    {kHeaderToneTime, 10},
};

// The default tone set record: its words by their byte in the record.
struct RecordWord {
    uint8_t at;
    uint16_t value;
};
constexpr RecordWord kToneSetWords[] = {
    {0, 0x0C51}, {2, 0x0CD1}, {4, 0x2387}, {6, 0x24FB}, {8, 0x1701},
    {10, 0x17F1}, {12, 0x0C91}, {14, 0x2441}, {16, 0x1779}, {21, 10},
};

uint8_t* img() { return g_image.bytes; }

void set_words(const WordValue* words, size_t count) {
    for (size_t i = 0; i < count; ++i) g_image.set_word(words[i].field, words[i].value);
}

template <size_t N>
void set_words(const WordValue (&words)[N]) {
    set_words(words, N);
}

void put_le32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

void header_tone_defaults() {
    set_words(kHeaderToneWords);
    g_image.byte(kHeaderToneBits) = 0xF7;
}

void common_defaults() {
    g_image.byte(kCommonItem0) = 0;
    g_image.byte(kFirstSubScreenRow3) = g_edit.mobile ? 8 : 0;
    g_image.set_word(kCommonItem6, 4000);
    g_image.set_bit(kCommonItem2, false);

    set_words({{kCommonItem16, 60}, {kCommonItem18, 0}, {kCommonItem19, 0}, {kCommonItem17, 0}});

    g_image.byte(kSecondSubScreenMode) = 0;
    g_image.byte(kCommonItem23) = 0;
    g_image.set_bit(kCommonItem21, false);
    g_image.set_bit(kFourthSubScreenBits, false);
    g_image.set_bit(kModeRow9, false);

    set_words({{kModeRow1, 1000}, {kModeRow2, 20}, {kModeRow3, 40}, {kModeRow4, 5}, {kModeRow5, 5}});
    g_image.byte(kB6000Byte67) = 90;
}

void header_defaults() {
    g_image.byte(kHeaderRow3) = '0';
    set_words({{kHeaderRow1, 500}, {kHeaderRow2, 2000}, {kHeaderRow4, 3}, {kHeaderRow5, 3}});
    g_image.byte(kHeaderRow6) = '0';
    header_tone_defaults();
}

void dtmf_defaults() {
    std::memcpy(g_image.run(kDtmfCode1), "159D   ", kDtmfCode1.size);
    std::memcpy(g_image.run(kDtmfCode2), "A68*   ", kDtmfCode2.size);
    set_words({{kDtmfRow13, 6}, {kDtmfRow14, 0}, {kDtmfRow15, 0}, {kDtmfRow7, 10}});
    g_image.set_bit(kCommonWordBit10, true);
    g_image.set_bit(kCommonWordBit9, false);
}

void settings_block_defaults() {
    set_words({{kB6000Word3, 1200}, {kB6000Word5, 400}, {kB6000Word7, 100}, {kB6000Word15, 10000},
               {kB6000Word17, 500}, {kB6000Word20, 0}, {kB6000Word22, 0}});
    g_image.byte(kB6000Byte9) = '3';
    g_image.byte(kB6000Byte19) = 3;
    g_image.byte(kB6000Byte24) = '0';
    g_image.byte(kB6000Byte27) = 0;
    g_image.byte(kB6000Byte14) = 2;
    g_image.byte(kB6000Byte32) &= uint8_t(~0x05);
    g_image.byte(kB6000Byte33) &= uint8_t(~0x07);

    g_image.byte(kB6100Byte1) = '2';
    g_image.byte(kB6100Byte2) = '1';
    set_words({{kB6100Word3, 1800}, {kB6100Word5, 0}});
}

}  // namespace

const char* key_function_slot_defaults(bool mobile) { return mobile ? kMobileKeyDefaults : kPortableKeyDefaults; }

void clear_image() {
    const uint8_t answer = g_image.byte(kAnswerByte);
    const bool property = g_image.bit(kPropertyBit);
    std::memset(img(), 0xFF, kImageSize);
    g_image.byte(kAnswerByte) = answer;
    g_image.set_bit(kPropertyBit, property);
}

void band_default_table() {
    g_image.fill(kTestTableRun, 0xFF);
    const BandEntry* band = band_entry(band_type());
    if (!band) return;
    const TestTable& t = g_edit.mobile ? band->mobile_tests : band->portable_tests;
    for (int i = 0; i < t.count; ++i) {
        uint8_t* e = img() + kTestTable + kPairSize * i;
        put_le32(e + pair_rx, t.entries[i].rx);
        put_le32(e + pair_tx, t.entries[i].tx);
        e[pair_rx_step] = uint8_t(t.entries[i].codes[0]);
        e[pair_tx_step] = uint8_t(t.entries[i].codes[1]);
    }
}

void key_function_defaults() {
    for (int n = 0; n < kKeyNumbers.size; ++n) img()[kKeyNumbers + n] = uint8_t(0x20 + n);
    std::memcpy(img() + kKeyFunctions, key_function_slot_defaults(g_edit.mobile), kKeyFunctionsSize);
    g_image.byte(kThreeWaySetting) = g_edit.mobile ? 'O' : 0xA2;
    g_image.byte(kKeyFunctionLast) = 'O';
    g_image.fill(kKeyFunctionsRest, 'O');
    g_image.set_bit(kKeypadNotInUse, true);
    std::memset(img() + kKeypadList, 'O', kKeypadListSize);
}

void tone_set_defaults() {
    for (int r = 0; r < kToneSetCount; ++r) {
        uint8_t* rec = img() + kToneSets + kToneSetSize * r;
        for (const RecordWord& w : kToneSetWords) {
            rec[w.at] = uint8_t(w.value);
            rec[w.at + 1] = uint8_t(w.value >> 8);
        }
        rec[tone_set_byte18] = '0';
        rec[tone_set_byte19] = 0xFF;
        rec[tone_set_byte20] = '0';
        rec[tone_set_bits] = uint8_t((rec[tone_set_bits] | 0x05) & ~0x02);
    }
}

void default_data(bool with_default_model) {
    g_edit.trunked = 0;
    g_edit.option1 = 0;
    g_edit.option2 = 0;
    recompute_directory();

    if (with_default_model) {
        std::memcpy(g_image.run(kModelCode), kModels[kDefaultModel].code, kModelCode.size);
        g_image.byte(kBandByte) = kModels[kDefaultModel].first_band_type;
        g_edit.mobile = kModels[kDefaultModel].mobile ? 1 : 0;
        g_image.byte(kAnswerByte) = 0xFF;
        clear_serial();
    }
    g_image.set_bits(kSystemTypeBits, kConventional);
    g_edit.header_option = 0;
    g_edit.edit_menu = 1;
    std::memcpy(g_image.run(kVersionText), g_edit.v100_mode ? "V1.00" : "V3.01", kVersionText.size);

    common_defaults();
    key_function_defaults();
    header_defaults();
    dtmf_defaults();
    settings_block_defaults();
    band_default_table();

    g_image.byte(kModeRow6) = 10;
    g_image.byte(kModeRow7) = 0;
    g_image.byte(kDtmfRow16) = 20;
    g_image.byte(kB6000Byte33) &= uint8_t(~0x08);
    tone_set_defaults();
}

void new_data() {
    uint8_t model[kModelBlockSize];
    std::memcpy(model, g_image.run(kModelBlock), kModelBlockSize);
    clear_image();
    std::memcpy(g_image.run(kModelBlock), model, kModelBlockSize);
    g_image.set_bit(kSecondDigitsEmpty, true);
    name_default_data_file();
    default_data(false);
    clear_serial();
    mark_image_saved();
    history_clear();
}

void upgrade_older_data() {
    if (g_image.byte(kVersionDigit) >= '3') return;
    g_image.byte(kDtmfRow16) = g_image.byte(kDtmfRow16Set) == 0xFF ? 20 : 0;
    set_words({{kModeRow4, 5}, {kModeRow5, 5}});
    g_image.byte(kModeRow6) = 10;
    g_image.byte(kModeRow7) = 0xFF;
    if (system_type() != kConventional) return;
    tone_set_defaults();
    header_tone_defaults();
}

}  // namespace vrd
