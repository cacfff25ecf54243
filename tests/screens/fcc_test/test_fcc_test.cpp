// The FCC test frequency screen on key scripts: channel numbers give the
// receive and transmit frequencies, F2 walks the offsets, and numbers out
// of range are limited with a beep.
#include "screens/edit_lines/edit_screen_test.h"
#include "screens/fcc_test/fcc_test_screen.h"
#include "support/messages.h"

namespace vrd {
namespace {

struct FccTestTest : test::EditScreenTest {
    TestMessages messages{{856, "Test Frequencies"}, {18, "No."}, {452, "Channel"}, {453, "Not set"},
                          {450, "800 MHz"},          {451, "900 MHz"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        g_image.fill(kTestTableRun, 0xFF);
    }
    static void band(int type) { g_image.set_bits(kBandTypeBits, uint8_t(type)); }
    static bool run(const std::string& keys) { return EditScreenTest::run(fcc_test_screen, keys); }
    // The receive and transmit frequency of the current entry, as the
    // channel field shows them below the box.
    static std::string rx() { return line(22); }
    static std::string tx() { return line(23).substr(0, 15); }
    struct Cell {
        int entry = 0;
        int field = 0;  // 0 channel number, 1 offset
    };
    // The keys that bring the cursor there from the first cell.
    static std::string to(Cell at) {
        std::string keys;
        for (int i = 0; i < at.entry; ++i) keys += "Down ";
        return keys + (at.field ? "Right " : "");
    }
    // The cell the screen stands on: its entry number is marked, at column
    // 18 from line 7 and 26 columns further right for the second block of
    // eight, and so is the offset when the cursor is on it.
    static Cell cell() {
        for (int block = 0; block < 2; ++block)
            for (int y = 7; y < 15; ++y)
                if (plat::script::cell_attr(18 + 26 * block, y) == colour_field)
                    return {y - 7 + 8 * block, plat::script::cell_attr(32 + 26 * block, y) == colour_field ? 1 : 0};
        return {-1, -1};
    }
};

TEST_F(FccTestTest, NineHundredChannelOneAndItsOffsets) {
    band(10);
    // Enter moves on to the offset field. The first F2 lowers 935.01250 by 6.25 kHz to 935.00625,
    // the second brings the offset back to 0.
    EXPECT_FALSE(run("\"1\" Enter snap F2 snap F2 Left"));
    const std::string& shots = plat::script::snapshots();
    EXPECT_NE(shots.find("< No. 1 : 935.01250 MHz"), std::string::npos);
    EXPECT_NE(shots.find("-6.25"), std::string::npos);
    EXPECT_NE(shots.find("< No. 1 : 935.00625 MHz"), std::string::npos);
    EXPECT_EQ(rx(), "  STR:935.01250");
    EXPECT_EQ(tx(), "  STR:896.01250");
    EXPECT_EQ(text_at(24, 7, 3), "  1");
    EXPECT_EQ(text_at(32, 7, 3), "  0");
}

TEST_F(FccTestTest, EightHundredChannels) {
    struct Case {
        const char* typed;
        const char* receive;
        const char* transmit;
        int offsets;  // F2 presses until the offset is 0 again
        const char* shown;
    };
    const Case cases[] = {
        {"1", "851.01250", "806.01250", 4, "  1"},
        {"639", "866.51250", "821.51250", 4, "639"},
        {"638", "866.48750", "821.48750", 2, "638"},
        {"641", "866.55000", "821.55000", 2, "641"},
        {"717", "867.55000", "822.55000", 2, "717"},
    };
    band(9);
    for (const Case& c : cases) {
        reset_fcc_test_screen();
        EXPECT_FALSE(run(std::string("\"") + c.typed + "\" Enter Left"));
        EXPECT_EQ(rx(), std::string("  STR:") + c.receive) << c.typed;
        EXPECT_EQ(tx(), std::string("  STR:") + c.transmit) << c.typed;
        EXPECT_EQ(text_at(24, 7, 3), c.shown) << c.typed;
        std::string keys = "Right";
        for (int i = 1; i < c.offsets; ++i) keys += " F2";
        EXPECT_FALSE(run(keys));
        EXPECT_NE(text_at(32, 7, 3), "  0") << c.typed;
        EXPECT_FALSE(run("F2"));
        EXPECT_EQ(text_at(32, 7, 3), "  0") << c.typed;
        EXPECT_EQ(text_at(24, 7, 3), c.shown) << c.typed;  // every offset stays on the channel
    }
}

TEST_F(FccTestTest, OutOfRangeChannelsAreLimitedWithABeep) {
    struct Case {
        int band;
        const char* typed;
        const char* receive;
    };
    for (const Case& c : {Case{10, "0", "935.01250"}, Case{10, "400", "939.98750"}, Case{9, "999", "870.00000"}}) {
        band(c.band);
        reset_fcc_test_screen();
        EXPECT_FALSE(run(std::string("\"") + c.typed + "\" Enter Left"));
        EXPECT_EQ(rx(), std::string("  STR:") + c.receive) << c.typed;
        EXPECT_EQ(bells(), 1) << c.typed;
    }
}

TEST_F(FccTestTest, OffsetOfAnEmptyEntryBeepsAndBlanksClearAnEntry) {
    band(10);
    EXPECT_FALSE(run(to({0, 1}) + "F2"));
    EXPECT_EQ(bells(), 1);
    reset_fcc_test_screen();
    EXPECT_TRUE(run("\"5\" Enter Left \"   \" Enter Esc"));
    EXPECT_EQ(g_image.bytes[kTestTable], 0xFF);
}

TEST_F(FccTestTest, MovingBetweenTheBlocks) {
    struct Case {
        Cell from;
        const char* key;
        Cell to;
    };
    const Case cases[] = {
        {{0, 0}, "Right", {0, 1}}, {{0, 1}, "Right", {8, 0}}, {{9, 0}, "Left", {1, 1}}, {{9, 1}, "Left", {9, 0}},
        {{15, 1}, "Enter", {0, 0}}, {{0, 0}, "Up", {15, 0}}, {{7, 1}, "Down", {8, 1}},
    };
    band(10);
    for (const Case& c : cases) {
        reset_fcc_test_screen();
        EXPECT_FALSE(run(to(c.from) + c.key));
        EXPECT_EQ(cell().entry, c.to.entry) << c.key << c.from.entry;
        EXPECT_EQ(cell().field, c.to.field) << c.key << c.from.entry;
    }
}

}  // namespace
}  // namespace vrd
