// The common option sub-screens driven by key scripts: their steps and
// locks, typed values with the answer letter, codes with blanks refused,
// and the rows that depend on the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/image.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "support/messages.h"
#include "support/script.h"
#include "support/toolkit.h"
#include "ui/window.h"

namespace vrd {
namespace {

using Bytes = std::vector<uint8_t>;

// Works like the fixture of the common options screen, but run() takes the sub-screen to open, so
// one set of helpers serves them all.
struct SubScreenTest : ::testing::Test {
    TestMessages messages{{194, "PTT ID"}, {197, "Begin code"}, {246, "Other Options"}, {247, "Port 3"},
                          {338, "DTMF"}, {655, "No spaces."}, {665, "Off"}, {702, "Auto"}, {710, "Off"},
                          {711, "Begin"}, {712, "Both"}, {714, "Fleet"}, {715, "Status"}, {32, "Yes"}, {33, "No"}};
    uint32_t ticks_at_start = 0;

    void SetUp() override {
        reset_image_and_state();
        g_edit.mobile = 1;
        clear_image(g_image);
        default_data(true);
    }
    void TearDown() override {
        screen_reset();
        stop_script();
    }
    void run(void (*screen)(), int row, const std::string& keys) {
        // The sub-screens remember their row, so they are reset first and the Down keys then count
        // from row 0.
        reset_option_sub_screens();
        std::string to_row;
        for (int i = 0; i < row; ++i) to_row += "Down ";
        start_toolkit(to_row + keys);
        ticks_at_start = plat::ticks();
        // The script has to end with an Esc that leaves the sub-screen, or the input runs out and
        // the exception fails the test.
        screen();
    }
    // A beep takes three ticks, so the ticks since opening divided by three give their number.
    int beeps() const { return int(plat::ticks() - ticks_at_start) / 3; }
};

// With option 2 the type runs through 0, 1 and 2 and wraps both ways. Without it 2 is left out, so
// F2 from 1 gives 0 and S-F2 from 0 gives 1.
TEST_F(SubScreenTest, PttTypeSkipsTheThirdWithoutOption2) {
    struct Case {
        bool option2;
        uint8_t from;
        const char* keys;
        uint8_t to;
    };
    const Case cases[] = {
        {false, 0, "F2", 1}, {false, 1, "F2", 0}, {false, 0, "S-F2", 1}, {false, 1, "S-F2", 0},
        {true, 0, "F2 F2", 2}, {true, 2, "F2", 0}, {true, 0, "S-F2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.option2 ? " with option 2" : ""));
        g_edit.option2 = c.option2;
        g_image.byte(kSecondSubScreenMode) = c.from;
        run(option_sub_screen_2, 0, std::string(c.keys) + " Esc");
        EXPECT_EQ(g_image.byte(kSecondSubScreenMode), c.to);
        stop_script();
    }
}

// From Off, stored as 0, F2 goes to Begin, stored as 2, then to Both and back to Off. With the
// type at 2 the row shows stars, F2 beeps and the stored value stays.
TEST_F(SubScreenTest, SendPttIdStepsDownAndLocks) {
    g_image.byte(kSecondSubScreenMode) = 0;
    g_image.set_bits(kSecondSubScreenRow1, 0);
    run(option_sub_screen_2, 1, "F2 snap F2 snap F2 snap Esc");
    const std::string& all = plat::script::snapshots();
    // Off is searched from the end because the snapshot that should show it is the last one.
    const size_t begin = all.find("[Begin]"), both = all.find("[Both ]"), off = all.rfind("[Off  ]");
    EXPECT_TRUE(begin < both && both < off) << all;
    EXPECT_EQ(g_image.bits(kSecondSubScreenRow1), 0);
    stop_script();
    g_image.set_bits(kSecondSubScreenRow1, 0);
    run(option_sub_screen_2, 1, "F2 Esc");
    EXPECT_EQ(g_image.bits(kSecondSubScreenRow1), 2);
    stop_script();
    g_image.byte(kSecondSubScreenMode) = 2;
    run(option_sub_screen_2, 1, "F2 snap Esc");
    EXPECT_EQ(g_image.bits(kSecondSubScreenRow1), 2) << "locked while the type is the third";
    EXPECT_EQ(beeps(), 1);
    EXPECT_NE(plat::script::snapshots().find("[*****]"), std::string::npos);
}

// A code takes 16 bytes filled up with 0xFF. Typing "1 2" stores 12, as the blank is not accepted,
// but a blank already in the image can still be met when the row is edited.
TEST_F(SubScreenTest, PttCodes) {
    struct Case {
        const char* what;
        uint8_t mode;
        const char* keys;
        Bytes stored;
    };
    Bytes code(16, 0xFF);
    code[0] = '1';
    code[1] = 'A';
    code[2] = '#';
    Bytes typed(16, 0xFF);
    typed[0] = '1';
    typed[1] = '2';
    // Holds '1', blank, '2'. It is both the starting code of the cases and the expected result
    // wherever nothing may be stored.
    Bytes spaced = typed;
    spaced[1] = ' ';
    spaced[2] = '2';
    // In the third case Del leaves the blank in the text, so the first Enter is refused and the
    // second one answers the message before Esc leaves.
    const Case cases[] = {
        {"a code", 0, "\"1A#\" Enter Esc", code},
        {"no blank is typed", 0, "\"1 2\" Enter Esc", typed},
        {"a blank left inside is refused, the row stays", 0, "Del Enter Enter Esc", spaced},
        {"locked but with the DTMF type", 1, "\"34\" Enter Esc", spaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_image.byte(kSecondSubScreenMode) = c.mode;
        // Puts the code with the blank back before each case, so that no case depends on what the
        // one before stored.
        std::copy(spaced.begin(), spaced.end(), g_image.run(kSecondSubScreenRow2));
        run(option_sub_screen_2, 2, c.keys);
        EXPECT_EQ(Bytes(g_image.run(kSecondSubScreenRow2), g_image.run(kSecondSubScreenRow2) + 16), c.stored);
        stop_script();
    }
}

// The values 0 to 31 and Auto, stored as 0xFF, form a ring: F2 goes from 31 to Auto and on to 0.
// The letter a picks Auto without Enter, and a typed 40 is held at 31.
TEST_F(SubScreenTest, AlertDurationWithAuto) {
    struct Case {
        uint8_t from;
        const char* keys;
        uint8_t to;
    };
    const Case cases[] = {{31, "F2", 0xFF}, {0xFF, "F2", 0}, {0, "S-F2", 0xFF}, {0xFF, "S-F2", 31},
                          {5, "\"a\"", 0xFF}, {5, "\"40\" Enter", 31}, {0xFF, "\"7\" Enter", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        g_image.byte(kFirstSubScreenRow4) = c.from;
        run(option_sub_screen_1, 4, std::string(c.keys) + " Esc");
        EXPECT_EQ(g_image.byte(kFirstSubScreenRow4), c.to);
        stop_script();
    }
}

// The row can be changed only on a mobile whose port 3 holds '2'. Elsewhere F2 beeps once and the
// bit stays clear.
TEST_F(SubScreenTest, OtherOptionsFollowTheModel) {
    struct Case {
        const char* what;
        bool mobile;
        uint8_t port3;
        bool toggled;
        int beeps;
    };
    const Case cases[] = {
        {"mobile with ignition on port 3", true, '2', true, 0},
        {"mobile with another port 3", true, '4', false, 1},
        {"portable", false, '2', false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_edit.mobile = c.mobile;
        g_image.byte(kCommonItem15) = c.port3;
        g_image.set_bit(kFifthSubScreenRow0, false);
        run(option_sub_screen_5, 0, "F2 snap Esc");
        EXPECT_EQ(g_image.bit(kFifthSubScreenRow0), c.toggled);
        EXPECT_EQ(beeps(), c.beeps);
        // The snapshot is taken after F2, so a toggled bit already reads No. Stars mean the row is
        // locked on this mobile, dashes that the portable does not have it.
        const std::string mark = c.toggled ? "[No ]" : c.mobile ? "[***]" : "[---]";
        EXPECT_NE(plat::script::snapshots().find("Port 3 : " + mark), std::string::npos) << plat::script::snapshots();
        stop_script();
    }
}

}  // namespace
}  // namespace vrd
