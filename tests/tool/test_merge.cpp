// merge copies groups with every byte of their channels through the
// table operations, re-checked against the target's model; whatever does
// not fit is refused by its place and nothing is written.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/model.h"
#include "data/tables.h"
#include "support/temp_dir.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// The source is a QM-612. The QM-614 serves as a target whose band, 327 to 550 MHz, does not take
// the source's 160.05 MHz, and the QM-212 as a portable that does not offer channel number 12.
constexpr uint8_t kQm612 = 2, kQm614 = 3, kQm212 = 4;

// Group 2 (channels 1 and 3, referring to its channel 3, channel 1 with
// number 12, which only mobiles offer) and group 5 (referring to 2/1).
constexpr const char* kSource = R"(base: defaults
model:
  model: QM-612
groups:
  - group: 2
    name: "FIRE"
    reference: 2/3
    group_scan: off
    channels:
      - channel: 1
        name: "DISPATCH"
        receive: 160.05000
        transmit: 160.65000
        receive_tone: 100.0
        transmit_tone: D023N
        number: 12
        tx_power: high
        scan_list: off
      - channel: 3
        name: "TAC"
        receive: 161.00000
  - group: 5
    reference: 2/1
    channels:
      - channel: 1
        name: "ONE"
        receive: 150.00000
)";

// The header is made from the image, so the image must be complete before this is called.
void write_file(const std::string& path, tool::DataFile& f) {
    tool::standard_header(f.image, f.extras.header);
    ASSERT_EQ(tool::write_data(path, f), "");
}

// The change runs on the fresh defaults and before write_file makes the header. An empty function,
// which {} in the case table gives, leaves the defaults as they are.
void write_model(const std::string& path, uint8_t model, const std::function<void(Image&)>& change = {}) {
    tool::DataFile f;
    tool::new_image(f.view(), model);
    if (change) change(f.image);
    write_file(path, f);
}

// Read in binary so that a comparison of two results covers each byte of the file as it is stored.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Group gs of the source stands in the target as group gt: every channel
// byte but its own numbers and the step codes, which the target's rules
// give (the same here), the name, both flag bits; the tables sound.
void expect_copied(const tool::DataFile& source, const tool::DataFile& target, int gs, int gt, const char* name) {
    // gs and gt count from 1, as the command line does, while the table functions take indices
    // from 0; hence the "- 1" in the calls below.
    const Image& s = source.image;
    const Image& t = target.image;
    EXPECT_TRUE(tables_sound(t)) << name;
    // The loop below walks the source's channels only. With equal counts, finding each of them in
    // the target also proves that the target's group has no others.
    ASSERT_EQ(channel_count(t, uint8_t(gt - 1)), channel_count(s, uint8_t(gs - 1))) << name;
    EXPECT_EQ(std::memcmp(t.bytes + group_record_offset(t, uint8_t(gt - 1)) + group_name,
                          s.bytes + group_record_offset(s, uint8_t(gs - 1)) + group_name, kNameSize),
              0)
        << name;
    // The casts are there because the flag functions take a non-const image; the test just
    // compares what they return.
    EXPECT_EQ(group_flag(const_cast<Image&>(t), uint8_t(gt - 1)), group_flag(const_cast<Image&>(s), uint8_t(gs - 1))) << name;
    for (int c = 0; c < kMaxChannels; ++c) {
        const uint16_t from = channel_record_offset(s, uint8_t(gs - 1), uint8_t(c));
        // Offset 0 stands for a channel that does not exist. Group 2 of the source has channels 1
        // and 3, so c = 1 is skipped.
        if (!from) continue;
        const uint16_t to = channel_record_offset(t, uint8_t(gt - 1), uint8_t(c));
        ASSERT_NE(to, 0) << name << ": channel " << c + 1;
        // The group byte in a channel record counts from 1 and must be the new group: 7 when group
        // 2 is merged with --to 7.
        EXPECT_EQ(t.bytes[to + channel_group], gt) << name;
        // The comparison runs from the name to the end of the record. The group byte is checked on
        // its own above, since it may differ from the source's.
        EXPECT_EQ(std::memcmp(t.bytes + to + channel_name, s.bytes + from + channel_name, kChannelRecordSize - channel_name), 0)
            << name << ": channel " << c + 1;
        EXPECT_EQ(channel_flag(const_cast<Image&>(t), uint8_t(gt - 1), uint8_t(c)),
                  channel_flag(const_cast<Image&>(s), uint8_t(gs - 1), uint8_t(c)))
            << name;
    }
}

// The group reference of group g of an image, "G/C" or "none".
std::string reference_of(const Image& image, int g) {
    // The group must exist, as its offset is used unchecked. The reference bytes already count
    // from 1 and are printed as stored; kUnset in the group byte alone decides for "none".
    const uint16_t at = group_record_offset(image, uint8_t(g - 1));
    const uint8_t rg = image.bytes[at + group_ref_group], rc = image.bytes[at + group_ref_channel];
    return rg == kUnset ? "none" : std::to_string(rg) + "/" + std::to_string(rc);
}

TEST(Merge, EachCaseCopiesWhatFitsAndRefusesTheRestWritingNothing) {
    TempDir dir;
    const std::string d = dir.path.string();
    tool::DataFile source;
    // apply_text returns a list of errors, so an empty list is success. The source also stays in
    // memory, where expect_copied compares the targets with it.
    ASSERT_TRUE(tool::apply_text(source.view(), kSource, source.extras).empty());
    write_file(d + "/S.DAT", source);

    // A target of 249 channels, and one with a group 2 of its own.
    const auto nearly_full = [](Image& image) {
        // The indices count from 0: n = 0 gives group 101 channel 1, and n = 248 gives group 103
        // channel 49. The groups lie far from group 2, so the merge is refused for the count, 249
        // + 2 = 251, and not for a group that is already there.
        for (int n = 0; n < 249; ++n) ASSERT_EQ(add_channel(image, uint8_t(100 + n / 100), uint8_t(n % 100)), 0);
    };
    // This is channel 2 of group 2, a number the source's group 2 does not use. If --replace mixed
    // the two groups instead of replacing the old one, this channel would remain and show it.
    const auto own_group_2 = [](Image& image) { ASSERT_EQ(add_channel(image, 1, 1), 0); };

    struct Case {
        const char* name;
        uint8_t model;
        std::function<void(Image&)> target;
        const char* words;
        int status;
        const char* err;  // a line of what it tells, or ""
        // Called on the target as read back after a successful merge; rows that expect a refusal
        // leave it empty.
        std::function<void(const tool::DataFile&)> check;
    };
    const Case cases[] = {
        {"fit", kQm612, {}, "--groups 2", 0, "", [&](const tool::DataFile& t) {
             expect_copied(source, t, 2, 2, "fit");
             EXPECT_EQ(reference_of(t.image, 2), "2/3");
             // The target started without groups, so its default channel can come only from the
             // merge.
             EXPECT_EQ(t.image.byte(kDefaultGroup), 2) << "a default channel is set as the screens set it";
         }},
        {"--to", kQm612, {}, "--groups 2,5 --to 7", 0, "", [&](const tool::DataFile& t) {
             // --to numbers the groups in turn from 7, so group 2 becomes 7 and group 5 becomes 8.
             expect_copied(source, t, 2, 7, "--to first");
             expect_copied(source, t, 5, 8, "--to next");
             // Indices 1 and 4 are groups 2 and 5: the old numbers must not appear in the target
             // beside the new ones.
             EXPECT_FALSE(group_exists(t.image, 1) || group_exists(t.image, 4));
             EXPECT_EQ(reference_of(t.image, 7), "7/3") << "a reference follows its group";
             // Group 5 referred to 2/1. Group 2 is now 7, so the reference becomes 7/1 and does
             // not point into group 8 itself.
             EXPECT_EQ(reference_of(t.image, 8), "7/1");
         }},
        {"wrong band", kQm614, {}, "--groups 2", 2,
         "S.DAT: group 2 channel 1: receive 160.05000 MHz is outside the band's bounds (327.00000 to 550.00000 MHz) on QM-614\n", {}},
        {"too many channels", kQm612, nearly_full, "--groups 2", 2,
         "S.DAT: the target would hold 251 channels, and a radio holds at most 250 (1 left)\n", {}},
        {"existing group", kQm612, own_group_2, "--groups 2", 2,
         "S.DAT: group 2: the target has a group 2 already (--replace replaces it)\n", {}},
        {"--replace", kQm612, own_group_2, "--groups 2 --replace", 0, "", [&](const tool::DataFile& t) {
             expect_copied(source, t, 2, 2, "--replace");
             EXPECT_FALSE(channel_exists(t.image, 1, 1)) << "the old channel 2 is gone";
         }},
        {"portable number", kQm212, {}, "--groups 2,5", 2,
         "S.DAT: group 2 channel 1: number 12 is not offered on portables, which number channels 1 to 4 or none (QM-212)\n", {}},
        {"portable", kQm212, {}, "--groups 5", 0,
         "T.DAT: group 5: its reference to group 2 channel 1 is not merged with it and is left unset\n",
         [&](const tool::DataFile& t) {
             // Group 5 fits a portable because its one channel sets no number; group 2, with
             // number 12, is refused in the row before.
             expect_copied(source, t, 5, 5, "portable");
             EXPECT_EQ(reference_of(t.image, 5), "none");
         }},
        {"no such group", kQm612, {}, "--groups 2,9", 2, "S.DAT: group 9: the source has no such group\n", {}},
        {"a group named twice", kQm612, {}, "--groups 2,2 --to 9", 2, "S.DAT: group 2: is named twice in --groups\n", {}},
        {"beyond 250", kQm612, {}, "--groups 2,5 --to 250", 2, "S.DAT: group 5: would become group 251, beyond group 250\n", {}},
    };
    for (const Case& k : cases) {
        // T.DAT is written anew for each row, so no row sees what an earlier merge left.
        write_model(d + "/T.DAT", k.model, k.target);
        const std::string before = file_text(d + "/T.DAT");
        const tool_test::ToolRun r = run_tool(std::string("merge S.DAT T.DAT ") + k.words, d);
        EXPECT_EQ(r.status, k.status) << k.name << ": " << r.err;
        // An empty err is found at position 0 of whatever was told, so rows with "" pass here with
        // or without a message.
        EXPECT_NE(r.err.find(k.err), std::string::npos) << k.name << ": " << r.err;
        if (k.status != 0) {
            EXPECT_EQ(file_text(d + "/T.DAT"), before) << k.name << ": nothing is written";
            // A refused row has no check function, and calling an empty std::function throws, so
            // the loop must go on before that call.
            continue;
        }
        tool::DataFile target;
        ASSERT_EQ(tool::read_data(d + "/T.DAT", target), "") << k.name;
        k.check(target);
        // Besides the copied bytes, the merged file as a whole must give the check command nothing
        // to report.
        EXPECT_EQ(run_tool("check T.DAT", d).out, "") << k.name;
    }
}

}  // namespace
}  // namespace vrd
