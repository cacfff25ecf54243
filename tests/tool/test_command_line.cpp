// vrdtool's own words: its version, a command it does not have, why a
// file or a text is refused, many files at once, a want of memory.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the next run_tool. Binary mode and the string's own length keep NUL bytes, which
// SHORT.DAT is made of.
void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, with no error told. A test that must tell
// a missing file from an empty one has to ask the filesystem, as the memory test does for OUT.DAT.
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
    // Ten bytes of start and 32,808 zeros make 32,818, the right size, so the start alone is left
    // as the reason for the refusal.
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
        // The inner block ends the stream's life, so the whole text is flushed before the tool
        // reads it.
        std::ofstream big(dir.path / "big.csv", std::ios::binary);
        big << "Location,Name,Frequency,Mode,Power\n";
        const std::string row = "1,A,146.52,FM,5W\n";
        // A row has 17 bytes and 8 MiB are 8,388,608: the division gives 493,447, and <= writes
        // one row more, 493,448 rows or 8,388,616 bytes. That is just past the limit even without
        // the header.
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
        // A.DAT is read again after each case, so a write is pinned to the command that made it.
        EXPECT_EQ(slurp(d + "/A.DAT"), before) << c.words;
    }
}

TEST(ToolCommandLine, DumpOfManyFilesGivesADocumentEachThatAppliesBack) {
    TempDir dir;
    const std::string d = dir.path.string();
    ASSERT_EQ(run_tool("new M.DAT", d).status, 0);
    ASSERT_EQ(run_tool("new --model QM-212 P.DAT", d).status, 0);
    const tool_test::ToolRun r = run_tool("dump M.DAT missing.DAT P.DAT", d);
    EXPECT_EQ(r.status, 2) << "a file that cannot be read stops no other";
    EXPECT_EQ(r.err, "vrdtool: missing.DAT: no such file\n");
    const size_t m = r.out.find("--- # M.DAT\n"), p = r.out.find("--- # P.DAT\n");
    // Position 0 means that nothing comes before the first document. Both positions are asserted
    // because substr throws when its start is npos.
    ASSERT_EQ(m, 0u) << r.out.substr(0, 200);
    ASSERT_NE(p, std::string::npos);
    EXPECT_EQ(r.out.find("missing.DAT"), std::string::npos);
    put(d + "/m.yaml", r.out.substr(m, p - m));
    put(d + "/p.yaml", r.out.substr(p));
    for (const char* name : {"M", "P"}) {
        // Adding 32 turns an ASCII capital into its small letter: "M" gives m.yaml, "P" gives
        // p.yaml.
        const std::string text = std::string(1, char(name[0] + 32)) + ".yaml";
        ASSERT_EQ(run_tool("apply " + text + " BACK.DAT", d).status, 0) << name;
        // The second pass finds the BACK.DAT that the first one left and must still end with the
        // bytes of P.DAT.
        EXPECT_EQ(slurp(d + "/BACK.DAT"), slurp(d + "/" + name + ".DAT")) << name;
    }
}

// A want of memory is an error like any other: told, exit 2, nothing
// written. The sanitizers' own reservations would not start under the cap.
TEST(ToolCommandLine, AFailureForWantOfMemoryIsAnErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under a memory cap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer cannot run under a memory cap";
#endif
#endif
    TempDir dir;
    const std::string d = dir.path.string();
    {
        std::ofstream text(dir.path / "big.yaml", std::ios::binary);
        // Two million list elements within the 8 MiB: the parsed text
        // needs far more than the cap, the program far less.
        text << "base: defaults\nlots:\n";
        // Two million lines of 4 bytes and the 21 bytes before them make 8,000,021, below
        // 8,388,608, so the size limit does not get in before the memory runs out.
        for (int i = 0; i < 2000000; ++i) text << "- 1\n";
    }
    // ulimit -v counts in KiB, so the cap is about 195 MiB, and the parentheses keep it to the
    // subshell that runs the tool. The directory stands in single quotes and so must hold none
    // itself.
    const std::string cmd = "cd '" + d + "' && (ulimit -v 200000; '" VRD_TOOL_EXE "' apply big.yaml OUT.DAT) 2>err.txt";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    // An abort inside the tool can come back through the shell as 128 + 6 = 134, which WIFEXITED
    // alone would let pass; the exact status tells the two apart.
    EXPECT_EQ(WEXITSTATUS(st), 2);
    EXPECT_EQ(slurp(d + "/err.txt"), "vrdtool: out of memory; nothing was written\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "OUT.DAT"));
}

}  // namespace
}  // namespace vrd
