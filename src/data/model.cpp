#include "data/model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "data/tables.h"
#include "text/language.h"

namespace vrd {

const ModelEntry kModels[kModelCount] = {
    {"QM-616", "M0616", "MG616", true, "800MHz", 0, 9},
    {"QM-617", "M0617", "MG617", true, "900MHz", 0, 10},
    {"QM-612", "M0612", "MG612", true, "VHF", 2, 4},
    {"QM-614", "M0614", "MG614", true, "UHF", 3, 6},
    {"QM-212", "P0212", "PG212", false, "VHF", 2, 4},
    {"QM-214", "P0214", "PG214", false, "UHF", 3, 6},
    {"QM-216", "PG216", "PG216", false, "800MHz", 0, 9},
    {"QM-217", "PG217", "PG217", false, "900MHz", 0, 10},
};

namespace {

constexpr uint16_t kAnswerByte = 0x00A6;
constexpr uint16_t kBandByte = 0x00AC;
constexpr uint16_t kSignalByte = 0x00AD;
constexpr uint16_t kSystemByte = 0x00AE;
constexpr uint8_t kNoHBit = 0x80;  // clear: the "H" variant of QM-612 and QM-614
constexpr uint8_t kPropertyBit = 0x08;  // first byte of the block at 0x5800
constexpr uint8_t kModelQm214 = 5;

struct BandType {
    uint8_t type;
    const char* word;
    const char* range;  // nullptr: the band word stands alone
};

constexpr BandType kBandTypes[] = {
    {4, "VHF", "146 - 174MHz"},
    {5, "VHF", "136 - 162MHz"},
    {6, "UHF", "450 - 490MHz"},
    {7, "UHF", "485 - 512MHz"},
    {8, "UHF", "400 - 430MHz"},
    {9, "800MHz", nullptr},
    {10, "900MHz", nullptr},
};

constexpr uint8_t kRowModel[kModelCount] = {2, 3, 4, 5, 0, 1, 6, 7};
constexpr uint8_t kModelRow[kModelCount] = {4, 5, 0, 1, 2, 3, 6, 7};

// Signalling choice (0 none, 1 option 1, 2 option 2) to model block bits.
constexpr uint8_t kSignalOfChoice[3] = {kSignalNone, kSignalOption1, kSignalOption2};

// The slot that each row of the key assignment screen edits first; the
// portable's rows beyond 6 are no slot rows.
constexpr uint8_t kMobileRowSlots[] = {4, 0, 1, 2, 3, 5, 9, 10, 7, 8, 6};
constexpr uint8_t kPortableRowSlots[] = {4, 0, 1, 2, 5, 3, 6};
constexpr char kMobileSlotDefaults[] = "OO78O@OKJQP";
constexpr char kPortableSlotDefaults[] = "O78:O@OOOOO";

const BandType* band_of(uint8_t type) {
    for (const BandType& b : kBandTypes)
        if (b.type == type) return &b;
    return nullptr;
}

bool vhf_or_uhf(uint8_t m) { return m >= 2 && m <= 5; }

uint8_t& image_byte(uint16_t at) { return g_image.bytes[at]; }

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
    const char* defaults = mobile ? kMobileSlotDefaults : kPortableSlotDefaults;
    const uint8_t* slots = mobile ? kMobileRowSlots : kPortableRowSlots;
    const size_t rows = mobile ? std::size(kMobileRowSlots) : std::size(kPortableRowSlots);
    for (size_t r = 0; r < rows; ++r) {
        uint8_t& slot = image_byte(uint16_t(kKeyFunctions + slots[r]));
        if (function_not_allowed(slot)) slot = uint8_t(defaults[slots[r]]);
    }
    for (int k = 0; k < kKeypadListSize; ++k) {
        uint8_t& key = image_byte(uint16_t(kKeypadList + k));
        if (function_not_allowed(key)) key = 'O';
    }
}

void clear_portable_number_bytes() {
    for (int r = 0; r < kMaxChannels; ++r) {
        uint8_t& number = image_byte(uint16_t(kChannelTable + r * kChannelRecordSize + channel_number_byte));
        if (number > 4) number = 0xFF;
    }
}

void set_answer(uint8_t answer) {
    if (answer == 0) {
        image_byte(kAnswerByte) = 0;
        g_image.bytes[kBlock5800] &= uint8_t(~kPropertyBit);
    } else {
        image_byte(kAnswerByte) = 0xFF;
        g_image.bytes[kBlock5800] |= kPropertyBit;
    }
}

void reset_after_answer_change() {
    std::memset(g_image.bytes + 0x01EB, 0xFF, 3);
    uint8_t* b6000 = g_image.bytes + kBlock6000;
    b6000[32] = uint8_t((b6000[32] | 0xEA) & ~0x05);
    uint8_t* b6100 = g_image.bytes + kBlock6100;
    b6100[7] = 0xFF;
    g_image.set_word(kBlock6100 + 8, 0xFFFF);
    b6100[2] = '1';
    g_image.set_word(kBlock6100 + 3, 1800);
    g_image.set_word(kBlock6100 + 5, 0);
    b6100[14] |= 0x01;
    b6100[15] |= 0x3E;
}

}  // namespace

uint8_t model_index(const uint8_t* code4) {
    const int first = g_edit.v100_mode ? 2 : 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = first; i < kModelCount; ++i) {
            const char* code = pass == 0 ? kModels[i].code : kModels[i].second_code;
            if (std::memcmp(code4, code + 1, 4) == 0) return uint8_t(i);
        }
    return kNoModel;
}

uint8_t image_model_index() { return model_index(g_image.bytes + kModelBlock + 1); }

uint8_t band_type() { return image_byte(kBandByte) & 0x0F; }

const char* range_text(uint8_t model, uint8_t type) {
    if (type == 7 && model == kModelQm214) return "470 - 512MHz";
    const BandType* b = band_of(type);
    return b ? b->range : nullptr;
}

void model_name(char* out) {
    const uint8_t i = image_model_index();
    out[0] = 0;
    if (i == kNoModel) return;
    std::strcpy(out, kModels[i].name);
    if ((i == 2 || i == 3) && !(image_byte(kSystemByte) & kNoHBit)) std::strcat(out, "H");
}

void band_text(char* out) {
    const uint8_t type = band_type();
    const BandType* b = band_of(type);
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
    std::snprintf(out, size, "%d.%s[%s:%s]", index + 1, e.name, msg(e.mobile ? 2 : 1), e.band_word);
}

int model_menu_rows() { return g_edit.v100_mode ? 4 : 8; }

uint8_t model_of_row(int row) { return kRowModel[std::clamp(row, 0, kModelCount - 1)]; }

int row_of_model(uint8_t index) { return index < kModelCount ? kModelRow[index] : 0; }

int model_menu_start_row() { return std::min(row_of_model(image_model_index()), model_menu_rows() - 1); }

void derived_flags_after_change(bool newly_loaded) {
    const uint8_t i = image_model_index();
    if (i != kNoModel) g_edit.mobile = i < 4 ? 1 : 0;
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

int answer_of_image() { return image_byte(kAnswerByte) == 0 ? 0 : 1; }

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
        check.lines[check.count++] = 83;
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

    std::memcpy(g_image.bytes + kModelBlock, kModels[m].code, 5);
    image_byte(kBandByte) = uint8_t((image_byte(kBandByte) & 0xF0) | new_band);
    const uint8_t system = vhf_or_uhf(m) ? uint8_t(std::min<uint8_t>(sel.system_type, 1) + 1) : 2;
    image_byte(kSystemByte) = uint8_t((image_byte(kSystemByte) & 0xF0) | system | kNoHBit);
    image_byte(kSignalByte) = uint8_t((image_byte(kSignalByte) & 0x1F) | kSignalOfChoice[signal] << 5);

    const bool mobile = kModels[m].mobile;
    g_edit.mobile = mobile ? 1 : 0;
    g_edit.option1 = signal == 1 ? 1 : 0;
    g_edit.option2 = signal == 2 ? 1 : 0;

    if (signal == 2) {
        image_byte(mobile ? 0x01ED : 0x01EC) = 0xFF;
    } else {
        if (((g_image.word(0x0090) >> 10) & 3) == 2) image_byte(0x0091) |= 0x0C;
        if (image_byte(0x01E9) == 2) image_byte(0x01E9) = 0;
    }

    const bool kind_changed = mobile != old_mobile;
    if (new_band != old_band || (kind_changed && old_band == 7 && new_band == 7)) band_default_table();
    if (!mobile) clear_portable_number_bytes();
    if (kind_changed) {
        key_function_defaults();
        std::memset(g_image.bytes + 0x01EB, 0xFF, 3);
        if (!mobile && g_image.bytes[kBlock6000 + 27] == 2) g_image.bytes[kBlock6000 + 27] = 0;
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
