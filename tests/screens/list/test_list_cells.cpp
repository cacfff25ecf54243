// The list row text against the cells it is made of: every row of a
// table of records with all kinds of bytes (unset, damaged and ordinary
// frequencies, tones, names, flags, option states) reads as the cells of
// format_cell laid out in the list's columns, with the shipped texts and
// with texts longer than their columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/image.h"
#include "data/tables.h"
#include "screens/list/list_cells.h"
#include "support/messages.h"

namespace vrd {
namespace {

// The columns of a row as the list lays them out, each cell from
// format_cell, cut at the frame.
std::string expected_row(uint8_t g, uint8_t c) {
    std::string row(kRowText, ' ');
    if (row_is_empty(g_image, g, c)) return row;
    char cell[11][kCellText];
    for (int f = 0; f <= cell_bitmap; ++f) format_cell(f, g, c, cell[f]);
    char text[400];
    int n = std::snprintf(text, sizeof text, "%s   %-9s %-5s %-5s %-10s %-4s  %s  %3s %s", cell[cell_rx_freq],
                          cell[cell_tx_freq], cell[cell_rx_tone], cell[cell_tx_tone], cell[cell_name],
                          cell[cell_flag_bit2], cell[cell_flag_bit0], cell[cell_bitmap], cell[cell_six_state]);
    row.replace(0, size_t(std::min(n, kRowText)), text, size_t(std::min(n, kRowText)));
    return row;
}

// Channels 0..39 of group 0 with record bytes from a fixed sequence.
void fill_channels() {
    reset_image_and_state();
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (uint8_t c = 0; c < 40; ++c) {
        ASSERT_EQ(add_channel(g_image, 0, c), 0);
        uint8_t* rec = g_image.bytes + channel_record_offset(g_image, 0, c);
        for (int i = 2; i < kChannelRecordSize; ++i) rec[i] = next();
        // Decimal frequencies mostly, unset ones now and then.
        if (c % 3 != 0)
            for (int i = 0; i < 4; ++i) rec[channel_rx_freq + i] = uint8_t((next() % 10) << 4 | next() % 10);
        if (c % 4 == 0) std::memset(rec + channel_tx_freq, 0xFF, 4);
        if (c % 5 == 0) std::memset(rec + channel_name, 0xFF, kNameSize);
        if (c % 6 == 0) rec[channel_six_state] = '1';
        if (c % 7 == 0) std::memset(rec + channel_rx_tone, 0xFF, 2);
        if (c == 9) std::memset(rec + channel_rx_freq, 0xFF, 4);
        channel_flag(g_image, 0, c, next() % 2 ? flag_set : flag_clear);
    }
}

void expect_rows_as_their_cells() {
    for (uint8_t c = 0; c < 44; ++c) {
        char got[kRowText + 1];
        list_row_text(0, c, got);
        EXPECT_EQ(got, expected_row(0, c)) << "channel " << c + 1;
    }
}

TEST(ListRowText, ReadsAsItsCellsInTheirColumns) {
    TestMessages texts({{32, " "}, {33, "Y"}, {660, "W"}, {661, "N"}, {662, "High"}, {663, "Low"}, {669, "None"},
                        {338, "Off"}, {447, "A"}, {448, "B"}, {449, "C"}, {714, "D"}, {703, "Off"}, {704, "On"}});
    fill_channels();
    expect_rows_as_their_cells();
}

// Texts of a language file longer than their columns push the rest of
// the row along and stop at the frame, and each stops at the room of a
// cell first.
TEST(ListRowText, LongTextsStopAtTheFrame) {
    const char* long_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    TestMessages texts({{662, long_text}, {663, "Lo"}, {660, "Wide band"}, {661, ""}, {669, long_text},
                        {338, "Off"}, {447, "Signal A"}, {703, "Not scanned"}, {704, "Scanned"}});
    fill_channels();
    expect_rows_as_their_cells();
}

}  // namespace
}  // namespace vrd
