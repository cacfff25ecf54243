// The DTMF screen and the dial memory on key scripts: the locks that the
// codes lift, the rounding of the typed rows, the delay flag, and the
// packed dial numbers with the dial memory's visiting order.
#include <cstring>
#include <vector>

#include "screens/dtmf/dtmf_screen.h"
#include "screens/edit_lines/edit_screen_test.h"
#include "support/messages.h"

namespace vrd {
namespace {

using Bytes = std::vector<uint8_t>;

struct DtmfTest : test::EditScreenTest {
    TestMessages messages{{338, "DTMF"}, {342, "Ind mode"}, {670, "Off"}, {666, "Decode"}, {667, "EncDec"},
                          {655, "No spaces"}, {362, "Dial Memory"}, {354, "Star/hash delay"}};
    void SetUp() override {
        EditScreenTest::SetUp();
        for (ImageRun code : {kDtmfCode1, kDtmfCode2, kDtmfCode3}) g_image.fill(code, 0xFF);
        g_image.fill(ImageRun{kDialMemory, kDialEntries * kDialRecordSize}, 0xFF);
        g_image.set_word(kDtmfOptions, 0);
    }
    static bool run(const std::string& keys) { return EditScreenTest::run(dtmf_screen, keys); }
    static bool dial(const std::string& keys) { return EditScreenTest::run(dial_memory_screen, keys); }
    // The keys that bring the cursor from the first row down to row.
    static std::string to_row(int row) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        return keys;
    }
    // The row the screen stands on: its label is marked, rows 0 to 7 at
    // column 5 from line 8, the others further right on the line of their
    // number.
    static int row() {
        for (int y = 8; y < 18; ++y) {
            const int x = marked_x(y);
            if (x == 5) return y - 8;
            if (x > 5) return y;
        }
        return -1;
    }
    // The dial memory's cell: the terminal cursor is in its typed value,
    // the columns at 8, 21, 45 and 58 from line 5.
    struct DialCell {
        int column = 0, row = 0;
    };
    static DialCell dial_cell() {
        const int x = plat::cursor_x();
        return {x < 21 ? 0 : x < 41 ? 1 : x < 58 ? 2 : 3, plat::cursor_y() - 5};
    }
    // Down walks each column to its foot and on into the next.
    static std::string to_dial(int column, int row) { return to_row(column * 16 + row); }
    static uint16_t options() { return g_image.word(kDtmfOptions); }
    static Bytes entry(int e) {
        const uint8_t* p = g_image.bytes + kDialMemory + kDialRecordSize * e;
        return {p, p + 24};
    }
};

TEST_F(DtmfTest, FirstCodeUnlocksItsMode) {
    EXPECT_FALSE(run(to_row(3) + "F2"));
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(options(), 0);
    // Bits 0 and 12: (0, 0) Off, (1, 1) EncDec, (0, 1) Decode, either key.
    reset_dtmf_screen();
    EXPECT_FALSE(run("\"12\" Enter Down Down snap F2 snap S-F2 snap F2 snap"));
    EXPECT_EQ(g_image.run(kDtmfCode1)[0], '1');
    EXPECT_EQ(g_image.run(kDtmfCode1)[2], 0xFF);
    const std::string& shots = plat::script::snapshots();
    size_t at = 0;
    for (const char* shown : {"[Off", "[EncDec", "[Decode", "[Off"}) {
        at = shots.find("Ind mode", at);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_EQ(shots.compare(shots.find(':', at) + 2, std::strlen(shown), shown), 0) << shown;
        ++at;
    }
    EXPECT_EQ(options() & 0x1001, 0);
}

TEST_F(DtmfTest, CodesWithSpacesAreRefusedAndBlankOnesCleared) {
    EXPECT_FALSE(run("\"1 2\" Enter Enter"));  // the second Enter closes the space box
    EXPECT_EQ(g_image.run(kDtmfCode1)[0], 0xFF);
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 0);
    std::memcpy(g_image.run(kDtmfCode1), "12\xFF\xFF\xFF\xFF\xFF", 7);
    EXPECT_TRUE(run("\"   \" Enter Esc"));
    EXPECT_EQ(g_image.run(kDtmfCode1)[0], 0xFF);
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 1);
}

TEST_F(DtmfTest, TypedRowsAreRoundedToWhatTheRadioHas) {
    struct Case {
        int row;
        const char* typed;
        unsigned stored;
        int beeps;
    };
    const Case cases[] = {
        {13, "12", 10, 0}, {13, "3", 6, 1},     {13, "16", 15, 1},  {13, "9", 8, 0},
        {14, "700", 500, 0}, {14, "1200", 1000, 1}, {15, "99", 0, 0}, {15, "100", 100, 0},
        {16, "0.3", 0, 1}, {16, "1.5", 15, 0},  {16, "2.5", 20, 1},
        {7, "301", 300, 1}, {7, "0", 0xFFFF, 0},
    };
    std::memcpy(g_image.run(kDtmfCode1), "1\xFF\xFF\xFF\xFF\xFF\xFF", 7);  // row 7 needs a code
    for (const Case& c : cases) {
        reset_dtmf_screen();
        g_image.byte(kDtmfRow16Set) = 0x55;
        EXPECT_TRUE(run(to_row(c.row) + "\"" + c.typed + "\" Enter Esc"));
        const unsigned stored = c.row == 16 ? g_image.byte(kDtmfRow16)
                                : c.row == 7 ? word(kDtmfRow7)
                                : word(c.row == 13 ? kDtmfRow13 : c.row == 14 ? kDtmfRow14 : kDtmfRow15);
        EXPECT_EQ(stored, c.stored) << c.row << " " << c.typed;
        EXPECT_EQ(bells(), c.beeps) << c.row << " " << c.typed;
        if (c.row == 16) {
            EXPECT_EQ(g_image.byte(kDtmfRow16Set), c.stored ? 0xFF : 0) << c.typed;
        }
    }
}

TEST_F(DtmfTest, DelayStepsAndItsFlag) {
    struct Case {
        uint8_t from;
        const char* key;
        uint8_t to;
    };
    const Case cases[] = {{0, "F2", 5}, {20, "F2", 0}, {5, "S-F2", 0}, {0, "S-F2", 20}, {7, "F2", 8}};
    for (const Case& c : cases) {
        reset_dtmf_screen();
        g_image.byte(kDtmfRow16) = c.from;
        run(to_row(16) + c.key + " Esc");
        EXPECT_EQ(g_image.byte(kDtmfRow16), c.to) << int(c.from) << c.key;
        EXPECT_EQ(g_image.byte(kDtmfRow16Set), c.to ? 0xFF : 0) << int(c.from) << c.key;
    }
}

TEST_F(DtmfTest, LeftAndRightCrossBetweenTheColumns) {
    struct Case {
        int from, to;
    };
    for (const Case& c : {Case{0, 8}, Case{7, 15}, Case{9, 1}, Case{15, 7}, Case{17, 7}}) {
        reset_dtmf_screen();
        EXPECT_FALSE(run(to_row(c.from) + "Right"));
        EXPECT_EQ(row(), c.to) << c.from;
    }
}

TEST_F(DtmfTest, DialNumbersArePackedTwoSymbolsAByte) {
    EXPECT_FALSE(dial("Right \"12A*#\" Enter"));
    EXPECT_EQ(entry(0), (Bytes{1, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0x21, 0xEA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(text_at(21, 5, 7), "12A*#  ");
    EXPECT_EQ(dial_cell().column, 0);
    EXPECT_EQ(dial_cell().row, 1);
}

TEST_F(DtmfTest, EmptyingANumberClearsItsName) {
    EXPECT_TRUE(dial("\"Office\" Enter \"5\" Enter Esc"));
    EXPECT_EQ(entry(0)[0], 1);
    EXPECT_EQ(entry(0)[2], 'O');
    reset_dial_memory_screen();
    EXPECT_TRUE(dial("Right \"1\" Bksp Enter Esc"));
    EXPECT_EQ(entry(0), Bytes(24, 0xFF));
}

TEST_F(DtmfTest, DialMemoryVisitingOrder) {
    struct Case {
        uint8_t column, row;
        const char* key;
        uint8_t to_column, to_row;
    };
    const Case cases[] = {
        {3, 15, "Down", 0, 0}, {0, 0, "Up", 3, 15},  {1, 15, "Down", 2, 0}, {1, 15, "Enter", 2, 0},
        {3, 15, "Enter", 0, 0}, {0, 4, "Enter", 1, 4}, {1, 4, "Enter", 0, 5}, {0, 3, "Left", 3, 3},
    };
    for (const Case& c : cases) {
        reset_dial_memory_screen();
        EXPECT_FALSE(dial(to_dial(c.column, c.row) + c.key));
        EXPECT_EQ(dial_cell().column, c.to_column) << c.key << int(c.column) << int(c.row);
        EXPECT_EQ(dial_cell().row, c.to_row) << c.key << int(c.column) << int(c.row);
    }
}

// Empty positions are the room after the text: Ins at the first symbol
// inserts there, without a beep.
TEST_F(DtmfTest, InsertingBeforeACodeAndAName) {
    std::memcpy(g_image.run(kDtmfCode1), "12\xFF\xFF\xFF\xFF\xFF", 7);
    EXPECT_TRUE(run("Ins \"3\" Enter Esc"));
    EXPECT_EQ(std::memcmp(g_image.run(kDtmfCode1), "312\xFF\xFF\xFF\xFF", 7), 0);
    EXPECT_FALSE(run(""));
    EXPECT_EQ(row(), 1) << "stored, no space refused";
    std::memcpy(g_image.bytes + kDialMemory + dial_name, "AB\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
    EXPECT_TRUE(dial("Ins \"X\" Enter Esc"));
    EXPECT_EQ(std::memcmp(g_image.bytes + kDialMemory + dial_name, "XAB       ", 10), 0);
    EXPECT_EQ(bells(), 0);
}

}  // namespace
}  // namespace vrd
