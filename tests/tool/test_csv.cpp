// Channel lists in CSV: a hand-written list of 30 channels in the other
// tools' columns imports, and exported in those columns imports again to
// the same channels; rows the radio cannot hold are told by line, and
// nothing is written unless the others are to be kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "support/temp_dir.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

std::string channel_text(const std::string& file, int g, int c) {
    tool::DataFile f;
    EXPECT_EQ(tool::read_data(file, f), "");
    std::string s;
    for (const tool::Item& it : tool::outline(f.view(), f.extras))
        if (it.where == "group " + std::to_string(g) + " channel " + std::to_string(c) && it.key != "record")
            s += it.key + "=" + it.value + " ";
    return s;
}

TEST(Csv, ThirtyChannelsImportAndExportedReimportToTheSame) {
    TempDir dir;
    const std::string d = dir.path.string();
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    const tool_test::ToolRun imported = run_tool("csv import A.DAT '" VRD_TOOL_FIXTURES "/chirp_vhf.csv' --group 3", d);
    ASSERT_EQ(imported.status, 0) << imported.err;
    tool::DataFile file;
    ASSERT_EQ(tool::read_data(d + "/A.DAT", file), "");
    EXPECT_EQ(total_channels(file.image), 30);

    struct Case {
        int channel;
        std::vector<std::string> fields;
    };
    // Location 0 is channel 1; duplex and offset give the transmit
    // frequency; the tone modes give the tone pair.
    const Case cases[] = {
        {2, {"receive=146.94000", "transmit=146.34000", "transmit_tone=100.0", "receive_tone=none"}},
        {4, {"receive_tone=107.2", "transmit_tone=107.2"}},
        {6, {"receive_tone=D754N", "transmit_tone=D754I"}},
        {7, {"receive_tone=D411N", "transmit_tone=94.8"}},
        {8, {"receive_tone=none", "transmit_tone=D244N"}},
        {9, {"receive_tone=156.7", "transmit_tone=none"}},
        {12, {"transmit=none"}},
        {23, {"name=FIRE, TAC", "receive=154.30250", "receive_step=0"}},
        {26, {"transmit=153.78500"}},
        {27, {"name=A LONG CHA"}},
    };
    for (const Case& k : cases) {
        const std::string got = channel_text(d + "/A.DAT", 3, k.channel);
        for (const std::string& f : k.fields)
            EXPECT_NE(got.find(f + " "), std::string::npos) << "channel " << k.channel << " lacks " << f << " in " << got;
    }

    const tool_test::ToolRun exported = run_tool("csv export A.DAT --format chirp", d);
    ASSERT_EQ(exported.status, 0);
    std::ofstream(dir.path / "again.csv") << exported.out;
    ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
    ASSERT_EQ(run_tool("csv import B.DAT again.csv --group 3", d).status, 0);
    const tool_test::ToolRun diff = run_tool("diff A.DAT B.DAT", d);
    EXPECT_EQ(diff.status, 0) << diff.out;

    // The list columns carry every group: they import back as well.
    std::ofstream(dir.path / "list.csv") << run_tool("csv export A.DAT", d).out;
    ASSERT_EQ(run_tool("new C.DAT", d).status, 0);
    ASSERT_EQ(run_tool("csv import C.DAT list.csv", d).status, 0);
    EXPECT_EQ(run_tool("diff A.DAT C.DAT", d).status, 0);
}

TEST(Csv, RowsTheRadioCannotHoldAreToldByLine) {
    TempDir dir;
    const std::string d = dir.path.string();
    std::ofstream(dir.path / "bad.csv") << "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
                                           "1,GOOD,146.520000,,0,,88.5,88.5,023,NN,FM\n"
                                           "2,\"AIR\nBAND\",121.500000,,0,,88.5,88.5,023,NN,AM\n"  // a cell over two lines
                                           "\n"
                                           "3,FAR,446.000000,,0,,88.5,88.5,023,NN,FM\n"
                                           "4,POL,146.550000,,0,DTCS,88.5,88.5,023,XN,FM\n"
                                           "5,REV,146.580000,,0,TSQL-R,88.5,88.5,023,NN,FM\n"
                                           "300,HIGH,146.600000,,0,,88.5,88.5,023,NN,FM\n"
                                           "1,TWICE,146.620000,,0,,88.5,88.5,023,NN,FM\n"
                                           "6,TONE,146.640000,,0,Tone,300.0,88.5,023,NN,FM\n"
                                           "7,OK TOO,146.660000,+,0.6,,88.5,88.5,023,NN,FM\n";
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    const std::string before = tool_test::run_tool("dump A.DAT", d).out;
    const tool_test::ToolRun r = run_tool("csv import A.DAT bad.csv", d);
    EXPECT_EQ(r.status, 2);
    const char* const expected[] = {
        "bad.csv:3: mode AM is not one this radio has",
        "bad.csv:6: receive 446.000000 MHz is outside the band's bounds",  // each row by the line it starts on
        "bad.csv:7: polarity \"XN\" is none of NN, NR, RN, RR",
        "bad.csv:8: tone mode \"TSQL-R\" is not one this radio has",
        "bad.csv:9: location 300 gives channel 300, outside 1 to 250",
        "bad.csv:10: group 1 channel 1 is also on line 2",
        "bad.csv:11: transmit tone CTCSS tone 300.0 is outside 67.0 to 250.3",
        "A.DAT not written: 7 rows refused",
    };
    for (const char* e : expected) EXPECT_NE(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    EXPECT_EQ(run_tool("dump A.DAT", d).out, before) << "nothing is written";

    const tool_test::ToolRun kept = run_tool("csv import A.DAT bad.csv --skip-bad", d);
    EXPECT_EQ(kept.status, 0) << kept.err;
    tool::DataFile f;
    ASSERT_EQ(tool::read_data(d + "/A.DAT", f), "");
    EXPECT_EQ(total_channels(f.image), 2);
    EXPECT_TRUE(channel_exists(f.image, 0, 0) && channel_exists(f.image, 0, 6));
}

}  // namespace
}  // namespace vrd
