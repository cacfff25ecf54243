/*
 * Holds the model and band tables and the rules for turning an image of one model into another.
 * The code characters in the model block lead to an index into kModels; the image's band type
 * leads to the kBands entry with ranges, steps and test frequencies. A wanted change arrives as a
 * ModelChange. model_change_check compares it with the image and writes nothing, so it has to run
 * before apply_model_change replaces the old values. apply_model_change updates the model block
 * and the facts in the RadioView first, because its later steps read them.
 */
#include "data/model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "data/key_functions.h"
#include "data/offers.h"
#include "data/tables.h"
#include "text/language.h"
#include "text/messages.h"

namespace vrd {

// The order is fixed by kRowModel, kModelRow and the V1.00 start index in model_index. Band types
// follow on from the first one: QM-614 has 3 rows from type 6, so 6, 7 and 8. A row count of 0
// marks the 800 and 900MHz models, whose band is not chosen.
const ModelEntry kModels[kModelCount] = {
    {"QM-616", "M0616", "MG616", true, "800MHz", 0, 9, test_by_fcc_channel},
    {"QM-617", "M0617", "MG617", true, "900MHz", 0, 10, test_by_fcc_channel},
    {"QM-612", "M0612", "MG612", true, "VHF", 2, 4, test_by_frequency},
    {"QM-614", "M0614", "MG614", true, "UHF", 3, 6, test_by_frequency},
    {"QM-212", "P0212", "PG212", false, "VHF", 2, 4, test_by_frequency},
    {"QM-214", "P0214", "PG214", false, "UHF", 3, 6, test_by_frequency},
    {"QM-216", "PG216", "PG216", false, "800MHz", 0, 9, test_by_fcc_channel},
    {"QM-217", "PG217", "PG217", false, "900MHz", 0, 10, test_by_fcc_channel},
};

namespace {

// The hex digits are the decimal digits of the frequency, with five after the point: 0x16005000 is
// 160.05000 MHz, inside the 146 - 174MHz of type 4.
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

template <int N>
constexpr TestTable tests(const TestEntry (&entries)[N]) {
    return {entries, N};
}

constexpr StepRule kVhfSteps = {1, 0, 2};
constexpr StepRule kOtherSteps = {2, 2, 3};

// Type 7 alone has different test tables for mobiles and portables, and alone has values of its
// own for QM-214.
constexpr BandEntry kBands[] = {
    {4, band_vhf, "VHF", "146 - 174MHz", {100, 146, 280, 174}, kVhfSteps, tests(kBand4), tests(kBand4), -1, nullptr, 0},
    {5, band_vhf, "VHF", "136 - 162MHz", {100, 136, 280, 162}, kVhfSteps, tests(kBand5), tests(kBand5), -1, nullptr, 0},
    {6, band_uhf, "UHF", "450 - 490MHz", {327, 450, 550, 490}, kOtherSteps, tests(kBand6), tests(kBand6), -1, nullptr, 0},
    {7, band_uhf, "UHF", "485 - 512MHz", {327, 485, 550, 512}, kOtherSteps, tests(kBand7Mobile), tests(kBand7Portable), -1,
     "470 - 512MHz", 470},
    {8, band_uhf, "UHF", "400 - 430MHz", {327, 400, 550, 430}, kOtherSteps, tests(kBand8), tests(kBand8), -1, nullptr, 0},
    {9, band_800, "800MHz", nullptr, {700, 806, 900, 870}, kOtherSteps, tests(kBand9), tests(kBand9), 0, nullptr, 0},
    {10, band_900, "900MHz", nullptr, {700, 896, 1000, 941}, kOtherSteps, tests(kBand10), tests(kBand10), 1, nullptr, 0},
};

// The two arrays are inverses and must change together: row 0 is model 2, and model 2 is on row 0.
// The VHF and UHF models fill the first four rows, so the V1.00 menu can simply stop after them.
constexpr uint8_t kRowModel[kModelCount] = {2, 3, 4, 5, 0, 1, 6, 7};
constexpr uint8_t kModelRow[kModelCount] = {4, 5, 0, 1, 2, 3, 6, 7};

// Signalling choice (0 none, 1 option 1, 2 option 2) to model block bits.
constexpr uint8_t kSignalOfChoice[3] = {kSignalNone, kSignalOption1, kSignalOption2};

bool vhf_or_uhf(uint8_t m) { return vhf_or_uhf_model(m); }

uint8_t clamp_model(uint8_t m) { return std::min<uint8_t>(m, kModelCount - 1); }

// The 800 and 900MHz models count as trunked whatever is selected. The selection is one below the
// stored system type, so 1 means trunked here.
bool new_trunked(const ModelChange& sel) { return !vhf_or_uhf(sel.model) || sel.system_type == 1; }

// The cases in which the change keeps the groups and channels and warns
// with message 83 alone.
bool keeps_tables(const RadioView& r, const ModelChange& sel) {
    const uint8_t m = sel.model;
    const uint8_t i = image_model_index(r);
    if (new_trunked(sel) != sel.was_trunked) return true;
    // QM-616 and QM-617 keep the tables between them although the band type moves between 9 and
    // 10.
    if ((m == 0 && i == 1) || (m == 1 && i == 0)) return true;
    // An unrecognised image model counts as neither VHF nor UHF, so choosing a VHF or UHF model
    // for it also keeps the tables.
    return vhf_or_uhf(m) != vhf_or_uhf(i);
}

// A "D" or "M" that the signalling options no longer allow.
bool function_not_allowed(const RadioView& r, uint8_t code) {
    const bool option = r.option1 || r.option2;
    // These conditions mirror entries 0, 2 and 32 of function_allowed and have to stay in step
    // with them.
    return (code == 'D' && option) || (code == 'M' && !r.option1);
}

void reset_disallowed_functions(const RadioView& r) {
    const bool m = mobile(r);
    const char* defaults = key_function_slot_defaults(m);
    // The key list and its defaults are both indexed by slot, not by row.
    for (uint8_t s : key_row_slots(m)) {
        uint8_t& slot = r.image.bytes[kKeyFunctions + s];
        if (function_not_allowed(r, slot)) slot = uint8_t(defaults[s]);
    }
    for (int k = 0; k < kKeypadListSize; ++k) {
        uint8_t& key = r.image.bytes[kKeypadList + k];
        if (function_not_allowed(r, key)) key = 'O';
    }
}

void clear_portable_number_bytes(Image& image) {
    for (int r = 0; r < kMaxChannels; ++r) {
        uint8_t& number = image.bytes[kChannelTable + r * kChannelRecordSize + channel_number_byte];
        if (number > channel_number_most(false)) number = 0xFF;
    }
}

// Byte and bit are written together because they have different readers: answer_of_image looks at
// the byte, option_unit_function at the bit.
void set_answer(Image& image, uint8_t answer) {
    image.byte(kAnswerByte) = answer == 0 ? 0 : 0xFF;
    image.set_bit(kPropertyBit, answer != 0);
}

void reset_after_answer_change(Image& image) {
    image.fill(kSelectionCodes, 0xFF);
    uint8_t& b32 = image.byte(kB6000Byte32);
    // Sets bits 1, 3, 5, 6 and 7, clears bits 0 and 2 and keeps bit 4, so 0x15 becomes 0xFA.
    b32 = uint8_t((b32 | 0xEA) & ~0x05);
    image.byte(kB6100Byte7) = 0xFF;
    image.set_word(kB6100Word8, 0xFFFF);
    image.byte(kB6100Byte2) = '1';
    image.set_word(kB6100Word3, 1800);
    image.set_word(kB6100Word5, 0);
    image.byte(kB6100Byte14) |= 0x01;
    image.byte(kB6100Byte15) |= 0x3E;
}

}  // namespace

bool model_is_mobile(uint8_t m) { return m < kModelCount && kModels[m].mobile; }

bool vhf_or_uhf_model(uint8_t m) { return m < kModelCount && kModels[m].band_rows > 0; }

// Null for a type outside 4 to 10, which the 4-bit field of the image can hold, so the result
// needs a test before use.
const BandEntry* band_entry(uint8_t type) {
    for (const BandEntry& b : kBands)
        if (b.type == type) return &b;
    return nullptr;
}

StepRule band_steps(uint8_t type) {
    const BandEntry* b = band_entry(type);
    return b ? b->steps : kOtherSteps;
}

bool vhf_band(uint8_t type) {
    const BandEntry* b = band_entry(type);
    return b && b->kind == band_vhf;
}

int fcc_plan_of_band(uint8_t type) {
    const BandEntry* b = band_entry(type);
    // The 800MHz band, bands without a plan and unknown types all give 0; only type 10 gives 1.
    return b && b->fcc_band > 0 ? b->fcc_band : 0;
}

BandKind model_band_kind(uint8_t m) {
    const BandEntry* b = m < kModelCount ? band_entry(kModels[m].first_band_type) : nullptr;
    return b ? b->kind : band_vhf;
}

bool fcc_model(uint8_t m) { return m < kModelCount && kModels[m].test_screen == test_by_fcc_channel; }

BandBounds band_bounds(uint8_t model, uint8_t type) {
    const BandEntry* b = band_entry(type);
    if (!b) return {100, 100, 550, 550};
    BandBounds bounds = b->bounds;
    // For QM-214 on type 7 low_to becomes 470, in line with its range text "470 - 512MHz".
    if (model == kModelQm214 && b->qm214_low_to != 0) bounds.low_to = b->qm214_low_to;
    return bounds;
}

uint8_t model_index(const RadioView& r, const uint8_t* code4) {
    // Starting at 2 leaves out QM-616 and QM-617; QM-216 and QM-217 are still recognised.
    const int first = r.v100_mode ? 2 : 0;
    // The first codes of the models are tried before any second code. The leading letter is
    // skipped, so QM-612 is found by "0612" or, in the second pass, "G612". Exactly four bytes are
    // compared, so code4 needs no terminator.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = first; i < kModelCount; ++i) {
            const char* code = pass == 0 ? kModels[i].code : kModels[i].second_code;
            if (std::memcmp(code4, code + 1, 4) == 0) return uint8_t(i);
        }
    return kNoModel;
}

uint8_t image_model_index(const RadioView& r) { return model_index(r, r.image.bytes + kModelCodeKey); }

uint8_t band_type(const Image& image) { return image.bits(kBandTypeBits); }

const char* range_text(uint8_t model, uint8_t type) {
    const BandEntry* b = band_entry(type);
    if (!b) return nullptr;
    return model == kModelQm214 && b->qm214_range ? b->qm214_range : b->range;
}

void model_name(const RadioView& r, char* out) {
    const uint8_t i = image_model_index(r);
    out[0] = 0;
    if (i == kNoModel) return;
    std::strcpy(out, kModels[i].name);
    if (kModels[i].mobile && vhf_or_uhf(i) && !r.image.bit(kNoHBit)) std::strcat(out, "H");
}

void band_text(const RadioView& r, char* out) {
    const uint8_t type = band_type(r.image);
    const BandEntry* b = band_entry(type);
    // An unknown band type leaves out untouched, so the caller must have put a string there
    // beforehand. A known one needs up to 19 bytes, as for "UHF : 485 - 512MHz".
    if (!b) return;
    const char* range = range_text(image_model_index(r), type);
    if (range)
        std::sprintf(out, "%s : %s", b->word, range);
    else
        std::strcpy(out, b->word);
}

void menu_line(char* out, size_t size, int index) {
    if (size == 0) return;
    if (index < 0 || index >= kModelCount) {
        out[0] = 0;
        return;
    }
    const ModelEntry& e = kModels[index];
    // The number shown is the index in kModels plus 1, so index 2 gives a line starting
    // "3.QM-612[". A text too long for size is cut off.
    std::snprintf(out, size, "%d.%s[%s:%s]", index + 1, e.name, msg(e.mobile ? kMsgMobile : kMsgPortable), e.band_word);
}

int model_menu_rows(const RadioView& r) { return r.v100_mode ? 4 : 8; }

uint8_t model_of_row(int row) { return kRowModel[std::clamp(row, 0, kModelCount - 1)]; }

int row_of_model(uint8_t index) { return index < kModelCount ? kModelRow[index] : 0; }

// The cap matters in V1.00 mode: QM-216 belongs on row 6, but the menu has 4 rows, so the cursor
// starts on row 3.
int model_menu_start_row(const RadioView& r) { return std::min(row_of_model(image_model_index(r)), model_menu_rows(r) - 1); }

// Reads the model block, so that has to be in place first. The result reports a change of the
// trunked flag only, not of the model kind.
bool derive_model_facts(const RadioView& r) {
    const uint8_t i = image_model_index(r);
    if (i != kNoModel) r.mobile = kModels[i].mobile ? 1 : 0;
    const uint8_t old_trunked = r.trunked;
    r.trunked = system_type(r.image) != 1 ? 1 : 0;
    return r.trunked != old_trunked;
}

int band_row_of_image(const Image& image, uint8_t model) {
    const ModelEntry& e = kModels[clamp_model(model)];
    const int row = band_type(image) - e.first_band_type;
    // QM-612 with type 5 gives row 1; with type 9 the difference of 5 is beyond its 2 rows and
    // gives 0.
    return row >= 0 && row < e.band_rows ? row : 0;
}

int signalling_of_image(const Image& image) {
    switch (signalling_bits(image)) {
    case kSignalOption1: return 1;
    case kSignalOption2: return 2;
    default: return 0;
    }
}

// An unset byte, 0xFF, reads as answer 1.
int answer_of_image(const Image& image) { return image.byte(kAnswerByte) == 0 ? 0 : 1; }

int system_type_of_image(const Image& image) { return system_type(image) - 1; }

uint8_t new_band_type(const ModelChange& sel) {
    const ModelEntry& e = kModels[clamp_model(sel.model)];
    // With no rows, band_rows - 1 would become 255 as a uint8_t and the cap below would let any
    // row through. With rows it holds: QM-614 and row 5 give 6 + 2, type 8.
    if (e.band_rows == 0) return e.first_band_type;
    return uint8_t(e.first_band_type + std::min<uint8_t>(sel.band_row, uint8_t(e.band_rows - 1)));
}

const char* new_band_text(const ModelChange& sel) {
    const uint8_t m = clamp_model(sel.model);
    const char* range = vhf_or_uhf(m) ? range_text(m, new_band_type(sel)) : nullptr;
    return range ? range : kModels[m].band_word;
}

ChangeCheck model_change_check(const RadioView& r, const ModelChange& sel) {
    ChangeCheck check;
    const bool band_changes = new_band_type(sel) != band_type(r.image);
    const bool kind_changes = kModels[clamp_model(sel.model)].mobile != mobile(r);
    // The image side is 0 or 1, so sel.answer must be too; any other value would always count as a
    // change.
    const bool answer_changes = sel.answer != answer_of_image(r.image);
    if (keeps_tables(r, sel)) {
        check.lines[check.count++] = kMsgDataChanges;
        return check;
    }
    if (band_changes) check.lines[check.count++] = 130;
    if (kind_changes) check.lines[check.count++] = 928;
    if (answer_changes) check.lines[check.count++] = 932;
    check.delete_tables = band_changes;
    return check;
}

void apply_model_change(const RadioView& r, const ModelChange& sel) {
    Image& image = r.image;
    const uint8_t m = clamp_model(sel.model);
    // The old band, kind and answer are taken before the writes below replace what they are read
    // from.
    const uint8_t old_band = band_type(image);
    const uint8_t new_band = new_band_type(sel);
    const bool old_mobile = mobile(r);
    const bool answer_changes = sel.answer != answer_of_image(image);
    const uint8_t signal = std::min<uint8_t>(sel.signalling, 2);

    std::memcpy(image.run(kModelCode), kModels[m].code, kModelCode.size);
    image.set_bits(kBandTypeBits, new_band);
    // Selection 0 is stored as 1, conventional, and 1 as 2, trunked. r.trunked is not updated
    // here; derive_model_facts takes it from these bits.
    const uint8_t system = vhf_or_uhf(m) ? uint8_t(std::min<uint8_t>(sel.system_type, 1) + 1) : kTrunked;
    image.set_bits(kSystemTypeBits, system);
    // With this bit set, model_name adds no "H" to the new model.
    image.set_bit(kNoHBit, true);
    image.set_bits(kSignallingBits, kSignalOfChoice[signal]);

    const bool mobile = kModels[m].mobile;
    r.mobile = mobile ? 1 : 0;
    r.option1 = signal == 1 ? 1 : 0;
    r.option2 = signal == 2 ? 1 : 0;

    if (signal == 2) {
        image.byte(mobile ? kCommonItem15 : kCommonItem14) = 0xFF;
    } else {
        // set_bit sets both bits of the mask, turning mode 2 into 3. Mode 2 stays only with
        // signalling choice 2.
        if (image.bits(kOptionMode) == kOptionModeTwo) image.set_bit(kOptionMode, true);
        if (image.byte(kSecondSubScreenMode) == 2) image.byte(kSecondSubScreenMode) = 0;
    }

    const bool kind_changed = mobile != old_mobile;
    // A change of kind within band 7 needs the call as well, since only there do the mobile and
    // portable tables differ. The new band type and r.mobile must already be set, as the call gets
    // nothing but the view.
    if (new_band != old_band || (kind_changed && old_band == 7 && new_band == 7)) band_default_table(r);
    if (!mobile) clear_portable_number_bytes(image);
    if (kind_changed) {
        key_function_defaults(r);
        image.fill(kSelectionCodes, 0xFF);
        if (!mobile && image.byte(kB6000Byte27) == 2) image.byte(kB6000Byte27) = 0;
    }
    // Has to follow both the new option flags, which decide what is allowed, and
    // key_function_defaults, so that freshly written defaults are checked too.
    reset_disallowed_functions(r);
    set_answer(image, sel.answer);
    if (answer_changes) reset_after_answer_change(image);
}

}  // namespace vrd
