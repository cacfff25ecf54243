// The main list screen driven through the whole program on key scripts:
// its cursor movement, group keys, cell editors, the storing of cells with
// their defaults and refusals, the choice cells, the legend and the marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "platform/headless.h"
#include "radio/frequency.h"
#include "support/program_run.h"
#include "support/program_run_state.h"
#include "ui/colour.h"

namespace vrd {
namespace {

// Runs key scripts on the list screen and checks the text of snapshots, the cursor kept in g_edit
// and the records in g_image. Many tests build an image, call start_at and then run, in that
// order, because the start state takes the image as built so far; scripts that begin with Enter
// reach the list from the program's own start. Afterwards a record is looked up again in g_image,
// and the screen is read by column through text_at and cell. The sixteen list rows start at this
// screen line.
constexpr int kFirstRowY = 7;

// w characters of a snapshot line from column x (lines are UTF-8 with
// their trailing blanks removed).
std::string text_at(const std::string& line, int x, int w) {
    std::string out;
    int col = 0;
    for (size_t i = 0; i < line.size();) {
        // A character is its first byte plus the continuation bytes (binary 10xxxxxx) after it.
        // Columns count characters, so the three bytes of a frame sign take one column and are
        // never split.
        size_t len = 1;
        while (i + len < line.size() && (uint8_t(line[i + len]) & 0xC0) == 0x80) ++len;
        if (col >= x && col < x + w) out += line.substr(i, len);
        i += len;
        ++col;
    }
    // Puts back the blanks the snapshot dropped. For a line of 5 characters asked for 68 columns
    // from 11, col runs from 5 to 78 and adds blanks from 11 on, giving 68.
    while (col < x + w) {
        if (col >= x) out += ' ';
        ++col;
    }
    return out;
}

// Points into the image itself, so writing through it changes the record. It is null for a channel
// that does not exist.
uint8_t* record_of(uint8_t g, uint8_t c) {
    const uint16_t at = channel_record_offset(g_image, g, c);
    return at ? g_image.bytes + at : nullptr;
}

// The name field has a fixed width and no terminator, so the length is given; zero bytes and 0xFF
// come through as they are.
std::string name_of(const uint8_t* name) { return std::string(reinterpret_cast<const char*>(name), kNameSize); }

// snap(0) is the screen at the end of the run; snap(1) and up are those taken by the "snap" keys,
// in their order in the script.
struct ListScreen : ProgramRun {
    std::vector<std::string> screen() const { return snap(0); }
    std::string row_line(int row) const { return screen()[size_t(kFirstRowY + row)]; }
    // The cells of a row: columns x to x + w - 1 of the final screen.
    std::string cell(int row, int x, int w) const { return text_at(row_line(row), x, w); }
    bool shows(const std::string& text) const {
        for (const std::string& line : screen())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Starts the next run on the list at the position, with the image
    // built so far.
    void start_at(StartPosition at) { write_start_state(at); }
};

TEST_F(ListScreen, GroupKeysWrapAroundAndKeepTheCursor) {
    struct Case {
        const char* keys;
        const char* group;
    };
    // F7 counts up and F8 down. From group 1, F8 goes round to 250, and F7 after it returns to 1.
    const Case cases[] = {
        {"Enter F8", "Group : 250"},
        {"Enter F8 F7", "Group : 1  "},
        {"Enter F7 F7 F7", "Group : 4  "},
    };
    for (const Case& k : cases) {
        run(k.keys);
        EXPECT_EQ(text_at(screen()[4], 3, 11), k.group) << k.keys;
    }
    run("Enter Down Down F8");
    // Changing the group must keep channel and row: two Downs leave both at 2, and F8 changes the
    // group index alone.
    EXPECT_EQ(g_edit.group_index, 249);
    EXPECT_EQ(g_edit.channel_index, 2);
    EXPECT_EQ(g_edit.list_row, 2);
}

TEST_F(ListScreen, CursorMovesByItsTableAndTheNumbersFollow) {
    struct Case {
        StartPosition from;
        const char* keys;
        int channel, row, first_number;
    };
    // The top row's number is channel - row + 1, for instance 249 - 15 + 1 = 235. PgDn from
    // channel index 239 would reach 255 and stops at 249 on the last row. PgUp from 20 on row 5
    // would reach 4, too few channels to fill the rows above, so it goes to the very top.
    const Case cases[] = {
        {{0, 0, 0, 0}, "Up", 0, 0, 1},
        {{0, 249, 15, 0}, "Down", 249, 15, 235},
        {{0, 249, 15, 0}, "Up", 248, 14, 235},
        {{0, 239, 3, 0}, "PgDn", 249, 15, 235},
        {{0, 0, 0, 0}, "PgDn", 16, 0, 17},
        {{0, 16, 0, 0}, "Up", 15, 0, 16},
        {{0, 15, 15, 0}, "Down", 16, 15, 2},
        {{0, 15, 15, 0}, "Down Down Up", 16, 14, 3},
        {{0, 40, 5, 0}, "PgUp", 24, 5, 20},
        {{0, 20, 5, 0}, "PgUp", 0, 0, 1},
        {{0, 100, 7, 0}, "Home", 0, 0, 1},
        {{0, 100, 7, 0}, "End", 249, 15, 235},
    };
    for (const Case& k : cases) {
        begin_start_image();
        start_at(k.from);
        run(k.keys);
        const std::string where = std::string(k.keys) + " from " + std::to_string(k.from.channel);
        EXPECT_EQ(g_edit.channel_index, k.channel) << where;
        EXPECT_EQ(g_edit.list_row, k.row) << where;
        // Checks all sixteen rows, so a stale number or a highlight left on the old cursor row is
        // caught too.
        for (int r = 0; r < 16; ++r) {
            char number[8];
            std::snprintf(number, sizeof number, "%3d", k.first_number + r);
            ASSERT_EQ(cell(r, 7, 3), number) << where << ", row " << r;
            const uint8_t attr = plat::script::final_cell_attr(7, kFirstRowY + r);
            EXPECT_EQ(attr, r == k.row ? colour_field : colour_screen) << where << ", row " << r;
        }
    }
}

TEST_F(ListScreen, ColumnsWrapAndEnterOnTheLastContinuesOnTheNextRow) {
    // The columns run from 0 to 8, so Left from the first one lands on 8.
    run("Enter Left");
    EXPECT_EQ(g_edit.list_column, 8);
    run("Enter Left Right");
    EXPECT_EQ(g_edit.list_column, 0);
    run("Enter Left Enter");
    EXPECT_EQ(g_edit.list_column, 0);
    EXPECT_EQ(g_edit.channel_index, 1);
    EXPECT_EQ(g_edit.list_row, 1);
    // The first Enter opens the list; the other three pass over empty cells, moving one column
    // each without storing anything.
    run("Enter Enter Enter Enter");
    EXPECT_EQ(g_edit.list_column, 3);
}

TEST_F(ListScreen, FirstReceiveFrequencyCreatesTheChannelAndClearingItDeletesIt) {
    // Four F7 and six Down lead to group 5, channel 7. Storing the frequency moves the cursor
    // right, so Left is needed to return before Space and Enter blank the cell and delete the
    // channel.
    run("Enter F7 F7 F7 F7 Down Down Down Down Down Down snap \"146.52\" Enter snap Left Space Enter");
    const int row = 6;
    auto before = snap(1);
    auto created = snap(2);
    EXPECT_EQ(text_at(before[4], 42, 34), "         Free memory : 12000 bytes");
    // One record takes 48 bytes: 12000 - 48 = 11952.
    EXPECT_EQ(text_at(created[4], 42, 34), "         Free memory : 11952 bytes");
    EXPECT_EQ(text_at(created[kFirstRowY + row], 11, 9), "146.52000");
    EXPECT_EQ(text_at(created[kFirstRowY + row], 45, 10), "  CH   7  ");

    // The image after the run: created, then deleted again.
    EXPECT_EQ(channel_exists(g_image, 4, 6), 0);
    EXPECT_EQ(cell(row, 11, 68), std::string(68, ' '));
    EXPECT_EQ(text_at(screen()[4], 42, 34), "         Free memory : 12000 bytes");
    // With no channel left the counter byte reads 0xFF, not zero.
    EXPECT_EQ(g_image.bytes[kChannelCounter], 0xFF);
}

TEST_F(ListScreen, ANewChannelGetsItsNamesBitmapBitAndTheDefaultReference) {
    run("Enter F7 F7 F7 F7 Down Down Down Down Down Down \"146.52\" Enter");
    ASSERT_EQ(channel_exists(g_image, 4, 6), 1);
    const uint8_t* rec = record_of(4, 6);
    // The default names are built from the numbers, here channel 7 and, on the next line, group 5.
    EXPECT_EQ(name_of(rec + channel_name), "  CH   7  ");
    EXPECT_EQ(name_of(g_image.bytes + group_record_offset(g_image, 4) + group_name), "  5       ");
    EXPECT_EQ(channel_flag(g_image, 4, 6), 1);
    // The first channel made also becomes the default reference, stored one-based unlike the
    // indexes 4 and 6 used for lookups.
    EXPECT_EQ(g_image.bytes[kDefaultGroup], 5);
    EXPECT_EQ(g_image.bytes[kDefaultChannel], 7);
    EXPECT_EQ(frequency_units(rec + channel_rx_freq), 14652000);
    EXPECT_EQ(free_bytes(g_image), 249 * 48);
    EXPECT_EQ(g_edit.list_column, 1);
}

TEST_F(ListScreen, AGroupThatExistsKeepsItsNameWhenAChannelIsAdded) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    // Gives the group a name no default would produce, so overwriting it while adding channel 2
    // would show.
    std::memcpy(g_image.bytes + group_record_offset(g_image, 0) + group_name, "Base      ", kNameSize);
    start_at({0, 1, 1, 0});
    run("\"146.6\" Enter");
    ASSERT_EQ(channel_exists(g_image, 0, 1), 1);
    EXPECT_EQ(name_of(g_image.bytes + group_record_offset(g_image, 0) + group_name), "Base      ");
    EXPECT_EQ(name_of(record_of(0, 1) + channel_name), "  CH   2  ");
}

TEST_F(ListScreen, TheTwoHundredAndFiftyFirstChannelIsRefused) {
    begin_start_image();
    // Groups at index 1 to 125 with two channels each make 250, while index 0 stays empty so that
    // the typed frequency asks for a new record.
    for (int g = 1; g <= 125; ++g)
        for (int c = 0; c < 2; ++c) ASSERT_TRUE(add_start_channel(uint8_t(g), uint8_t(c)));
    ASSERT_EQ(total_channels(g_image), 250);
    start_at({0, 0, 0, 0});
    run("\"146.52\" Enter snap Enter");
    EXPECT_NE(snap(1)[12].find("No more than 250 channels allowed."), std::string::npos);
    EXPECT_EQ(total_channels(g_image), 250);
    EXPECT_EQ(channel_exists(g_image, 0, 0), 0);
    EXPECT_EQ(cell(0, 11, 68), std::string(68, ' '));
    // A refused cell does not move the cursor on, although Enter was pressed.
    EXPECT_EQ(g_edit.list_column, 0);
}

TEST_F(ListScreen, RefusedCellsShowTheirMessageAndLeaveTheImage) {
    struct Case {
        uint8_t channel;  // channel 0 exists with a receive frequency, channel 1 does not
        uint8_t column;
        const char* keys;
        const char* message;
    };
    // Every other cell of a row needs a receive frequency first, and a transmit tone also needs a
    // transmit frequency, which channel 0 lacks here. A blank inside a number is refused, whereas
    // a cell of nothing but blanks is cleared.
    const Case cases[] = {
        {1, 1, "\"151.2\" Enter snap Enter", "Enter the Rx frequency first."},
        {1, 2, "\"100\" Enter snap Enter", "Enter the Rx frequency first."},
        {1, 4, "\"Alpha\" Enter snap Enter", "Enter the Rx frequency first."},
        {0, 3, "\"D023\" Enter snap Enter", "Enter the Tx frequency first."},
        {0, 0, "\"146\" Space \"52\" Enter snap Enter", "Spaces are not allowed here."},
        {0, 1, "\"151\" Space \"2\" Enter snap Enter", "Spaces are not allowed here."},
    };
    for (const Case& k : cases) {
        begin_start_image();
        ASSERT_TRUE(add_start_channel(0, 0));
        const std::vector<uint8_t> tables(g_image.bytes, g_image.bytes + kImageSize);
        start_at({0, k.channel, k.channel, k.column});
        run(k.keys);
        bool shown = false;
        for (const std::string& line : snap(1)) shown = shown || line.find(k.message) != std::string::npos;
        EXPECT_TRUE(shown) << k.keys;
        // Compares from the entry table to the end of the image; bytes before it are not held to
        // be unchanged.
        EXPECT_EQ(std::memcmp(tables.data() + kEntryTable, g_image.bytes + kEntryTable, kImageSize - kEntryTable), 0)
            << k.keys;
        EXPECT_EQ(total_channels(g_image), 1) << k.keys;
    }
}

TEST_F(ListScreen, ARowTypedAcrossIsStoredAndDrawn) {
    begin_start_image();
    start_at({0, 0, 0, 0});
    // Each Enter stores its cell and moves right, so five entries starting at column 0 end at
    // column 5.
    run("\"146.52\" Enter \"151.2\" Enter \"100\" Enter \"D754I\" Enter \"Alpha\" Enter");
    const uint8_t* rec = record_of(0, 0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(frequency_units(rec + channel_tx_freq), 15120000);
    EXPECT_EQ(g_image.word(uint16_t(rec - g_image.bytes + channel_rx_tone)), 1000);
    // The digits of a D code are octal: 754 is 7*64 + 5*8 + 4 = 492, or 0x1EC, which makes the
    // word 0xA9EC for D754I.
    EXPECT_EQ(g_image.word(uint16_t(rec - g_image.bytes + channel_tx_tone)), 0xA800 + 7 * 64 + 5 * 8 + 4);
    EXPECT_EQ(name_of(rec + channel_name), "Alpha     ");
    EXPECT_EQ(cell(0, 11, 68),
              "146.52000   151.20000 100.0 D754I Alpha      Low   N   On None      ");
    EXPECT_EQ(g_edit.list_column, 5);
}

TEST_F(ListScreen, BlanksClearTheirCell) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 1});
    // Transmit frequency and tone, then blanks over the receive tone, the
    // name and the transmit frequency (which takes its tone along).
    run("\"151.2\" Enter \"88.5\" Enter \"D023\" Enter Space Enter snap Left Left Left Space Enter "
        "Left Left Space Enter");
    // Taken once the name is blanked and before the other cells are. D023 typed without a last
    // letter is shown as D023N.
    EXPECT_EQ(text_at(snap(1)[kFirstRowY], 23, 32), "151.20000  88.5 D023N           ");
    const uint8_t* rec = record_of(0, 0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(frequency_unset(rec + channel_tx_freq), 1);
    EXPECT_EQ(rec[channel_tx_step], 0xFF);
    EXPECT_EQ(g_image.word(uint16_t(rec - g_image.bytes + channel_rx_tone)), 0xFFFF);
    // The transmit tone was never blanked itself; it goes together with the transmit frequency, as
    // does the step byte.
    EXPECT_EQ(g_image.word(uint16_t(rec - g_image.bytes + channel_tx_tone)), 0xFFFF);
    // A cleared name is stored as 0xFF bytes, not as the blanks that were typed.
    EXPECT_EQ(name_of(rec + channel_name), std::string(10, '\xFF'));
    // The 36 blanks cover columns 20 to 55, from the end of the receive frequency to the gap after
    // the name.
    EXPECT_EQ(cell(0, 11, 68), "146.52000" + std::string(36, ' ') + "Low   N   On None      ");
}

TEST_F(ListScreen, MalformedToneKeepsTheOldOne) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    g_image.set_word(uint16_t(channel_record_offset(g_image, 0, 0) + channel_rx_tone), 670);
    start_at({0, 0, 0, 2});
    // D08 has just two digits, and 8 is not an octal digit. The old 67.0 must survive in both the
    // record and the cell.
    run("\"D08\" Enter");
    EXPECT_EQ(g_image.word(uint16_t(channel_record_offset(g_image, 0, 0) + channel_rx_tone)), 670);
    EXPECT_EQ(cell(0, 33, 5), " 67.0");
}

TEST_F(ListScreen, ChoiceCellsStepWithF2AndShiftF2) {
    struct Case {
        uint8_t column;
        const char* keys;
        int x;
        const char* shown;
    };
    // A new channel starts as Low, N, On and None. The last column goes round through None, DTMF,
    // Tone Set 1 to 3 and Fleet-ID, so six F2 return to None and four S-F2 reach Tone Set 1.
    const Case cases[] = {
        {5, "F2", 56, "High"},
        {5, "F2 F2", 56, "Low "},
        {6, "F2", 61, " W"},
        {6, "S-F2 S-F2", 61, " N"},
        {7, "F2", 65, "Off"},
        {8, "F2", 69, "DTMF      "},
        {8, "F2 F2", 69, "Tone Set 1"},
        {8, "F2 F2 F2 F2", 69, "Tone Set 3"},
        {8, "F2 F2 F2 F2 F2", 69, "Fleet-ID  "},
        {8, "F2 F2 F2 F2 F2 F2", 69, "None      "},
        {8, "S-F2", 69, "Fleet-ID  "},
        {8, "S-F2 S-F2", 69, "Tone Set 3"},
        {8, "S-F2 S-F2 S-F2 S-F2", 69, "Tone Set 1"},
    };
    for (const Case& k : cases) {
        begin_start_image();
        ASSERT_TRUE(add_start_channel(0, 0));
        start_at({0, 0, 0, k.column});
        run(k.keys);
        EXPECT_EQ(cell(0, k.x, int(std::strlen(k.shown))), k.shown) << int(k.column) << " " << k.keys;
        EXPECT_EQ(plat::script::final_cell_attr(k.x + 1, kFirstRowY), colour_field) << k.keys;
    }
    // The six states in the record: "1" with its sub-value, then "2".
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 8});
    run("S-F2 S-F2");
    EXPECT_EQ(record_of(0, 0)[channel_six_state], '1');
    // Two steps back give Tone Set 3. The three sets share the state '1' and differ in the low two
    // bits, 0 to 2; the mask leaves out the other bits of the byte.
    EXPECT_EQ(record_of(0, 0)[channel_sub_value] & 3, 2);
}

TEST_F(ListScreen, ChoiceKeysOnAnEmptyRowChangeNothing) {
    begin_start_image();
    start_at({0, 0, 0, 8});
    // The row has no record to change, so these keys must neither create one nor draw anything.
    // The final Enter still moves on, from the last column to the first of the next row.
    run("F2 S-F2 \"x\" Ins F2 snap Enter");
    EXPECT_EQ(total_channels(g_image), 0);
    EXPECT_EQ(cell(0, 11, 68), std::string(68, ' '));
    EXPECT_EQ(g_edit.list_column, 0);
    EXPECT_EQ(g_edit.channel_index, 1);
}

TEST_F(ListScreen, SubValueThreeShowsAsTheFirstToneSetAndIsWrittenBack) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    record_of(0, 0)[channel_six_state] = '1';
    // The low two bits are 3, outside the 0 to 2 used for the tone sets. Drawing the list is
    // enough to write back 0: 0xFF becomes 0xFC, with the upper six bits kept.
    record_of(0, 0)[channel_sub_value] = 0xFF;
    start_at({0, 0, 0, 0});
    run("");
    EXPECT_EQ(cell(0, 69, 10), "Tone Set 1");
    EXPECT_EQ(record_of(0, 0)[channel_sub_value], 0xFC);
}

TEST_F(ListScreen, ARecordWithOddBytesStaysInsideItsRow) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    uint8_t* rec = record_of(0, 0);
    // Ten bytes, among them a line feed, a control byte, 0xFF and a zero. The zero must not end
    // the name, so CDEF has to appear in its usual columns.
    std::memcpy(rec + channel_name, "A\nB\x01\xFF\0CDEF", kNameSize);
    // The half-bytes A and B are not decimal digits, so this is neither a valid nor an unset
    // frequency.
    std::memset(rec + channel_tx_freq, 0xAB, 4);
    g_image.set_word(uint16_t(rec - g_image.bytes + channel_rx_tone), 0x1234);
    g_image.set_word(uint16_t(rec - g_image.bytes + channel_tx_tone), 0xBFFF);
    rec[channel_six_state] = 'x';
    start_at({0, 0, 0, 8});
    run("F2");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cell(0, 45, 10), "A B\u263A  CDEF");
    // F2 on a state byte that matches no choice goes to DTMF, the same step as from None.
    EXPECT_EQ(cell(0, 69, 10), "DTMF      ");
    // The frame sign at column 79 and the blank row below show that the odd bytes neither
    // lengthened the row nor broke it.
    EXPECT_EQ(text_at(row_line(0), 79, 1), "\u2551");
    EXPECT_EQ(text_at(row_line(1), 11, 68), std::string(68, ' '));
}

TEST_F(ListScreen, ToneBoxFillsATone) {
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 2});
    // Enter takes the entry the box opens on, 67.0, stored as 670, and moves on to the next column
    // as a typed tone would.
    run("F2 snap Enter");
    EXPECT_NE(snap(1)[5].find("SQ/DSQ"), std::string::npos);
    EXPECT_EQ(g_image.word(uint16_t(channel_record_offset(g_image, 0, 0) + channel_rx_tone)), 670);
    EXPECT_EQ(cell(0, 33, 5), " 67.0");
    EXPECT_EQ(g_edit.list_column, 3);

    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 2});
    // Moving inside the box changes nothing by itself: after Esc the tone is still unset, the
    // cursor has stayed and the box is gone.
    run("F2 Down Esc");
    EXPECT_EQ(g_image.word(uint16_t(channel_record_offset(g_image, 0, 0) + channel_rx_tone)), 0xFFFF);
    EXPECT_EQ(g_edit.list_column, 2);
    EXPECT_EQ(screen()[5].find("SQ/DSQ"), std::string::npos);

    // Without its own frequency the tone column has no box.
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 3});
    run("F2");
    EXPECT_EQ(screen()[5].find("SQ/DSQ"), std::string::npos);
}

TEST_F(ListScreen, LegendFollowsTheColumnAndTheRow) {
    const std::string text = "  Cursor:Move  Enter:Store  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail  Esc:Cancel";
    const std::string tone = "  Cursor:Move  Enter:Store  F2:Tone list  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail";
    const std::string choice_empty = "  Cursor:Move  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail  Esc:Cancel";
    const std::string choice = "  Cursor:Move  Space,F2:Select  F7:Grp+  F8:Grp-  F9:Grp  F10:Detail";
    // The legend member is a reference to one of the strings above, which have to outlive the
    // table.
    struct Case {
        uint8_t channel;  // 0 has a receive frequency, 1 is empty
        uint8_t column;
        const std::string& legend;
    };
    // The tone legend needs the cell's own frequency: channel 0 has it for column 2 but not for
    // column 3. Choice columns lose their select hint on an empty row.
    const Case cases[] = {
        {0, 0, text}, {1, 0, text},   {0, 2, tone},         {1, 2, text},   {0, 3, text},
        {0, 4, text}, {0, 5, choice}, {1, 5, choice_empty}, {0, 8, choice}, {1, 8, choice_empty},
    };
    for (const Case& k : cases) {
        begin_start_image();
        ASSERT_TRUE(add_start_channel(0, 0));
        start_at({0, k.channel, k.channel, k.column});
        run("");
        EXPECT_EQ(screen()[24], k.legend) << int(k.channel) << " " << int(k.column);
    }
    // The transmit tone takes the tone legend once there is a transmit
    // frequency.
    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 0));
    start_at({0, 0, 0, 1});
    run("\"151.2\" Enter");
    EXPECT_EQ(screen()[24], tone);
}

TEST_F(ListScreen, MarkedChannelsShowTheirFlagsWhileTheyCount) {
    begin_start_image();
    for (uint8_t c = 0; c < 5; ++c) ASSERT_TRUE(add_start_channel(0, c));
    g_image.bytes[kModeByte] = '0';
    g_image.bytes[kFirstMarkGroup] = 0;
    // Mark positions are zero-based, so 2 marks the third row, numbered 3, unlike the one-based
    // numbers in the records.
    g_image.bytes[kFirstMarkChannel] = 2;
    g_image.bytes[kKeyFunctions] = '5';
    g_image.bytes[kSecondMarkGroup] = 0;
    g_image.bytes[kSecondMarkChannel] = 4;
    start_at({0, 0, 0, 0});
    run("");
    // The two marks have columns of their own, at 2 and 4, so one row could show both.
    EXPECT_EQ(cell(2, 2, 4), "*   ");
    EXPECT_EQ(cell(4, 2, 4), "  * ");
    EXPECT_EQ(cell(0, 2, 4), "    ");

    begin_start_image();
    ASSERT_TRUE(add_start_channel(0, 2));
    g_image.bytes[kModeByte] = '1';
    g_image.bytes[kFirstMarkGroup] = 0;
    g_image.bytes[kFirstMarkChannel] = 2;
    start_at({0, 0, 0, 0});
    run("");
    EXPECT_EQ(cell(2, 2, 4), "    ");
    // With the other mode byte the first mark no longer counts. It is hidden and also erased from
    // the image, without a key being pressed.
    EXPECT_EQ(g_image.bytes[kFirstMarkGroup], 0xFF);
    EXPECT_EQ(g_image.bytes[kFirstMarkChannel], 0xFF);
}

TEST_F(ListScreen, APositionOrFileNameOutsideTheRangesIsBroughtBack) {
    struct Case {
        StartPosition at;
        const char* file;
        int group, channel, row, column;
        const char* shown;
    };
    // Group 255 is limited to 249 and column 40 to 8. Row 200 becomes 3, as channel index 3 cannot
    // stand lower without numbers below 1 above it; channel index 249 on row 0 becomes row 15, so
    // the page ends at 250. A file name is cut at its first dot and given .DAT, while one without
    // a dot is shown as it is.
    const Case cases[] = {
        {{255, 3, 200, 40}, "MYRADIO.XYZ", 249, 3, 3, 8, " : MYRADIO.DAT"},
        {{0, 249, 0, 0}, "A.B.C", 0, 249, 15, 0, " : A.DAT"},
        {{0, 0, 0, 0}, "ABCDEFGHIJKLMN", 0, 0, 0, 0, " : ABCDEFGHIJKLMN"},
    };
    for (const Case& k : cases) {
        begin_start_image();
        // Clears the whole field first, so a shorter name is not followed by the tail of the one
        // before.
        std::memset(g_edit.data_file, 0, sizeof g_edit.data_file);
        std::memcpy(g_edit.data_file, k.file, std::strlen(k.file));
        start_at(k.at);
        run("");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(g_edit.group_index, k.group) << k.file;
        EXPECT_EQ(g_edit.channel_index, k.channel) << k.file;
        EXPECT_EQ(g_edit.list_row, k.row) << k.file;
        EXPECT_EQ(g_edit.list_column, k.column) << k.file;
        EXPECT_EQ(text_at(screen()[2], 62, int(std::strlen(k.shown))), k.shown) << k.file;
    }
}

}  // namespace
}  // namespace vrd
