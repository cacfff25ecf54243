#include "data/config_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/dialogs.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"
#include "platform/files.h"
#include "text/language.h"
#include "platform/platform.h"

namespace vrd {
namespace {

constexpr int kDirField = 28;

struct DirField {
    int offset;
    char* target;
    std::string built_in;  // the default the setting starts with
};

// The directory fields of the record and the settings they hold.
void dir_fields(DirField (&fields)[3]) {
    fields[0] = {12, g_settings.data_dir, "."};
    fields[1] = {40, g_settings.install_dir, plat::install_dir(kLanguageFile)};
    fields[2] = {68, g_settings.companion_dir, "."};
}

bool printable_field(const uint8_t* p) {
    int i = 0;
    while (i < kDirField && p[i] >= 0x20 && p[i] != 0x7F) ++i;
    for (; i < kDirField; ++i)
        if (p[i] != 0) return false;
    return true;
}

bool is_flag(uint8_t b) { return b <= 1; }

// Each field is applied on its own, so that one damaged byte loses only
// its own setting; a field that holds no value of its kind keeps what it
// had. A custom set that would hide text keeps the default set instead.
void apply(const uint8_t* r) {
    // An unreadable set keeps the default set that start-up loaded.
    if (unreadable_colour(r) < 0) std::memcpy(g_settings.custom_colours, r, kCustomColours);
    g_settings.colour_mode = r[10] == 1 ? 1 : 0;
    if (is_flag(r[11])) g_settings.port = r[11];
    if (plat::serial_ports() < 2) g_settings.port = 0;
    DirField fields[3];
    dir_fields(fields);
    for (const DirField& f : fields) {
        // An empty field keeps the built-in default.
        if (r[f.offset] == 0 || !printable_field(r + f.offset)) continue;
        std::memset(f.target, 0, kDirSize);
        std::memcpy(f.target, r + f.offset, kDirField);
    }
    if (is_flag(r[97])) g_settings.config_trunked = r[97];
    std::memcpy(g_settings.remembered_model, r + 98, kModelBlockSize);
}

}  // namespace

ConfigRead read_config_file(bool report) {
    std::memset(g_settings.remembered_model, 0xFF, sizeof g_settings.remembered_model);
    std::vector<uint8_t> bytes;
    // Unreported, the class is handed to the caller, which shows it once
    // the texts are loaded.
    const plat::FileResult r = plat::critical_call(&g_settings.crit, report ? dialog_critical_error : nullptr,
                                                   [&] { return plat::read_file(plat::find_file(".", kConfigName), bytes); });
    ConfigRead result;
    result.unshown_crit = g_settings.crit;
    g_settings.crit = 0;
    if (r.ok && bytes.size() >= size_t(kConfigSize)) {
        apply(bytes.data());
        result.applied = true;
    } else if (!r.ok && !r.crit) {
        g_settings.config_trunked = 0;
    }
    g_settings.remembered_missing = model_index(program_view(), g_settings.remembered_model + 1) == 255 ? 1 : 0;
    return result;
}

void build_config_record(uint8_t* record) {
    std::memset(record, 0, kConfigSize);
    std::memcpy(record, g_settings.custom_colours, kCustomColours);
    record[10] = g_settings.colour_mode;
    record[11] = g_settings.port;
    DirField fields[3];
    dir_fields(fields);
    for (const DirField& f : fields) {
        // The fields keep what the user chose: a directory that is still
        // its built-in default (which may also be too long for the field)
        // is written empty and reads back as the default of that run, so
        // the install directory follows the program when it moves.
        size_t len = strnlen(f.target, kDirSize);
        if (f.built_in == f.target || len > size_t(kDirField)) continue;
        std::memcpy(record + f.offset, f.target, len);
    }
    record[97] = g_edit.trunked;
    std::memcpy(record + 98, g_image.run(kModelBlock), kModelBlockSize);
}

void write_config_file(int* failure) {
    uint8_t record[kConfigSize];
    build_config_record(record);
    const plat::FileResult r = plat::critical_call(
        &g_settings.crit, nullptr, [&] { return plat::write_file(plat::find_file(".", kConfigName), record, kConfigSize); });
    // Told before the box, which a run that is ending may not come back from.
    if (failure) *failure = r.ok ? 0 : r.err;
    if (r.crit != plat::crit_none) {
        dialog_critical_error(r.crit);
        g_settings.crit = plat::crit_none;
    }
}

}  // namespace vrd
