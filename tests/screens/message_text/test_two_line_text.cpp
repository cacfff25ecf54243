// The two-line text screen on key scripts: typing on the first line runs
// on into the second, lower case is kept, and an empty text is all 0xFF.
#include <cstring>
#include <string>

#include "screens/edit_lines/edit_screen_test.h"
#include "screens/message_text/two_line_text_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct TwoLineTextTest : test::EditScreenTest {
    TestMessages messages{{432, "Message Text"}};
    static bool run(const std::string& keys) { return EditScreenTest::run(two_line_text_screen, keys); }
    static std::string text() { return std::string(reinterpret_cast<const char*>(g_image.run(kTwoLineText)), 64); }
};

TEST_F(TwoLineTextTest, FortyCharactersRunOnIntoTheSecondLine) {
    g_image.fill(kTwoLineText, 0xFF);
    const std::string typed = "The quick brown fox jumps over the lazy d";  // 41
    // Past 32 characters the cursor stays on line 0: the next text goes there too.
    EXPECT_FALSE(run("\"" + typed.substr(0, 40) + "\" Enter snap"));
    EXPECT_EQ(text(), typed.substr(0, 40) + std::string(24, ' '));
    EXPECT_EQ(text_at(21, 9, 32), typed.substr(0, 32));
    EXPECT_EQ(text_at(21, 10, 8), typed.substr(32, 8));
    EXPECT_TRUE(run("\"Ab\" Enter \"cD\" Enter Esc"));  // line 0, then line 1
    EXPECT_EQ(text(), "Ab" + std::string(30, ' ') + "cD" + std::string(30, ' '));
}

TEST_F(TwoLineTextTest, HelpWordsOnBothLines) {
    for (const char* keys : {"", "Down"}) {
        EXPECT_FALSE(run(keys));
        EXPECT_EQ(g_keys.help_chapter, 12) << keys;
        EXPECT_EQ(g_keys.help_topic, 259) << keys;
        EXPECT_EQ(plat::cursor_y(), *keys ? 10 : 9) << keys;
    }
}

TEST_F(TwoLineTextTest, ErasedTextIsAllEmpty) {
    EXPECT_TRUE(run("\"x\" Bksp Enter \"y\" Bksp Enter Esc"));
    EXPECT_EQ(text(), std::string(64, '\xFF'));
}

TEST_F(TwoLineTextTest, EnterAloneMakesABlankTextEmpty) {
    g_image.fill(kTwoLineText, ' ');
    EXPECT_TRUE(run("Down Esc"));
    EXPECT_EQ(text(), std::string(64, ' ')) << "no Enter, no change";
    EXPECT_FALSE(run("Enter"));
    EXPECT_EQ(text(), std::string(64, '\xFF'));
}

TEST_F(TwoLineTextTest, UpAndDownChangeTheLine) {
    g_image.fill(kTwoLineText, 0xFF);
    EXPECT_TRUE(run("Down \"zz\" Enter Esc"));
    EXPECT_EQ(text().substr(32, 2), "zz");
    EXPECT_EQ(text().substr(0, 32), std::string(32, '\xFF'));  // only line 1 was stored
}

TEST_F(TwoLineTextTest, InsertingBeforeEitherLine) {
    g_image.fill(kTwoLineText, 0xFF);
    std::memcpy(g_image.run(kTwoLineText), "Hi", 2);
    std::memcpy(g_image.run(kTwoLineText) + 32, "yo", 2);
    EXPECT_TRUE(run("Down Ins \"B\" Enter Esc"));
    EXPECT_EQ(text(), "Hi" + std::string(30, '\xFF') + "Byo" + std::string(29, ' '));
    // Line 0 edits the whole text: with line 1 empty there is room.
    g_image.fill(ImageRun{kTwoLineText.at + 32, 32}, 0xFF);
    EXPECT_TRUE(run("Ins \"A\" Enter Esc"));
    EXPECT_EQ(text(), "AHi" + std::string(61, ' '));
    EXPECT_EQ(bells(), 0);
}

}  // namespace
}  // namespace vrd
