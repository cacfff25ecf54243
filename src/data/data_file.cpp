#include "data/data_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"
#include "data/tables.h"
#include "platform/emergency.h"
#include "platform/files.h"
#include "text/messages.h"

namespace vrd {
namespace {

constexpr uint8_t kSignature[10] = {'V', 'R', 'D', '7', '2', 'm', 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kSignatureOld[10] = {'V', 'R', 'D', '7', '2', 'M', 0xFF, 0xFF, 0xFF, 0xFF};
constexpr int kVersionAt = 10;
constexpr int kModelFieldAt = 15;
constexpr int kOptionsAt = 25;
constexpr int kOptionsSize = 25;
constexpr int kNameField = 15;

constexpr int kOldVersionCount = 5;
// Damaged tables are opened as they are, and said once.
constexpr int kDamagedTablesCount = 4;

// The fields of the state file in their order, each the bytes of one item
// of the editing state.
struct StateField {
    uint8_t* (*at)(EditState&);
    uint8_t size;
};

uint8_t* bytes_of(char* text) { return reinterpret_cast<uint8_t*>(text); }

constexpr StateField kStateFields[] = {
    {[](EditState& e) { return bytes_of(e.data_file); }, kNameField},
    {[](EditState& e) { return bytes_of(e.system_file); }, kNameField},
    {[](EditState& e) { return &e.handover_type; }, 1},
    {[](EditState& e) { return &e.memmap_option; }, 1},
    {[](EditState& e) { return &e.step_option; }, 1},
    {[](EditState& e) { return &e.pass_a; }, 1},
    {[](EditState& e) { return &e.list_column; }, 1},
    {[](EditState& e) { return &e.list_row; }, 1},
    {[](EditState& e) { return &e.channel_index; }, 1},
    {[](EditState& e) { return &e.group_index; }, 1},
    {[](EditState& e) { return &e.main_mode; }, 1},
    {[](EditState& e) { return &e.menu_bar_pos; }, 1},
    {[](EditState& e) { return e.menu_pos; }, 6},
    {[](EditState& e) { return &e.trunked; }, 1},
    {[](EditState& e) { return &e.mobile; }, 1},
    {[](EditState& e) { return &e.option1; }, 1},
    {[](EditState& e) { return &e.option2; }, 1},
    {[](EditState& e) { return &e.handover_return; }, 1},
    {[](EditState& e) { return &e.type3; }, 1},
    {[](EditState& e) { return &e.serial_valid; }, 1},
    {[](EditState& e) { return e.serial; }, 4},
    {[](EditState& e) { return &e.header_option; }, 1},
    {[](EditState& e) { return &e.edit_menu; }, 1},
    {[](EditState& e) { return &e.pass_b; }, 1},
    {[](EditState& e) { return &e.pass_c; }, 1},
    {[](EditState& e) { return &e.v100_mode; }, 1},
    {[](EditState& e) { return &e.pass_d; }, 1},
};

// Names relative to the data directory, or as given (a bare name is taken
// in the current directory); either found case-insensitively.
std::string path_of(const char* name, bool as_given) {
    if (!as_given) return plat::find_file(g_settings.data_dir, name);
    const std::string given = name;
    const size_t slash = given.rfind('/');
    if (slash == std::string::npos) return plat::find_file(".", given);
    return plat::find_file(slash == 0 ? "/" : given.substr(0, slash), given.substr(slash + 1));
}

// Every file call of the data files shows its critical error at once.
template <class Call>
plat::FileResult file_call(Call call) {
    return plat::critical_call(&g_settings.crit, dialog_critical_error, call);
}

// Opening the file: 0 with its bytes, or the result of the failure, with a
// critical error shown.
int load(const std::string& path, std::vector<uint8_t>& bytes) {
    const plat::FileResult r = file_call([&] { return plat::read_file(path, bytes); });
    if (r.crit) return file_reported;
    return r.ok ? file_done : file_invalid;
}

bool signature_accepted(const uint8_t* header) {
    return std::memcmp(header, kSignature, 10) == 0 || std::memcmp(header, kSignatureOld, 10) == 0;
}

// A header this program accepts: either signature and a model of the table.
bool header_valid(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= size_t(kHeaderSize) && signature_accepted(bytes.data()) &&
           header_model_check(bytes.data() + kModelFieldAt);
}

int reject_data_file() {
    dialog_message(kMsgNotDataFile);
    return file_invalid;
}

void copy_name(char (&target)[kNameField], const char* name) {
    std::memset(target, 0, sizeof target);
    std::strncpy(target, name, sizeof target - 1);
}

void restore_state(const uint8_t* p) {
    for (const StateField& f : kStateFields) {
        std::memcpy(f.at(g_edit), p, f.size);
        p += f.size;
    }
    // Names from a companion's file need not be terminated.
    g_edit.data_file[kNameField - 1] = 0;
    g_edit.system_file[kNameField - 1] = 0;
}

void store_state(uint8_t* p) {
    for (const StateField& f : kStateFields) {
        std::memcpy(p, f.at(g_edit), f.size);
        p += f.size;
    }
}

void take_data_header(const uint8_t* header, const char* name) {
    g_edit.header_option = (header[kOptionsAt] & 1) == 0 ? 1 : 0;
    copy_name(g_edit.data_file, name);
    clear_serial();
}

// Values that data of older versions may hold unset.
void repair_loaded_image() {
    uint8_t& b27 = g_image.byte(kB6000Byte27);
    if (b27 == 0xFF) b27 = 0;
    uint8_t& mode = g_image.byte(kSecondSubScreenMode);
    if (mode == 0xFF) mode = 0;
    uint8_t& b67 = g_image.byte(kB6000Byte67);
    if (b67 == 0xFF) b67 = 90;
}

// Byte copies only: a signal handler builds it too.
void build_data_header(uint8_t* out) {
    std::memcpy(out, kSignature, 10);
    std::memcpy(out + kVersionAt, g_edit.v100_mode ? "V0100" : "V0301", 5);
    std::memcpy(out + kModelFieldAt, g_image.run(kModelBlock), kModelBlockSize);
    out[kModelFieldAt + 8] = 0xFF;
    out[kModelFieldAt + 9] = 0xFF;
    std::memset(out + kOptionsAt, 0xFF, kOptionsSize);
}

void build_data_file(uint8_t* out) {
    build_data_header(out);
    std::memcpy(out + kHeaderSize, g_image.bytes, kImageSize);
}

std::string rescue_name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "RESCUE%02d.DAT", n);
    return name;
}

// What a crash keeps, decided in its signal handler: the header made
// from the image as it stands, and the image itself.
void rescue_content(plat::EmergencyContent& content) {
    if (!image_unsaved()) return;
    static uint8_t header[kHeaderSize];
    build_data_header(header);
    content.data[0] = header;
    content.size[0] = sizeof header;
    content.data[1] = g_image.bytes;
    content.size[1] = kImageSize;
    content.count = 2;
}

bool g_rescue_prepared = false;

}  // namespace

bool header_model_check(const uint8_t* model_field) { return model_index(program_view(), model_field + 1) != kNoModel; }

int read_data_file(const char* name, bool state_file) {
    std::vector<uint8_t> bytes;
    const int opened = load(path_of(name, state_file), bytes);
    if (opened != file_done) return opened;

    // Transfer programs pad files to whole blocks, so what lies beyond the
    // format is ignored. A shorter file, or one past the read limit, is no
    // file this program or a companion wrote; it is rejected whole rather
    // than mixed into the image.
    const size_t needed = size_t(state_file ? kStateFileSize : kDataFileSize);
    const bool whole = bytes.size() >= needed && bytes.size() <= plat::kReadLimit;
    if (state_file) {
        if (!whole) return file_invalid;
        restore_state(bytes.data());
        std::memcpy(g_image.bytes, bytes.data() + kStateHeaderSize, kImageSize);
    } else {
        if (!whole || !header_valid(bytes)) return reject_data_file();
        std::memcpy(g_image.bytes, bytes.data() + kHeaderSize, kImageSize);
        take_data_header(bytes.data(), name);
    }

    derive_flags(program_view());
    if (!state_file && g_image.byte(kVersionDigit) < '3')
        dialog_message_lines(kMsgOldVersion, kOldVersionCount);
    repair_loaded_image();
    if (!state_file) upgrade_older_data(g_image);
    if (!state_file && !tables_sound(g_image)) dialog_message_lines(kMsgDamagedTables, kDamagedTablesCount);
    // A companion's image may hold changes that no data file has.
    if (!state_file) mark_image_saved();
    // What was undone before belongs to other data.
    if (!state_file) history_clear();
    return file_done;
}

int read_system_header(const char* name, bool as_given) {
    std::vector<uint8_t> bytes;
    const int opened = load(path_of(name, as_given), bytes);
    if (opened != file_done) return opened;
    if (!header_valid(bytes)) return reject_data_file();

    copy_name(g_edit.system_file, name);
    std::memcpy(g_image.run(kModelBlock), bytes.data() + kModelFieldAt, kModelBlockSize);
    g_image.set_bits(kSystemTypeBits, kTrunked);
    g_file_cmd.open_kind = 2;
    return file_done;
}

int write_data_file(const char* name, int handover_type) {
    const bool state_file = handover_type != 0;
    static uint8_t out[kStateFileSize];
    size_t size = 0;
    if (state_file) {
        g_edit.handover_type = uint8_t(handover_type);
        store_state(out);
        std::memcpy(out + kStateHeaderSize, g_image.bytes, kImageSize);
        size = kStateFileSize;
    } else {
        build_data_file(out);
        size = kDataFileSize;
    }

    const plat::FileResult r = file_call([&] { return plat::write_file(path_of(name, state_file), out, size); });
    if (r.crit) return file_reported;
    if (!r.ok) return file_invalid;

    // The state file leaves the name of the data in use as it is.
    if (!state_file) {
        copy_name(g_edit.data_file, name);
        mark_image_saved();
    }
    return file_done;
}

bool write_rescue_file(char* path, size_t path_size) {
    static uint8_t out[kDataFileSize];
    build_data_file(out);
    for (int n = 1; n <= kRescueFiles; ++n) {
        // Any case of the name counts as taken, as DOS names have none.
        const std::string at = plat::find_file(g_settings.data_dir, rescue_name(n));
        const plat::FileResult r = plat::write_new_file(at, out, sizeof out);
        if (r.ok) {
            std::snprintf(path, path_size, "%s", at.c_str());
            return true;
        }
        if (r.err != EEXIST) return false;
    }
    return false;
}

void prepare_rescue_file() {
    const std::string dir = plat::native_dir(g_settings.data_dir);
    std::vector<std::string> taken = plat::list_dir(dir.empty() ? "." : dir);
    for (std::string& t : taken)
        for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::vector<std::string> free_names;
    for (int n = 1; n <= kRescueFiles; ++n) {
        const std::string name = rescue_name(n);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) free_names.push_back(name);
    }
    plat::emergency_prepare(dir, free_names, rescue_content, kRescueWrittenText, kRescueFailedText);
    g_rescue_prepared = true;
}

void refresh_rescue_file() {
    if (g_rescue_prepared) prepare_rescue_file();
}

void forget_rescue_file() {
    plat::emergency_clear();
    g_rescue_prepared = false;
}

namespace {

constexpr uint8_t kHistoryMagic[8] = {'V', 'R', 'D', '7', '2', 'm', 'U', 1};
constexpr size_t kHistoryHead = sizeof kHistoryMagic + kNameField + 4 + 4;  // magic, state name, mark, length
constexpr size_t kHistoryMost = plat::kReadLimit;

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void put32(uint8_t* p, uint32_t x) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (8 * i));
}

uint32_t get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }

// The state the user left: what a companion hands back unchanged (the
// return flag, the serial number, the model's flags and the pass-through
// bytes are its to change).
uint32_t state_mark() {
    const EditState& e = g_edit;
    const uint8_t left[] = {e.handover_type, e.memmap_option, e.step_option, e.list_column,  e.list_row,
                            e.channel_index, e.group_index,   e.main_mode,   e.menu_bar_pos, e.menu_pos[0],
                            e.menu_pos[1],   e.menu_pos[2],   e.menu_pos[3], e.menu_pos[4],  e.menu_pos[5],
                            e.v100_mode};
    return crc32(left, sizeof left, crc32(reinterpret_cast<const uint8_t*>(e.data_file), kNameField));
}

std::string history_path() { return plat::find_file(".", kHistoryFile); }

}  // namespace

bool write_history_file(const char* state_name) {
    std::vector<uint8_t> out(kHistoryHead);
    std::vector<uint8_t> body = history_to_bytes(saved_image().bytes, kHistoryMost - kHistoryHead - 4);
    std::memcpy(out.data(), kHistoryMagic, sizeof kHistoryMagic);
    std::strncpy(reinterpret_cast<char*>(out.data()) + sizeof kHistoryMagic, state_name, kNameField - 1);
    put32(out.data() + sizeof kHistoryMagic + kNameField, state_mark());
    put32(out.data() + sizeof kHistoryMagic + kNameField + 4, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    uint8_t sum[4];
    put32(sum, crc32(out.data(), out.size()));
    out.insert(out.end(), sum, sum + 4);
    return plat::write_file(history_path(), out.data(), out.size()).ok;
}

bool read_history_file(const char* state_name) {
    std::vector<uint8_t> in;
    const std::string path = history_path();
    const plat::FileResult r = plat::read_file(path, in);
    plat::delete_file(path);
    if (!r.ok || r.cut || in.size() < kHistoryHead + 4) return false;
    const size_t body = in.size() - kHistoryHead - 4;
    char name[kNameField] = {};
    std::strncpy(name, state_name, kNameField - 1);
    if (std::memcmp(in.data(), kHistoryMagic, sizeof kHistoryMagic) != 0 ||
        std::memcmp(in.data() + sizeof kHistoryMagic, name, kNameField) != 0 ||
        get32(in.data() + sizeof kHistoryMagic + kNameField) != state_mark() ||
        get32(in.data() + sizeof kHistoryMagic + kNameField + 4) != body ||
        get32(in.data() + in.size() - 4) != crc32(in.data(), in.size() - 4))
        return false;
    Image saved;
    if (!history_from_bytes(in.data() + kHistoryHead, body, saved.bytes)) return false;
    set_saved_image(saved);
    return true;
}

void delete_history_file() { plat::delete_file(history_path()); }

int delete_data_file(const char* name, bool as_given) {
    const plat::FileResult r = file_call([&] { return plat::delete_file(path_of(name, as_given)); });
    return r.ok ? 0 : 1;
}

}  // namespace vrd
