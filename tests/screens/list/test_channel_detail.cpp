// The channel detail form and the group dialog through the whole program
// on key scripts: the form's lines, the choice fields and their stepping,
// the number field, moving between channels, the marks, the reference
// check from both sides, and the record views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "support/program_run.h"
#include "support/program_run_state.h"
#include "ui/keyboard.h"

namespace vrd {
namespace {

// Both indexes count from 0, while the reference bytes of a group count from 1: a reference of 1
// and 2 means rec_of(0, 1).
uint8_t* rec_of(uint8_t g, uint8_t c) { return g_image.bytes + channel_record_offset(g_image, g, c); }
uint8_t* group_rec(uint8_t g) { return g_image.bytes + group_record_offset(g_image, g); }

// Each test prepares g_image and g_edit, writes them out as the start state and only then runs the
// keys, so a change meant for the run has to come before write_start_state. Its position names the
// channel index second and the list row third.
struct DetailForm : ProgramRun {
    // Left open on purpose: the scripts end on the form or the dialog they check.
    DetailForm() { leftovers = leaves_windows_open; }

    // Looks within single lines, so a text that the screen breaks over two lines is not found.
    bool shown(int n, const std::string& text) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Channels 1 and 2 of group 1, their option bytes cleared.
    static void start_image(bool option1 = false) {
        begin_start_image();
        for (uint8_t c : {uint8_t(0), uint8_t(1)}) {
            // ASSERT_TRUE returns from the function it stands in, so start_image has to stay void.
            ASSERT_TRUE(add_start_channel(0, c));
            // The zeros are the starting point for the step counts in the tests: field six reads
            // them as "Type 3".
            rec_of(0, c)[channel_flag_byte] = 0;
            rec_of(0, c)[channel_sub_value] = 0;
        }
        g_edit.option1 = option1 ? 1 : 0;
        if (option1) g_image.set_bits(kSignallingBits, kSignalOption1);
    }
    // "Down" n times.
    static std::string downs(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "Down ";
        return s;
    }
};

TEST_F(DetailForm, HasSixteenLinesWithoutOptionOneAndSeventeenWithIt) {
    start_image();
    write_start_state({0, 0, 0, 0});
    run("F10 " + downs(14) + "snap");
    const auto form = snap(1);
    EXPECT_NE(form[3].find("Channel  1"), std::string::npos);
    EXPECT_EQ(column_of(form[5], "Rx frequency     : [146.52000] MHz"), 32);
    EXPECT_EQ(column_of(form[19], "PTT ID"), 32);
    EXPECT_EQ(column_of(form[20], "Receive only"), 32);
    EXPECT_EQ(form[21].find("Signal number"), std::string::npos);
    EXPECT_EQ(g_keys.help_topic, 275);

    start_image(true);
    write_start_state({0, 0, 0, 0});
    run("F10 snap");
    EXPECT_EQ(column_of(snap(1)[19], "Signal number"), 32);
    EXPECT_EQ(column_of(snap(1)[21], "Receive only"), 32);
}

TEST_F(DetailForm, FieldSixCyclesThroughItsFourValues) {
    struct Case {
        const char* keys;
        const char* text;
        uint8_t flag_bit4, low_bits;
    };
    // The numbers at the right join the two bytes: bit 4 of the flag byte counts 4, and the bits
    // under 0x0C, shifted down by two, count 0 to 3. So 0x10 with 0x0C is 4 + 3 = 7. F2 goes from
    // 0 to 7, 3, 1 and back to 0; S-F2 goes the other way.
    const Case cases[] = {
        {"F2", "No    ", 0x10, 0x0C},  // 7
        {"F2 F2", "Type 1", 0x00, 0x0C},  // 3
        {"F2 F2 F2", "Type 2", 0x00, 0x04},  // 1
        {"F2 F2 F2 F2", "Type 3", 0x00, 0x00},  // 0
        {"S-F2", "Type 2", 0x00, 0x04},
        {"S-F2 S-F2 S-F2", "No    ", 0x10, 0x0C},
    };
    for (const Case& k : cases) {
        start_image();
        write_start_state({0, 0, 0, 0});
        run("F10 " + downs(6) + k.keys + " snap");
        EXPECT_EQ(rec_of(0, 0)[channel_flag_byte] & 0x10, k.flag_bit4) << k.keys;
        EXPECT_EQ(rec_of(0, 0)[channel_sub_value] & 0x0C, k.low_bits) << k.keys;
        EXPECT_NE(snap(1)[11].find(std::string("[") + k.text + "]"), std::string::npos) << k.keys;
    }
}

TEST_F(DetailForm, NumberFieldStepsThroughNoneAndTheMobileLimit) {
    struct Case {
        uint8_t from;
        const char* keys;
        uint8_t to;
    };
    // 0xFF is "none" and lies between 16 and 1 in both directions. A typed 20 is held to 16, and a
    // typed 0 means none.
    const Case cases[] = {
        {0xFF, "F2", 1}, {1, "S-F2", 0xFF}, {0xFF, "S-F2", 16}, {16, "F2", 0xFF},
        {5, "F2 F2", 7}, {0xFF, "\"20\" Enter", 16}, {3, "\"0\" Enter", 0xFF},
    };
    for (const Case& k : cases) {
        // The number field exists only with option one, where it is the fifteenth line, 14 Downs
        // from the top.
        start_image(true);
        rec_of(0, 0)[channel_number_byte] = k.from;
        write_start_state({0, 0, 0, 0});
        run("F10 " + downs(14) + k.keys);
        EXPECT_EQ(rec_of(0, 0)[channel_number_byte], k.to) << int(k.from) << " " << k.keys;
    }
}

TEST_F(DetailForm, ChannelKeysMoveWithoutLeavingAndStopAtTheEnds) {
    struct Case {
        StartPosition from;
        const char* keys;
        int channel, row;
    };
    // PgUp goes to the higher channel and PgDn to the lower. The list row follows until it meets
    // an edge: from channel index 20 on row 0, PgDn gives index 19 and the row stays 0. Index 249
    // on row 15 is the upper end.
    const Case cases[] = {
        {{0, 0, 0, 0}, "PgUp", 1, 1},
        {{0, 249, 15, 0}, "PgUp", 249, 15},
        {{0, 0, 0, 0}, "End PgUp", 249, 15},
        {{0, 0, 0, 0}, "PgDn", 0, 0},
        {{0, 20, 0, 0}, "PgDn", 19, 0},
        {{0, 20, 5, 0}, "Home", 0, 0},
    };
    for (const Case& k : cases) {
        start_image();
        write_start_state(k.from);
        run(std::string("F10 ") + k.keys + " snap");
        EXPECT_EQ(g_edit.channel_index, k.channel) << k.keys;
        EXPECT_EQ(g_edit.list_row, k.row) << k.keys;
        char title[32];
        // The padding to three places keeps "1" from matching the title of channel 10 or 19.
        std::snprintf(title, sizeof title, "Channel  %-3d", k.channel + 1);
        EXPECT_TRUE(shown(1, title)) << k.keys;
    }
}

TEST_F(DetailForm, MarkFieldsMoveTheMarksWhileTheyCount) {
    start_image();
    g_image.byte(kModeByte) = '0';
    write_start_state({0, 0, 0, 0});
    run("F10 " + downs(11) + "F2 snap PgUp F2 snap F2");
    EXPECT_TRUE(shown(1, "Priority channel : [On ]"));
    EXPECT_NE(snap(1)[7].find("* "), std::string::npos);
    // On channel 2 the mark moves there, then goes.
    EXPECT_EQ(snap(2)[8].substr(0, 6), "\xE2\x95\x91 * ");
    EXPECT_EQ(g_image.byte(kFirstMarkGroup), 0xFF);
    EXPECT_EQ(g_image.byte(kFirstMarkChannel), 0xFF);

    // While the mode byte is not "0" the mark cannot count: no change.
    start_image();
    g_image.byte(kModeByte) = '1';
    write_start_state({0, 0, 0, 0});
    run("F10 " + downs(11) + "F2 snap");
    EXPECT_TRUE(shown(1, "Priority channel : [***]"));
    EXPECT_EQ(g_image.byte(kFirstMarkGroup), 0xFF);
}

TEST_F(DetailForm, ChoicesOnAnEmptyRowChangeNothing) {
    start_image();
    write_start_state({0, 5, 5, 0});
    const std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);
    // Channel index 5 was never added. Seven Downs and three Ups end on the name field, where
    // typing brings the note; the Enter after the snapshot closes it.
    run("F10 " + downs(7) + "F2 S-F2 Up Up Up \"Name\" Enter snap Enter Esc");
    EXPECT_TRUE(shown(1, "Enter the Rx frequency first."));
    EXPECT_EQ(std::memcmp(before.data() + kEntryTable, g_image.bytes + kEntryTable, kImageSize - kEntryTable), 0);
}

TEST_F(DetailForm, FieldSixteenOfAReferenceChannelIsKept) {
    start_image();
    group_rec(0)[group_ref_group] = 1;
    group_rec(0)[group_ref_channel] = 2;
    write_start_state({0, 1, 1, 0});
    // The start position is channel 2, the reference itself, so the first F2 is refused with a
    // note. Enter closes that, and PgDn goes to channel 1 with the cursor still on the same field.
    run("F10 " + downs(15) + "F2 snap Enter PgDn F2");
    EXPECT_TRUE(shown(1, "This channel is the revert channel"));
    EXPECT_EQ(rec_of(0, 1)[channel_flag_byte] & 0x08, 0);
    // Channel 1 is nobody's reference: its bit changes.
    EXPECT_EQ(rec_of(0, 0)[channel_flag_byte] & 0x08, 0x08);
}

TEST_F(DetailForm, RecordViewsOnlyWithTheMemoryMapOption) {
    // A run from a state file takes the option from it.
    start_image();
    g_edit.memmap_option = 1;
    write_start_state({0, 0, 0, 0});
    // The channel view opens with F12 from the list and also from the form; F11 opens the group
    // view.
    run("F12 snap Esc F11 snap Esc F10 F12 snap Esc");
    EXPECT_TRUE(shown(1, "Channel Data Memory Map"));
    EXPECT_TRUE(shown(1, "[2000]"));
    EXPECT_TRUE(shown(2, "Group Data Memory Map"));
    EXPECT_TRUE(shown(3, "Channel Data Memory Map"));
    g_edit.memmap_option = 0;
    write_start_state({0, 0, 0, 0});
    run("F12 snap");
    EXPECT_FALSE(shown(1, "Memory Map"));
}

TEST_F(DetailForm, TransferMenuOpensTheFullMapWithTheOption) {
    start_image();
    g_edit.memmap_option = 1;
    write_start_state({0, 0, 0, 0});
    run("Alt Right Right Right Up Enter snap \"41\" Enter Esc");
    EXPECT_TRUE(shown(1, "Memory map"));
    EXPECT_TRUE(shown(1, "[0000]"));
    // The typed digits are hexadecimal; a decimal 41 would have stored 0x29.
    EXPECT_EQ(g_image.bytes[0], 0x41);
}

// ---- the group dialog

struct GroupDialog : DetailForm {};

TEST_F(GroupDialog, LeavingWithAnExistingReferenceClearsItsBitThree) {
    start_image();
    group_rec(0)[group_ref_group] = 1;
    group_rec(0)[group_ref_channel] = 2;
    // The other side of FieldSixteenOfAReferenceChannelIsKept: here the bit is set before the
    // channel is looked at as a reference, and leaving the dialog clears it without any edit.
    rec_of(0, 1)[channel_flag_byte] = 0x08;
    write_start_state({0, 0, 0, 0});
    run("F9 snap Esc");
    EXPECT_TRUE(shown(1, "Group Settings"));
    EXPECT_TRUE(shown(1, "Revert channel : [  1-  2]"));
    EXPECT_FALSE(shown(0, "Group Settings"));
    EXPECT_EQ(rec_of(0, 1)[channel_flag_byte], 0);
}

TEST_F(GroupDialog, AGoneReferenceWarnsEscClearsItEnterKeepsTheDialog) {
    struct Case {
        const char* answer;
        bool open;
        uint8_t ref_group, ref_channel;
    };
    const Case cases[] = {{"Esc", false, 0xFF, 0xFF}, {"Enter", true, 1, 9}, {"\"Y\"", true, 1, 9}};
    for (const Case& k : cases) {
        start_image();
        group_rec(0)[group_ref_group] = 1;
        // Channel 9 was never added, so the first Esc brings the warning instead of closing the
        // dialog. A second Esc drops both reference bytes to 0xFF and leaves; Enter or "Y" goes
        // back with the reference unchanged.
        group_rec(0)[group_ref_channel] = 9;
        write_start_state({0, 0, 0, 0});
        run(std::string("F9 Esc snap ") + k.answer + " snap");
        EXPECT_TRUE(shown(1, "The revert channel of this group")) << k.answer;
        EXPECT_EQ(shown(2, "Group Settings"), k.open) << k.answer;
        EXPECT_EQ(group_rec(0)[group_ref_group], k.ref_group) << k.answer;
        EXPECT_EQ(group_rec(0)[group_ref_channel], k.ref_channel) << k.answer;
    }
}

TEST_F(GroupDialog, StoresNameFlagAndReferenceNumbers) {
    struct Case {
        bool flag_enabled;
        const char* keys;
        const char* name;
        uint8_t flag, ref_group, ref_channel;
    };
    // The dialog opens on the name, and Up from there wraps to the reference. A group of 300 is
    // held to 250, and a channel of 0 is stored as 0xFF. Space clears the part it stands on: on
    // the group both bytes end as 0xFF, but after Right only the channel does.
    const Case cases[] = {
        {true, "\"Base\" Enter F2", "Base      ", 0, 0xFF, 0xFF},
        {true, "Ins \"G\" Enter", "G  1      ", 1, 0xFF, 0xFF},  // the blanks after the name are room
        {false, "Down F2", "  1       ", 1, 0xFF, 0xFF},
        {true, "Up \"300\" Enter \"2\" Enter", "  1       ", 1, 250, 2},
        {true, "Up \"1\" Enter \"0\" Enter Up Space Enter", "  1       ", 1, 0xFF, 0xFF},
        {true, "Up \"1\" Enter \"2\" Enter Up Right Space Enter", "  1       ", 1, 1, 0xFF},
    };
    for (const Case& k : cases) {
        start_image();
        // The stored name has no terminator and fills all kNameSize bytes, so the expected names
        // in the table need their blanks up to ten characters.
        std::memcpy(group_rec(0) + group_name, "  1       ", kNameSize);
        g_image.set_bit(kGroupFlagEnabled, k.flag_enabled);
        // Starting from 1 lets F2 show as a 0 where the flag is enabled, and as an unchanged 1
        // where it is not.
        group_flag(g_image, 0, flag_set);
        write_start_state({0, 0, 0, 0});
        // No script ends with Esc, so these values are stored as each field is entered, not on
        // leaving the dialog.
        run(std::string("F9 ") + k.keys);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(group_rec(0) + group_name), kNameSize), k.name) << k.keys;
        EXPECT_EQ(group_flag(g_image, 0), k.flag) << k.keys;
        EXPECT_EQ(group_rec(0)[group_ref_group], k.ref_group) << k.keys;
        EXPECT_EQ(group_rec(0)[group_ref_channel], k.ref_channel) << k.keys;
    }
}

}  // namespace
}  // namespace vrd
