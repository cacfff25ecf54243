// A long seeded key script over every screen (tools/make_long_session.py)
// and the record of what it showed and saved: a hash of every snapshot and
// of every file it left. Any change of behaviour, however small, shows
// here as the first snapshot that differs, printed whole.
//
// To record it again after a change on purpose:
//   VRD_RECORD=$PWD/tests/fixtures/long_session.expected
//   build/default/tests/test_app --gtest_filter='LongSession.*'
// (the two lines as one command, from the top of the tree; the test runs
// in a directory of its own, so the path must be absolute).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// The snapshot blocks in order, each with its heading line.
std::vector<std::string> blocks(const std::string& all) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = all.find("=== ", at)) != std::string::npos) {
        size_t next = all.find("\n=== ", at + 1);
        size_t end = next == std::string::npos ? all.size() : next + 1;
        out.push_back(all.substr(at, end - at));
        at = end;
    }
    return out;
}

// "snap N HASH" for every block, "file NAME HASH" for every file left.
std::vector<std::string> record(const std::string& snaps, const fs::path& dir) {
    std::vector<std::string> lines;
    int n = 0;
    for (const std::string& b : blocks(snaps)) lines.push_back("snap " + std::to_string(++n) + " " + hex(fnv1a(b)));
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "VRD72M.LNG")
            files[e.path().filename().string()] = hex(fnv1a(read_file_bytes(e.path().string())));
    for (const auto& [name, h] : files) lines.push_back("file " + name + " " + h);
    return lines;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct LongSession : ProgramRun {};

TEST_F(LongSession, ShowsAndSavesWhatItsRecordSays) {
    const std::string fixtures = VRD_FIXTURES;
    run(read_file_bytes(fixtures + "/long_session.keys"), {"memmap"});
    ASSERT_EQ(status, 0);
    const std::string& snaps = plat::script::snapshots();
    const std::vector<std::string> got = record(snaps, dir.path);

    if (const char* to = std::getenv("VRD_RECORD")) {
        std::ofstream file(to);
        for (const std::string& line : got) file << line << '\n';
        GTEST_SKIP() << "recorded " << got.size() << " lines to " << to;
    }

    const std::vector<std::string> want = read_lines(fixtures + "/long_session.expected");
    const std::vector<std::string> shown = blocks(snaps);
    ASSERT_FALSE(want.empty());
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(nothing)";
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        if (w == g) continue;
        std::ostringstream why;
        why << "first difference at record line " << i + 1 << ": expected " << w << ", got " << g;
        if (i < shown.size()) why << "\n" << shown[i];
        FAIL() << why.str();
    }
}

}  // namespace
}  // namespace vrd
