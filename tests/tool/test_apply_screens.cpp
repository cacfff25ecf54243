// apply keeps the screens' rules and sets what they set along with a
// channel, and a text the parser would half read is refused with its
// line and column.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/image.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "support/temp_dir.h"
#include "tool/image_text.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

const std::string kHead = "base: defaults\nmodel:\n  model: QM-612\n";

std::vector<tool::TextError> applied(const std::string& text) {
    tool::FileExtras extras;
    return tool::apply_text(program_view(), text, extras);
}

std::string dumped() {
    tool::FileExtras e;
    tool::standard_header(g_image, e.header);
    return tool::yaml_of(tool::outline(program_view(), e));
}

// Each text has one fault; lines count from the first of kHead.
TEST(ApplyScreens, TextsRefusedWithLineAndColumn) {
    const std::string long_name(300, 'X');
    const struct {
        const char* what;
        std::string body;
        int line, column;
        std::string message;
    } cases[] = {
        {"repeated setting", "common_options:\n  operation_mode: normal\n  operation_mode: special\n", 6, 3,
         "\"operation_mode\" is given twice (first on line 5)"},
        {"repeated section", "marks:\n  default_channel: none\nmarks:\n  first_mark: none\n", 6, 1,
         "\"marks\" is given twice (first on line 4)"},
        {"repeated channel field",
         "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        receive: 146.52000\n        receive: 150.00000\n", 9, 9,
         "\"receive\" is given twice (first on line 8)"},
        {"unterminated double quote", "common_options:\n  operation_mode: \"normal\nmarks:\n  first_mark: none\n", 5, 19,
         "unterminated quote: the value has no closing \" on its line"},
        {"unterminated single quote", "groups:\n  - group: 1\n    name: 'FIRE\n    channels:\n      - channel: 1\n", 6, 11,
         "unterminated quote: the value has no closing ' on its line"},
        {"transmit tone without transmit frequency",
         "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        receive: 146.52000\n        transmit_tone: 100.0\n", 9, 24,
         "transmit_tone: a transmit tone needs a transmit frequency, as on the list screen"},
        {"number above the mobiles' 16", "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        number: 17\n", 8, 17,
         "number: 17 is not offered on mobiles, which number channels 1 to 16 or none (QM-612)"},
        {"nine-digit frequency", "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        receive: 146.520001\n", 8, 18,
         "receive: 146.520001 MHz has 9 digits: the radio stores eight, three before the point and five after (10 Hz)"},
        {"megahertz typed as kilohertz: out of the band, not a count of digits never typed",
         "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        receive: 146520\n", 8, 18,
         "receive: 146520 MHz is outside the band's bounds (100.00000 to 280.00000 MHz)"},
        {"name of letters outside the set, counted as characters",
         "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        name: \"ÄÖÜ ÄÖÜ\"\n", 8, 15,
         "name: \"ÄÖÜ ÄÖÜ\" holds a character the radio cannot show"},
        {"long value cut", "groups:\n  - group: 1\n    channels:\n      - channel: 1\n        name: " + long_name + "\n", 8, 15,
         "name: \"" + long_name.substr(0, 40) + "... (300 characters)\" is longer than 10 characters"},
    };
    for (const auto& k : cases) {
        const std::vector<tool::TextError> errors = applied(kHead + k.body);
        ASSERT_EQ(errors.size(), 1u) << k.what << ": " << (errors.empty() ? "" : errors[1].message);
        EXPECT_EQ(errors[0].line, k.line) << k.what;
        EXPECT_EQ(errors[0].column, k.column) << k.what;
        EXPECT_EQ(errors[0].message, k.message) << k.what;
    }
}

// A new channel in a dump: the lowest record no line names, the screens'
// default names, its scan list bit, the default channel, number 0 as
// none; a record named twice is told on the line that repeats it.
TEST(ApplyScreens, ANewChannelAsTheScreensMakeIt) {
    const std::string two = kHead + "groups:\n"
                                    "  - group: 1\n    record: 0\n    channels:\n"
                                    "      - channel: 1\n        record: 0\n        receive: 146.52000\n"
                                    "  - group: 3\n    record: 1\n    channels:\n"
                                    "      - channel: 4\n        record: 1\n        receive: 150.00000\n"
                                    "      - channel: 5\n        receive: 151.00000\n        number: 0\n"
                                    "  - group: 9\n    record: 3\n    channels:\n"
                                    "      - channel: 2\n        record: 3\n        receive: 152.00000\n";
    ASSERT_TRUE(applied(two).empty()) << applied(two)[0].message;
    EXPECT_EQ(channel_record_index(g_image, 2, 4), 2) << "the lowest record that is free and named on no line";
    const uint8_t* r = g_image.bytes + channel_record_offset(g_image, 2, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + channel_name), kNameSize), "  CH   5  ");
    EXPECT_EQ(r[channel_number_byte], 0xFF);
    EXPECT_EQ(channel_flag(g_image, 2, 4), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_image.bytes + group_record_offset(g_image, 0) + group_name), kNameSize),
              "  1       ");
    EXPECT_EQ(g_image.byte(kDefaultGroup), 1);
    EXPECT_EQ(g_image.byte(kDefaultChannel), 1);

    // Given outright, the names and the default channel stay as given.
    const std::string named = kHead + "groups:\n  - group: 2\n    name: \"\"\n    channels:\n"
                                      "      - channel: 1\n        name: \"\"\n        receive: 146.52000\n"
                                      "marks:\n  default_channel: none\n";
    ASSERT_TRUE(applied(named).empty());
    EXPECT_EQ(g_image.bytes[channel_record_offset(g_image, 1, 0) + channel_name], 0xFF);
    EXPECT_EQ(g_image.bytes[group_record_offset(g_image, 1) + group_name], 0xFF);
    EXPECT_EQ(g_image.byte(kDefaultGroup), 0xFF);

    const std::string twice = kHead + "groups:\n  - group: 1\n    channels:\n"
                                      "      - channel: 1\n        record: 7\n"
                                      "      - channel: 2\n        record: 7\n";
    const std::vector<tool::TextError> errors = applied(twice);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 10);
    EXPECT_EQ(errors[0].message, "group 1 channel 2: record 7 is given on line 8 already");
}

// A dump gives a step code only where it is not the screens' own, so a
// frequency changed in the text takes the code the screens would give.
TEST(ApplyScreens, StepCodesFollowAFrequencyChangedInTheText) {
    ASSERT_TRUE(applied(kHead + "groups:\n  - group: 1\n    channels:\n      - channel: 1\n"
                                "        receive: 160.05000\n        transmit: 160.05000\n").empty());
    std::string text = dumped();
    const std::string groups = text.substr(text.find("groups:"), text.find("test_frequencies:") - text.find("groups:"));
    EXPECT_EQ(groups.find("_step"), std::string::npos) << groups;
    const size_t at = text.find("        receive: 160.05000\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 27, "        receive: 146.52000\n");
    ASSERT_TRUE(applied(text).empty()) << applied(text)[0].message;
    const uint8_t* r = g_image.bytes + channel_record_offset(g_image, 0, 0);
    EXPECT_EQ(r[channel_rx_step], '6') << "15 kHz divides 146.52 MHz";
    EXPECT_EQ(r[channel_tx_step], '3') << "7.5 kHz, the largest transmit step, divides 160.05 MHz";
}

TEST(ApplyScreens, InputBeyondTheLimitIsRefused) {
    TempDir dir;
    {
        std::ofstream big(dir.path / "big.yaml", std::ios::binary);
        big << kHead;
        const std::string comment = "# " + std::string(1022, 'x') + "\n";
        for (int i = 0; i < 8 * 1024 + 1; ++i) big << comment;
    }
    for (const char* words : {"apply big.yaml OUT.DAT", "apply - OUT.DAT < big.yaml"}) {
        const tool_test::ToolRun r = tool_test::run_tool(words, dir.path.string());
        EXPECT_EQ(r.status, 2) << words;
        EXPECT_NE(r.err.find("is larger than the 8 MiB a text may have"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "OUT.DAT"));
    }
}

}  // namespace
}  // namespace vrd
