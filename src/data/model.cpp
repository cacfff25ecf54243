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

constexpr uint8_t kRowModel[kModelCount] = {2, 3, 4, 5, 0, 1, 6, 7};
constexpr uint8_t kModelRow[kModelCount] = {4, 5, 0, 1, 2, 3, 6, 7};

// Signalling choice (0 none, 1 option 1, 2 option 2) to model block bits.
constexpr uint8_t kSignalOfChoice[3] = {kSignalNone, kSignalOption1, kSignalOption2};

bool vhf_or_uhf(uint8_t m) { return vhf_or_uhf_model(m); }

uint8_t clamp_model(uint8_t m) { return std::min<uint8_t>(m, kModelCount - 1); }

bool new_trunked(const ModelChange& sel) { return !vhf_or_uhf(sel.model) || sel.system_type == 1; }

// The cases in which the change keeps the groups and channels and warns
// with message 83 alone.
bool keeps_tables(const ModelChange& sel) {
    const uint8_t m = sel.model;
    const uint8_t i = image_model_index();
    if (new_trunked(sel) != sel.was_trunked) return true;
    if ((m == 0 && i == 1) || (m == 1 && i == 0)) return true;
    return vhf_or_uhf(m) != vhf_or_uhf(i);
}

// A "D" or "M" that the signalling options no longer allow.
bool function_not_allowed(uint8_t code) {
    const bool option = g_edit.option1 || g_edit.option2;
    return (code == 'D' && option) || (code == 'M' && !g_edit.option1);
}

void reset_disallowed_functions() {
    const bool mobile = g_edit.mobile != 0;
    const char* defaults = key_function_slot_defaults(mobile);
    for (uint8_t s : key_row_slots(mobile)) {
        uint8_t& slot = g_image.bytes[kKeyFunctions + s];
        if (function_not_allowed(slot)) slot = uint8_t(defaults[s]);
    }
    for (int k = 0; k < kKeypadListSize; ++k) {
        uint8_t& key = g_image.bytes[kKeypadList + k];
        if (function_not_allowed(key)) key = 'O';
    }
}

void clear_portable_number_bytes() {
    for (int r = 0; r < kMaxChannels; ++r) {
        uint8_t& number = g_image.bytes[kChannelTable + r * kChannelRecordSize + channel_number_byte];
        if (number > channel_number_most(false)) number = 0xFF;
    }
}

void set_answer(uint8_t answer) {
    g_image.byte(kAnswerByte) = answer == 0 ? 0 : 0xFF;
    g_image.set_bit(kPropertyBit, answer != 0);
}

void reset_after_answer_change() {
    g_image.fill(kSelectionCodes, 0xFF);
    uint8_t& b32 = g_image.byte(kB6000Byte32);
    b32 = uint8_t((b32 | 0xEA) & ~0x05);
    g_image.byte(kB6100Byte7) = 0xFF;
    g_image.set_word(kB6100Word8, 0xFFFF);
    g_image.byte(kB6100Byte2) = '1';
    g_image.set_word(kB6100Word3, 1800);
    g_image.set_word(kB6100Word5, 0);
    g_image.byte(kB6100Byte14) |= 0x01;
    g_image.byte(kB6100Byte15) |= 0x3E;
}

}  // namespace

bool model_is_mobile(uint8_t m) { return m < kModelCount && kModels[m].mobile; }

bool vhf_or_uhf_model(uint8_t m) { return m < kModelCount && kModels[m].band_rows > 0; }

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
    if (model == kModelQm214 && b->qm214_low_to != 0) bounds.low_to = b->qm214_low_to;
    return bounds;
}

uint8_t model_index(const uint8_t* code4) {
    const int first = g_edit.v100_mode ? 2 : 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = first; i < kModelCount; ++i) {
            const char* code = pass == 0 ? kModels[i].code : kModels[i].second_code;
            if (std::memcmp(code4, code + 1, 4) == 0) return uint8_t(i);
        }
    return kNoModel;
}

uint8_t image_model_index() { return model_index(g_image.bytes + kModelCodeKey); }

uint8_t band_type() { return g_image.bits(kBandTypeBits); }

const char* range_text(uint8_t model, uint8_t type) {
    const BandEntry* b = band_entry(type);
    if (!b) return nullptr;
    return model == kModelQm214 && b->qm214_range ? b->qm214_range : b->range;
}

void model_name(char* out) {
    const uint8_t i = image_model_index();
    out[0] = 0;
    if (i == kNoModel) return;
    std::strcpy(out, kModels[i].name);
    if (kModels[i].mobile && vhf_or_uhf(i) && !g_image.bit(kNoHBit)) std::strcat(out, "H");
}

void band_text(char* out) {
    const uint8_t type = band_type();
    const BandEntry* b = band_entry(type);
    if (!b) return;
    const char* range = range_text(image_model_index(), type);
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
    std::snprintf(out, size, "%d.%s[%s:%s]", index + 1, e.name, msg(e.mobile ? kMsgMobile : kMsgPortable), e.band_word);
}

int model_menu_rows() { return g_edit.v100_mode ? 4 : 8; }

uint8_t model_of_row(int row) { return kRowModel[std::clamp(row, 0, kModelCount - 1)]; }

int row_of_model(uint8_t index) { return index < kModelCount ? kModelRow[index] : 0; }

int model_menu_start_row() { return std::min(row_of_model(image_model_index()), model_menu_rows() - 1); }

void derived_flags_after_change(bool newly_loaded) {
    const uint8_t i = image_model_index();
    if (i != kNoModel) g_edit.mobile = kModels[i].mobile ? 1 : 0;
    const uint8_t old_trunked = g_edit.trunked;
    g_edit.trunked = system_type() != 1 ? 1 : 0;
    g_edit.handover_return = newly_loaded && g_edit.trunked != old_trunked ? 1 : 0;
}

int band_row_of_image(uint8_t model) {
    const ModelEntry& e = kModels[clamp_model(model)];
    const int row = band_type() - e.first_band_type;
    return row >= 0 && row < e.band_rows ? row : 0;
}

int signalling_of_image() {
    switch (signalling_bits()) {
    case kSignalOption1: return 1;
    case kSignalOption2: return 2;
    default: return 0;
    }
}

int answer_of_image() { return g_image.byte(kAnswerByte) == 0 ? 0 : 1; }

int system_type_of_image() { return system_type() - 1; }

uint8_t new_band_type(const ModelChange& sel) {
    const ModelEntry& e = kModels[clamp_model(sel.model)];
    if (e.band_rows == 0) return e.first_band_type;
    return uint8_t(e.first_band_type + std::min<uint8_t>(sel.band_row, uint8_t(e.band_rows - 1)));
}

const char* new_band_text(const ModelChange& sel) {
    const uint8_t m = clamp_model(sel.model);
    const char* range = vhf_or_uhf(m) ? range_text(m, new_band_type(sel)) : nullptr;
    return range ? range : kModels[m].band_word;
}

ChangeCheck model_change_check(const ModelChange& sel) {
    ChangeCheck check;
    const bool band_changes = new_band_type(sel) != band_type();
    const bool kind_changes = kModels[clamp_model(sel.model)].mobile != (g_edit.mobile != 0);
    const bool answer_changes = sel.answer != answer_of_image();
    if (keeps_tables(sel)) {
        check.lines[check.count++] = kMsgDataChanges;
        return check;
    }
    if (band_changes) check.lines[check.count++] = 130;
    if (kind_changes) check.lines[check.count++] = 928;
    if (answer_changes) check.lines[check.count++] = 932;
    check.delete_tables = band_changes;
    return check;
}

void delete_all_groups_and_channels() {
    clear_all_tables();
    clear_serial();
}

void apply_model_change(const ModelChange& sel) {
    const uint8_t m = clamp_model(sel.model);
    const uint8_t old_band = band_type();
    const uint8_t new_band = new_band_type(sel);
    const bool old_mobile = g_edit.mobile != 0;
    const bool answer_changes = sel.answer != answer_of_image();
    const uint8_t signal = std::min<uint8_t>(sel.signalling, 2);

    std::memcpy(g_image.run(kModelCode), kModels[m].code, kModelCode.size);
    g_image.set_bits(kBandTypeBits, new_band);
    const uint8_t system = vhf_or_uhf(m) ? uint8_t(std::min<uint8_t>(sel.system_type, 1) + 1) : kTrunked;
    g_image.set_bits(kSystemTypeBits, system);
    g_image.set_bit(kNoHBit, true);
    g_image.set_bits(kSignallingBits, kSignalOfChoice[signal]);

    const bool mobile = kModels[m].mobile;
    g_edit.mobile = mobile ? 1 : 0;
    g_edit.option1 = signal == 1 ? 1 : 0;
    g_edit.option2 = signal == 2 ? 1 : 0;

    if (signal == 2) {
        g_image.byte(mobile ? kCommonItem15 : kCommonItem14) = 0xFF;
    } else {
        if (g_image.bits(kOptionMode) == kOptionModeTwo) g_image.set_bit(kOptionMode, true);
        if (g_image.byte(kSecondSubScreenMode) == 2) g_image.byte(kSecondSubScreenMode) = 0;
    }

    const bool kind_changed = mobile != old_mobile;
    if (new_band != old_band || (kind_changed && old_band == 7 && new_band == 7)) band_default_table();
    if (!mobile) clear_portable_number_bytes();
    if (kind_changed) {
        key_function_defaults();
        g_image.fill(kSelectionCodes, 0xFF);
        if (!mobile && g_image.byte(kB6000Byte27) == 2) g_image.byte(kB6000Byte27) = 0;
    }
    reset_disallowed_functions();
    set_answer(sel.answer);
    if (answer_changes) reset_after_answer_change();
}

bool commit_model_change(const ModelChange& sel) {
    if (sel.model >= kModelCount) return false;
    const ChangeCheck check = model_change_check(sel);
    if (check.count > 0 && !dialog_confirm_model_change(check.lines, check.count)) return false;
    if (check.delete_tables) delete_all_groups_and_channels();
    apply_model_change(sel);
    return true;
}

}  // namespace vrd
