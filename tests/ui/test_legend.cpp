// Key-legend lines: items built from key names and language texts, legend
// sets and variants, the 78-character limit and the Shift line on row 24.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "data/settings.h"
#include "platform/platform.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "support/temp_dir.h"
#include "text/language.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"

namespace vrd {
namespace {

// One-letter function texts fit every maximum length: messages 34 to 59
// are "a" to "z", 60 to 75 are "A" to "P", 644 is "#", the rest empty.
std::string letter_of(int n) {
    if (n >= 34 && n <= 59) return std::string(1, char('a' + (n - 34)));
    if (n >= 60 && n <= 75) return std::string(1, char('A' + (n - 60)));
    if (n == 644) return "#";
    return "";
}

struct LegendTest : ::testing::Test {
    LanguageDir language;
    const std::filesystem::path& dir_path() const { return language.dir.path; }

    template <typename TextOf>
    void load(TextOf text_of) {
        std::string s;
        for (int n = 0; n < kMessageCount; ++n) {
            s += '\0';
            s += text_of(n);
            s += "\r\n";
        }
        std::ofstream(dir_path() / "VRD72M.LNG", std::ios::binary) << s;
        ASSERT_EQ(load_language(g_settings.install_dir, false), load_ok);
    }
};

std::string line_of(const LegendRow& row) {
    char out[kLegendBytes];
    build_legend_line(out, row);
    return out;
}

TEST_F(LegendTest, SetsAndVariants) {
    load(letter_of);
    struct Case {
        int set, variant;
        const char* legend;
        const char* shift;
    };
    const Case cases[] = {
        {0, 0, "", ""},
        {1, 0, "a:b  f:j  F7:c  F8:d  F9:J  F10:I  k:m  ", ""},
        {23, 6, "a,e,F2:b  f:n  k:p  l:q  ", "e,F2:b  "},
        {24, 2, "<-,->,e:b  f:n  k:p  l:q  ", "F3:w  F4:x  F5:H  F8:N  F9:y  F10:z  "},
        {51, 11, "<-,->,Space,F2:b  f:n  k:p  l:q  ", "e,F2:A  "},
        {54, 13, "\x18,\x19,e,F2:b  F1:C  k:p  l:q  ", "F8:N  "},
        {40, 8, "a:b  k:m  e,F2:A  F10:#  ", "F3:N  F7:O  "},
        {59, 3, "\x18,\x19:b  E:h  F:i  F5:B  k:p  l:q  ",
         "e,F2:v  F3:w  F4:x  F5:H  F8:N  F9:y  F10:z  "},
        {26, 9, "a:b  e,F2:n  f:K  k:m  ", "e,F2:n  F3:N  F7:O  "},
        {29, 12, "a:b  e:n  F6:P  F9:L  k:p  l:q  ", "F8:N  F9:y  F10:z  "},
        {76, 10, "\x18,\x19:b  f:j  e,F2:u  F8:d  k:p  l:q  ", "e,F2:v  F3:N  F7:O  "},
        // Numbers outside the tables give empty lines.
        {-1, 14, "", ""},
        {77, -1, "", ""},
    };
    for (const Case& c : cases) {
        char legend[kLegendBytes];
        char shift[kLegendBytes];
        build_legend(legend, shift, c.set, c.variant);
        EXPECT_STREQ(legend, c.legend) << "set " << c.set;
        EXPECT_STREQ(shift, c.shift) << "variant " << c.variant;
    }
}

TEST_F(LegendTest, RowsOfCodes) {
    load(letter_of);
    // Items no set uses, and codes outside the item table, which add nothing.
    EXPECT_EQ(line_of({{3, 5, 28, 44, 8, 255, 37}}), "\x18,\x19,e:b  e,F2:b  F10:M  f:D  F9:t  ");
    // A row without a 0 ends after its tenth code.
    const LegendRow rows[2] = {{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {{14, 14}}};
    EXPECT_EQ(line_of(rows[0]).size(), 50u);
}

TEST_F(LegendTest, LineIsCutInsideTheLastItemStartingBeforeColumn78) {
    load(letter_of);
    const std::string arrows = "\x18,\x19,e,F2:b  ";  // item 41, 12 characters
    const std::string five = arrows + arrows + arrows + arrows + arrows;
    // The seventh item starts at 72 and is cut to 6 characters.
    EXPECT_EQ(line_of({{41, 41, 41, 41, 41, 41, 41}}), five + arrows + "\x18,\x19,e,");
    // Exactly 78 columns; the next item starts at 78 and is dropped.
    EXPECT_EQ(line_of({{41, 41, 41, 41, 41, 23, 23, 23, 41}}), five + "F9:y  F9:y  F9:y  ");
    // 77 columns take one more character, then nothing.
    EXPECT_EQ(line_of({{41, 41, 41, 41, 41, 14, 41, 14, 14}}), five + "k:m  " + arrows + "k");
}

TEST(AppendWithLimit, The77And78CharacterRule) {
    struct Case {
        size_t line, item, result;
    };
    const Case cases[] = {
        {70, 7, 77},  // fits whole
        {70, 8, 78},  // longer than 77: cut to 78 - 70, which is all of it
        {70, 9, 78},  // cut by one
        {77, 5, 78},  // one character still goes
        {78, 5, 78},  // a full line takes nothing
        {90, 5, 90},  // nor does a longer one a caller built itself
        {0, 100, 78},
        {10, 0, 10},
    };
    for (const Case& c : cases) {
        char line[128];
        std::memset(line, 'L', c.line);
        line[c.line] = 0;
        std::string item(c.item, 'i');
        append_with_limit(line, item.c_str());
        std::string expected = std::string(c.line, 'L') +
                               std::string(c.result > c.line ? c.result - c.line : 0, 'i');
        EXPECT_EQ(line, expected) << c.line << " + " << c.item;
    }
}

TEST_F(LegendTest, EverySetAndVariantBuildsWithinTheLine) {
    // Every text at its maximum length: the longest lines possible.
    load([](int) { return std::string(78, 'x'); });
    for (int set = 0; set < kLegendSetCount; ++set) {
        for (int variant = 0; variant < kLegendVariantCount; ++variant) {
            char legend[kLegendBytes + 1];
            char shift[kLegendBytes + 1];
            legend[kLegendBytes] = shift[kLegendBytes] = '\x7F';
            build_legend(legend, shift, set, variant);
            EXPECT_LE(std::strlen(legend), size_t(kLegendLineMax)) << set;
            EXPECT_LE(std::strlen(shift), size_t(kLegendLineMax)) << variant;
            EXPECT_EQ(legend[kLegendBytes], '\x7F');
            EXPECT_EQ(shift[kLegendBytes], '\x7F');
            EXPECT_EQ(legend[0] == 0, set == 0);
            EXPECT_EQ(shift[0] == 0, variant == 0);
        }
    }
}

struct ShowLegendTest : LegendTest {
    void SetUp() override {
        LegendTest::SetUp();
        start_toolkit("");
        load(letter_of);
        win_open(0);
    }
    void TearDown() override {
        win_discard(0);
        stop_toolkit();
        LegendTest::TearDown();
    }
    static std::string row24() {
        std::string s;
        for (int x = 0; x < 80; ++x) s += char(win_buffer(0)[24 * 160 + x * 2]);
        return s;
    }
};

TEST_F(ShowLegendTest, ShiftShowsTheVariantAndVariant0TheNormalLine) {
    g_keys.modifier = mod_shift;
    show_legend(0, 13, 0);
    EXPECT_EQ(row24().substr(0, 22), "  a:b  f:j  k:p  l:q  ");
    show_legend(0, 13, 1);
    EXPECT_EQ(row24().substr(0, 15), "S+F9:y  F10:z  ");
    g_keys.modifier = mod_idle;
    redraw_legend(0);
    EXPECT_EQ(row24().substr(0, 22), "  a:b  f:j  k:p  l:q  ");
}

// The same set shown again after the language file was loaded anew shows
// the new texts, not the line built from the old ones.
TEST_F(ShowLegendTest, ALoadedLanguageShowsItsTextsInTheSameLegend) {
    g_keys.modifier = mod_idle;
    show_legend(0, 13, 0);
    EXPECT_EQ(row24().substr(0, 22), "  a:b  f:j  k:p  l:q  ");
    load([](int n) { return letter_of(n) == "a" ? std::string("x") : letter_of(n); });
    show_legend(0, 13, 0);
    EXPECT_EQ(row24().substr(0, 22), "  x:b  f:j  k:p  l:q  ");
}

}  // namespace
}  // namespace vrd
