// The key functions and the key assignment screen: which functions a row
// offers for the model and the signalling options, stepping, the letter
// search and the pick list, the keypad row that the keypad bit removes,
// and the note before the keypad screen.
#include <gtest/gtest.h>

#include <string>

#include "data/defaults.h"
#include "data/image.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/key_assignment/key_assignment_screen.h"
#include "screens/key_assignment/key_functions.h"
#include "support/messages.h"
#include "support/script.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

struct Model {
    bool mobile;
    bool option1;
    bool option2;
};
constexpr Model kPortable{false, false, false};
constexpr Model kMobile{true, false, false};

void set_model(Model m) {
    g_edit.mobile = m.mobile;
    g_edit.option1 = m.option1;
    g_edit.option2 = m.option2;
}

struct KeyFunctionsTest : ::testing::Test {
    TestMessages messages{{250, "Key Assignment"}, {252, "Key 1"}, {259, "Use keypad"}, {261, "Keypad keys"},
                          {274, "Keypad Keys"}, {275, "Assign Function first."}, {277, "Key Functions"},
                          {279, "Autodial"}, {280, "Public address"}, {282, "Scan"}, {286, "Squelch"},
                          {288, "Function"}, {298, "Selective call"}, {311, "Unused"}, {316, "Redial"},
                          {320, "No function"}, {32, "Yes"}, {33, "No"}};

    void SetUp() override {
        reset_image_and_state();
        g_edit.mobile = 1;
        clear_image(g_image);
        default_data(true);
        g_image.set_bit(kPropertyBit, false);
        reset_key_assignment_screen();
    }
    void TearDown() override {
        screen_reset();
        stop_script();
    }
    void run(const std::string& keys) {
        start_toolkit(keys);
        key_assignment_screen();
    }
    static std::string snaps() { return plat::script::snapshots(); }
    // The keys that bring the cursor from the first row down to row.
    static std::string to_row(int row) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "Down ";
        return keys;
    }
    // The row marked in the screen's label column x from line 6: the
    // screen's own at 8, the keypad's at 9.
    static int marked_row(int x) {
        for (int y = 6; y < 24; ++y)
            if (plat::script::cell_attr(x, y) == colour_field) return y - 6;
        return -1;
    }
    // The row the screen stands on when it is opened again.
    int row() {
        stop_script();
        start_toolkit("");
        EXPECT_THROW(key_assignment_screen(), plat::InputEnded);
        return marked_row(8);
    }
};

int entry_of(uint8_t code, bool mobile) {
    for (int i = 0; i < kFunctionCount; ++i)
        if (kFunctions[i].code == code && (code != 'D' || i == (mobile ? 2 : 0))) return i;
    return -1;
}

TEST_F(KeyFunctionsTest, SteppingFollowsTheModel) {
    struct Case {
        const char* what;
        Model model;
        uint8_t from;
        int16_t cmd;
        int row;
        int list;
        uint8_t to;
    };
    const Case cases[] = {
        {"portable wraps to autodial", kPortable, 'O', CMD_F2, 0, list_keys, 'D'},
        {"mobile wraps to public address", kMobile, 'O', CMD_F2, 0, list_keys, ']'},
        {"portable back from autodial", kPortable, 'D', CMD_SHIFT_F2, 0, list_keys, 'O'},
        {"option 1 offers signalling reset, not autodial", {false, true, false}, 'O', CMD_F2, 0, list_keys, '7'},
        {"option 2 offers neither", {true, false, true}, 'H', CMD_F2, 0, list_keys, 'R'},
        {"option 1 after last call", {true, true, false}, 'H', CMD_F2, 0, list_keys, 'M'},
        {"a code not offered starts from the last entry", kPortable, 'I', CMD_F2, 0, list_keys, 'D'},
        {"a code not in the table too", kMobile, 'Z', CMD_SHIFT_F2, 0, list_keys, 'Q'},
        {"second PTT only on row 1", kMobile, 'C', CMD_F2, 1, list_keys, '\\'},
        {"not on row 2", kMobile, 'C', CMD_F2, 2, list_keys, 'N'},
        {"emergency on the portable's key 5", kPortable, '3', CMD_F2, 6, list_keys, '4'},
        {"and on its first two-key row", kPortable, '3', CMD_F2, 0, list_two_keys, '4'},
        {"not elsewhere", kPortable, '3', CMD_F2, 5, list_keys, '6'},
        {"neither emergency nor function on the keypad", kPortable, '3', CMD_F2, 6, list_keypad, 'J'},
        {"radio off only on the two-key screen", kPortable, 'H', CMD_F2, 1, list_two_keys, '_'},
        {"not on the key list", kPortable, 'H', CMD_F2, 1, list_keys, 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_model(c.model);
        EXPECT_EQ(step_function(c.from, c.row, c.cmd, c.list), c.to);
    }
}

TEST_F(KeyFunctionsTest, OptionUnitNeedsTheSelectionPort) {
    set_model(kMobile);
    const int entry = entry_of('^', true);
    g_image.byte(kCommonItem14) = 0xFF;
    g_image.byte(kCommonItem15) = 0xFF;
    EXPECT_FALSE(function_allowed(program_view(), entry, 0, list_keys));
    g_image.byte(kCommonItem15) = '1';
    EXPECT_TRUE(function_allowed(program_view(), entry, 0, list_keys));
    g_image.set_bit(kPropertyBit, true);
    EXPECT_FALSE(function_allowed(program_view(), entry, 0, list_keys));
}

TEST_F(KeyFunctionsTest, NamesOfStoredCodes) {
    const struct {
        Model model;
        uint8_t code;
        int name;
    } cases[] = {{kPortable, 'D', 279}, {kMobile, 'D', 281}, {kMobile, 'I', 311}, {kMobile, 'Z', 320},
                 {kMobile, 0x40, 299}};
    for (const auto& c : cases) {
        set_model(c.model);
        EXPECT_EQ(function_name(program_view(), c.code), c.name) << c.code;
    }
    EXPECT_EQ(three_way_name(0xA2), 322);
    EXPECT_EQ(three_way_name(0x00), 320);
    EXPECT_EQ(step_three_way(0x00, CMD_F2), 0xA1) << "any other value counts as no function";
    EXPECT_EQ(step_three_way(0xA1, CMD_SHIFT_F2), 'O');
}

TEST_F(KeyFunctionsTest, LetterSearchWalksTheNamesOfALetter) {
    set_model(kMobile);
    uint8_t position = 0;
    uint8_t code = 'O';
    code = search_function('S', position, code, 0, list_keys);
    EXPECT_EQ(code, '7');  // Scan
    code = search_function('S', position, code, 0, list_keys);
    EXPECT_EQ(code, '3');  // Squelch
    code = search_function('S', position, code, 0, list_keys);
    EXPECT_EQ(code, '?');  // Selective call
    code = search_function('S', position, code, 0, list_keys);
    EXPECT_EQ(code, '7') << "round again";
    EXPECT_EQ(search_function('X', position, code, 0, list_keys), '7');
    EXPECT_EQ(position, entry_of('7', true)) << "no match: the stored code's entry";
}

TEST_F(KeyFunctionsTest, ScreenSearchesStepsAndPicks) {
    set_model(kMobile);
    g_image.bytes[kKeyFunctions] = 'O';
    // On key 1, slot 0, "s" twice walks to Squelch; Space steps on past
    // Emergency, which is not for row 1, to Function.
    run("Down \"s\" \"s\" Space snap Esc");
    EXPECT_EQ(g_image.bytes[kKeyFunctions], '6');
    EXPECT_NE(snaps().find("Key 1      : [Function"), std::string::npos) << snaps();
    stop_script();
    // F2 opens the pick list on the stored function; Down and Enter take
    // the next one offered, Right the one beside it.
    run("F2 Down Enter F2 Right Enter Esc");
    // Channel down is the ninth of the 16 entries of the left column; the
    // ninth of the right column is direct group.
    EXPECT_EQ(g_image.bytes[kKeyFunctions], 'G');
}

TEST_F(KeyFunctionsTest, EscInThePickListLeavesTheScreen) {
    set_model(kPortable);
    g_image.bytes[kKeyFunctions] = 'O';
    run("Down F2 Up Esc");
    EXPECT_EQ(g_image.bytes[kKeyFunctions], 'O');
    EXPECT_EQ(g_keys.cmd, CMD_ESC);
}

TEST_F(KeyFunctionsTest, KeypadBitRemovesTheKeypadRow) {
    struct Case {
        const char* what;
        Model model;
        int bit_row;
        int after_down;
        int keypad_row;
    };
    const Case cases[] = {{"portable", kPortable, 8, 9, 10}, {"mobile", kMobile, 11, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_model(c.model);
        g_image.set_bit(kKeypadNotInUse, false);
        reset_key_assignment_screen();
        // The keypad row is there, then gone at once.
        run(to_row(c.bit_row) + "snap F2 snap Down Esc");
        EXPECT_TRUE(g_image.bit(kKeypadNotInUse));
        const std::string all = snaps();
        const size_t second = all.find("=== snap 2");
        EXPECT_NE(all.substr(0, second).find("Keypad keys"), std::string::npos);
        EXPECT_EQ(all.substr(second).find("Keypad keys"), std::string::npos);
        EXPECT_EQ(row(), c.after_down);
        stop_script();
        // A cursor left on the keypad row comes back on the last row once
        // the keypad is no longer in use.
        g_image.set_bit(kKeypadNotInUse, false);
        reset_key_assignment_screen();
        run(to_row(c.keypad_row) + "Esc");
        stop_script();
        g_image.set_bit(kKeypadNotInUse, true);
        EXPECT_EQ(row(), c.keypad_row - 1);
        stop_script();
    }
}

TEST_F(KeyFunctionsTest, KeypadNeedsTheFunctionKey) {
    set_model(kMobile);
    g_image.set_bit(kKeypadNotInUse, false);
    g_image.bytes[kKeypadList + 14] = '3';
    // Without "6" on a key the note comes first; a key ends it and the
    // keypad opens. Up to the * key, whose stepping offers Emergency as
    // the mobile's row 10 does.
    g_image.bytes[kKeyFunctions + 5] = 'O';
    run(to_row(12) + "Enter snap Enter Up Up snap Space Esc Esc");
    std::string all = snaps();
    EXPECT_NE(all.find("Assign Function first."), std::string::npos);
    EXPECT_NE(all.find("Keypad Keys"), std::string::npos);
    EXPECT_EQ(g_image.bytes[kKeypadList + 14], '4');
    stop_script();
    // The keypad opens again on the * key.
    start_toolkit("Enter Enter");
    EXPECT_THROW(key_assignment_screen(), plat::InputEnded);
    EXPECT_EQ(marked_row(9), 10);
    stop_script();
    g_image.bytes[kKeyFunctions + 5] = '6';
    run("Enter snap Esc Esc");
    EXPECT_EQ(snaps().find("Assign Function first."), std::string::npos);
}

}  // namespace
}  // namespace vrd
