// The VHF/UHF test frequency screen driven by key scripts: its picture,
// moving between the cells, storing typed frequencies, the band defaults
// brought back when the last receive frequency goes, and the note shown
// on leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/image.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/test_frequency/test_frequency_screen.h"
#include "support/feedback_recorder.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

using Bytes = std::vector<uint8_t>;

// Band type 4 default entry 1, as band_default_table writes it.
const Bytes kBand4First{0x00, 0x50, 0x00, 0x16, 0x00, 0x00, 0x01, 0x16, '6', '2'};
const Bytes kUnsetEntry(10, 0xFF);

struct TestFrequencyTest : ::testing::Test {
    TestMessages messages{{856, "Test Frequencies"}, {557, "Rx Freq"},   {558, "Tx Freq"},
                          {454, "Used by the radio"}, {455, "in test mode only."}, {456, "Third line"},
                          {722, "Press any key."}};
    test::FeedbackRecorder feedback;

    void SetUp() override {
        reset_image_and_state();
        g_edit.mobile = 1;
        clear_image(g_image);
        default_data(true);  // QM-612 on band type 4
        reset_test_frequency_screen();
    }
    unsigned leftovers = leaves_nothing;  // what the run now going may leave

    void start(const std::string& script) {
        start_toolkit(script);
        leftovers = leaves_nothing;
    }
    void run(const std::string& script) {
        start(script);
        test_frequency_screen();
    }
    // Runs on a script that ends while the screen (or its leaving note)
    // waits for a key.
    void run_open(const std::string& script) {
        start(script);
        EXPECT_THROW(test_frequency_screen(), plat::InputEnded);
        leftovers = leaves_windows_open;
    }
    void TearDown() override {
        stop_toolkit(leftovers);
    }

    static Bytes entry(int i) {
        const uint8_t* p = g_image.bytes + kTestTable + 10 * i;
        return {p, p + 10};
    }
    static void set_entry(int i, const Bytes& b) { std::memcpy(g_image.bytes + kTestTable + 10 * i, b.data(), 10); }
    static void clear_table() { std::memset(g_image.bytes + kTestTable, 0xFF, kTestTableSize); }
    struct Cell {
        int entry = 0;
        int column = 0;  // 0 receive, 1 transmit
    };
    // The keys that bring the cursor there from the first cell.
    static std::string to(Cell at) {
        std::string keys;
        for (int i = 0; i < at.entry; ++i) keys += "Down ";
        return keys + (at.column ? "Right " : "");
    }
    // The cell the screen stands on when opened again: the terminal cursor
    // is in its value.
    Cell cell() {
        run_open("");
        const Cell at{plat::cursor_y() - 6, plat::cursor_x() < 48 ? 0 : 1};
        stop_toolkit(leftovers);
        return at;
    }
    static std::string line(int y) { return plat::script::screen_lines()[size_t(y)]; }
    // n cells from (x, y) as CP437 characters.
    static std::string text_at(int x, int y, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += char(plat::script::cell_char(x + i, y));
        return t;
    }
};

// 146.52000 receive ("6", 15 kHz) and 147.00000 transmit ("3", 7.5 kHz).
const Bytes kEntry146{0x00, 0x20, 0x65, 0x14, 0x00, 0x00, 0x70, 0x14, '6', '3'};

std::string repeat(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST_F(TestFrequencyTest, Picture) {
    clear_table();
    set_entry(0, kEntry146);
    run_open("");
    EXPECT_EQ(g_keys.help_topic, 258);
    EXPECT_EQ(g_keys.help_chapter, 12);
    // Each title is 3 beyond ten characters: a gap of 9, and a box of 45
    // that holds the transmit title and a blank after it.
    EXPECT_EQ(line(2), std::string(21, ' ') + "╔" + repeat("═", 43) + "╗");
    EXPECT_NE(line(3).find("Test Frequencies"), std::string::npos);
    EXPECT_EQ(text_at(30, 5, 13), "Rx Freq [MHz]");
    EXPECT_EQ(text_at(51, 5, 15), "Tx Freq [MHz] \xBA");
    EXPECT_EQ(text_at(24, 6, 36), " 1 : [146.52000]         [147.00000]");
    EXPECT_EQ(text_at(24, 7, 36), " 2 : [         ]         [         ]");
    EXPECT_EQ(text_at(24, 21, 36), "16 : [         ]         [         ]");
    EXPECT_EQ(plat::script::cell_attr(24, 6), colour_field);
    EXPECT_EQ(plat::script::cell_attr(25, 6), colour_field);
    EXPECT_NE(plat::script::cell_attr(24, 7), colour_field);
}

TEST_F(TestFrequencyTest, ColumnTitlesSetTheWidths) {
    struct Case {
        const char* rx;
        const char* tx;
        int w;
        const char* tx_title;  // as shown at column w + 42
        int right;             // the box's right frame
    };
    const Case cases[] = {
        {"Receive freq", "Tx", 11, "Tx [MHz]", 64},
        {"Receive channel!", "Transmit channel", 27, "Transmit ", 79},  // cut at the screen's edge
    };
    for (const Case& c : cases) {
        TestMessages titles{{557, c.rx}, {558, c.tx}};
        clear_table();
        set_entry(0, kEntry146);
        run_open(to({0, 1}));
        EXPECT_EQ(text_at(c.w + 42, 5, int(std::strlen(c.tx_title))), c.tx_title) << c.tx;
        EXPECT_EQ(plat::script::cell_char(c.right, 5), 0xBA) << c.tx;
        EXPECT_EQ(plat::script::cell_char(c.right, 2), 0xBB) << c.tx;
        EXPECT_EQ(text_at(c.w + 40, 6, 11), "[147.00000]") << c.tx;
        stop_toolkit(leftovers);
    }
}

TEST_F(TestFrequencyTest, MovingBetweenCells) {
    struct Case {
        Cell from;
        std::string keys;
        Cell to;
    };
    const Case cases[] = {
        {{0, 0}, "Up", {15, 0}},
        {{15, 0}, "Down", {0, 0}},
        {{3, 0}, "Down Down Up", {4, 0}},
        {{3, 0}, "Right", {3, 1}},
        {{3, 1}, "Right", {3, 0}},
        {{3, 0}, "Left Left", {3, 0}},
        {{0, 0}, "Enter", {0, 1}},  // an unchanged text moves on
        {{0, 1}, "Enter", {1, 0}},
        {{15, 1}, "Enter", {0, 0}},
    };
    for (const Case& c : cases) {
        reset_test_frequency_screen();
        run(to(c.from) + c.keys + " Esc Enter");
        stop_toolkit(leftovers);
        const Cell at = cell();
        EXPECT_EQ(at.entry, c.to.entry) << c.keys;
        EXPECT_EQ(at.column, c.to.column) << c.keys;
    }
    // The cell is kept from one visit to the next.
    reset_test_frequency_screen();
    run("Down Right Esc Enter");
    stop_toolkit(leftovers);
    run("Down Esc Enter");
    stop_toolkit(leftovers);
    const Cell at = cell();
    EXPECT_EQ(at.entry, 2);
    EXPECT_EQ(at.column, 1);
}

TEST_F(TestFrequencyTest, TypedFrequenciesAreStoredAndEnterMovesOn) {
    clear_table();
    run("\"146.52\" Enter \"147\" Enter \"300\" Enter \"46.5234\" Enter Esc Enter");
    EXPECT_EQ(entry(0), kEntry146);
    // 300 is above the band's bound and becomes 174; 46.5234 is below it and becomes 146.
    EXPECT_EQ(entry(1), (Bytes{0x00, 0x00, 0x40, 0x17, 0x00, 0x00, 0x60, 0x14, '6', '2'}));
    EXPECT_EQ(test::g_beeps, 2);
    const Cell at = cell();
    EXPECT_EQ(at.entry, 2);
    EXPECT_EQ(at.column, 0);
}

TEST_F(TestFrequencyTest, RefusedStoresKeepTheCursor) {
    clear_table();
    set_entry(0, kEntry146);
    run(to({3, 1}) + "\"147\" Enter Esc Enter");  // transmit before receive
    EXPECT_EQ(entry(3), kUnsetEntry);
    EXPECT_EQ(test::g_messages, (std::vector<int>{725}));
    const Cell at = cell();
    EXPECT_EQ(at.entry, 3);
    EXPECT_EQ(at.column, 1);
}

TEST_F(TestFrequencyTest, EscAfterTypingStoresNothing) {
    clear_table();
    set_entry(0, kEntry146);
    run("\"150\" Esc Enter");
    EXPECT_EQ(entry(0), kEntry146);
}

TEST_F(TestFrequencyTest, ClearingFrequencies) {
    clear_table();
    set_entry(0, kEntry146);
    set_entry(1, kEntry146);
    // The transmit frequency alone, then the receive frequency of an entry
    // while another keeps its own: the cursor stays on each.
    run(to({0, 1}) + "\"1\" Bksp Enter Left \"1\" Bksp Enter Esc Enter");
    EXPECT_EQ(entry(0), kUnsetEntry);
    EXPECT_EQ(entry(1), kEntry146);
    const Cell at = cell();
    EXPECT_EQ(at.entry, 0);
    EXPECT_EQ(at.column, 0);
}

TEST_F(TestFrequencyTest, ClearingTheLastReceiveFrequencyBringsBackTheBandDefaults) {
    clear_table();
    set_entry(4, kEntry146);
    run_open(to({4, 0}) + "\"1\" Bksp Enter");
    EXPECT_EQ(entry(0), kBand4First);
    EXPECT_EQ(entry(5), (Bytes{0x00, 0x00, 0x04, 0x16, 0x00, 0x00, 0x04, 0x16, '5', '2'}));
    EXPECT_EQ(entry(6), kUnsetEntry);
    EXPECT_EQ(plat::cursor_y(), 6 + 4) << "the cursor stays on the entry";
    EXPECT_LT(plat::cursor_x(), 48);
    // The screen shows them at once.
    EXPECT_EQ(text_at(24, 6, 36), " 1 : [160.05000]         [160.10000]");
}

TEST_F(TestFrequencyTest, LeavingShowsTheNoteOnTestMode) {
    for (const char* key : {"Esc", "Alt"}) {
        run_open(key);
        // The longest message has 18 characters, so the box is 24 wide;
        // an empty line stands before the last message.
        const char* rows[] = {
            "╔══════════════════════╗",
            "║                      ║",
            "║  Used by the radio   ║",
            "║  in test mode only.  ║",
            "║      Third line      ║",
            "║                      ║",
            "║    Press any key.    ║",
            "║                      ║",
            "╚══════════════════════╝",
        };
        for (int r = 0; r < 9; ++r) {
            const std::string shown = line(6 + r).substr(15, std::strlen(rows[r]));
            EXPECT_EQ(shown, rows[r]) << key << " row " << 6 + r;
        }
        stop_toolkit(leftovers);
    }
}

TEST_F(TestFrequencyTest, LeavingRestoresTheScreen) {
    start("Down \"150\" Enter Esc Enter");
    g_screen.clock_off = 1;
    win_open(0);
    win_fill_chars(0, 'x');
    win_close(0);
    const std::vector<std::string> before = plat::script::screen_lines();
    test_frequency_screen();
    EXPECT_EQ(plat::script::screen_lines(), before);
    for (int n : {5, 40, 41}) EXPECT_FALSE(win_is_open(n)) << n;
}

}  // namespace
}  // namespace vrd
