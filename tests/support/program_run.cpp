#include "support/program_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "platform/headless.h"

namespace vrd {

namespace fs = std::filesystem;

void ProgramRun::SetUp() {
    fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG", dir.path / "VRD72M.LNG");
}

void ProgramRun::run(const std::string& script, std::vector<std::string> args) {
    plat::script::reset();
    plat::script::use_text(script);
    args.insert(args.begin(), {"vrd72m", "--clock", "2026-02-03 09:05:07"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    status = vrd_main(int(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    // The toolkit reports its own misuse on the screen; no run may show it.
    const std::string shown = plat::script::snapshots();
    const size_t error = shown.find("Error: ");
    if (error != std::string::npos)
        ADD_FAILURE() << "the toolkit reported an error: "
                      << shown.substr(error, shown.find('\n', error) - error);
}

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
    for (size_t i = 0; i < at; ++i) col += (uint8_t(line[i]) & 0xC0) != 0x80;
    return col;
}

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
