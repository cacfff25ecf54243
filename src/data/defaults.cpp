/*
 * Fills the image with the values new data starts from, and fills in fields that data of older
 * versions lacks. default_data sets the editing flags and the model, then runs the group
 * functions, which write their own fields. It does not clear the image, so a field or bit that no
 * step names keeps what it held; clear_image is a separate call. The two tone functions also serve
 * upgrade_older_data, so changing their values changes both new and upgraded data.
 */
#include "data/defaults.h"

#include <cstring>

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
    // Offset of the low byte; the high byte goes to the next one.
    uint8_t at;
    uint16_t value;
};
// Seven of these values repeat kHeaderToneWords, and the two tables must be changed together to
// stay equal. The third group is spaced evenly too: 0x1779 lies 120 from both 0x1701 and 0x17F1.
constexpr RecordWord kToneSetWords[] = {
    {0, 0x0C51}, {2, 0x0CD1}, {4, 0x2387}, {6, 0x24FB}, {8, 0x1701},
    {10, 0x17F1}, {12, 0x0C91}, {14, 0x2441}, {16, 0x1779}, {21, 10},
};

void set_words(Image& image, const WordValue* words, size_t count) {
    for (size_t i = 0; i < count; ++i) image.set_word(words[i].field, words[i].value);
}

// Takes the count from the array, so that a braced list can be passed straight in.
template <size_t N>
void set_words(Image& image, const WordValue (&words)[N]) {
    set_words(image, words, N);
}

// Low byte first whatever the host order: 0x12345678 is stored as 78 56 34 12.
void put_le32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

void header_tone_defaults(Image& image) {
    set_words(image, kHeaderToneWords);
    image.byte(kHeaderToneBits) = 0xF7;
}

void common_defaults(const RadioView& r) {
    Image& image = r.image;
    image.byte(kCommonItem0) = 0;
    image.byte(kFirstSubScreenRow3) = r.mobile ? 8 : 0;
    image.set_word(kCommonItem6, 4000);
    image.set_bit(kCommonItem2, false);

    set_words(image, {{kCommonItem16, 60}, {kCommonItem18, 0}, {kCommonItem19, 0}, {kCommonItem17, 0}});

    image.byte(kSecondSubScreenMode) = 0;
    image.byte(kCommonItem23) = 0;
    image.set_bit(kCommonItem21, false);
    image.set_bit(kFourthSubScreenBits, false);
    image.set_bit(kModeRow9, false);

    set_words(image, {{kModeRow1, 1000}, {kModeRow2, 20}, {kModeRow3, 40}, {kModeRow4, 5}, {kModeRow5, 5}});
    image.byte(kB6000Byte67) = 90;
}

void header_defaults(Image& image) {
    image.byte(kHeaderRow3) = '0';
    set_words(image, {{kHeaderRow1, 500}, {kHeaderRow2, 2000}, {kHeaderRow4, 3}, {kHeaderRow5, 3}});
    image.byte(kHeaderRow6) = '0';
    header_tone_defaults(image);
}

void dtmf_defaults(Image& image) {
    std::memcpy(image.run(kDtmfCode1), "159D   ", kDtmfCode1.size);
    std::memcpy(image.run(kDtmfCode2), "A68*   ", kDtmfCode2.size);
    set_words(image, {{kDtmfRow13, 6}, {kDtmfRow14, 0}, {kDtmfRow15, 0}, {kDtmfRow7, 10}});
    image.set_bit(kCommonWordBit10, true);
    image.set_bit(kCommonWordBit9, false);
}

void settings_block_defaults(Image& image) {
    set_words(image, {{kB6000Word3, 1200}, {kB6000Word5, 400}, {kB6000Word7, 100}, {kB6000Word15, 10000},
               {kB6000Word17, 500}, {kB6000Word20, 0}, {kB6000Word22, 0}});
    image.byte(kB6000Byte9) = '3';
    image.byte(kB6000Byte19) = 3;
    image.byte(kB6000Byte24) = '0';
    image.byte(kB6000Byte27) = 0;
    image.byte(kB6000Byte14) = 2;
    image.byte(kB6000Byte32) &= uint8_t(~0x05);
    // Clears bits 0 to 2 only; default_data clears bit 3 later, so 0xFF becomes 0xF8 here and 0xF0
    // in the end.
    image.byte(kB6000Byte33) &= uint8_t(~0x07);

    image.byte(kB6100Byte1) = '2';
    image.byte(kB6100Byte2) = '1';
    set_words(image, {{kB6100Word3, 1800}, {kB6100Word5, 0}});
}

}  // namespace

const char* key_function_slot_defaults(bool mobile) { return mobile ? kMobileKeyDefaults : kPortableKeyDefaults; }

// 0xFF is the unset value that later checks look for. The answer byte and the property bit are
// read before the fill and put back after it, so they outlive the clearing.
void clear_image(Image& image) {
    const uint8_t answer = image.byte(kAnswerByte);
    const bool property = image.bit(kPropertyBit);
    std::memset(image.bytes, 0xFF, kImageSize);
    image.byte(kAnswerByte) = answer;
    image.set_bit(kPropertyBit, property);
}

// The run is filled with 0xFF first, so entries past the band's count stay unset, and a band type
// without an entry leaves the whole run unset.
void band_default_table(const RadioView& r) {
    Image& image = r.image;
    image.fill(kTestTableRun, 0xFF);
    const BandEntry* band = band_entry(band_type(image));
    if (!band) return;
    const TestTable& t = r.mobile ? band->mobile_tests : band->portable_tests;
    for (int i = 0; i < t.count; ++i) {
        uint8_t* e = image.bytes + kTestTable + kPairSize * i;
        put_le32(e + pair_rx, t.entries[i].rx);
        put_le32(e + pair_tx, t.entries[i].tx);
        e[pair_rx_step] = uint8_t(t.entries[i].codes[0]);
        e[pair_tx_step] = uint8_t(t.entries[i].codes[1]);
    }
}

void key_function_defaults(const RadioView& r) {
    Image& image = r.image;
    // Numbers run upwards from 0x20, so slot 5 gets 0x25.
    for (int n = 0; n < kKeyNumbers.size; ++n) image.bytes[kKeyNumbers + n] = uint8_t(0x20 + n);
    std::memcpy(image.bytes + kKeyFunctions, key_function_slot_defaults(r.mobile), kKeyFunctionsSize);
    image.byte(kThreeWaySetting) = r.mobile ? 'O' : 0xA2;
    image.byte(kKeyFunctionLast) = 'O';
    image.fill(kKeyFunctionsRest, 'O');
    image.set_bit(kKeypadNotInUse, true);
    std::memset(image.bytes + kKeypadList, 'O', kKeypadListSize);
}

void tone_set_defaults(Image& image) {
    for (int r = 0; r < kToneSetCount; ++r) {
        uint8_t* rec = image.bytes + kToneSets + kToneSetSize * r;
        // Stored byte by byte because the word at 21 has an odd offset: 0x0C51 at 0 becomes 51 0C.
        for (const RecordWord& w : kToneSetWords) {
            rec[w.at] = uint8_t(w.value);
            rec[w.at + 1] = uint8_t(w.value >> 8);
        }
        rec[tone_set_byte18] = '0';
        rec[tone_set_byte19] = 0xFF;
        rec[tone_set_byte20] = '0';
        // Sets bits 0 and 2, clears bit 1 and keeps the rest: 0xFF becomes 0xFD.
        rec[tone_set_bits] = uint8_t((rec[tone_set_bits] | 0x05) & ~0x02);
    }
}

void default_data(const RadioView& r, bool with_default_model) {
    Image& image = r.image;
    r.trunked = 0;
    r.option1 = 0;
    r.option2 = 0;
    recompute_directory(image);

    // The model comes before the groups, because several of them choose their values by r.mobile.
    // Without it, the model already in the image and the caller's mobile flag are used.
    if (with_default_model) {
        std::memcpy(image.run(kModelCode), kModels[kDefaultModel].code, kModelCode.size);
        image.byte(kBandByte) = kModels[kDefaultModel].first_band_type;
        r.mobile = kModels[kDefaultModel].mobile ? 1 : 0;
        image.byte(kAnswerByte) = 0xFF;
    }
    image.set_bits(kSystemTypeBits, kConventional);
    std::memcpy(image.run(kVersionText), r.v100_mode ? "V1.00" : "V3.01", kVersionText.size);

    common_defaults(r);
    key_function_defaults(r);
    header_defaults(image);
    dtmf_defaults(image);
    settings_block_defaults(image);
    band_default_table(r);

    image.byte(kModeRow6) = 10;
    image.byte(kModeRow7) = 0;
    image.byte(kDtmfRow16) = 20;
    image.byte(kB6000Byte33) &= uint8_t(~0x08);
    tone_set_defaults(image);
}

void upgrade_older_data(Image& image) {
    // An unset digit, 0xFF, also compares above '3' and is left alone. The digit is not advanced
    // here, so a second call on the same image would overwrite these fields again.
    if (image.byte(kVersionDigit) >= '3') return;
    image.byte(kDtmfRow16) = image.byte(kDtmfRow16Set) == 0xFF ? 20 : 0;
    set_words(image, {{kModeRow4, 5}, {kModeRow5, 5}});
    image.byte(kModeRow6) = 10;
    image.byte(kModeRow7) = 0xFF;
    // Conventional data stops here and keeps its tone fields; other system types get the default
    // tones over whatever they held.
    if (system_type(image) != kConventional) return;
    tone_set_defaults(image);
    header_tone_defaults(image);
}

}  // namespace vrd
