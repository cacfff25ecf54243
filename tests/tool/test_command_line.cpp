// vrdtool's own words: its version, a command it does not have, and the
// reason a file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string slurp(const std::string& path) {
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

TEST(ToolCommandLine, VersionAndCommandsThatDoNotExist) {
    TempDir dir;
    const std::string d = dir.path.string();
    const tool_test::ToolRun v = run_tool("--version", d);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "vrdtool 3.01\n");

    const struct {
        const char* words;
        const char* err;
    } cases[] = {
        {"frob", "vrdtool: no command \"frob\"; the commands are dump, apply, get, set, new, csv, diff, merge, check, print (see --help)\n"},
        {"csv frob x", "vrdtool: no command \"frob\" of csv; the commands are export, import (see --help)\n"},
    };
    for (const auto& c : cases) {
        const tool_test::ToolRun r = run_tool(c.words, d);
        EXPECT_EQ(r.status, 2) << c.words;
        EXPECT_EQ(r.err, c.err);
    }
    // A missing command is still told by the option parser.
    const tool_test::ToolRun none = run_tool("", d);
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("A subcommand is required"), std::string::npos) << none.err;
}

TEST(ToolCommandLine, AFileThatIsNoDataFileIsToldWhatADataFileIs) {
    TempDir dir;
    const std::string d = dir.path.string();
    const std::string expected = "a data file has 32,818 bytes and starts with \"VRD72M\" FF FF FF FF (or \"VRD72m\")";
    put(d + "/SHORT.DAT", std::string(1024, '\0'));
    put(d + "/ONE.DAT", "x");
    put(d + "/OTHER.DAT", std::string("VRD72X\x01\x02\x03\x04") + std::string(32808, '\0'));
    const struct {
        const char* file;
        std::string told;
    } cases[] = {
        {"SHORT.DAT", "not a data file: 1,024 bytes; " + expected},
        {"ONE.DAT", "not a data file: 1 byte; " + expected},
        {"OTHER.DAT", "not a data file: it starts with \"VRD72X\" 01 02 03 04; " + expected},
    };
    for (const auto& c : cases) {
        const tool_test::ToolRun r = run_tool(std::string("dump ") + c.file, d);
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.err, std::string("vrdtool: ") + c.file + ": " + c.told + "\n");
    }
}


TEST(ToolCommandLine, ATextThatCannotBeReadIsToldWhyAndNothingIsWritten) {
    TempDir dir;
    const std::string d = dir.path.string();
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    std::filesystem::create_directory(dir.path / "adir");
    {
        std::ofstream big(dir.path / "big.csv", std::ios::binary);
        big << "Location,Name,Frequency,Mode,Power\n";
        const std::string row = "1,A,146.52,FM,5W\n";
        for (size_t n = 0; n <= (size_t(8) << 20) / row.size(); ++n) big << row;
    }
    const std::string before = slurp(d + "/A.DAT");
    const struct {
        const char* words;
        const char* err;
    } cases[] = {
        {"apply missing.yaml A.DAT", "vrdtool: missing.yaml: no such file\n"},
        {"apply adir A.DAT", "vrdtool: adir: is a directory\n"},
        {"csv import A.DAT missing.csv", "vrdtool: missing.csv: no such file\n"},
        {"csv import A.DAT adir", "vrdtool: adir: is a directory\n"},
        {"csv import A.DAT big.csv", "vrdtool: big.csv: is larger than the 8 MiB a text may have\n"},
        {"csv import A.DAT - < big.csv", "vrdtool: standard input: is larger than the 8 MiB a text may have\n"},
    };
    for (const auto& c : cases) {
        const tool_test::ToolRun r = run_tool(c.words, d);
        EXPECT_EQ(r.status, 2) << c.words;
        EXPECT_EQ(r.err, c.err) << c.words;
        EXPECT_EQ(slurp(d + "/A.DAT"), before) << c.words;
    }
}

}  // namespace
}  // namespace vrd
