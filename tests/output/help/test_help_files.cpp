// The help files: the topic table built from a file's bytes, the file a
// topic number selects, and the shipped files against the help tree: every
// topic that an index entry leads to, for every model and data variant,
// is in its file with text.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/model.h"
#include "output/help/help_file.h"
#include "output/help/help_pages.h"

namespace vrd {
namespace {

// Owns a file's bytes and the topic table built from them. file.buffer points into bytes, so a
// copied Loaded would still point at the original's storage, and bytes must not grow once the
// buffer is set.
struct Loaded {
    std::vector<uint8_t> bytes;
    HelpFile file;
    explicit Loaded(std::string data) : bytes(data.begin(), data.end()) {
        // The closing NUL lets the last topic's text be read as a C string. It lies beyond
        // file.size, so it does not count as the start of another topic.
        bytes.push_back(0);
        file.buffer = bytes.data();
        file.size = data.size();
        file.loaded = 0;
        help_build_topics(file);
    }
};

// Each line ends in a newline, so n is also the number of newlines; 0 gives an empty string.
std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\n";
    return s;
}

TEST(HelpTopics, NulStartedTopicsWithTheTextBeforeTheFirstIgnored) {
    // The NULs are added as single characters because a literal converted to std::string would end
    // at its first NUL. "Second" has a title line and nothing after it, hence its line count of 0.
    Loaded l(std::string("ignored\nalso ignored\n") + '\0' + "First\none\ntwo\n" + '\0' + "Second\n" + '\0' +
             "Third\nx\n");
    ASSERT_EQ(l.file.topic_count, 3);
    EXPECT_STREQ(l.file.topics[0].title, "First");
    EXPECT_EQ(l.file.topics[0].lines, 2);
    EXPECT_STREQ(l.file.topics[1].title, "Second");
    EXPECT_EQ(l.file.topics[1].lines, 0);
    EXPECT_STREQ(l.file.topics[2].title, "Third");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.bytes.data() + l.file.topics[2].text)), "x\n");
}

TEST(HelpTopics, TitlesAreCutToFortyCharacters) {
    Loaded l(std::string(1, '\0') + std::string(50, 'T') + "\ntext\n");
    EXPECT_EQ(std::strlen(l.file.topics[0].title), 40u);
}

// Topics 0 and 1 leave every 21st display line for a page separator; the
// others are held to 200 lines.
TEST(HelpTopics, LineCounts) {
    struct Case {
        int topic, text_lines, count;
    } cases[] = {{0, 45, 47}, {1, 30, 31}, {0, 20, 20}, {0, 21, 22}, {2, 250, 200}, {2, 45, 45}};
    for (const Case& c : cases) {
        std::string data;
        // Topics before the one under test get a title but no text; they only push it to its
        // index, on which the counting rule depends.
        for (int t = 0; t <= c.topic; ++t) data += std::string(1, '\0') + "T\n" + (t == c.topic ? lines(c.text_lines) : "");
        Loaded l(data);
        EXPECT_EQ(l.file.topics[c.topic].lines, c.count) << "topic " << c.topic << ", " << c.text_lines << " lines";
    }
}

TEST(HelpTopics, AtMost150TopicsAreTaken) {
    std::string data;
    for (int t = 0; t < 160; ++t) data += std::string(1, '\0') + "T\nx\n";
    EXPECT_EQ(Loaded(data).file.topic_count, 150);
}

TEST(HelpTopics, FileOfATopicNumber) {
    // The pairs stand on both sides of the file borders, such as 41 and 42 or 354 and 355. Chapter
    // 16 overrides the topic number: topic 150 is in file 4 under chapter 1212 but in file 0 under
    // chapter 16.
    struct Case {
        uint16_t topic, chapter;
        int file;
    } cases[] = {{0, 10, 0},   {1, 10, 0},    {2, 10, 2},   {41, 120, 2},  {42, 120, 3},   {102, 1207, 3},
                 {103, 121, 4}, {150, 1212, 4}, {180, 0, 4},  {181, 123, 5}, {283, 128, 5},  {284, 0, 6},
                 {354, 0, 6},  {355, 13, 7},   {1000, 12, 7}, {1000, 16, 0}, {150, 16, 0}};
    for (const Case& c : cases) EXPECT_EQ(help_file_index(c.topic, c.chapter), c.file) << c.topic;
    // A topic's place in its file is its number less the file's first topic: file 4 starts at 103,
    // so topic 150 is at 47.
    EXPECT_EQ(150 - help_first_topic(help_file_index(150, 0)), 47);
}

// The shipped files, read as the program reads them.
struct ShippedFiles {
    // Each files[i].buffer points into bytes[i], so the two arrays must live together and bytes[i]
    // must not change after loading.
    std::vector<uint8_t> bytes[kHelpFileCount];
    HelpFile files[kHelpFileCount];
    ShippedFiles() {
        for (int i = 0; i < kHelpFileCount; ++i) {
            // Names on disk count from 1 and indexes from 0: files[0] is VRD72M_1.HLP. A file that
            // cannot be opened gives empty data here, not an error.
            const auto path = std::filesystem::path(VRD_SOURCE_DIR) / "share" / ("VRD72M_" + std::to_string(i + 1) + ".HLP");
            std::ifstream in(path, std::ios::binary);
            std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::string text;
            // Only a CR directly before an LF is dropped; a lone CR, or one that ends the file,
            // stays.
            for (size_t j = 0; j < data.size(); ++j)
                if (!(data[j] == '\r' && j + 1 < data.size() && data[j + 1] == '\n')) text += data[j];
            bytes[i].assign(text.begin(), text.end());
            bytes[i].push_back(0);
            files[i].buffer = bytes[i].data();
            files[i].size = text.size();
            help_build_topics(files[i]);
        }
    }
};

// Sets the model code, the band type and the mobile flag together, so that image and editing state
// agree on the model. Callers reset both first.
void set_model(uint8_t m) {
    std::memcpy(g_image.run(kModelCode), kModels[m].code, 5);
    g_image.set_bits(kBandTypeBits, kModels[m].first_band_type);
    g_edit.mobile = model_is_mobile(m) ? 1 : 0;
}

TEST(ShippedHelp, EveryTopicTheIndexPagesLeadToHasText) {
    const ShippedFiles shipped;
    for (int i = 0; i < kHelpFileCount; ++i) EXPECT_GT(shipped.files[i].topic_count, 0) << "file " << i + 1;
    for (uint8_t m = 0; m < kModelCount; ++m) {
        // The variant's bits are three independent flags: variant 5 (binary 101) sets trunked and
        // serial_valid and clears edit_menu.
        for (int variant = 0; variant < 8; ++variant) {
            reset_image_and_state();
            set_model(m);
            g_edit.trunked = variant & 1;
            g_edit.edit_menu = (variant >> 1) & 1;
            g_edit.serial_valid = (variant >> 2) & 1;
            std::memset(g_edit.serial, 0x12, sizeof g_edit.serial);
            std::set<uint16_t> seen;
            // A stack of pages still to visit, starting at the root. A page can be pushed more
            // than once, so seen drops repeats; without it a loop between pages would never end.
            std::vector<uint16_t> pages{kRootChapter};
            while (!pages.empty()) {
                const uint16_t c = pages.back();
                pages.pop_back();
                if (!seen.insert(c).second) continue;
                HelpPage page;
                help_build_page(c, page);
                ASSERT_EQ(page.chapter, c) << "page " << c << " has no contents";
                for (int a = 0; a < page.count; ++a) {
                    // The target's number is a chapter when page is set, otherwise a topic number.
                    const HelpTarget t = help_entry_target(c, a);
                    if (t.page) {
                        pages.push_back(t.number);
                        continue;
                    }
                    const int f = help_file_index(t.number, c);
                    // On the help menu's page the number is already the index in the file;
                    // elsewhere the file's first topic is subtracted.
                    const int n = c == kHelpMenuChapter ? t.number : t.number - help_first_topic(f);
                    // This must stop the test, because n indexes the topic table in the checks
                    // below.
                    ASSERT_LT(n, shipped.files[f].topic_count) << "topic " << t.number << " missing (page " << c << ")";
                    EXPECT_GT(shipped.files[f].topics[n].lines, 0) << "topic " << t.number << " is empty";
                    EXPECT_GT(std::strlen(shipped.files[f].topics[n].title), 0u) << "topic " << t.number;
                    // Going up from the topic finds the entry again.
                    EXPECT_EQ(help_entry_leading_to(c, t), a) << "topic " << t.number << " on page " << c;
                }
                if (c != kRootChapter) {
                    // The root has no parent; for any other page, the entry that going up selects
                    // must lead back down to it.
                    const HelpPlace up = help_parent_page(c);
                    const HelpTarget there = help_entry_target(up.chapter, up.entry);
                    EXPECT_TRUE(there.page && there.number == c) << "page " << c << " up to " << up.chapter;
                }
            }
        }
    }
}

// The alignment page lists, after its three fixed entries, the topics of
// what the image's model has: the VHF band's, the FCC channel models',
// the 800 MHz ones', the portables'.
TEST(HelpPages, AlignmentPageListsTheTopicsOfTheModel) {
    const std::vector<uint16_t> tail = {373, 374, 375, 376, 377, 378, 379};
    // The shared run goes between head and end, despite its name. Head is taken by value, so the
    // caller's list is not changed. Order counts in the comparison.
    auto with_tail = [&](std::vector<uint16_t> head, std::vector<uint16_t> end) {
        head.insert(head.end(), tail.begin(), tail.end());
        head.insert(head.end(), end.begin(), end.end());
        return head;
    };
    // Indexed by model number, so the rows follow kModels, not the order of the model menu.
    const std::vector<uint16_t> expected[kModelCount] = {
        with_tail({363, 384, 385, 386, 371}, {381, 383}),                // QM-616
        with_tail({363, 384, 385, 386}, {381, 383}),                     // QM-617
        with_tail({363, 364, 365, 366, 367, 370}, {380, 381, 383}),      // QM-612
        with_tail({363, 366, 367, 370}, {380, 381, 383}),                // QM-614
        with_tail({363, 364, 365, 366, 367, 370}, {380, 381, 382, 383}), // QM-212
        with_tail({363, 366, 367, 370}, {380, 381, 382, 383}),           // QM-214
        with_tail({363, 366, 367, 368, 369, 386, 371, 372}, {381, 382, 383}), // QM-216
        with_tail({363, 366, 367, 368, 369, 386, 372}, {381, 382, 383}), // QM-217
    };
    constexpr uint16_t kAlignment = 132;
    for (uint8_t m = 0; m < kModelCount; ++m) {
        reset_image_and_state();
        set_model(m);
        HelpPage page;
        help_build_page(kAlignment, page);
        std::vector<uint16_t> topics;
        // Starts after the three fixed entries; a page with no more than those gives an empty list
        // and fails the comparison.
        for (int a = 3; a < page.count; ++a) topics.push_back(help_entry_target(kAlignment, a).number);
        EXPECT_EQ(topics, expected[m]) << kModels[m].name;
    }
}

// The models page names the models as the model menu lists them, the
// mobiles and portables of VHF and UHF alone in V1.00 mode.
TEST(HelpPages, ModelsPageFollowsTheModelMenu) {
    const std::vector<std::string> all = {"QM-612", "QM-614", "QM-212", "QM-214", "QM-616", "QM-617", "QM-216", "QM-217"};
    for (uint8_t v100 : {uint8_t(0), uint8_t(1)}) {
        reset_image_and_state();
        g_edit.v100_mode = v100;
        HelpPage page;
        help_build_page(11, page);
        // Made into strings so that the names are compared by their text.
        std::vector<std::string> names(page.entries, page.entries + page.count);
        // V1.00 mode expects the first four names, QM-612 to QM-214, so the list above must keep
        // the menu's order.
        EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + (v100 ? 4 : 8))) << int(v100);
    }
}

}  // namespace
}  // namespace vrd
