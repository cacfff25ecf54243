// The language file loader: texts introduced by a zero byte, ended by a
// line feed or their maximum length; everything else ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "data/settings.h"
#include "support/messages.h"
#include "support/temp_dir.h"
#include "text/language.h"

namespace vrd {
namespace {

struct LanguageTest : ::testing::Test {
    LanguageDir language;
    const std::filesystem::path& dir_path() const { return language.dir.path; }

    void write(const std::string& bytes, const std::string& name = "VRD72M.LNG") {
        std::ofstream(dir_path() / name, std::ios::binary) << bytes;
    }
};

// count texts "\0" + text(i) + ending, for i = 0..count-1.
std::string file_of(int count, const std::string& ending = "\r\n") {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += '#';
        s += std::to_string(i);
        s += " ";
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
    s.resize(s.size() - 2);
    write(s);
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
}

TEST_F(LanguageTest, LengthRules) {
    ASSERT_EQ(kMessageMax[1], 12);
    std::string s;
    s += std::string(1, '\0') + "title\n";
    s += std::string(1, '\0') + "ABCDEFGHIJKLMNOP\nstill skipped\n";  // cut at 12
    s += std::string(1, '\0') + "\n";                                  // empty text
    s += "a line without a zero byte\n";
    s += std::string(1, '\0') + "x";  // a zero byte inside a text restarts it
    s += std::string(1, '\0') + "restarted\n";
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
    std::filesystem::remove(cwd.path / "vrd72m.lng");
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
}

TEST_F(LanguageTest, AFailedReloadKeepsTheTextsInUse) {
    write(file_of(kMessageCount));
    ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    write(file_of(200));
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_failed);
    EXPECT_STREQ(msg(939), "T9");
}

TEST_F(LanguageTest, NoPool) {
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
            const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            const int n = std::stoi(line.substr(0, tab1));
            const std::string text = line.substr(tab2 + 1);
            EXPECT_EQ(msg(n), text) << n;
            EXPECT_LE(text.size(), kMessageMax[n]) << n;
            ++lines;
        }
    }
    EXPECT_EQ(lines, kMessageCount);
}

TEST(MessageLimits, FixedEntriesAndSum) {
    const uint8_t fixed[] = {78, 12, 12, 15, 18, 18, 18, 25, 25, 25, 20, 25, 13, 13, 16, 30};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kMessageMax[i], fixed[i]) << i;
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
    for (const Case& c : cases) {
        HotKey h = hot_key(c.text);
        EXPECT_EQ(h.ch, c.ch) << c.text;
        EXPECT_EQ(h.pos, c.pos) << c.text;
    }
}

}  // namespace
}  // namespace vrd
