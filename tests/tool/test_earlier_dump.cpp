// A dump written by the earlier version, which named key functions by
// their codes and channel options by their bytes and padded names with
// unset bytes, still applies: its codes and bytes go in as they were
// written, and its names take the spaces the screens pad names with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "data/image.h"
#include "data/tables.h"
#include "tool/image_text.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

std::string fixture(const char* name) {
    std::ifstream in(std::string(VRD_TOOL_FIXTURES) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EarlierDump, AppliesWithItsRawFormsAndTheScreensPadding) {
    const std::string text = fixture("earlier_dump.yaml");
    ASSERT_FALSE(text.empty());
    tool::FileExtras extras;
    const auto errors = tool::apply_text(program_view(), text, extras);
    ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
    EXPECT_EQ(std::memcmp(g_image.bytes + 0x0110, "O78:O@OOOOO", 11), 0);
    EXPECT_EQ(std::memcmp(g_image.bytes + 0x0130, "OOOOOOOOOOOOOOOO", 16), 0);
    EXPECT_EQ(std::memcmp(g_image.bytes + 0x0094, "PATROL      ", 12), 0);
    const uint8_t* group = g_image.bytes + group_record_offset(g_image, 0);
    EXPECT_EQ(std::memcmp(group + group_name, "FIRE      ", kNameSize), 0);
    const uint8_t* second = g_image.bytes + channel_record_offset(g_image, 0, 1);
    EXPECT_EQ(second[channel_flag_byte], 250);
    EXPECT_EQ(second[channel_six_state], 49);
    EXPECT_EQ(std::memcmp(g_image.bytes + 0x0704, "LIST A    ", 10), 0);

    // Dumped again, the names and functions are written by name.
    const std::string again = tool::yaml_of(tool::outline(program_view(), extras));
    for (const char* line : {"  radio_name: \"PATROL\"\n", "    name: \"FIRE\"\n",
                             "  key_functions: \"no_function, scan, nuisance_delete, backlight, no_function, monitor, no_function, "
                             "no_function, no_function, no_function, no_function\"\n"})
        EXPECT_NE(again.find(line), std::string::npos) << line;
    EXPECT_EQ(tool_test::round_trip_fault(program_view(), extras), "");
}

}  // namespace
}  // namespace vrd
