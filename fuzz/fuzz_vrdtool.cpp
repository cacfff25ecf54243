// vrdtool's commands in-process on fuzzed files. The first byte chooses
// what the rest is and the options:
//   byte % 3 == 0  a data file: dump and apply, check, get, print, CSV
//                  export, diff against a file with a few channels, and
//                  merge of groups both ways;
//   byte % 3 == 1  a YAML text, applied; a text that applies is then
//                  handled as a data file;
//   byte % 3 == 2  a CSV list imported into a data file with a few
//                  channels; an import that succeeds likewise;
// bit 2 the finest VHF step (--step), bit 3 --skip-bad, bits 4..7 the
// group of chirp rows. Whatever the input, no command crashes, and every
// image that was read or built goes through the text and back to the same
// bytes. (print is run without -o: the PDF only draws the same lines.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/image.h"
#include "data/settings.h"
#include "reader_fuzz.h"
#include "tool/check.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"

namespace {

namespace fs = std::filesystem;

std::string g_dir;

std::string at(const char* name) { return g_dir + "/" + name; }

void put(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(at(name).c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::string file_bytes(const vrd::tool::DataFile& file) {
    std::string s(reinterpret_cast<const char*>(file.extras.header), vrd::kHeaderSize);
    s.append(reinterpret_cast<const char*>(file.image.bytes), vrd::kImageSize);
    s.append(file.extras.trailer.begin(), file.extras.trailer.end());
    return s;
}

// A file through dump and apply: the same bytes come back, and their dump
// is the same text.
void round_trip(vrd::tool::DataFile& file) {
    using namespace vrd::tool;
    const std::string before = file_bytes(file);
    const std::string text = yaml_of(outline(file.view(), file.extras));
    DataFile back;
    if (!apply_text(back.view(), text, back.extras).empty()) {
        std::fprintf(stderr, "apply refused the dump\n");
        std::abort();
    }
    if (file_bytes(back) != before) {
        std::fprintf(stderr, "the image after apply of the dump differs from the image dumped\n");
        std::abort();
    }
    if (yaml_of(outline(back.view(), back.extras)) != text) {
        std::fprintf(stderr, "the dump of the applied dump differs from the dump\n");
        std::abort();
    }
}

// Every command that reads a data file, on one that reads.
void on_data_file(const char* name) {
    using namespace vrd::tool;
    DataFile file;
    if (!read_data(at(name), file).empty()) return;
    // The round trip is the dump command's own text.
    round_trip(file);
    check_command({at(name)}, false);
    get_command(at(name), {"1.1.receive", "common_options.operation_mode"});
    print_command({at(name)}, "");
    csv_export_command(at(name), "list", 0, "");
    csv_export_command(at(name), "chirp", 0, "");
    csv_export_command(at(name), "chirp", 2, "");
    diff_command(at("BASE.DAT"), {at(name)}, false);
    // Groups of the fuzzed file into a copy of the base, and back.
    fs::copy_file(at("BASE.DAT"), at("MERGED.DAT"), fs::copy_options::overwrite_existing);
    merge_command(at(name), at("MERGED.DAT"), {1, 2}, 9, false);
    merge_command(at("BASE.DAT"), at(name), {2}, 0, true);
}

// The data file that CSV lists go into and the others are compared with:
// the defaults with channels in two groups, so that imports replace and add.
const char kBase[] =
    "base: defaults\nmodel:\n  model: QM-612\ngroups:\n"
    "  - group: 2\n    name: \"FIRE\"\n    reference: 2/1\n    channels:\n"
    "      - channel: 1\n        name: \"DISPATCH\"\n        receive: 151.0\n        transmit: 151.0\n"
    "        receive_tone: 100.0\n        transmit_tone: D023N\n"
    "      - channel: 3\n        name: \"TAC\"\n        receive: 151.0\n"
    "  - group: 7\n    channels:\n      - channel: 250\n        name: \"LAST\"\n"
    "marks:\n  default_channel: 2/1\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = vrd::fuzz::directory();
    // The plan's labels come from the language file, which the tool finds
    // in the current directory when there is none beside it.
    fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG", fs::path(g_dir) / "VRD72M.LNG",
                  fs::copy_options::overwrite_existing);
    // What the commands print is not looked at.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    vrd::reset_image_and_state();
    vrd::tool::DataFile base;
    if (!vrd::tool::apply_text(base.view(), kBase, base.extras).empty()) std::abort();
    if (!vrd::tool::write_data(at("BASE.DAT"), base).empty()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    if (size == 0) return 0;
    const fuzz::RunIn in(g_dir);
    const uint8_t how = data[0];
    const bool finest = how & 4, skip_bad = how & 8;
    const int group = 1 + (how >> 4);
    ++data;
    --size;
    reset_image_and_state();
    g_settings = Settings{};
    switch (how % 3) {
    case 0:
        put("IN.DAT", data, size);
        on_data_file("IN.DAT");
        break;
    case 1: {
        tool::DataFile file;
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (!tool::apply_text(file.view(), text, file.extras, finest).empty()) break;
        if (!tool::write_data(at("IN.DAT"), file).empty()) std::abort();
        on_data_file("IN.DAT");
        break;
    }
    default:
        put("IN.CSV", data, size);
        fs::copy_file(at("BASE.DAT"), at("IN.DAT"), fs::copy_options::overwrite_existing);
        if (tool::csv_import_command(at("IN.DAT"), at("IN.CSV"), group, skip_bad, finest, "") != 0) break;
        on_data_file("IN.DAT");
        break;
    }
    return 0;
}
