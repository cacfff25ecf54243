// The model change flow driven by key scripts, its change check with the
// warning lines, the whole program reaching it through the model menu, and
// the new-data command of the file menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/connect.h"
#include "app/reset.h"
#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "menu/menu_bar.h"
#include "menu/menu_commands.h"
#include "menu/new_data_command.h"
#include "platform/headless.h"
#include "screens/model/model_flow.h"
#include "support/messages.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/toolkit.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr uint16_t kAnswerByte = 0x00A6;
constexpr uint16_t kBandByte = 0x00AC;
constexpr uint16_t kSignalByte = 0x00AD;
constexpr uint16_t kSystemByte = 0x00AE;
constexpr int kFlowWindows[] = {40, 41, 44, 46, 49, 50, 52, 28, 29};

struct ModelFlow : ::testing::Test {
    TempDir work;
    CurrentDir cwd{work.path};
    TestMessages messages{{1, "Portable"},       {2, "Mobile"},        {6, "Signalling"},   {7, "Option one"},
                          {10, "Option two"},    {11, "System"},       {12, "Conventional"}, {13, "Trunked"},
                          {14, "Band"},          {32, "Installed"},    {33, "Not installed"}, {82, "Warning"},
                          {83, "Data will be lost"}, {84, "Yes"},     {85, "No"},           {130, "Band lost"},
                          {669, "None"},         {730, "Model"},       {928, "Kind changes"}, {932, "Option changes"},
                          {933, "Option fitted"}, {934, "in this radio?"}};

    // A QM-612 on band type 4, conventional, with channel 1 of group 0; the
    // screen shows a marker and the clock, which the flow must put back.
    void start(const std::string& script) {
        start_toolkit(script);
        connect_dialogs();
        reset_image_and_state();
        default_data(true);
        ASSERT_EQ(add_channel(g_image, 0, 0), 0);
        g_keys.help_topic = 10;  // as the model menu leaves it
        win_open(0);
        win_text(0, 2, 20, "BASE");
        win_close(0);
        update_clock(0);
    }
    void TearDown() override {
        stop_toolkit();
        reset_all();
    }

    static void set_model(uint8_t m, uint8_t band, uint8_t system) {
        std::memcpy(g_image.bytes + kModelBlock, kModels[m].code, 5);
        g_image.bytes[kBandByte] = uint8_t((g_image.bytes[kBandByte] & 0xF0) | band);
        g_image.bytes[kSystemByte] = uint8_t((g_image.bytes[kSystemByte] & 0xF0) | system);
        g_edit.mobile = m < 4 ? 1 : 0;
        g_edit.trunked = system != 1 ? 1 : 0;
    }
    static bool shown(const std::string& text) { return plat::script::snapshots().find(text) != std::string::npos; }
    static std::string snap_text(int n) {
        const std::string& all = plat::script::snapshots();
        const std::string head = "=== snap " + std::to_string(n) + " ===";
        const size_t at = all.find(head);
        if (at == std::string::npos) return {};
        const size_t end = all.find("=== ", at + head.size());
        return all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    static void expect_flow_windows_closed() {
        for (int w : kFlowWindows) EXPECT_FALSE(win_is_open(w)) << "window " << w;
    }
};

TEST_F(ModelFlow, VhfToUhfWarnsAboutTheBandAndTheLeftAnswerLeavesNoChannel) {
    // Band row 0, signalling, question, system type, confirmation, then the warning.
    start("Enter Enter Enter Enter Enter snap Left Enter");
    model_change_flow(3);
    EXPECT_TRUE(shown("Band lost"));
    EXPECT_FALSE(shown("Data will be lost"));
    EXPECT_EQ(g_keys.cmd, 0);
    EXPECT_EQ(image_model_index(program_view()), 3);
    EXPECT_EQ(band_type(g_image), 6);
    EXPECT_EQ(total_channels(g_image), 0);
    expect_flow_windows_closed();
}

TEST_F(ModelFlow, TheRightAnswerOrEscChangesNothing) {
    for (const char* answer : {"Enter snap Esc", "Esc"}) {
        SCOPED_TRACE(answer);
        start(std::string("Enter Enter Enter Enter Enter ") + answer);
        const std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);
        const std::vector<std::string> screen = plat::script::screen_lines();
        model_change_flow(3);
        EXPECT_EQ(g_keys.cmd, CMD_ESC);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), g_image.bytes));
        EXPECT_EQ(plat::script::screen_lines(), screen);
        expect_flow_windows_closed();
        TearDown();
    }
    // After the right answer the confirmation is shown again.
    start("Enter Enter Enter Enter Enter Enter snap Esc");
    model_change_flow(3);
    EXPECT_NE(snap_text(1).find("Model            : QM-614"), std::string::npos) << snap_text(1);
}

TEST_F(ModelFlow, Qm616ToQm617WarnsWithMessage83AloneAndKeepsTheChannels) {
    start("Enter Enter Enter snap Left Enter");
    set_model(0, 9, 2);
    model_change_flow(1);
    EXPECT_TRUE(shown("Data will be lost"));
    EXPECT_FALSE(shown("Band lost"));
    EXPECT_EQ(image_model_index(program_view()), 1);
    EXPECT_EQ(band_type(g_image), 10);
    EXPECT_EQ(total_channels(g_image), 1);
    EXPECT_EQ(g_keys.cmd, 0);
}

TEST_F(ModelFlow, BandRowsGiveTheirBandTypeAndText) {
    struct Case {
        uint8_t model;
        const char* keys;  // in the band step
        uint8_t type;
        const char* text;
    };
    const Case cases[] = {
        {5, "\"2\"", 7, "470 - 512MHz"},      // QM-214
        {3, "\"2\"", 7, "485 - 512MHz"},      // QM-614
        {3, "Up Enter", 8, "400 - 430MHz"},   // wraps to the last row
        {4, "Down Down Enter", 4, "146 - 174MHz"},  // QM-212 wraps back to row 0
        {4, "\"3\" Down Enter", 5, "136 - 162MHz"},  // no third VHF row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start(std::string(c.keys) + " Enter Enter Enter snap Enter Left Enter");
        model_change_flow(c.model);
        EXPECT_EQ(image_model_index(program_view()), c.model);
        EXPECT_EQ(band_type(g_image), c.type);
        char text[32] = {};
        band_text(program_view(), text);
        EXPECT_NE(std::string(text).find(c.text), std::string::npos) << text;
        EXPECT_NE(snap_text(1).find(std::string("Band             : ") + c.text), std::string::npos) << snap_text(1);
        TearDown();
    }
}

TEST_F(ModelFlow, EveryStepStartsOnTheImagesSetting) {
    // A trunked QM-614 on band type 8 with option 2 and the first answer:
    // Enter through every step changes nothing, so there is no warning.
    start("Enter Enter Enter Enter Enter");
    set_model(3, 8, 2);
    g_image.bytes[kSignalByte] = uint8_t((g_image.bytes[kSignalByte] & 0x1F) | kSignalOption2 << 5);
    g_image.bytes[kAnswerByte] = 0;
    model_change_flow(3);
    EXPECT_EQ(g_keys.cmd, 0);
    EXPECT_EQ(band_type(g_image), 8);
    EXPECT_EQ(signalling_bits(g_image), kSignalOption2);
    EXPECT_EQ(g_image.bytes[kAnswerByte], 0);
    EXPECT_EQ(system_type(g_image), 2);
    EXPECT_EQ(total_channels(g_image), 1);
}

TEST_F(ModelFlow, TheQuestionTakesItsHotKeysAndToggles) {
    struct Case {
        const char* keys;
        uint8_t answer_byte;
    };
    const Case cases[] = {{"\"n\"", 0xFF}, {"Space Enter", 0xFF}, {"Right Left Enter", 0}, {"\"i\"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Band, signalling, the question, system type, confirmation; the
        // changed answer is warned about with message 932.
        start(std::string("Enter Enter ") + c.keys + " Enter Enter snap Left Enter");
        g_image.bytes[kAnswerByte] = 0;
        model_change_flow(2);
        EXPECT_EQ(g_image.bytes[kAnswerByte], c.answer_byte);
        EXPECT_EQ(shown("Option changes"), c.answer_byte != 0);
        TearDown();
    }
}

TEST_F(ModelFlow, AltGoesBackOneStepAndTheNoButtonReturnsToThePreviousStep) {
    // Alt in the signalling step shows the band step again.
    start("Enter Alt snap Esc");
    model_change_flow(3);
    EXPECT_NE(snap_text(1).find("UHF"), std::string::npos);
    EXPECT_EQ(snap_text(1).find("Signalling"), std::string::npos);
    TearDown();

    // The No button of the confirmation goes back to the system type step.
    start("Enter Enter Enter Enter \"n\" snap Esc");
    model_change_flow(3);
    EXPECT_NE(snap_text(1).find("System"), std::string::npos);
    EXPECT_EQ(snap_text(1).find("Model            :"), std::string::npos);
    EXPECT_EQ(image_model_index(program_view()), 2);
    expect_flow_windows_closed();
}

TEST_F(ModelFlow, OddImageValuesAndModelIndicesAreSafe) {
    start("Enter Enter Enter Enter Enter Left Enter");
    g_image.bytes[kBandByte] = 0xF0;   // band type 0
    g_image.bytes[kSystemByte] = 0xFF;  // system type 15
    model_change_flow(kNoModel);
    model_change_flow(8);
    EXPECT_EQ(g_keys.cmd, CMD_NONE) << "no step ran";
    model_change_flow(2);
    EXPECT_EQ(g_keys.cmd, 0);
    EXPECT_EQ(band_type(g_image), 4);
    EXPECT_EQ(system_type(g_image), 2) << "the system type step started on its last row";
}

// ---- Through the whole program ----------------------------------------------

using ModelMenuRun = ProgramRun;

TEST_F(ModelMenuRun, ChoosingQm214OnItsSecondBandRowFromTheModelMenu) {
    // Title, menu bar, model menu row 4 (QM-214), band row 2, signalling,
    // question, system type, confirmation, then the warning's left answer.
    run("Enter Alt Right \"4\" \"2\" Enter Enter Enter snap Enter Left Enter snap");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(image_model_index(program_view()), 5);
    EXPECT_EQ(band_type(g_image), 7);
    const std::vector<std::string> confirmation = snap(1);
    bool band_line = false;
    for (const std::string& line : confirmation) band_line |= line.find("470 - 512MHz") != std::string::npos;
    EXPECT_TRUE(band_line);
    // The change closes the menu bar: the list screen names the new model.
    const std::vector<std::string> list = snap(2);
    EXPECT_EQ(list[0], kMenuBarLine);
    bool named = false;
    for (const std::string& line : list) named |= line.find("QM-214") != std::string::npos;
    EXPECT_TRUE(named);
}

// ---- New data ---------------------------------------------------------------------

struct NewData : ModelFlow {};

TEST_F(NewData, TheLeftAnswerGivesDefaultDataOfTheSameModel) {
    start("snap Left Enter");
    set_model(5, 7, 1);
    std::strcpy(g_edit.data_file, "OLD.DAT");
    g_edit.serial_valid = 1;
    g_edit.edit_menu = 0;
    build_menu_tables();
    new_data_command();
    EXPECT_TRUE(shown("Data will be lost"));
    EXPECT_EQ(g_keys.cmd, CMD_ESC);
    EXPECT_EQ(image_model_index(program_view()), 5);
    EXPECT_EQ(band_type(g_image), 7);
    EXPECT_EQ(total_channels(g_image), 0);
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
    EXPECT_EQ(g_edit.serial_valid, 0);
    EXPECT_EQ(g_menus.menus[menu_edit].count, 8) << "the menu tables follow the new edit-menu flag";
}

TEST_F(NewData, TheRightAnswerOrEscChangesNothing) {
    for (const char* answer : {"Enter", "\"n\"", "Esc"}) {
        SCOPED_TRACE(answer);
        start(answer);
        g_keys.help_topic = 2;  // the file menu's first item
        const std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);
        new_data_command();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), g_image.bytes));
        EXPECT_EQ(total_channels(g_image), 1);
        TearDown();
    }
}

}  // namespace
}  // namespace vrd
