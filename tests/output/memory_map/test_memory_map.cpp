// The memory map driven by key scripts: the full map's picture, cursor
// moves, scrolling and pages, typing a byte, and the record view of a
// group or channel record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/image.h"
#include "output/memory_map/memory_map.h"
#include "platform/headless.h"
#include "support/messages.h"
#include "support/script.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

struct MemoryMapTest : ::testing::Test {
    TestMessages messages{{617, "Memory map"}};

    void SetUp() override {
        reset_image_and_state();
        // Each byte holds the low byte of its address, so every row tells
        // where it comes from.
        for (int a = 0; a < kImageSize; ++a) g_image.bytes[a] = uint8_t(a);
    }
    void TearDown() override {
        screen_reset();
        stop_script();
    }
    int16_t run_map(const std::string& keys) {
        start_toolkit(keys);
        return memory_map();
    }
    int16_t run_record(const std::string& keys, uint16_t offset, int rows) {
        start_toolkit(keys);
        return record_map(offset, rows);
    }
    // n cells from (x, y) as CP437 characters.
    static std::string text_at(int x, int y, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += char(plat::script::cell_char(x + i, y));
        return t;
    }
    static std::string address_shown() { return text_at(10, 4, 6); }
    // The row label ("%03X_") on screen row y.
    static std::string label(int y) { return text_at(11, y, 4); }
    static std::string byte_shown(int address, int y) { return text_at(18 + (address % 16) * 3, y, 2); }
};

TEST_F(MemoryMapTest, FullMapShowsSixteenRowsHighestOnTop) {
    EXPECT_EQ(run_map("Esc"), CMD_ESC);
    EXPECT_EQ(text_at(9, 1, 3), "\xC9\xCD\xCD");
    EXPECT_EQ(text_at(10, 2, 58).find("Memory map"), size_t(24));
    EXPECT_EQ(text_at(9, 4, 60), "\xBA[0000]  _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _A _B _C _D _E _F   \xBA");
    EXPECT_EQ(text_at(9, 5, 8), "\xBA      \xDA");
    EXPECT_EQ(text_at(11, 21, 54),
              "000_ \xB3 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(label(6), "00F_");
    EXPECT_EQ(byte_shown(0xFF, 6), "FF");
    EXPECT_EQ(text_at(9, 22, 60).substr(0, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCF");
    // At the start only the up mark: nothing lies below address 0.
    EXPECT_EQ(plat::script::cell_char(67, 6), 0x1E);
    EXPECT_EQ(plat::script::cell_char(67, 21), ' ');
    screen_reset();
    stop_script();
    EXPECT_EQ(run_map("Alt"), CMD_MENU);
}

TEST_F(MemoryMapTest, CursorMovesStopAtTheEndsOfTheImage) {
    struct Case {
        const char* keys;
        const char* address;
    };
    const Case cases[] = {
        {"Right Right Up Esc", "[0012]"},
        {"Left Down Esc", "[0000]"},
        {"Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Down Esc",
         "[000F]"},
        {"End Right Esc", "[7FFF]"},
        {"End Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Up Esc", "[7FF0]"},
        {"End Home Esc", "[0000]"},
        {"PgDn Esc", "[0000]"},
    };
    for (const Case& c : cases) {
        run_map(c.keys);
        EXPECT_EQ(address_shown(), c.address) << c.keys;
        screen_reset();
        stop_script();
    }
}

TEST_F(MemoryMapTest, TypedDigitsStoreOnlyWithEnter) {
    struct Case {
        const char* keys;
        int address;
        uint8_t stored;
        const char* cursor;
    };
    const Case cases[] = {
        {"\"123\" Enter Esc", 0x0000, 0x23, "[0001]"},        // the last two digits count
        {"Right \"fe\" Enter Esc", 0x0001, 0xFE, "[0002]"},  // either case, and E too
        {"Right \"A\" Right Esc", 0x0001, 0x01, "[0002]"},   // a move stores nothing
        {"\"7G\" Esc", 0x0000, 0x00, "[0000]"},              // not a digit: ignored, Esc stores nothing
        {"End \"5A\" Enter Esc", 0x7FFF, 0x5A, "[7FFF]"},    // Enter at the last byte stays there
    };
    for (const Case& c : cases) {
        g_image.bytes[c.address] = uint8_t(c.address);
        run_map(c.keys);
        EXPECT_EQ(g_image.bytes[c.address], c.stored) << c.keys;
        EXPECT_EQ(address_shown(), c.cursor) << c.keys;
        screen_reset();
        stop_script();
    }
    // The cell shows the image again once the typing is given up.
    run_map("Right \"A\" Left Esc");
    EXPECT_EQ(byte_shown(1, 21), "01");
}

TEST_F(MemoryMapTest, TheViewFollowsTheCursorAndPagesByPage) {
    // Sixteen rows up: the view scrolls one row, both marks show.
    const std::string up16 = "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up";
    run_map(up16 + " Esc");
    EXPECT_EQ(address_shown(), "[0100]");
    EXPECT_EQ(label(6), "010_");
    EXPECT_EQ(label(21), "001_");
    EXPECT_EQ(plat::script::cell_char(67, 6), 0x1E);
    EXPECT_EQ(plat::script::cell_char(67, 21), 0x1F);
    screen_reset();
    stop_script();

    // Back down past the bottom row: one new row at the bottom.
    run_map(up16 + " Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Esc");
    EXPECT_EQ(label(21), "000_");
    EXPECT_EQ(label(6), "00F_");
    screen_reset();
    stop_script();

    // PgUp from 0x0123 shows the page 0x0200 to 0x02FF; PgDn from there goes
    // back a page.
    const std::string to_123 = "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Right Right Right";
    run_map(to_123 + " PgUp Esc");
    EXPECT_EQ(address_shown(), "[0200]");
    EXPECT_EQ(label(21), "020_");
    EXPECT_EQ(label(6), "02F_");
    EXPECT_EQ(byte_shown(0x2FF, 6), "FF");
    screen_reset();
    stop_script();
    run_map(to_123 + " PgDn Esc");
    EXPECT_EQ(address_shown(), "[0000]");
    EXPECT_EQ(label(21), "000_");
    screen_reset();
    stop_script();

    // At the end: the last page, only the down mark.
    run_map("End Esc");
    EXPECT_EQ(label(6), "7FF_");
    EXPECT_EQ(label(21), "7F0_");
    EXPECT_EQ(plat::script::cell_char(67, 6), ' ');
    EXPECT_EQ(plat::script::cell_char(67, 21), 0x1F);
    screen_reset();
    stop_script();
    run_map("End PgUp Esc");
    EXPECT_EQ(address_shown(), "[7FFF]");
}

TEST_F(MemoryMapTest, RecordViewShowsTheRecordTopDownAndStaysInIt) {
    const uint16_t channel = 0x2030;
    run_record("Esc", channel, 3);
    EXPECT_NE(text_at(10, 2, 58).find("Channel Data Memory Map"), std::string::npos);
    EXPECT_EQ(label(6), "205_");
    EXPECT_EQ(label(8), "203_");
    EXPECT_EQ(text_at(9, 9, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCF");
    EXPECT_EQ(address_shown(), "[2030]");
    screen_reset();
    stop_script();

    struct Case {
        const char* keys;
        const char* cursor;
    };
    const Case cases[] = {
        {"Up Up Up Esc", "[2050]"},  // two rows up, then the top row
        {"End Right Esc", "[205F]"},
        {"End Home Left Down Esc", "[2030]"},
        {"PgUp Esc", "[2030]"},
    };
    for (const Case& c : cases) {
        run_record(c.keys, channel, 3);
        EXPECT_EQ(address_shown(), c.cursor) << c.keys;
        screen_reset();
        stop_script();
    }

    run_record("Right \"C3\" Enter Alt", 0x1010, 1);
    EXPECT_EQ(g_image.bytes[0x1011], 0xC3);
    EXPECT_NE(text_at(10, 2, 58).find("Group Data Memory Map"), std::string::npos);
    EXPECT_EQ(label(6), "101_");
    EXPECT_EQ(text_at(9, 7, 3), "\xC8\xCD\xCD");
}

}  // namespace
}  // namespace vrd
