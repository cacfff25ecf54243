#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "data/image.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

TEST(ImageMap, BitFieldsReadAndWriteTheValueTheyHold) {
    g_image.bytes[0x10] = 0x5A;  // 0101 1010
    const struct {
        uint8_t mask;
        uint8_t value;  // what bits() reads
        uint8_t set;    // written with set_bits()
        uint8_t after;  // the whole byte afterwards
    } cases[] = {
        {0x0F, 0xA, 0x3, 0x53},
        {0xE0, 0x2, 0x7, 0xFA},
        {0x0C, 0x2, 0x1, 0x56},
        {0x80, 0x0, 0x1, 0xDA},
        {0x0C, 0x2, 0xFF, 0x5E},  // more than the field holds: only its bits change
    };
    for (const auto& c : cases) {
        g_image.bytes[0x10] = 0x5A;
        const ImageBits f{0x10, c.mask};
        EXPECT_EQ(g_image.bits(f), c.value) << int(c.mask);
        g_image.set_bits(f, c.set);
        EXPECT_EQ(g_image.bytes[0x10], c.after) << int(c.mask);
    }
    g_image.bytes[0x10] = 0x5A;
    g_image.set_bit({0x10, 0x81}, true);
    EXPECT_EQ(g_image.bytes[0x10], 0xDB);
    EXPECT_TRUE(g_image.bit({0x10, 0x01}));
    g_image.set_bit({0x10, 0x0F}, false);
    EXPECT_EQ(g_image.bytes[0x10], 0xD0);
    EXPECT_FALSE(g_image.bit({0x10, 0x0F}));
}

TEST(ImageMap, WordsAreLittleEndianAndRunsFillTheirLengthOnly) {
    std::memset(g_image.bytes, 0, 16);
    g_image.set_word(ImageWord{3}, 0x1234);
    EXPECT_EQ(g_image.bytes[3], 0x34);
    EXPECT_EQ(g_image.bytes[4], 0x12);
    EXPECT_EQ(g_image.word(ImageWord{3}), 0x1234);
    g_image.fill(ImageRun{6, 4}, 0xFF);
    EXPECT_EQ(g_image.bytes[5], 0);
    EXPECT_EQ(g_image.bytes[6], 0xFF);
    EXPECT_EQ(g_image.bytes[9], 0xFF);
    EXPECT_EQ(g_image.bytes[10], 0);
    EXPECT_EQ(g_image.run(ImageRun{6, 4}), g_image.bytes + 6);
}

// Image offsets are spelled only in the image map. Every hexadecimal
// literal of 0x000A to 0x7FFF with three or four digits elsewhere in the
// code above the platform layer (which never sees the image) is reported,
// except the values of the default tables that the defaults copy as they
// stand.
TEST(ImageMap, NoRawImageOffsetOutsideTheMap) {
    const fs::path src = fs::path(VRD_SOURCE_DIR) / "src";
    const std::set<std::string> default_values = {"0x0C91", "0x0CD1", "0x0C51", "0x2441", "0x24FB",
                                                  "0x2387", "0x1701", "0x17F1", "0x1779"};
    const std::regex literal(R"(\b0[xX][0-9A-Fa-f]{3,4}\b)");
    std::ostringstream found;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), src).generic_string();
        const std::string ext = e.path().extension().string();
        if ((ext != ".h" && ext != ".cpp") || rel.rfind("platform/", 0) == 0 || rel == "data/image_map.h")
            continue;
        ++files;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                const std::string text = m->str();
                const long v = std::stol(text, nullptr, 16);
                if (v < 0x000A || v > 0x7FFF) continue;
                if (rel == "data/defaults.cpp" && default_values.count(text)) continue;
                found << rel << ":" << n << ": " << text << "\n";
            }
        }
    }
    EXPECT_GT(files, 20) << "the sources were not found under " << src;
    EXPECT_EQ(found.str(), "");
}

}  // namespace
}  // namespace vrd
