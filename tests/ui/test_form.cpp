// The form runner and the pick-list runner on small tables of their own:
// what each row kind does to its bytes, the marks of rows not offered, how
// the cursor moves, and how a pick list picks and leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless.h"
#include "support/messages.h"
#include "support/toolkit.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/pick_list.h"
#include "ui/window.h"

namespace vrd {
namespace {

using plat::script::cell_char;

struct FormTest : ::testing::Test {
    TestMessages messages{{500, "Off"}, {501, "Low"}, {502, "High"}};
    uint8_t bytes[8] = {0x00, 'L', 5, 'A', 'B', 0xFF, 0xFF, 0};

    void TearDown() override {
        stop_toolkit();
    }
};

constexpr uint8_t kLevels[] = {'0', 'L', 'H'};
constexpr int kLevelMessages[] = {500, 501, 502};

int g_opened = 0;
void open_sub_screen(const Form&, int) { ++g_opened; }
Offer locked(const Form&, int) { return offer_locked; }
Offer not_offered(const Form&, int) { return offer_no; }

// One row of each kind, the last two with the cursor kept off them.
FormRow rows_of_each_kind(int which) {
    FormRow r;
    r.x = 10;
    r.y = 2 + which;
    switch (which) {
    case 0: r.kind = row_toggle; r.field = {0, 1, 0x04}; break;
    case 1: r.kind = row_cycle; r.field = {1}; r.codes = kLevels; r.code_messages = kLevelMessages; break;
    case 2: r.kind = row_step; r.field = {2}; r.min = 1; r.max = 9; r.step = 2; r.width = 2; break;
    case 3: r.kind = row_typed; r.field = {3, 4}; r.type = field_text; r.width = 4; break;
    case 4: r.kind = row_action; r.open = open_sub_screen; break;
    case 5: r.kind = row_toggle; r.field = {7, 1, 0x01}; r.offer = locked; break;
    default: r.kind = row_toggle; r.field = {7, 1, 0x02}; r.offer = not_offered; break;
    }
    return r;
}

TEST_F(FormTest, EachRowKindChangesItsBytesAndEnterMovesOn) {
    const FormRow rows[] = {rows_of_each_kind(0), rows_of_each_kind(1), rows_of_each_kind(2), rows_of_each_kind(3),
                            rows_of_each_kind(4), rows_of_each_kind(5), rows_of_each_kind(6)};
    // Toggle twice and once more; cycle back from L past 0 to H; step 5 up
    // to 7 and 9 and round to 1, then type 4; type a name; open the
    // sub-screen, which keeps the cursor on its row; F2 on the locked and
    // the missing row; Esc.
    start_toolkit(
        "F2 F2 S-F2 Enter S-F2 S-F2 Enter F2 F2 F2 \"4\" Enter \"XY\" Enter Enter Down F2 Enter F2 Esc");
    g_opened = 0;
    Form form;
    form.rows = rows;
    form.image = bytes;
    form.window = 3;
    static constexpr PickMove kDown[] = {{CMD_DOWN, [](PickList& l) { l.row = wrap_step(l.row, l.count, 1); }}};
    form.moves = kDown;
    PickList at;
    EXPECT_EQ(run_form(form, at), CMD_ESC);
    EXPECT_EQ(bytes[0], 0x04) << "toggled three times";
    EXPECT_EQ(bytes[1], 'H') << "two steps back from L";
    EXPECT_EQ(bytes[2], 4) << "typed after three steps";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 3), 4), "XY  ");
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(bytes[7], 0) << "neither a locked row nor one not offered changes";
    EXPECT_EQ(at.row, 6);
    EXPECT_EQ(cell_char(10, 7), '*');
    EXPECT_EQ(cell_char(10, 8), '-');
}

TEST_F(FormTest, RefusedStoreStaysAndScreenKeysMove) {
    static int refusals = 0;
    FormRow r;
    r.kind = row_typed;
    r.type = field_whole;
    r.width = 3;
    r.text = [](const Form&, int, ValueText& out) { out[0] = 0; };
    r.store = [](const Form&, int, char* text, int) { return text[0] == '9' ? ++refusals : 0; };
    const FormRow rows[] = {r, r, r};
    static constexpr PickMove kMoves[] = {{CMD_UP, [](PickList& l) { l.row = wrap_step(l.row, l.count, -1); }}};
    start_toolkit("\"9\" Enter \"1\" Enter Up Up Esc");
    refusals = 0;
    Form form;
    form.rows = rows;
    form.moves = kMoves;
    PickList at;
    run_form(form, at);
    EXPECT_EQ(refusals, 1);
    // Stayed on row 0 after the refusal, Enter to row 1, Up twice to row 2.
    EXPECT_EQ(at.row, 2);
}

struct Picked {
    int row = -1;
};

TEST(PickList, DigitsAndHotKeysPickWrapAroundAndEscLeaves) {
    struct Case {
        const char* keys;
        bool digits;
        int16_t end;
        int row;
    };
    const Case cases[] = {
        {"Up Enter", false, CMD_DONE, 2},    // wraps from the first row to the last
        {"Down Down Down Enter", false, CMD_DONE, 0},
        {"\"2\"", true, CMD_DONE, 1},        // a digit picks at once
        {"\"4\" Esc", true, CMD_ESC, 0},     // past the last row: ignored
        {"\"b\"", false, CMD_DONE, 1},       // hot keys as typed, upper-cased
        {"Left", false, CMD_LEFT, 0},        // the sides leave where they are set
        {"Alt", false, CMD_MENU, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start_toolkit(c.keys);
        Picked picked;
        PickList list{3, 0, 0, 0, &picked};
        PickRules rules{[](const PickList&, const PickList*) {},
                        [](PickList& l) {
                            static_cast<Picked*>(l.context)->row = l.row;
                            return true;
                        }};
        rules.digits = c.digits;
        rules.hot_key_of = [](const PickList&, int row) { return "ABC"[row]; };
        rules.sides_leave = true;
        EXPECT_EQ(run_pick_list(list, rules), c.end);
        EXPECT_EQ(c.end == CMD_DONE ? picked.row : list.row, c.row);
        stop_toolkit();
    }
}

}  // namespace
}  // namespace vrd

namespace vrd {
namespace {

int g_changes = 0;
int g_asked = 0;
void count_change(const Form&, int) { ++g_changes; }
// The first Esc is refused, as a leaving check that finds something.
bool refuse_once(const Form&, int16_t) { return ++g_asked > 1; }

// The changed hook hears every change a key or a store makes, and the
// leaving hook is asked before the form closes, keeping it open on false.
TEST_F(FormTest, ChangedAndLeavingHooks) {
    const FormRow rows[] = {rows_of_each_kind(0), rows_of_each_kind(3)};
    start_toolkit("F2 Enter \"Z\" Enter Esc F2 Esc");
    g_changes = g_asked = 0;
    Form form;
    form.rows = rows;
    form.image = bytes;
    form.window = 3;
    form.changed = count_change;
    form.leaving = refuse_once;
    PickList at;
    EXPECT_EQ(run_form(form, at), CMD_ESC);
    EXPECT_EQ(g_asked, 2);
    EXPECT_EQ(g_changes, 3) << "a toggle, a stored text and the toggle after the refused Esc";
    EXPECT_EQ(bytes[0], 0x00) << "toggled twice";
    EXPECT_EQ(bytes[3], 'Z');
}

}  // namespace
}  // namespace vrd
