#include "data/defaults.h"

#include <cstring>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"

namespace vrd {
namespace {

// A test frequency entry. The frequencies are written as the packed
// decimal digits they are stored as (10 Hz units), so 0x16005000 is
// 160.05000 MHz.
struct TestEntry {
    uint32_t rx;
    uint32_t tx;
    char codes[3];
};

constexpr TestEntry kBand4[] = {
    {0x16005000, 0x16010000, "62"}, {0x14605000, 0x14610000, "53"}, {0x17395000, 0x17390000, "52"},
    {0x16000000, 0x16000000, "52"}, {0x16020000, 0x16020000, "63"}, {0x16040000, 0x16040000, "52"},
};
constexpr TestEntry kBand5[] = {
    {0x14905000, 0x14910000, "53"}, {0x13605000, 0x13610000, "62"}, {0x16195000, 0x16190000, "52"},
    {0x14900000, 0x14900000, "52"}, {0x14920000, 0x14920000, "52"}, {0x14940000, 0x14940000, "63"},
};
constexpr TestEntry kBand6[] = {
    {0x47005000, 0x47010000, "53"}, {0x45005000, 0x45010000, "52"}, {0x48995000, 0x48990000, "53"},
    {0x47000000, 0x47000000, "52"}, {0x47020000, 0x47020000, "52"}, {0x47040000, 0x47040000, "63"},
};
constexpr TestEntry kBand7Mobile[] = {
    {0x49855000, 0x49860000, "53"}, {0x48505000, 0x48510000, "53"}, {0x51195000, 0x51190000, "62"},
    {0x49100000, 0x49100000, "52"}, {0x49120000, 0x49120000, "52"}, {0x49140000, 0x49140000, "63"},
};
constexpr TestEntry kBand7Portable[] = {
    {0x49105000, 0x49110000, "53"}, {0x47005000, 0x47010000, "53"}, {0x51195000, 0x51190000, "62"},
    {0x49100000, 0x49100000, "52"}, {0x49120000, 0x49120000, "52"}, {0x49140000, 0x49140000, "63"},
};
constexpr TestEntry kBand8[] = {
    {0x41805000, 0x41810000, "62"}, {0x40005000, 0x40010000, "62"}, {0x42995000, 0x42990000, "53"},
    {0x41800000, 0x41800000, "52"}, {0x41820000, 0x41820000, "63"}, {0x41840000, 0x41840000, "52"},
};
constexpr TestEntry kBand9[] = {
    {0x85105000, 0x80605000, "55"}, {0x85155000, 0x80655000, "55"}, {0x86000000, 0x81500000, "55"},
    {0x86050000, 0x81550000, "55"}, {0x86598750, 0x82098750, "55"}, {0x86940000, 0x82440000, "55"},
    {0x86990000, 0x82490000, "55"}, {0x85540000, 0x81040000, "55"}, {0x86560000, 0x82060000, "55"},
    {0x86750000, 0x82250000, "55"},
};
constexpr TestEntry kBand10[] = {
    {0x93502500, 0x89602500, "55"}, {0x93505000, 0x89605000, "55"}, {0x93800000, 0x89900000, "55"},
    {0x93802500, 0x89902500, "55"}, {0x93998750, 0x90098750, "55"}, {0x94040000, 0x90140000, "55"},
    {0x94090000, 0x90190000, "55"}, {0x93625000, 0x89725000, "55"}, {0x93930000, 0x90030000, "55"},
    {0x93675000, 0x89775000, "55"},
};

enum Kind : uint8_t { any_kind, mobile_only, portable_only };

struct BandDefaults {
    uint8_t type;
    Kind kind;
    const TestEntry* entries;
    int count;
};

template <int N>
constexpr BandDefaults band(uint8_t type, Kind kind, const TestEntry (&entries)[N]) {
    return {type, kind, entries, N};
}

constexpr BandDefaults kBandDefaults[] = {
    band(4, any_kind, kBand4),
    band(5, any_kind, kBand5),
    band(6, any_kind, kBand6),
    band(7, mobile_only, kBand7Mobile),
    band(7, portable_only, kBand7Portable),
    band(8, any_kind, kBand8),
    band(9, any_kind, kBand9),
    band(10, any_kind, kBand10),
};

constexpr char kMobileKeys[] = "OO78O@OKJQP";
constexpr char kPortableKeys[] = "O78:O@OOOOO";

struct WordValue {
    uint16_t at;
    uint16_t value;
};

// Header tone words, also restored by the upgrade of trunked data.
constexpr WordValue kHeaderToneWords[] = {
    {0x0030, 0x0C91}, {0x0032, 0x0CD1}, {0x0034, 0x0C51}, {0x0036, 0x2441},
    {0x0038, 0x24FB}, {0x003A, 0x2387}, {0x003C, 10},
};

constexpr WordValue kToneSetWords[] = {
    {0, 0x0C51}, {2, 0x0CD1}, {4, 0x2387}, {6, 0x24FB}, {8, 0x1701},
    {10, 0x17F1}, {12, 0x0C91}, {14, 0x2441}, {16, 0x1779}, {21, 10},
};
constexpr int kToneSetCount = 3;
constexpr int kToneSetSize = 32;

uint8_t* img() { return g_image.bytes; }

void set_words(uint16_t base, const WordValue* words, size_t count) {
    for (size_t i = 0; i < count; ++i) g_image.set_word(uint16_t(base + words[i].at), words[i].value);
}

template <size_t N>
void set_words(uint16_t base, const WordValue (&words)[N]) {
    set_words(base, words, N);
}

void put_le32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

void header_tone_defaults() {
    set_words(0, kHeaderToneWords);
    img()[0x002F] = 0xF7;
}

void common_defaults() {
    img()[0x008D] = 0;
    img()[0x008A] = g_edit.mobile ? 8 : 0;
    g_image.set_word(0x008E, 4000);
    img()[0x0080] &= uint8_t(~0x02);

    set_words(0, {{0x0010, 60}, {0x0012, 0}, {0x0014, 0}, {0x0016, 0}});

    img()[0x01E9] = 0;
    img()[0x01EA] = 0;
    img()[0x0080] &= uint8_t(~0x10);
    img()[0x0082] &= 0xE0;
    img()[0x0091] &= uint8_t(~0x01);

    set_words(0, {{0x01F0, 1000}, {0x01F2, 20}, {0x01F4, 40}, {0x0250, 5}, {0x0252, 5}});
    img()[kBlock6000 + 67] = 90;
}

void header_defaults() {
    img()[0x0029] = '0';
    set_words(0, {{0x0021, 500}, {0x0023, 2000}, {0x0025, 3}, {0x0027, 3}});
    img()[0x002A] = '0';
    header_tone_defaults();
}

void dtmf_defaults() {
    std::memcpy(img() + 0x00C0, "159D   ", 7);
    std::memcpy(img() + 0x00C7, "A68*   ", 7);
    set_words(0, {{0x00F7, 6}, {0x00F9, 0}, {0x00FB, 0}, {0x00F5, 10}});
    img()[0x0081] = uint8_t((img()[0x0081] | 0x04) & ~0x02);
}

void settings_block_defaults() {
    uint8_t* b = img() + kBlock6000;
    set_words(kBlock6000, {{3, 1200}, {5, 400}, {7, 100}, {15, 10000}, {17, 500}, {20, 0}, {22, 0}});
    b[9] = '3';
    b[19] = 3;
    b[24] = '0';
    b[27] = 0;
    b[14] = 2;
    b[32] &= uint8_t(~0x05);
    b[33] &= uint8_t(~0x07);

    uint8_t* c = img() + kBlock6100;
    c[1] = '2';
    c[2] = '1';
    set_words(kBlock6100, {{3, 1800}, {5, 0}});
}

}  // namespace

void clear_image() {
    const uint8_t answer = img()[0x00A6];
    const uint8_t property = img()[kBlock5800] & 0x08;
    std::memset(img(), 0xFF, kImageSize);
    img()[0x00A6] = answer;
    img()[kBlock5800] = uint8_t(0xF7 | property);
}

void band_default_table() {
    std::memset(img() + kTestTable, 0xFF, kTestTableSize);
    const uint8_t type = band_type();
    const Kind kind = g_edit.mobile ? mobile_only : portable_only;
    for (const BandDefaults& d : kBandDefaults) {
        if (d.type != type || (d.kind != any_kind && d.kind != kind)) continue;
        for (int i = 0; i < d.count; ++i) {
            uint8_t* e = img() + kTestTable + 10 * i;
            put_le32(e, d.entries[i].rx);
            put_le32(e + 4, d.entries[i].tx);
            e[8] = uint8_t(d.entries[i].codes[0]);
            e[9] = uint8_t(d.entries[i].codes[1]);
        }
        return;
    }
}

void key_function_defaults() {
    for (int n = 0; n < 16; ++n) img()[0x0100 + n] = uint8_t(0x20 + n);
    std::memcpy(img() + kKeyFunctions, g_edit.mobile ? kMobileKeys : kPortableKeys, kKeyFunctionsSize);
    img()[0x0124] = g_edit.mobile ? 'O' : 0xA2;
    img()[0x0125] = 'O';
    std::memset(img() + 0x011B, 'O', 9);
    img()[kKeypadOption] |= 0x40;
    std::memset(img() + kKeypadList, 'O', kKeypadListSize);
}

void tone_set_defaults() {
    for (int r = 0; r < kToneSetCount; ++r) {
        const uint16_t base = uint16_t(kToneSets + kToneSetSize * r);
        uint8_t* rec = img() + base;
        set_words(base, kToneSetWords);
        rec[18] = '0';
        rec[19] = 0xFF;
        rec[20] = '0';
        rec[23] = uint8_t((rec[23] | 0x05) & ~0x02);
    }
}

void default_data(bool with_default_model) {
    g_edit.trunked = 0;
    g_edit.option1 = 0;
    g_edit.option2 = 0;
    set_region_pointers();
    recompute_directory();

    if (with_default_model) {
        std::memcpy(img() + kModelBlock, "M0612", 5);
        img()[0x00AC] = 0x04;
        g_edit.mobile = 1;
        img()[0x00A6] = 0xFF;
        clear_serial();
    }
    img()[0x00AE] = uint8_t((img()[0x00AE] & 0xF0) | 1);
    g_edit.header_option = 0;
    g_edit.edit_menu = 1;
    std::memcpy(img() + kVersionText, g_edit.v100_mode ? "V1.00" : "V3.01", 5);

    common_defaults();
    key_function_defaults();
    header_defaults();
    dtmf_defaults();
    settings_block_defaults();
    band_default_table();

    img()[0x01E8] = 10;
    img()[0x01E6] = 0;
    img()[0x01E7] = 20;
    img()[kBlock6000 + 33] &= uint8_t(~0x08);
    tone_set_defaults();
}

void new_data() {
    uint8_t model[kModelBlockSize];
    std::memcpy(model, img() + kModelBlock, kModelBlockSize);
    clear_image();
    std::memcpy(img() + kModelBlock, model, kModelBlockSize);
    img()[0x00AE] |= 0x40;
    std::strcpy(g_edit.data_file, "VRD72M.DAT");
    default_data(false);
    clear_serial();
}

void upgrade_older_data() {
    g_image.tone_sets = img() + kToneSets;
    if (img()[kVersionDigit] >= '3') return;
    img()[0x01E7] = img()[0x00FF] == 0xFF ? 20 : 0;
    set_words(0, {{0x0250, 5}, {0x0252, 5}});
    img()[0x01E8] = 10;
    img()[0x01E6] = 0xFF;
    if (system_type() != 1) return;
    tone_set_defaults();
    header_tone_defaults();
}

}  // namespace vrd
