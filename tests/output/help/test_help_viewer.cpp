// The help viewer in whole-program runs: F1 on each screen and field
// opens the topic it names (with text), F1 inside help climbs the tree to
// the root and stays there, and the page viewer of the help menu's topics
// pages with its separators.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

struct HelpRun : ProgramRun {
    // Left open on purpose: the scripts end in help to read what it shows.
    HelpRun() { leftovers = leaves_windows_open; }

    void SetUp() override {
        ProgramRun::SetUp();
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "VRD72M_" + std::to_string(i) + ".HLP";
            fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / name, dir.path / name);
        }
        // The port dialog opens only with a second serial port, and the
        // colour dialogs only on a colour display.
        setenv("VRD72M_SERIAL_PORTS", "2", 1);
        unsetenv("NO_COLOR");
    }
    void TearDown() override { unsetenv("VRD72M_SERIAL_PORTS"); }
};

// A key script that reaches a screen or field and presses F1 there, and
// the title of the topic box, index page or page that help shows. One row
// per screen; add a row for each new screen.
struct Walk {
    const char* name;
    const char* keys;
    const char* title;  // "< T >" of a topic box, or an index page title
    const char* option = nullptr;  // a word after the program name
};

constexpr Walk kWalk[] = {
    {"ListRxFrequency", "Enter F1", "< Rx frequency >"},
    {"ListTxFrequency", "Enter Right F1", "< Tx frequency >"},
    {"ListRxTone", "Enter Right Right F1", "< Rx tone >"},
    {"ListTxTone", "Enter Right Right Right F1", "< Tx tone >"},
    {"ListName", "Enter Right Right Right Right F1", "< Name >"},
    {"ListPower", "Enter Right Right Right Right Right F1", "< Tx power >"},
    {"ListBandwidth", "Enter Right Right Right Right Right Right F1", "< Bandwidth >"},
    {"ListScan", "Enter Right Right Right Right Right Right Right F1", "< Scan list >"},
    {"ListSignaling", "Enter Right Right Right Right Right Right Right Right F1", "< Signaling >"},
    {"FileNewData", "Enter Alt F1", "< New data >"},
    {"FileOpen", "Enter Alt Down F1", "< Open >"},
    {"FileQuit", "Enter Alt Up F1", "< Quit >"},
    {"OpenDialog", "Enter Alt Down Enter F1", "< Open >"},
    {"ModelMenu", "Enter Alt Right F1", "< QM-612 >"},
    {"ModelMenuRow", "Enter Alt Right Down Down F1", "< QM-212 >"},
    {"ModelFlow", "Enter Alt Right Down Enter F1", "< QM-614 >"},
    {"EditCommonOptions", "Enter Alt Right Right F1", "Common Options"},
    {"EditTestFrequencies", "Enter Alt Right Right Up Up F1", "< Test frequencies >"},
    {"EditMessageText", "Enter Alt Right Right Up F1", "< Message text >"},
    {"TestFrequencyScreen", "Enter Alt Right Right Up Up Enter F1", "< Test frequencies >"},
    {"TransferRead", "Enter Alt Right Right Right F1", "< Read from radio >"},
    {"TransferAlignment", "Enter Alt Right Right Right Down Down Down Down F1", "Alignment"},
    {"SetupPort", "Enter Alt Left Left F1", "< Port setting >"},
    {"SetupColours", "Enter Alt Left Left Down F1", "Color Setting"},
    {"ToneBox", "Enter \"146.52\" Enter Right F2 F1", "< Rx tone >"},
    {"EndOfWork", "Enter F3 F1", "< Quit >"},
    {"CommonOptionsTyped", "Enter Alt Right Right Enter F1", "< Minimum volume >"},
    {"CommonOptionsChoice", "Enter Alt Right Right Enter Down F1", "< Start-up display >"},
    {"CommonOptionsRight", "Enter Alt Right Right Enter Right F1", "< Time-out timer >"},
    {"CommonOptionsSubScreenRow", "Enter Alt Right Right Enter Up F1", "Other Options"},
    {"PortableAccessory", "Enter Alt Right \"3\" Enter Enter Enter Enter \"Y\" \"Y\" Alt Right Enter Down Down Down Down Down Down Down Down Down Down Down Down Down F1", "< Accessory 1 >"},
    {"ControlOptions", "Enter Alt Right Right Enter Up Up Up Up Up Enter F1", "< Ignition sense >"},
    {"LockOptions", "Enter Alt Right Right Enter Up Up Up Up Enter F1", "< Keypad lock >"},
    {"ModeSubScreen", "Enter Alt Right Right Enter Up Up Up Enter F1", "< Default channel >"},
    {"ToneListSubScreen", "Enter Alt Right Right Enter Up Up Enter F1", "< Use tone list >"},
    {"KeyAssignment", "Enter Alt Right Right Down Enter F1", "< Mic key >"},
    {"KeyAssignmentBitRow", "Enter Alt Right Right Down Enter Up F1", "< Use keypad keys >"},
    {"KeyFunctionPickList", "Enter Alt Right Right Down Enter F2 F1", "< No function >"},
    {"PortableKeyAssignment", "Enter Alt Right \"3\" Enter Enter Enter Enter \"Y\" \"Y\" Alt Right Down Enter F1", "< Top key >"},
    {"HeaderOptions", "Enter Alt Right Right Down Down Enter F1", "< Scan type >"},
    {"DtmfDecode", "Enter Alt Right Right Down Down Down Enter F1", "< Individual code >"},
    {"DtmfEncode", "Enter Alt Right Right Down Down Down Enter Right F1", "< Key sidetone >"},
    {"DialMemory", "Enter Alt Right Right Down Down Down Enter Right Down Down Down Down Down Down Down Down Down Enter F1", "< Dial memory >"},
    {"ToneSets", "Enter Alt Right Right Down Down Down Down Enter F1", "< First tone >"},
    {"TwoLineText", "Enter Alt Right Right Up Enter F1", "< Message text >"},
    {"ChannelCopy", "Enter \"146.52\" Enter Up S-F3 F1", "< Copy channel >"},
    {"SetTxFrequency", "Enter \"146.52\" Enter Up S-F4 F1", "< Set Tx frequency >"},
    {"GroupCopy", "Enter \"146.52\" Enter Up S-F8 F1", "< Copy group >"},
    {"ChannelDetail", "Enter \"146.52\" Enter Up F10 F1", "< Rx frequency >"},
    {"ChannelDetailLastField", "Enter \"146.52\" Enter Up F10 Up F1", "< Receive only >"},
    {"GroupDialog", "Enter \"146.52\" Enter Up F9 F1", "< Group name >"},
    {"TwoKeyScreen", "Enter Alt Right \"3\" Enter Enter Enter Enter \"Y\" \"Y\" Alt Right Down Enter Up Enter F1", "< Two-key functions >"},
    {"KeypadScreen", "Enter Alt Right Right Down Enter Up F2 Down Enter Space F1", "< Keypad keys >"},
    {"ThreeWayPickList", "Enter Alt Right \"3\" Enter Enter Enter Enter \"Y\" \"Y\" Alt Right Down Enter Up Up Up F2 F1", "< Volume >"},
    {"GroupReferenceWarning", "Enter \"146.52\" Enter Up F9 Down Down \"1\" Enter \"5\" Enter Up Esc F1", "< Revert channel >"},
    {"DetailReferenceWarning", "Enter \"146.52\" Enter Up F9 Down Down \"1\" Enter \"1\" Enter Esc F10 Up F2 F1", "< Receive only >"},
    {"SetTxTone", "Enter \"146.52\" Enter Right \"67.0\" Enter S-F5 F1", "< Set Tx tone >"},
    {"FccTestChannel", "Enter Alt Right \"5\" Enter Enter Enter \"Y\" \"Y\" Alt Right Up Up Enter F1", "< Test frequencies >"},
    {"FccTestOffset", "Enter Alt Right \"6\" Enter Enter Enter \"Y\" \"Y\" Alt Right Up Up Enter Right F1", "< Test frequencies >"},
    {"MemoryMap", "Enter Alt Right Right Right Up Enter F1", "Transfer Menu", "memmap"},
    {"RecordMap", "Enter \"146.52\" Enter Up F12 F1", "< Tx frequency >", "memmap"},
    {"PortDialog", "Enter Alt Left Left Enter F1", "< Port setting >"},
    {"ColourModeMonochrome", "Enter Alt Left Left Down Enter F1", "< Monochrome >"},
    {"ColourModeCustom", "Enter Alt Left Left Down Enter Right F1", "Custom Colors"},
    {"ColourEditor", "Enter Alt Left Left Down Enter Right Enter Down Down F1", "< Cursor >"},
    {"InstallDirectory", "Enter Alt Left Left Down Down Enter F1", "< Language & help directory >"},
    {"CompanionDirectory", "Enter Alt Left Left Up Enter F1", "< Exchange program directory >"},
};

// Shown by its name in test output.
void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class HelpWalk : public HelpRun, public ::testing::WithParamInterface<Walk> {};

TEST_P(HelpWalk, F1OpensTheTopicOfTheScreenWithText) {
    const Walk& w = GetParam();
    std::vector<std::string> args;
    if (w.option) args.push_back(w.option);
    run(std::string(w.keys) + " snap", args);
    const std::vector<std::string> s = snap(1);
    ASSERT_EQ(s.size(), 25u);
    const int row = 8;
    EXPECT_NE(s[row].find(w.title), std::string::npos) << "row 8: " << s[row];
    // The first line of text, or the first entry, is not blank.
    const std::string first = s[row + 1];
    EXPECT_NE(first.substr(first.find("\u2551") + 3, 20).find_first_not_of(' '), std::string::npos) << first;
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpWalk, ::testing::ValuesIn(kWalk),
                         [](const ::testing::TestParamInfo<Walk>& i) { return std::string(i.param.name); });

TEST_F(HelpRun, F1ClimbsFromATopicToTheRootAndStaysThere) {
    run("Enter F1 snap F1 snap F1 snap F1 snap F1 snap Esc snap");
    EXPECT_NE(snap(1)[8].find("< Rx frequency >"), std::string::npos);
    EXPECT_NE(snap(2)[8].find("Channel List"), std::string::npos);
    EXPECT_NE(snap(3)[8].find("Edit Menu"), std::string::npos);
    EXPECT_NE(snap(4)[8].find("Help Index"), std::string::npos);
    EXPECT_EQ(snap(5), snap(4));
    // Esc leaves help with the list as it was.
    EXPECT_EQ(snap(6)[8].find("Help Index"), std::string::npos);
    EXPECT_NE(snap(6)[7].find("1"), std::string::npos);
}

// Esc leaves help only: the screen under it goes on where it was, with a
// field being edited still open and its typed text kept.
TEST_F(HelpRun, EscLeavingHelpKeepsTheScreenAndTheFieldEdit) {
    struct Case {
        const char* name;
        const char* keys;
        int row;
        const char* shown;
    } cases[] = {
        {"edit screen", "Enter Alt Right Right Enter F1 Esc snap", 2, "Common Options"},
        {"sub-screen", "Enter Alt Right Right Enter Up Up Up Up Enter F1 Esc snap", 6, "Lock Options"},
        {"index page", "Enter Alt Right Right Enter F1 F1 Esc snap", 2, "Common Options"},
        {"list cell edit", "Enter \"146\" F1 Esc \".52\" Enter snap", 7, "146.52000"},
        {"edit screen field", "Enter Alt Right Right Up Enter \"Ab\" F1 Esc \"cd\" Enter snap", 9, "[Abcd "},
    };
    for (const Case& c : cases) {
        run(c.keys);
        const std::vector<std::string> s = snap(1);
        ASSERT_EQ(s.size(), 25u) << c.name;
        EXPECT_NE(s[size_t(c.row)].find(c.shown), std::string::npos) << c.name << ": " << s[size_t(c.row)];
    }
}

TEST_F(HelpRun, EnterGoesDownTheTreeAndF1BackToTheSameEntry) {
    // F1 reaches the root with its Edit menu entry selected; Enter goes to
    // page 12, its entry 0 to page 120 and that page's 25th entry to a
    // sub-screen's page; up again from a page shows the last eight entries.
    run("Enter F1 F1 F1 F1 Enter snap Enter snap End Up Up Up Up Up Up Enter snap Enter snap F1 snap F1 snap");
    EXPECT_NE(snap(1)[8].find("Edit Menu"), std::string::npos);
    EXPECT_NE(snap(2)[8].find("Common Options"), std::string::npos);
    EXPECT_NE(snap(3)[8].find("Alert Tones"), std::string::npos);
    EXPECT_NE(snap(4)[8].find("< Power-on tone >"), std::string::npos);
    EXPECT_NE(snap(5)[8].find("Alert Tones"), std::string::npos);
    EXPECT_NE(snap(6)[8].find("Common Options"), std::string::npos);
    EXPECT_NE(snap(6)[9].find("Auto power off"), std::string::npos) << snap(6)[9];
    EXPECT_NE(snap(6)[10].find("Alert tones"), std::string::npos) << snap(6)[10];
}

// The root page's last entry opens the topic of the undo and redo keys;
// F1 there comes back to that entry, so Enter opens it again.
TEST_F(HelpRun, TheHelpIndexLeadsToTheUndoAndRedoKeys) {
    run("Enter F1 F1 F1 F1 End snap Enter snap F1 Enter snap");
    bool listed = false;
    for (const std::string& line : snap(1)) listed |= line.find("Undo and redo") != std::string::npos;
    EXPECT_TRUE(listed);
    for (int n : {2, 3}) {
        SCOPED_TRACE("snap " + std::to_string(n));
        EXPECT_NE(snap(n)[8].find("< Undo and redo >"), std::string::npos) << snap(n)[8];
        EXPECT_NE(snap(n)[9].find("Alt-Bksp"), std::string::npos) << snap(n)[9];
    }
}

// A first help file whose topic 0 has 45 lines: line count 47, separators
// at display lines 20 and 41, text line 44 at display line 46.
TEST_F(HelpRun, PageViewerLeavesEveryTwentyFirstLineForASeparator) {
    std::string hlp = std::string(1, '\0') + "Long topic\r\n";
    for (int i = 0; i < 45; ++i) hlp += "text " + std::to_string(i) + "\r\n";
    hlp += std::string(1, '\0') + "Second\r\nx\r\n";
    write_file_bytes((dir.path / "VRD72M_1.HLP").string(), hlp);
    run("Enter Alt Left Enter snap PgDn snap End snap Esc");
    const auto first = snap(1), second = snap(2), last = snap(3);
    EXPECT_NE(first[1].find("< Long topic >"), std::string::npos);
    EXPECT_NE(first[2].find("text 0"), std::string::npos);
    EXPECT_NE(first[21].find("text 19"), std::string::npos);
    EXPECT_NE(first[22].find("< 1 >"), std::string::npos) << first[22];
    EXPECT_NE(second[2].find("text 20"), std::string::npos);
    EXPECT_NE(second[22].find("< 2 >"), std::string::npos) << second[22];
    EXPECT_NE(last[2 + 46 - 42].find("text 44"), std::string::npos) << last[6];
    EXPECT_EQ(last[7].find("text"), std::string::npos);
}

// A help file that cannot be read, or holds nothing, shows its error
// and help is left; one of any other bytes shows what topics it has. The
// screen under help is as it was either way.
TEST_F(HelpRun, AMissingHelpFileShowsItsErrorAndLeavesHelp) {
    const fs::path file = dir.path / "VRD72M_6.HLP";
    std::string random(70000, '\0');
    uint32_t seed = 99;
    for (char& c : random) c = char((seed = seed * 1103515245 + 12345) >> 16);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* shown;  // on snap 2
        bool root_reads = false;  // skipped when run as root
    };
    const char* const kNotFound = "Help or language file not found.";
    const Case cases[] = {
        {"missing", [] {}, kNotFound},
        {"empty", [&] { write_file_bytes(file.string(), ""); }, kNotFound},
        {"ended by Ctrl-Z at once", [&] { write_file_bytes(file.string(), std::string("\x1A") + '\0' + "T\nx\n"); },
         kNotFound},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, kNotFound},
        {"a directory", [&] { fs::create_directory(file); }, "Disk error"},
        {"unreadable",
         [&] {
             write_file_bytes(file.string(), std::string(1, '\0') + "T\nx\n");
             fs::permissions(file, fs::perms::none);
         },
         "Disk error", true},
        {"no topic in it", [&] { write_file_bytes(file.string(), "text before any topic\n"); }, "<  >"},
        {"random bytes past the buffer", [&] { write_file_bytes(file.string(), random); }, "\u2564\u2550\u2557"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.root_reads && ::geteuid() == 0) continue;
        fs::remove_all(file);
        c.make();
        run("Enter snap F1 snap Esc snap");
        bool shown = false;
        for (const std::string& line : snap(2)) shown = shown || line.find(c.shown) != std::string::npos;
        EXPECT_TRUE(shown);
        EXPECT_EQ(snap(3), snap(1));
    }
}

}  // namespace
}  // namespace vrd
