// The program's one image and editing state are named only where the
// program keeps them: its own layers, and the few files of the data core
// that are that state (the image and its reset, the undo history, the
// program's data and configuration files). The core's rules take the
// image they work on, and vrdtool holds images of its own, so neither
// may reach for the program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vrd {
namespace {

namespace fs = std::filesystem;

// Relative to src/.
const std::set<std::string> kStateFiles = {"data/image.h", "data/image.cpp", "data/history.cpp", "data/data_file.cpp",
                                           "data/config_file.cpp"};
constexpr const char* kCheckedFolders[] = {"text", "data", "radio", "tool"};

std::vector<std::string> state_faults(const fs::path& src) {
    static const std::regex names(R"(\b(g_image|g_edit|program_view)\b)");
    std::vector<std::string> faults;
    for (const char* folder : kCheckedFolders) {
        for (const auto& e : fs::recursive_directory_iterator(src / folder)) {
            if (!e.is_regular_file()) continue;
            const std::string relative = fs::relative(e.path(), src).generic_string();
            if (kStateFiles.count(relative)) continue;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, names)) faults.push_back(relative + ":" + std::to_string(n) + ": names " + m[1].str());
            }
        }
    }
    return faults;
}

TEST(ProgramState, OnlyTheProgramAndItsStateFilesNameTheProgramsImage) {
    const std::vector<std::string> faults = state_faults(fs::path(VRD_SOURCE_DIR) / "src");
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
}  // namespace vrd
