// get and set: a field by its name as dump writes it, set with the
// screens' rules and what they set along with it, all or nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/model.h"
#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// Reads a file whole in binary mode, so two results are equal only if every byte of the file is. A
// file that can't be opened gives an empty string.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own object, and with it a new directory and a newly written R.DAT, so no test
// sees what another has set.
class GetSet : public ::testing::Test {
protected:
    void SetUp() override {
        tool_test::image_with_channels(kDefaultModel);
        tool_test::save(d + "/R.DAT");
    }
    TempDir dir;
    // Members are initialized in the order they are declared, so dir must stay above d, which is
    // made from its path.
    const std::string d = dir.path.string();
};

TEST_F(GetSet, FieldsAsDumpWritesThem) {
    // A path names group, channel and field by the numbers shown to users, from 1. Values come
    // back one to a line in the order asked for, with names in quotes as in the YAML.
    const tool_test::ToolRun r =
        run_tool("get R.DAT 2.1.receive 2.1.receive_step 2.1.transmit_tone 2.1.name 2.name 2.reference "
                 "common_options.operation_mode marks.default_channel test_frequencies.1.receive", d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "160.05000\n6\nD023N\n\"DISPATCH\"\n\"FIRE\"\n2/1\nspecial\n2/1\n160.05000\n");
    const tool_test::ToolRun none = run_tool("get R.DAT 2.2.name", d);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "vrdtool: R.DAT: no field \"2.2.name\": group 2 has no channel 2 (channels are added with apply or csv import)\n");
    // Setting a field never creates its channel. With a channel in the path the message speaks of
    // the missing channel even if the group is missing too; only a path such as 9.name is told
    // that there is no group.
    const tool_test::ToolRun group = run_tool("set R.DAT 9.1.receive=146.52", d);
    EXPECT_EQ(group.status, 2);
    EXPECT_EQ(group.err, "vrdtool: R.DAT: no field \"9.1.receive\": group 9 has no channel 1 (channels are added with apply or csv import)\n");
    EXPECT_EQ(run_tool("get R.DAT 9.name", d).err,
              "vrdtool: R.DAT: no field \"9.name\": there is no group 9 (groups are added with apply or csv import)\n");
}

TEST_F(GetSet, SetChangesTheFieldsAndWhatTheScreensSetWithThem) {
    const tool_test::ToolRun r = run_tool("set R.DAT 2.1.receive=146.52 2.3.name=PORT 2.1.transmit=none 7.250.number=0", d);
    ASSERT_EQ(r.status, 0) << r.err;
    // The step code follows the frequency, and the transmit tone goes with
    // the transmit frequency; the name gets the screens' padding.
    const tool_test::ToolRun g = run_tool("get R.DAT 2.1.receive 2.1.receive_step 2.1.transmit_tone 2.3.name 7.250.number", d);
    // 146.52 reads back with five decimals, and the number given as 0 reads back as none. The tone
    // was not named in the set command; it is cleared because its transmit frequency went.
    EXPECT_EQ(g.out, "146.52000\n6\nnone\n\"PORT\"\nnone\n");
    const tool_test::ToolRun dump = run_tool("dump R.DAT", d);
    EXPECT_NE(dump.out.find("        name: \"PORT\"\n"), std::string::npos);
}

TEST_F(GetSet, AnyRefusalWritesNothing) {
    // The bytes are kept from before the first refused command and compared again at the end, so a
    // write by any command in between would show.
    const std::string before = bytes_of(d + "/R.DAT");
    const tool_test::ToolRun r =
        run_tool("set R.DAT 2.3.name=OK 2.3.transmit_tone=100.0 2.1.number=17 common_options.operation_mode=fancy", d);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(bytes_of(d + "/R.DAT"), before);
    for (const char* told : {
             "vrdtool: R.DAT: 2.3.transmit_tone=100.0: transmit_tone: a transmit tone needs a transmit frequency, as on the list screen\n",
             "vrdtool: R.DAT: 2.1.number=17: number: 17 is not offered on mobiles, which number channels 1 to 16 or none (QM-612)\n",
             "vrdtool: R.DAT: common_options.operation_mode=fancy: operation_mode: \"fancy\" is none of normal, special\n",
             "vrdtool: R.DAT not written\n"})
        EXPECT_NE(r.err.find(told), std::string::npos) << told << r.err;
    // Clearing a frequency the tone depends on is told on the tone, as the
    // field the assignment leaves broken.
    const tool_test::ToolRun w = run_tool("set R.DAT 2.1.transmit=none 2.1.transmit_tone=D023N", d);
    EXPECT_EQ(w.status, 2);
    EXPECT_NE(w.err.find("2.1.transmit_tone=D023N: transmit_tone: a transmit tone needs"), std::string::npos) << w.err;
    for (const char* words : {"set R.DAT 2.1.frob=1", "set R.DAT novalue", "set R.DAT 2.1.channel=5"})
        EXPECT_EQ(run_tool(words, d).status, 2) << words;
    // Naming a field twice is an error rather than a case of the last value winning, and the
    // message quotes both assignments.
    const tool_test::ToolRun twice = run_tool("set R.DAT 2.3.name=A 2.3.name=B", d);
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "vrdtool: R.DAT: 2.3.name is given twice (2.3.name=A, 2.3.name=B)\n");
    EXPECT_EQ(bytes_of(d + "/R.DAT"), before);
}

}  // namespace
}  // namespace vrd
