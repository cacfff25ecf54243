// The whole program in-process on a fuzzed data file and fuzzed keys: the
// first 32,818 bytes of the input are a data file that File, Open loads,
// the bytes after them are keys (one word of a key script each, at most
// kMaxKeys), run over every screen with the memory map on. Whatever the
// file and the keys, the program neither crashes nor hangs and, once Esc
// has backed out of everything, leaves no window open.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/startup.h"
#include "data/data_file.h"
#include "platform/headless.h"
#include "reader_fuzz.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace {

namespace fs = std::filesystem;

// Enough for a first frequency, a copy and a look at the result; short
// enough for thousands of runs a second.
constexpr size_t kMaxKeys = 256;

// The words of the key script a byte stands for, weighted towards the keys
// that move and open things, with the list screen's operations and the
// texts its fields take. F3 is left out, as its question would end most
// runs early (the file menu's Quit still ends one now and then); so is a
// typed backslash, which as a directory would be the file system's root.
const char* const kWords[] = {
    "Esc", "Enter", "Enter", "Enter", "Tab", "Bksp", "Space", "Up", "Down", "Down", "Left", "Right",
    "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del", "F1", "F2", "F2", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "S-F1", "S-F2", "S-F3", "S-F3", "S-F4", "S-F5", "S-F6", "S-F7",
    "S-F8", "S-F8", "S-F9", "S-F10", "C-Left", "C-Right", "A-F4", "Alt", "Alt", "Alt", "Ctrl", "Shift",
    "KP5", "KP.", "KPEnter", "\"y\"", "\"n\"", "\"a\"", "\"o\"", "\"s\"", "\"e\"", "\"m\"", "\"1\"",
    "\"2\"", "\"5\"", "\"0\"", "\"150\"", "\"250\"", "\".\"", "\"146.52\"", "\"151.0125\"",
    "\"451.5\"", "\"851.0125\"", "\"935.5\"", "\"100.0\"", "\"D023N\"", "\"-\"", "\"~\"", "\"Z\"",
    "\" \"", "\"CH\"",
};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

// The program's current directory, three levels down in the private
// directory so that a data directory of ".." stays inside it; $HOME too,
// for a directory of "~".
fs::path g_work;
std::vector<fs::path> g_shipped;  // the language and help files, kept between runs
std::vector<int> g_open_at_end;

// Everything a run left in the private directory goes, but the shipped
// files and the working directory itself: each run starts alike.
void clean() {
    const fs::path root = vrd::fuzz::directory();
    std::vector<fs::path> gone;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        bool keep = false;
        for (fs::path up = g_work; !keep && up != root; up = up.parent_path()) keep = p == up;
        for (const fs::path& s : g_shipped) keep = keep || p == s;
        if (keep) continue;
        gone.push_back(p);
        if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
    }
    for (const fs::path& p : gone) fs::remove_all(p, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_work = fs::path(vrd::fuzz::directory()) / "w" / "w" / "w";
    fs::create_directories(g_work);
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(VRD_SOURCE_DIR) / "share")) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".LNG") || name.ends_with(".HLP")) {
            fs::copy_file(e.path(), g_work / name, fs::copy_options::overwrite_existing);
            g_shipped.push_back(g_work / name);
        }
    }
    ::setenv("HOME", g_work.c_str(), 1);
    // Printing goes nowhere, and the shell ends at once.
    ::setenv("VRD72M_PRINTER", "/dev/null", 1);
    ::setenv("SHELL", "/bin/true", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    const fuzz::RunIn in(g_work);
    clean();
    const size_t file_size = size < size_t(kDataFileSize) ? size : size_t(kDataFileSize);
    FILE* f = std::fopen("FUZZ.DAT", "wb");
    if (!f || (file_size && std::fwrite(data, 1, file_size, f) != file_size)) std::abort();
    std::fclose(f);
    // The title screen, then File, Open on the only file and Yes.
    std::string script = "Enter Alt \"o\" Enter Enter \"y\" ";
    const uint8_t* keys = data + file_size;
    const size_t n = std::min(size - file_size, kMaxKeys);
    for (size_t i = 0; i < n; ++i) script += std::string(kWords[keys[i] % kWordCount]) + " ";
    // Out of every dialog, box and menu, back to the list.
    for (int i = 0; i < 12; ++i) script += "Esc ";

    plat::script::reset();
    plat::script::use_text(script);
    g_open_at_end.clear();
    plat::script::on_used_up([] {
        for (int w = 0; w < kWindowCount; ++w)
            if (w != int(win_base) && win_is_open(w)) g_open_at_end.push_back(w);
    });
    std::string args[] = {"vrd72m", "--clock", "2026-02-03 09:05:07", "memmap", "step"};
    // The step option (finest VHF step) for inputs whose first key is odd.
    const int argc = n && (keys[0] & 1) ? 5 : 4;
    char* argv[5];
    for (int i = 0; i < 5; ++i) argv[i] = args[i].data();
    const int status = vrd_main(argc, argv);
    if (status != 0) std::abort();
    if (!g_open_at_end.empty()) std::abort();
    return 0;
}
