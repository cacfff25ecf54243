// The layers of src/: every #include "..." may point only into its own
// folder or into a folder of lower rank, so that the radio data core
// (text, data, radio) builds without the toolkit and nothing below the
// screens reaches up into them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

struct Layer {
    const char* folder;
    int rank;
};

// Lowest first, one rank per folder, so that two folders are never side
// by side. main.cpp, beside the folders, is above them all.
constexpr Layer kLayers[] = {
    {"platform", 0}, {"text", 1},    {"data", 2},  {"radio", 3}, {"ui", 4},
    {"output", 5},   {"screens", 6}, {"setup", 7}, {"menu", 8},  {"app", 9},
};
constexpr int kTopRank = 10;
constexpr int kUnknown = -1;

// The command-line tool stands beside the layers on the radio data core:
// it includes the platform and the core (text, data, radio) and itself
// only, and nothing includes it.
constexpr const char* kToolFolder = "tool";
constexpr int kToolReaches = 3;  // the highest rank it may include

int rank_of(const std::string& folder) {
    for (const Layer& l : kLayers)
        if (folder == l.folder) return l.rank;
    return kUnknown;
}

// The first folder of a path relative to src/, empty for a file beside
// the folders.
std::string first_folder(const std::string& relative) {
    const size_t slash = relative.find('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// One line per include that breaks the order: "file:line: ...".
std::vector<std::string> include_order_faults(const fs::path& src) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string from = fs::relative(file, src).generic_string();
        const std::string from_folder = first_folder(from);
        const int from_rank = from_folder.empty() ? kTopRank : rank_of(from_folder);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string to = m[1];
            const std::string to_folder = first_folder(to);
            const int to_rank = rank_of(to_folder);
            const std::string where = "src/" + from + ":" + std::to_string(number) + ": ";
            if (from_folder == kToolFolder || to_folder == kToolFolder) {
                if (from_folder != to_folder && (from_folder != kToolFolder || to_rank == kUnknown || to_rank > kToolReaches))
                    faults.push_back(where + "\"" + to + "\" crosses the tool's bounds: it reaches the platform and the core only, and nothing reaches it");
                continue;
            }
            if (from_rank == kUnknown) {
                faults.push_back(where + "folder \"" + from_folder + "\" has no rank in the layer order");
                break;
            }
            if (to_rank == kUnknown) {
                faults.push_back(where + "\"" + to + "\" names no folder of the layer order");
            } else if (to_folder != from_folder && to_rank >= from_rank) {
                faults.push_back(where + "\"" + to + "\" points up, from " + (from_folder.empty() ? from : from_folder) + " (rank " +
                                 std::to_string(from_rank) + ") to " + to_folder + " (rank " +
                                 std::to_string(to_rank) + ")");
            }
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(IncludeOrder, EveryIncludeOfTheSourcesPointsDown) {
    const std::vector<std::string> faults = include_order_faults(fs::path(VRD_SOURCE_DIR) / "src");
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The check itself, on a small tree: an include up, a folder the order
// does not know, and a bare name that names no folder.
TEST(IncludeOrder, FaultsNameTheFileAndLine) {
    TempDir dir;
    const fs::path src = dir.path / "src";
    const auto put = [&](const std::string& name, const std::string& text) {
        fs::create_directories((src / name).parent_path());
        std::ofstream(src / name) << text;
    };
    put("data/image.h", "#pragma once\n#include <cstdint>\n#include \"platform/files.h\"\n");
    put("data/model.cpp", "#include \"data/model.h\"\n\n#include \"ui/window.h\"\n");
    put("ui/window.cpp", "#include \"ui/window.h\"\n#include \"data/image.h\"\n#include \"window.h\"\n");
    put("extra/thing.cpp", "#include \"data/image.h\"\n");
    put("main.cpp", "#include \"app/startup.h\"\n");
    put("tool/dump.cpp", "#include \"tool/dump.h\"\n#include \"radio/tone.h\"\n#include \"ui/window.h\"\n");
    put("ui/format.cpp", "#include \"tool/dump.h\"\n");

    const std::vector<std::string> faults = include_order_faults(src);
    const std::vector<std::string> expected = {
        "src/data/model.cpp:3: \"ui/window.h\" points up, from data (rank 2) to ui (rank 4)",
        "src/extra/thing.cpp:1: folder \"extra\" has no rank in the layer order",
        "src/tool/dump.cpp:3: \"ui/window.h\" crosses the tool's bounds: it reaches the platform and the core only, and nothing reaches it",
        "src/ui/format.cpp:1: \"tool/dump.h\" crosses the tool's bounds: it reaches the platform and the core only, and nothing reaches it",
        "src/ui/window.cpp:3: \"window.h\" names no folder of the layer order",
    };
    EXPECT_EQ(faults, expected) << joined(faults);
}

}  // namespace
}  // namespace vrd
