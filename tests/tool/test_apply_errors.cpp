// A hand-written text with one error of each kind: every error is told
// with its line and column and the rule it breaks, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

// Line numbers of the text below are those of its lines, 1-based.
constexpr const char* kText = R"(base: defaults
model:
  model: QM-612
common_options:
  operation_mode: fancy
  item_99: 1
  ext_alarm_time: 12 s
groups:
  - group: 1
    name: "FIRE"
    reference: 1/9
    channels:
      - channel: 1
        receive: 146.52000
        transmit: 450.00000
        receive_tone: 300.0
        transmit_tone: D029N
      - channel: 2
        receive: 146.521
        colour: red
        number: 17
      - channel: 3
        receive: 146.5x
marks:
  default_channel: 4/4
control_options:
  ext_alarm_timer: fixed
)";

// The line field only labels a failed check; the text that is searched for carries file, line and
// column itself.
struct Expected {
    int line;
    const char* text;
};

TEST(ApplyErrors, EachErrorIsToldWithItsLineAndNothingIsWritten) {
    TempDir dir;
    std::ofstream(dir.path / "plan.yaml") << kText;
    // The tool runs inside the temporary directory, so the relative names resolve there and the
    // messages begin with plain "plan.yaml".
    const tool_test::ToolRun r = tool_test::run_tool("apply plan.yaml OUT.DAT", dir.path.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "OUT.DAT")) << "nothing is written";

    const Expected expected[] = {
        {5, "plan.yaml:5:19: operation_mode: \"fancy\" is none of normal, special"},
        {6, "plan.yaml:6:3: unknown field \"item_99\" in common_options"},
        {11, "plan.yaml:11:16: reference: group 1 channel 9 does not exist"},
        {15, "plan.yaml:15:19: transmit: 450.00000 MHz is outside the band's bounds (100.00000 to 280.00000 MHz)"},
        {16, "plan.yaml:16:23: receive_tone: CTCSS tone 300.0 is outside 67.0 to 250.3"},
        {17, "plan.yaml:17:24: transmit_tone: DCS code \"D029N\" needs three octal digits"},
        {19, "plan.yaml:19:18: receive: 146.521 MHz lies on no channel step of the band"},
        {20, "plan.yaml:20:9: unknown field \"colour\" in group 1"},
        {21, "plan.yaml:21:17: number: 17 is not offered on mobiles, which number channels 1 to 16 or none (QM-612)"},
        {23, "plan.yaml:23:18: receive: \"146.5x\" is no frequency in MHz (\"146.52000\", none)"},
        {25, "plan.yaml:25:20: default_channel: group 4 channel 4 does not exist"},
    };
    for (const Expected& e : expected) EXPECT_NE(r.err.find(e.text), std::string::npos) << "line " << e.line << ":\n" << r.err;
    // The alarm time keeps its value while the timer setting locks it.
    EXPECT_EQ(r.err.find("plan.yaml:7:"), std::string::npos) << r.err;
    // The total equals the number of entries above. Searching for known texts cannot notice an
    // additional error, but this count does.
    EXPECT_NE(r.err.find("OUT.DAT not written: 11 errors"), std::string::npos) << r.err;
}

TEST(ApplyErrors, BrokenYamlAndAnOldFileLeftAsItWas) {
    TempDir dir;
    std::ofstream(dir.path / "bad.yaml") << "model:\n  model: [QM-612\n";
    // The target exists beforehand with known content; opening it for writing before the text has
    // been parsed would already have emptied it.
    std::ofstream(dir.path / "OLD.DAT") << "old";
    const tool_test::ToolRun r = tool_test::run_tool("apply bad.yaml OLD.DAT", dir.path.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.yaml:3:"), std::string::npos) << r.err;
    std::ifstream in(dir.path / "OLD.DAT");
    std::string old;
    in >> old;
    EXPECT_EQ(old, "old");
}

TEST(ApplyErrors, ARefusedReceiveFrequencyIsToldOnceNotAgainByItsTransmit) {
    TempDir dir;
    std::ofstream(dir.path / "plan.yaml") << "base: defaults\ngroups:\n  - group: 1\n    channels:\n      - channel: 1\n"
                                             "        receive: 999\n        transmit: 146.52000\n";
    const tool_test::ToolRun r = tool_test::run_tool("apply plan.yaml OUT.DAT", dir.path.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "plan.yaml:6:18: receive: 999 MHz is outside the band's bounds (100.00000 to 280.00000 MHz)\n"
                     "vrdtool: OUT.DAT not written: 1 error\n");
}

}  // namespace
}  // namespace vrd
