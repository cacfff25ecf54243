// The printed plan: the model, the keys by their rows' labels and their
// functions' names, every
// group with its channels, as text and as a PDF of the same lines.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "data/image.h"
#include "data/model.h"
#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

TEST(Print, PlanAsTextAndPdf) {
    TempDir dir;
    const std::string d = dir.path.string();
    tool_test::image_with_channels(kDefaultModel);
    tool_test::save(d + "/R.DAT");
    const tool_test::ToolRun r = tool_test::run_tool("print R.DAT", d);
    ASSERT_EQ(r.status, 0) << r.err;
    const char* const lines[] = {
        "Model QM-612, VHF : 146 - 174MHz\n",
        "  Key 3              Scan\n",  // the mobile's rows, as its screen shows them
        "  Mic up key         Channel up\n",
        "Group 2  FIRE\n",
        "    1  DISPATCH    160.05000  160.05000  100.0    D023N  \n",
        "    3  TAC         160.05000                             \n",
        "Group 7  \n",
        "3 channels\n",
    };
    for (const char* l : lines) EXPECT_NE(r.out.find(l), std::string::npos) << l << "\n" << r.out;

    // With -o the plan goes to the PDF alone; a file that cannot be
    // written is told with the reason.
    const tool_test::ToolRun o = tool_test::run_tool("print R.DAT -o plan.pdf", d);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    std::ifstream pdf(dir.path / "plan.pdf", std::ios::binary);
    std::stringstream bytes;
    bytes << pdf.rdbuf();
    EXPECT_EQ(bytes.str().rfind("%PDF", 0), 0u);
    const struct {
        const char* path;
        const char* why;
    } failing[] = {
        {"/no/such/dir/plan.pdf", "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& f : failing) {
        const tool_test::ToolRun e = tool_test::run_tool(std::string("print R.DAT -o ") + f.path, d);
        EXPECT_EQ(e.status, 2) << f.path;
        EXPECT_EQ(e.out, "") << f.path;
        EXPECT_EQ(e.err, std::string("vrdtool: ") + f.path + ": the PDF cannot be written: " + f.why + "\n");
    }

    // A portable's rows: the top knob and the two-key screen's rows too.
    tool_test::image_with_channels(4);  // QM-212
    tool_test::save(d + "/P.DAT");
    const tool_test::ToolRun p = tool_test::run_tool("print P.DAT", d);
    ASSERT_EQ(p.status, 0) << p.err;
    for (const char* l : {"  Top key            No function\n", "  Top knob           Volume\n", "  Top + key 2        No function\n"})
        EXPECT_NE(p.out.find(l), std::string::npos) << l << "\n" << p.out;
    EXPECT_EQ(p.out.find("Mic"), std::string::npos);

    // A model block that names no model still gives the plan, the model word as it is.
    std::memcpy(g_image.run(kModelCode), "ZZ999", kModelCode.size);
    g_image.byte(kBandByte) = 0xFF;
    tool_test::save(d + "/U.DAT");
    const tool_test::ToolRun u = tool_test::run_tool("print U.DAT", d);
    EXPECT_EQ(u.status, 0) << u.err;
    EXPECT_NE(u.out.find("Model unknown (model word 5A 5A 39 39 39), unknown band\n"), std::string::npos) << u.out;
}

}  // namespace
}  // namespace vrd
