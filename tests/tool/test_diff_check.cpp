// diff speaks of fields and check of rules: each seeded difference and
// each seeded fault is found, with the exit statuses scripts rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "support/temp_dir.h"
#include "tool/check.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// Builds the text that both sides of a diff start from: the sample image goes into the global
// g_image, a standard header is derived from it, and the outline of the two is written as YAML.
// Whatever g_image held before is lost, so a caller must not count on an earlier image surviving
// the call.
std::string base_text() {
    tool_test::image_with_channels(kDefaultModel);
    tool::FileExtras e;
    tool::standard_header(g_image, e.header);
    return tool::yaml_of(tool::outline(program_view(), e));
}

// text with the first from after the marker replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to, const std::string& after = "") {
    // The search for from starts where the marker begins, which singles out one of several equal
    // lines. A marker absent from text gives npos, and a search starting at npos finds nothing, so
    // a wrong marker is reported just like a wrong from.
    const size_t at = text.find(from, text.find(after));
    // A fatal ASSERT can't be used in a function that returns a value, so a miss is recorded here
    // and the text goes back unchanged. The case that asked for it then runs on without its
    // difference.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Turns each edited YAML text into an image with apply, then compares it with the image of the
// unedited text. This way the differences pass through the tool's own writer rather than being
// poked into bytes.
TEST(Diff, EachSeededDifferenceByFieldName) {
    TempDir dir;
    const std::string d = dir.path.string();
    const std::string base = base_text();
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before the tool opens it on the next line.
    std::ofstream(dir.path / "a.yaml") << base;
    ASSERT_EQ(run_tool("apply a.yaml A.DAT", d).status, 0);
    EXPECT_EQ(run_tool("diff A.DAT A.DAT", d).status, 0) << "equal files";

    // text is the whole edited YAML, not just the change. line is looked for anywhere in the diff
    // output, and its closing newline makes sure nothing follows the new value.
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // Renumbering channel 3 to 4 serves two cases, because diff pairs channels by number: the one
    // edit must appear as a channel lost and a channel gained. The test frequency case needs its
    // marker since channel 1 of group 2 also receives on 160.05000 and would be matched first; its
    // edit drops the step line as well, so apply gets a frequency without a step. In the loose
    // bits case F8 becomes 78, which clears the top bit alone, and the difference is told by
    // address because no named field owns that bit.
    const Case cases[] = {
        {"tone", replaced(base, "transmit_tone: D023N", "transmit_tone: 100.0"), "group 2 channel 1: transmit tone D023N -> 100.0\n"},
        {"name", replaced(base, "name: \"FIRE\"", "name: \"WATER\""), "group 2: name FIRE -> WATER\n"},
        {"option", replaced(base, "  operation_mode: special", "  operation_mode: normal"),
         "common options: operation mode special -> normal\n"},
        {"channel gone", replaced(base, "      - channel: 3\n", "      - channel: 4\n"), "group 2 channel 3: only in the first\n"},
        {"channel new", replaced(base, "      - channel: 3\n", "      - channel: 4\n"), "group 2 channel 4: only in the second\n"},
        {"test frequency", replaced(base, "receive: 160.05000\n    receive_step: 6", "receive: 160.07500", "test_frequencies:"),
         "test frequency 1: receive 160.05000 -> 160.07500\n"},
        {"bit field", replaced(base, "  key_beep: on", "  key_beep: off"), "common options: key beep on -> off\n"},
        {"loose bits", replaced(base, "bytes: !raw F8", "bytes: !raw 78"), "rest at 0x6021: bytes F8 -> 78\n"},
    };
    for (const Case& k : cases) {
        std::ofstream(dir.path / "b.yaml", std::ios::trunc) << k.text;
        // From the second case on, B.DAT already exists when apply runs, so the loop also covers
        // writing over an earlier file.
        ASSERT_EQ(run_tool("apply b.yaml B.DAT", d).status, 0) << k.name;
        const tool_test::ToolRun r = run_tool("diff A.DAT B.DAT", d);
        EXPECT_EQ(r.status, 1) << k.name;
        // A search rather than a comparison of the whole output, because one edit can give several
        // lines, as the renumbered channel does.
        EXPECT_NE(r.out.find(k.line), std::string::npos) << k.name << ":\n" << r.out;
        // A field is told once, by its name: the rest holds only what no field owns.
        if (std::strncmp(k.line, "rest", 4) != 0) {
            EXPECT_EQ(r.out.find("rest"), std::string::npos) << k.name << ":\n" << r.out;
        }
    }
    // Status 2 keeps a file that can't be read apart from status 1, which says that the files
    // differ.
    EXPECT_EQ(run_tool("diff A.DAT MISSING.DAT", d).status, 2);
}

// Takes group and channel numbers as the findings print them, from 1, and turns them into indexes
// from 0: (7, 250) looks up group 6, channel 249. The offset comes from the tables g_image holds
// at that moment, so call it only after the image is built and for a channel that exists; nothing
// is checked here.
uint8_t* channel_record(int g, int c) { return g_image.bytes + channel_record_offset(g_image, uint8_t(g - 1), uint8_t(c - 1)); }

TEST(Check, EachSeededFaultIsFoundWithItsPlace) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer; they reach the image
        // through the global g_image.
        void (*seed)();
        const char* finding;
        // The default lets a case leave out its last value and run on the default model. Only the
        // cases about QM-214 name another one.
        uint8_t model = kDefaultModel;
    };
    // Frequencies are packed in units of 10 Hz, so 45000000 is reported as 450.00000 MHz. Stored
    // numbers differ in their base: the marks count from 0, so channel byte 8 is told as channel
    // 9, while a group's reference and the entry table hold the channel number itself, so 9 is
    // told as 9. The mode byte decides whether a mark counts: '1' makes a set mark idle, '0' makes
    // it count and so be looked up. Four bytes of FF mean no transmit frequency, whereas AB among
    // the digits is damage.
    const Case cases[] = {
        {"receive outside the band", [] { pack_frequency(channel_record(2, 1) + channel_rx_freq, 45000000); },
         "group 2 channel 1: receive 450.00000 MHz is outside the band's bounds"},
        {"receive below the nominal band", [] { pack_frequency(channel_record(2, 3) + channel_rx_freq, 14000000); },
         "group 2 channel 3: receive 140.00000 MHz lies outside the band of QM-612 (146 to 174 MHz)"},
        {"transmit below QM-214's own split", [] { g_image.byte(kBandByte) = 7; pack_frequency(channel_record(2, 1) + channel_tx_freq, 46000000); },
         "group 2 channel 1: transmit 460.00000 MHz lies outside the band of QM-214 (470 to 512 MHz)", kModelQm214},
        {"damaged digits", [] { channel_record(2, 3)[channel_tx_freq] = 0xAB; }, "group 2 channel 3: transmit is no frequency"},
        {"tone without transmit", [] { std::memset(channel_record(2, 1) + channel_tx_freq, 0xFF, 4); },
         "group 2 channel 1: transmit tone without transmit frequency"},
        {"missing reference", [] { g_image.bytes[group_record_offset(g_image, 1) + group_ref_channel] = 9; },
         "group 2: reference to group 2 channel 9, which does not exist"},
        {"mark that does not count", [] { g_image.byte(kFirstMarkGroup) = 1; g_image.byte(kFirstMarkChannel) = 0; g_image.byte(kModeByte) = '1'; },
         "marks: first mark is set but does not count"},
        {"mark naming no channel", [] { g_image.byte(kFirstMarkGroup) = 1; g_image.byte(kFirstMarkChannel) = 8; g_image.byte(kModeByte) = '0'; },
         "marks: first mark names group 2 channel 9, which does not exist"},
        {"duplicate names", [] { std::memcpy(channel_record(2, 3) + channel_name, "DISPATCH", 8); },
         "group 2 channel 3: name \"DISPATCH\" is also the name of channel 1"},
        {"over 250 channels", [] { g_image.byte(kChannelCounter) = 251; }, "tables: the channel counter says 251"},
        {"damaged table", [] { g_image.bytes[kEntryTable + entry_channel] = 9; }, "tables: damaged: group 2 channel 9: its record names another channel"},
        {"tone set copy", [] { g_image.set_word(kHeaderToneANominal, 4000); },
         "header options: the header's copy of tone set 1 (tone A) differs from the set"},
        {"mode name over test frequencies", [] { g_image.set_bit(kModeRow9, true); std::memcpy(g_image.run(kModeRow10), "MODE NAME ", 10); },
         "test frequency 6: is in use, but the mode sub-screen's name (row 10) lies over it"},
        {"function its row does not offer", [] { g_image.bytes[kKeyFunctions] = '4'; },
         "key assignment: slot 0 holds \"4\", which its row does not offer on QM-612"},
        {"option unit function without the option unit", [] { g_image.bytes[kKeyFunctions + 4] = '^'; },
         "key assignment: slot 4 holds \"^\", which its row does not offer on QM-612"},
        {"keypad function", [] { g_image.bytes[kKeypadList + 15] = '6'; },
         "key assignment: key # holds \"6\", which the keypad does not offer on QM-612"},
        {"top knob on a mobile", [] { g_image.byte(kThreeWaySetting) = 0xA1; },
         "key assignment: the top knob is not offered on mobiles and holds only \"O\", not 0xA1"},
        {"port code of the portables", [] { g_image.byte(kCommonItem14) = '6'; },
         "common options: option port 2 holds \"6\", which it does not offer beside the other ports on QM-612"},
        {"slot on no row", [] { g_image.bytes[kKeyFunctions + 10] = 'K'; },
         "key assignment: slot 10 is on no row of a portable and holds only \"O\", not \"K\" on QM-214", kModelQm214},
        {"port the portables lack", [] { g_image.byte(kCommonItem15) = '2'; },
         "common options: option port 3 is not offered on portables and holds only none, not \"2\"", kModelQm214},
        {"number the portables lack", [] { channel_record(2, 1)[channel_number_byte] = 5; },
         "group 2 channel 1: number 5 is not offered on portables, which number channels 1 to 4 or none on QM-214", kModelQm214},
        {"number 0", [] { channel_record(7, 250)[channel_number_byte] = 0; },
         "group 7 channel 250: number 0 is not offered on mobiles, which number channels 1 to 16 or none on QM-612"},
    };
    // The unseeded image of every model must give no findings, or a case below could match a fault
    // that was there before its seed. The messages index the first finding, which works because
    // they are evaluated only when the list is not empty.
    for (uint8_t m = 0; m < kModelCount; ++m) {
        tool_test::image_with_channels(m);
        ASSERT_TRUE(tool::check_image(program_view()).empty()) << kModels[m].name << ": " << tool::check_image(program_view())[0].place << ": " << tool::check_image(program_view())[0].rule;
    }
    for (const Case& k : cases) {
        // A fresh image for each case keeps seeds from piling up; some of them damage the tables
        // that channel_record needs to find its record.
        tool_test::image_with_channels(k.model);
        k.seed();
        std::string all;
        for (const tool::Finding& f : tool::check_image(program_view())) all += f.place + ": " + f.rule + "\n";
        // Other findings may come with the seeded one, so the expected text only has to occur
        // among them.
        EXPECT_NE(all.find(k.finding), std::string::npos) << k.name << ":\n" << all;
    }
}

TEST(Check, ExitStatusAndOneLinePerFindingWithTheFile) {
    TempDir dir;
    const std::string d = dir.path.string();
    tool_test::image_with_channels(kDefaultModel);
    // GOOD.DAT has to be saved before the counter is changed, since both files are written from
    // the same g_image.
    tool_test::save(d + "/GOOD.DAT");
    g_image.byte(kChannelCounter) = 251;
    tool_test::save(d + "/BAD.DAT");
    EXPECT_EQ(run_tool("check GOOD.DAT", d).status, 0);
    const tool_test::ToolRun r = run_tool("check GOOD.DAT BAD.DAT", d);
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 matches only at the very start, so this also shows that GOOD.DAT
    // printed no line ahead of the finding.
    EXPECT_EQ(r.out.rfind("BAD.DAT: tables: the channel counter says 251", 0), 0u) << r.out;
    EXPECT_EQ(run_tool("check GOOD.DAT NONE.DAT", d).status, 2);
}

// A fleet of radios of 250 groups each is checked in one process, each
// finding told with its file, warnings apart from faults, as lines and as
// JSON.
TEST(Check, AFleetOfFullFilesInOneRun) {
    TempDir dir;
    const std::string d = dir.path.string();
    tool::new_image(program_view(), kDefaultModel);
    for (int g = 0; g < kMaxGroups; ++g) {
        // Group index g gets one channel, also with index g, so index 99 is later reported as
        // group 100 channel 100. The record's offset is asked for only after this call has created
        // the channel.
        ASSERT_EQ(add_channel(g_image, uint8_t(g), uint8_t(g)), 0);
        uint8_t* r = g_image.bytes + channel_record_offset(g_image, uint8_t(g), uint8_t(g));
        // One call fills two fields: the packed frequency goes to the address passed last, and the
        // returned step code is stored beside it. Both frequencies lie within 146 to 174 MHz, so
        // an unseeded file gives no finding.
        r[channel_rx_step] = encode_frequency(program_view(), g % 2 ? "151.00000" : "160.05000", step_set_rx, r + channel_rx_freq);
    }
    uint8_t full[kImageSize];
    std::memcpy(full, g_image.bytes, kImageSize);
    constexpr int kFiles = 200;
    std::string words = "check";
    for (int i = 0; i < kFiles; ++i) {
        // Restoring the full image first confines each seed to its own file; otherwise every file
        // after R17 would repeat its warning.
        std::memcpy(g_image.bytes, full, kImageSize);
        if (i == 17) pack_frequency(g_image.bytes + channel_record_offset(g_image, 99, 99) + channel_rx_freq, 14000000);
        if (i == 133) g_image.byte(kGroupCounter) = 7;
        const std::string name = std::string("R").append(std::to_string(i)).append(".DAT");
        tool_test::save(d + "/" + name);
        words.append(" ").append(name);
    }
    const tool_test::ToolRun lines = run_tool(words, d);
    EXPECT_EQ(lines.status, 1);
    // The whole output is compared, which proves that the other 198 files print nothing and that
    // findings follow the order of the arguments. In this form a warning is marked as such, while
    // an error carries no word for its severity.
    EXPECT_EQ(lines.out, "R17.DAT: group 100 channel 100: warning: receive 140.00000 MHz lies outside the band of QM-612 (146 to 174 MHz)\n"
                         "R133.DAT: tables: damaged: the group counter does not match the groups\n");
    const tool_test::ToolRun json = run_tool(words + " --json", d);
    EXPECT_EQ(json.status, 1);
    // All files share one array, and here both severities are spelled out.
    EXPECT_EQ(json.out, "[\n"
                        "  {\"file\": \"R17.DAT\", \"severity\": \"warning\", \"place\": \"group 100 channel 100\", "
                        "\"message\": \"receive 140.00000 MHz lies outside the band of QM-612 (146 to 174 MHz)\"},\n"
                        "  {\"file\": \"R133.DAT\", \"severity\": \"error\", \"place\": \"tables\", "
                        "\"message\": \"damaged: the group counter does not match the groups\"}\n]\n");
    // A warning alone leaves the status 0; an empty finding list is an empty array.
    EXPECT_EQ(run_tool("check R17.DAT", d).status, 0);
    EXPECT_EQ(run_tool("check R1.DAT --json", d).out, "[]\n");
}

}  // namespace
}  // namespace vrd
