/*
 * Runs vrd_main in-process on a key script and gathers its exit status, printed output and
 * snapshots. run() resets the script platform, lets the test's hook prepare it, then starts the
 * program with a fixed clock. When the keys run out, the open windows are noted for the leftover
 * check after the program returns. The helpers below cut up snapshots and handle file bytes.
 */
#include "support/program_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "platform/headless.h"
#include "support/toolkit.h"
#include "ui/window_table.h"

namespace vrd {

namespace fs = std::filesystem;

namespace {

// Shared between the used-up callback, which captures nothing, and the check at the end of run().
std::vector<int> g_open_at_end;

}  // namespace

void ProgramRun::SetUp() {
    fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG", dir.path / "VRD72M.LNG");
}

void ProgramRun::run(const std::string& script, std::vector<std::string> args) {
    plat::script::reset();
    plat::script::use_text(script);
    if (before_start) before_start();
    args.insert(args.begin(), {"vrd72m", "--clock", "2026-02-03 09:05:07"});
    // These pointers lead into the strings of args, so args must not change from here until
    // vrd_main returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The windows open when the script ran out: the shutdown closes them.
    g_open_at_end.clear();
    plat::script::on_used_up([] {
        g_open_at_end = open_windows();
        // The base screen stays open for the whole run.
        std::erase(g_open_at_end, int(win_base));
    });
    ::testing::internal::CaptureStdout();
    status = vrd_main(int(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    expect_no_leftovers(plat::script::snapshots(), g_open_at_end, leftovers);
}

// A snapshot that was not taken gives an empty vector, so a caller that indexes lines relies on
// the script having reached that snap.
std::vector<std::string> ProgramRun::snap(int n) const {
    const std::string& all = plat::script::snapshots();
    std::string head = n ? "=== snap " + std::to_string(n) + " ===\n" : "=== final ===\n";
    size_t at = all.find(head);
    std::vector<std::string> lines;
    if (at == std::string::npos) return lines;
    at += head.size();
    for (int i = 0; i < 25; ++i) {
        size_t end = all.find('\n', at);
        lines.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

int column_of(const std::string& line, const std::string& text) {
    size_t at = line.find(text);
    if (at == std::string::npos) return -1;
    int col = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte
    // box-drawing character takes one column.
    for (size_t i = 0; i < at; ++i) col += (uint8_t(line[i]) & 0xC0) != 0x80;
    return col;
}

// Passing an earlier digest as h continues it, so hashing two pieces in turn equals hashing them
// joined.
uint64_t fnv1a(const std::string& bytes, uint64_t h) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vrd
