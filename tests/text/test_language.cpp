// The language file loader: texts introduced by a zero byte, ended by a
// line feed or their maximum length; everything else ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <numeric>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "data/settings.h"
#include "platform/files.h"
#include "support/messages.h"
#include "support/temp_dir.h"
#include "text/language.h"

namespace vrd {
namespace {

// The tests write into dir_path and load from g_settings.install_dir, so both must name the same
// directory.
struct LanguageTest : ::testing::Test {
    LanguageDir language;
    const std::filesystem::path& dir_path() const { return language.dir.path; }

    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a load follows.
    void write(const std::string& bytes, const std::string& name = "VRD72M.LNG") {
        std::ofstream(dir_path() / name, std::ios::binary) << bytes;
    }
};

// count texts "\0" + text(i) + ending, for i = 0..count-1.
std::string file_of(int count, const std::string& ending = "\r\n") {
    // Each text has a label before its zero byte, which the loader must pass over: text 12 is
    // written as "#12 ", a zero byte, "T2" and the ending.
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += '#';
        s += std::to_string(i);
        s += " ";
        // Added as a character, because the string literal "\0" would append nothing.
        s += '\0';
        s += 'T';
        s += std::to_string(i % 10);
        s += ending;
    }
    return s;
}

TEST_F(LanguageTest, LoadsAFileOfCrLfLines) {
    write(file_of(kMessageCount));
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    EXPECT_STREQ(msg(0), "T0");
    // The text is the last digit of its index, so 939 gives "T9". Indexes outside 0 to 939 read as
    // an empty string.
    EXPECT_STREQ(msg(939), "T9");
    EXPECT_STREQ(msg(940), "");
    EXPECT_STREQ(msg(-1), "");
}

TEST_F(LanguageTest, CountsOtherThan940Fail) {
    for (int count : {939, 941}) {
        write(file_of(count));
        EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed) << count;
    }
    // The 940th text not ended before the end of the file.
    std::string s = file_of(kMessageCount);
    // Removes the "\r\n" of the last text, so its "T9" runs into the end of the file and only 939
    // texts are ended.
    s.resize(s.size() - 2);
    write(s);
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
}

TEST_F(LanguageTest, LengthRules) {
    // Checks the premise of the cut below: 16 letters against a maximum of 12 leave
    // "ABCDEFGHIJKL", and the rest is skipped up to the next zero byte.
    ASSERT_EQ(kMessageMax[1], 12);
    std::string s;
    s += std::string(1, '\0') + "title\n";
    s += std::string(1, '\0') + "ABCDEFGHIJKLMNOP\nstill skipped\n";  // cut at 12
    s += std::string(1, '\0') + "\n";                                  // empty text
    s += "a line without a zero byte\n";
    // The "x" is not ended before the next zero byte, so it takes no index and "restarted" becomes
    // text 3.
    s += std::string(1, '\0') + "x";  // a zero byte inside a text restarts it
    s += std::string(1, '\0') + "restarted\n";
    // Indexes 0 to 3 are filled above; the loop brings the count to the exact number the loader
    // demands.
    for (int i = 4; i < kMessageCount; ++i) s += std::string(1, '\0') + "t\n";
    write(s);
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    EXPECT_STREQ(msg(0), "title");
    EXPECT_STREQ(msg(1), "ABCDEFGHIJKL");
    EXPECT_STREQ(msg(2), "");
    EXPECT_STREQ(msg(3), "restarted");
    EXPECT_STREQ(msg(4), "t");
}

TEST_F(LanguageTest, TextOfExactlyItsMaximumIsKeptWhole) {
    // 78 is the maximum of text 0. The line ending right after the last allowed character must
    // neither join the text nor shift text 1.
    std::string s = std::string(1, '\0') + std::string(78, 'M') + "\r\n";
    for (int i = 1; i < kMessageCount; ++i) s += std::string(1, '\0') + "t\n";
    write(s);
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    EXPECT_EQ(std::string(msg(0)), std::string(78, 'M'));
    EXPECT_STREQ(msg(1), "t");
}

TEST_F(LanguageTest, EveryTextAtItsMaximumFitsThePool) {
    std::string s;
    for (int i = 0; i < kMessageCount; ++i) {
        s += '\0';
        // The most a file can ask of the pool: 23645 characters in all, the sum that MessageLimits
        // checks.
        s += std::string(kMessageMax[i], 'x');
        s += '\n';
    }
    write(s);
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    EXPECT_EQ(std::string(msg(939)).size(), kMessageMax[939]);
}

TEST_F(LanguageTest, FallsBackToTheCurrentDirectoryAndFindsLowerCaseNames) {
    TempDir cwd;
    CurrentDir in(cwd.path);
    std::ofstream(cwd.path / "vrd72m.lng", std::ios::binary) << file_of(kMessageCount);
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_ok);
    // With the lower-case file gone the same call must fail, which shows that the load before it
    // took its texts from the current directory.
    std::filesystem::remove(cwd.path / "vrd72m.lng");
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
}

TEST_F(LanguageTest, AFailedReloadKeepsTheTextsInUse) {
    write(file_of(kMessageCount));
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    // These 200 texts are well formed, so the reload fails on the count alone; text 939 then shows
    // that the attempt did not drop the earlier texts.
    write(file_of(200));
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
    EXPECT_STREQ(msg(939), "T9");
}

// Files that are no language file fail, whether the setup screen reports
// a critical error or start-up falls back to the current directory, and
// the texts in use stay as they were.
TEST_F(LanguageTest, HostileFilesFailAndKeepTheTextsInUse) {
    namespace fs = std::filesystem;
    TempDir cwd;  // with no language file to fall back to
    CurrentDir in(cwd.path);
    const fs::path file = dir_path() / "VRD72M.LNG";
    std::string random(20000, '\0');
    uint32_t seed = 12345;
    // The fixed seed gives the same bytes in each run. The low 16 bits are shifted away because in
    // a generator of this kind they repeat after short periods.
    for (char& c : random) c = char((seed = seed * 1103515245 + 12345) >> 16);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool report;
        int result;
        uint8_t crit;
        bool root_reads = false;  // skipped when run as root
    };
    const Case cases[] = {
        {"empty", [&] { write(""); }, true, load_failed, 0},
        {"random bytes", [&] { write(random); }, true, load_failed, 0},
        {"940 zero bytes: no text ended", [&] { write(std::string(kMessageCount, '\0')); }, true, load_failed, 0},
        {"a 941st text past the read limit",
         [&] { write(file_of(kMessageCount) + std::string(2 * plat::kReadLimit, '-') + std::string(1, '\0') + "x\n"); },
         true, load_failed, 0},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, true, load_failed, 0},
        {"a directory, reported", [&] { fs::create_directory(file); }, true, load_critical, plat::crit_other},
        {"a directory at start-up", [&] { fs::create_directory(file); }, false, load_failed, 0},
        {"unreadable", [&] { write(file_of(kMessageCount)); fs::permissions(file, fs::perms::none); }, true,
         load_critical, plat::crit_other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root can read a file whatever its mode, so the load would succeed there instead of
        // failing.
        if (c.root_reads && ::geteuid() == 0) continue;
        fs::remove_all(file);
        // Each case first loads a good file, so that the texts compared at the end are known to be
        // in use before the bad file takes its place.
        write(file_of(kMessageCount));
        ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
        // Frees the name again: mkfifo would fail on an existing file.
        fs::remove_all(file);
        c.make();
        // A value no case expects, so that an expected 0 passes only if the loader has written it.
        uint8_t crit = 0xEE;
        EXPECT_EQ(load_language(g_settings.install_dir, c.report, &crit), c.result);
        if (c.report) {
            EXPECT_EQ(crit, c.crit);
        }
        EXPECT_STREQ(msg(0), "T0");
        EXPECT_STREQ(msg(939), "T9");
    }
}

TEST_F(LanguageTest, NoPool) {
    // Without the pool there is no room for texts, and the loader has to say so with a result of
    // its own, not load_failed.
    release_pool();
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_no_pool);
}

TEST_F(LanguageTest, TheShippedFileLoadsWhole) {
    std::filesystem::copy_file(std::filesystem::path(VRD_SOURCE_DIR) / "share" / "VRD72M.LNG", dir_path() / "VRD72M.LNG");
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    // Every text arrives whole: as its source line has it, within its maximum.
    int lines = 0;
    for (const char* source : {"messages-0000-0469.txt", "messages-0470-0939.txt"}) {
        std::ifstream in(std::filesystem::path(VRD_SOURCE_DIR) / "share" / "lang" / source);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            // A line holds the index, a field this test passes over, and the text, which runs from
            // the second tab to the end of the line.
            const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            const int n = std::stoi(line.substr(0, tab1));
            const std::string text = line.substr(tab2 + 1);
            EXPECT_EQ(msg(n), text) << n;
            EXPECT_LE(text.size(), kMessageMax[n]) << n;
            ++lines;
        }
    }
    // Without this count, a source file that is absent would pass, as the loop would compare
    // nothing.
    EXPECT_EQ(lines, kMessageCount);
}

TEST(MessageLimits, FixedEntriesAndSum) {
    const uint8_t fixed[] = {78, 12, 12, 15, 18, 18, 18, 25, 25, 25, 20, 25, 13, 13, 16, 30};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kMessageMax[i], fixed[i]) << i;
    // The sum guards the entries after the first 16, which are not listed one by one.
    EXPECT_EQ(std::accumulate(std::begin(kMessageMax), std::end(kMessageMax), 0), 23645);
    for (uint8_t m : kMessageMax) {
        EXPECT_GE(m, 1);
        EXPECT_LE(m, 78);
    }
}

TEST(HotKey, FirstCapitalElseFirstCharacter) {
    struct Case {
        const char* text;
        char ch;
        int pos;
    } cases[] = {{"Open file", 'O', 0}, {"save As", 'A', 5}, {"exit", 'E', 0}, {"1.QM", 'Q', 2}, {"", 0, 0}};
    // A text without a capital gives its first character in upper case, so "exit" is 'E' at 0.
    // Digits and dots are no capitals, so "1.QM" gives 'Q' at 2.
    for (const Case& c : cases) {
        HotKey h = hot_key(c.text);
        EXPECT_EQ(h.ch, c.ch) << c.text;
        EXPECT_EQ(h.pos, c.pos) << c.text;
    }
}

}  // namespace
}  // namespace vrd
