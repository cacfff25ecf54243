// The printed plan: the model, the keys by their rows' labels and their
// functions' names, every group with its channels, as text and as a PDF
// of the same pages, each headed by the file, model, date and its number;
// the plans of many files in one run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/model.h"
#include "support/temp_dir.h"
#include "tool/image_text.h"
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
        "Model QM-612, VHF : 146 - 174MHz",
        "  Key 3              Scan\n",  // the mobile's rows, as its screen shows them
        "  Mic up key         Channel up\n",
        "Group 2  FIRE\n",
        "   Ch  Name        Receive    Transmit   Rx tone  Tx tone  Power  Bandwidth\n",
        "    1  DISPATCH    160.05000  160.05000  100.0    D023N    low    narrow\n",
        "    3  TAC         160.05000                               low    narrow\n",
        "Group 7\n",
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
    EXPECT_NE(u.out.find("Model unknown (model word 5A 5A 39 39 39), unknown band "), std::string::npos) << u.out;
}

// A QM-612 image with groups 1, 2, ... of the channel counts given.
void save_groups(const std::string& path, const std::vector<int>& counts) {
    std::string text = "base: defaults\nmodel:\n  model: QM-612\ngroups:\n";
    for (size_t g = 0; g < counts.size(); ++g) {
        text += "  - group: " + std::to_string(g + 1) + "\n    name: \"G" + std::to_string(g + 1) + "\"\n    channels:\n";
        for (int c = 1; c <= counts[g]; ++c)
            text += "      - channel: " + std::to_string(c) + "\n        receive: 146.52000\n        tx_power: high\n        bandwidth: wide\n";
    }
    tool::FileExtras extras;
    const std::vector<tool::TextError> errors = tool::apply_text(program_view(), text, extras);
    ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
    tool_test::save(path);
}

std::vector<std::vector<std::string>> pages_of(const std::string& out) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char ch : out) {
        if (ch == '\f') pages.emplace_back();
        else if (ch == '\n') {
            pages.back().push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    return pages;
}

bool ends_with(const std::string& s, const std::string& end) { return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0; }

// What must hold of every page of a plan: its head, its length and width,
// a group continued with its title and heads, no title or heads at its
// foot, and every channel once.
std::string page_faults(const std::vector<std::vector<std::string>>& pages, const std::string& file, int channels) {
    std::string faults, group;
    int rows = 0;
    const std::string heads = "   Ch  Name        Receive    Transmit   Rx tone  Tx tone  Power  Bandwidth";
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<std::string>& l = pages[p];
        const std::string at = "page " + std::to_string(p + 1) + ": ";
        if (l.size() < 4 || l.size() > 66) {
            faults += at + std::to_string(l.size()) + " lines\n";
            continue;
        }
        if (l[0].rfind("Channel plan of " + file, 0) != 0 || !ends_with(l[0], "2026-01-01")) faults += at + "head " + l[0] + "\n";
        if (l[1].rfind("Model QM-612H, VHF : 146 - 174MHz", 0) != 0 && l[1].rfind("Model QM-612, VHF : 146 - 174MHz", 0) != 0)
            faults += at + "model " + l[1] + "\n";
        if (!ends_with(l[1], "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()))) faults += at + "number " + l[1] + "\n";
        const bool row = l[3].size() > 5 && l[3][0] == ' ' && l[3][1] == ' ' && l[3] != heads;
        if (row) faults += at + "starts with a row\n";
        if (p > 0 && l[3].rfind("Group ", 0) == 0 && ends_with(l[3], "(continued)") &&
            (l[3] != group + " (continued)" || l[4] != heads))
            faults += at + "continues " + l[3] + " after " + group + "\n";
        const std::string& foot = l.back().empty() ? l[l.size() - 2] : l.back();
        if (foot.rfind("Group ", 0) == 0 || foot == heads || foot == "Key assignment") faults += at + "ends with " + foot + "\n";
        for (size_t i = 2; i < l.size(); ++i) {
            if (l[i].size() > 80) faults += at + "wider than 80: " + l[i] + "\n";
            if (l[i].rfind("Group ", 0) == 0 && !ends_with(l[i], "(continued)")) group = l[i];
            if (l[i].size() > 7 && l[i].find("146.52000") != std::string::npos) {
                ++rows;
                if (!ends_with(l[i], "high   wide")) faults += at + "power and bandwidth of " + l[i] + "\n";
            }
        }
    }
    if (rows != channels) faults += std::to_string(rows) + " channel rows for " + std::to_string(channels) + "\n";
    return faults;
}

TEST(Print, PagesCarryTheirHeadsAndGroupsContinueWithTitleAndColumns) {
    TempDir dir;
    const std::string d = dir.path.string();
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);  // 2026-01-01
    // The key assignment takes 12 lines of the first page's 63: a group of
    // 46 leaves room for the next group's title but not its heads and a
    // row; 150 channels run over three pages.
    std::vector<std::vector<int>> cases = {{46, 5}, {47, 1, 1}, {150}, {1}, {60, 60, 60, 60, 10}};
    std::mt19937 random(25);
    for (int i = 0; i < 12; ++i) {
        std::vector<int> counts;
        for (int left = 250; left > 0 && counts.size() < 20;) {
            counts.push_back(1 + int(random() % unsigned(std::min(left, 70))));
            left -= counts.back();
        }
        cases.push_back(counts);
    }
    for (const std::vector<int>& counts : cases) {
        int total = 0;
        std::string what;
        for (int n : counts) {
            total += n;
            what += std::to_string(n) + " ";
        }
        SCOPED_TRACE(what);
        save_groups(d + "/R.DAT", counts);
        const tool_test::ToolRun r = tool_test::run_tool("print R.DAT", d);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto pages = pages_of(r.out);
        EXPECT_EQ(page_faults(pages, "R.DAT", total), "") << r.out;
    }

    // The crafted foot: group 2 starts the second page, where group 1 of
    // 150 runs on as continued.
    save_groups(d + "/A.DAT", {46, 5});
    auto pages = pages_of(tool_test::run_tool("print A.DAT", d).out);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1][3], "Group 2  G2");
    save_groups(d + "/B.DAT", {150});
    pages = pages_of(tool_test::run_tool("print B.DAT", d).out);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2][3], "Group 1  G1 (continued)");

    // Many files in one run, each from a page of its own; one that cannot
    // be read is told, and the others are still printed.
    const tool_test::ToolRun many = tool_test::run_tool("print A.DAT missing.DAT B.DAT", d);
    EXPECT_EQ(many.status, 2);
    EXPECT_EQ(many.err, "vrdtool: missing.DAT: no such file\n");
    pages = pages_of(many.out);
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[2][0].rfind("Channel plan of B.DAT", 0), 0u) << pages[2][0];
    EXPECT_TRUE(ends_with(pages[2][1], "Page 1 of 3")) << pages[2][1];
    EXPECT_TRUE(ends_with(pages[1][1], "Page 2 of 2")) << pages[1][1];
    const tool_test::ToolRun pdf = tool_test::run_tool("print A.DAT B.DAT -o plan.pdf", d);
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    std::ifstream in(dir.path / "plan.pdf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("/Count 5"), std::string::npos) << "the PDF has the five pages of the text";
    unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
}  // namespace vrd
