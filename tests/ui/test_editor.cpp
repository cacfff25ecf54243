// The line editor driven by key scripts: what each field type stores, how
// an edit starts and ends, insert mode, deletion, undo and the two-row
// field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kNoCmd = 1000;  // the case does not check cmd

// One edit: before is the old text, script the keys, and result and after are what the editor must
// return and leave in the buffer. The members with defaults come last so that most rows can omit
// them.
struct EditCase {
    const char* name;
    int type;
    int width;
    const char* before;
    const char* script;
    // In these cases the length of the edited text, or -1 when the field is left before an edit
    // has begun. The answer letter of field_auto gives 1 and leaves the old text alone.
    int result;
    const char* after;
    int cmd = kNoCmd;
    // With 1, Space in a DTMF field no longer types a blank: before an edit it leaves as F2 does,
    // and during one it is ignored.
    uint8_t f2_chooses = 0;
    uint16_t topic = 100;
};

// The buffer has to hold the longest field, 64 characters in two rows, and its terminator.
struct EditorTest : ::testing::Test {
    TestMessages messages{{702, "Auto"}};
    char text[80] = {};

    // The toolkit is left running so that the test can still read the screen cells and g_keys.cmd.
    // The caller must therefore call TearDown before the next run.
    int16_t run(const EditCase& c, bool two_rows = false) {
        start_toolkit(c.script);
        // Both globals are set on each run, so that no case inherits them from the one before.
        g_f2_chooses = c.f2_chooses;
        g_keys.help_topic = c.topic;
        // The filler is the letter U, not zero, so an editor that forgets to end its text shows up
        // as extra letters in the string comparison.
        std::memset(text, 0x55, sizeof text);
        std::strcpy(text, c.before);
        const int16_t r = two_rows ? edit_two_rows(10, 5, colour_window, c.width, c.type, text)
                                   : edit_line(10, 5, colour_window, c.width, c.type, text);
        return r;
    }
    // Tests also call this by hand between runs, and the framework calls it once more at the end,
    // so stop_toolkit has to bear being called twice in a row.
    void TearDown() override {
        stop_toolkit();
    }
};

TEST_F(EditorTest, StoringAndLeaving) {
    // Both strings must outlive the table, which keeps only a pointer to the script. The 45 keys
    // exceed what the field takes, and 39 of them are stored.
    const std::string digits45(45, '7');
    const std::string width45 = "\"" + digits45 + "\" Enter";
    // The first key decides how the edit starts. On "123" the key 4 alone replaces everything and
    // gives "4", while Ins first keeps the old text with the cursor at its start and gives "4123".
    // With width 3 there is no room to insert, so the 4 overwrites the 1 and gives "423". Refused
    // keys are skipped without ending the edit: "D8902" in a tone field stores "D02".
    const EditCase cases[] = {
        {"typing replaces", field_digits, 5, "123", "\"4\" Enter", 1, "4", CMD_ENTER},
        {"Ins inserts", field_digits, 5, "123", "Ins \"4\" Enter", 4, "4123"},
        {"Ins in a full field overwrites", field_digits, 3, "123", "Ins \"4\" Enter", 3, "423"},
        {"Esc keeps the edit", field_digits, 5, "123", "\"4\" Esc", 1, "4", CMD_ESC},
        {"a key not for the field", field_digits, 5, "123", "Enter", -1, "123", CMD_ENTER},
        {"point ends a whole number", field_whole, 3, "12", "\".\"", -1, "12", CMD_POINT},
        {"path: Right edits the old text", field_path, 20, "C:\\VRD", "Right \"X\" Esc", 6, "CX\\VRD"},
        {"path: Ctrl-F10 undoes", field_path, 20, "C:\\VRD", "Right \"X\" \"Y\" C-F10", 6, "C:\\VRD",
         CMD_CTRL_F10},
        {"path: typing keeps the old text", field_path, 20, "C:\\VRD", "\"Z\" Enter", 6, "Z:\\VRD"},
        {"path: a native path keeps its case", field_path, 20, "", "\"/tmp/Data\" Enter", 9, "/tmp/Data"},
        {"second point refused", field_decimal, 6, "", "\"1.5.2\" Enter", 4, "1.52"},
        {"second point refused on the old text", field_decimal, 6, "12.5",
         "Ins Right Right Right Right \".\" \"7\" Enter", 5, "12.57"},
        {"text: a point clears what follows", field_text, 10, "ABCDEF", "Ins Right Right \".\" Enter", 3, "AB."},
        {"text: F2's '<' is refused", field_text, 10, "", "\"A\" F2 \"<\" Enter", 2, "A<"},
        {"tone: DCS code", field_tone, 5, "", "\"D023N\" Enter", 5, "D023N"},
        {"tone: 8 and 9 after D refused", field_tone, 5, "", "\"D8902\" Enter", 3, "D02"},
        {"tone: only N or I at position 4", field_tone, 5, "", "\"D0234XI\" Enter", 5, "D023I"},
        {"tone: CTCSS with one point", field_tone, 5, "", "\"88.5.\" Enter", 4, "88.5"},
        {"tone: F2 leaves with the position", field_tone, 5, "", "\"D0\" F2", 2, "D0", CMD_F2},
        {"DTMF keys", field_dtmf, 8, "", "\"1A#*d\" Space \"9\" Enter", 7, "1A#*D 9"},
        {"DTMF with F2 chooses: no space", field_dtmf, 8, "", "\"1\" Space \"#\" Enter", 2, "1#", kNoCmd, 1},
        {"DTMF with F2 chooses: F2 first", field_dtmf, 8, "12", "F2", -1, "12", CMD_F2, 1},
        {"DTMF with F2 chooses: Space first", field_dtmf, 8, "12", "Space", -1, "12", CMD_F2, 1},
        {"file name: F9 leaves with the position", field_file, 8, "", "\"AB\" F9", 2, "AB", CMD_F9},
        {"file name: no point, upper case", field_file, 8, "", "\"ab.C\" Enter", 3, "ABC"},
        {"type 14: the answer letter", field_auto, 3, "12", "\"a\"", 1, "12", CMD_ENTER},
        {"type 14: the answer letter kept lower-case", field_auto, 3, "12", "\"a\"", 1, "12", CMD_ENTER, 0, 259},
        {"type 14: other letters", field_auto, 3, "12", "\"b\"", -1, "12"},
        {"width 45 is 39", field_digits, 45, "", width45.c_str(), 39, "777777777777777777777777777777777777777"},
        {"Backspace at the first position", field_digits, 5, "123", "Ins Bksp Enter", 3, "123"},
        {"Backspace", field_digits, 5, "123", "Ins Right Bksp Enter", 2, "23"},
        {"Del at the end", field_digits, 5, "123", "Ins Right Right Right Del Enter", 3, "123"},
        {"Del starts on the old text", field_digits, 5, "123", "Del Enter", 2, "23"},
        {"Ctrl entry cleared when Ctrl goes up", field_ctrl, 7, "", "C-M \"5\" Enter", 1, "5"},
        {"hex", field_hex, 4, "", "\"1fG2\" Enter", 3, "1F2"},
        {"letters", field_letters, 4, "", "\"a$-b\" Enter", 3, "A$B"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c), c.result);
        EXPECT_STREQ(text, c.after);
        // Only rows that name a leaving key are checked for it.
        if (c.cmd != kNoCmd) {
            EXPECT_EQ(g_keys.cmd, c.cmd);
        }
        TearDown();
    }
}

TEST_F(EditorTest, FieldColours) {
    // run reads neither the name nor the expected result and text, so these are mere fillers here.
    run({"", field_digits, 5, "123", "\"4\" Enter", 1, ""});
    // Idle: the field's background with the field colour's background as text.
    const uint8_t idle = uint8_t((colour_window & 0xF0) + (colour_field >> 4));
    EXPECT_EQ(plat::script::cell_char(10, 5), '4');
    EXPECT_EQ(plat::script::cell_attr(10, 5), colour_edit);
    // This cell held the 2 of the old text, so a blank proves that replacing also wipes the
    // screen.
    EXPECT_EQ(plat::script::cell_char(11, 5), ' ');
    EXPECT_EQ(plat::script::cell_attr(11, 5), idle);
    // Five cells from column 10 end at column 14, so 15 and 16 both lie outside and must look
    // alike.
    EXPECT_EQ(plat::script::cell_attr(15, 5), plat::script::cell_attr(16, 5)) << "nothing beyond the field";
    TearDown();

    // A path is shown in its idle colours again when it is left.
    run({"", field_path, 8, "AB", "\"X\" Esc", 2, ""});
    // Unlike the digits field above, which keeps the edit colour on its typed cell after Enter.
    EXPECT_EQ(plat::script::cell_char(10, 5), 'X');
    EXPECT_EQ(plat::script::cell_attr(10, 5), idle);
}

// Each row holds 32 cells. The 40 letters fill columns 10 to 41 of the first row and 10 to 17 of
// the second, which puts the 1 at column 18 and the point at 19. The length is 40 + 3 = 43.
TEST_F(EditorTest, TwoRows) {
    const std::string typed(40, 'A');
    const std::string script = "\"" + typed + "1.<\" Enter";
    EXPECT_EQ(run({"", field_text, 70, "", script.c_str(), 0, ""}, true), 43);
    EXPECT_EQ(std::string(text), typed + "1.<");
    EXPECT_EQ(plat::script::cell_char(10 + 31, 5), 'A');
    EXPECT_EQ(plat::script::cell_char(10, 6), 'A');
    EXPECT_EQ(plat::script::cell_char(10 + 9, 6), '.') << "no point rule in two rows";
    // The last cell of the second row, far behind the typed text.
    EXPECT_EQ(plat::script::cell_attr(10 + 31, 6), colour_edit) << "the whole field while editing";
    TearDown();

    // Width is cut to 64.
    const std::string many(70, 'B');
    // Six keys more than the two rows of 32 can hold; the surplus must not lengthen the text.
    const std::string fill = "\"" + many + "\" Enter";
    EXPECT_EQ(run({"", field_text, 70, "", fill.c_str(), 0, ""}, true), 64);
    EXPECT_EQ(std::string(text), many.substr(0, 64));
}

}  // namespace
}  // namespace vrd
