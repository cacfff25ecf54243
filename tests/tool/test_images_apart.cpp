// vrdtool holds images of its own: its commands leave the program's image
// and editing state alone, and diff holds two files of different models
// at once, each read as its own model shows it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "data/image.h"
#include "data/model.h"
#include "support/temp_dir.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// Model numbers as new_image takes them. The diff tests below expect them back as QM-612, a
// mobile, and QM-212, a portable.
constexpr uint8_t kQm612 = 2, kQm212 = 4;

// New data of a model with function "D" on key slot 0, which a mobile
// names mic_autodial and a portable autodial.
void write_model(const std::string& path, uint8_t model) {
    // The data is built in a DataFile of its own, not in g_image, so writing the test files does
    // not touch the globals that the first test compares.
    tool::DataFile f;
    tool::new_image(f.view(), model);
    // Both models get the same byte here, so a different function name in a diff can come only
    // from the model it is read with.
    f.image.bytes[kKeyFunctions] = 'D';
    tool::standard_header(f.image, f.extras.header);
    // An ASSERT in a helper leaves the helper, not the test that called it; a failed write is
    // reported here and the caller still goes on.
    ASSERT_EQ(tool::write_data(path, f), "");
}

TEST(ImagesApart, TheCommandsLeaveTheProgramsImageAndStateAlone) {
    TempDir dir;
    const std::string d = dir.path.string() + "/";
    write_model(d + "M.DAT", kQm612);
    write_model(d + "P.DAT", kQm212);
    // The pattern is neither 0x00 nor 0xFF, the values a cleared or unset image would have, so a
    // command that resets the image shows up in the comparison at the end.
    std::memset(g_image.bytes, 0xA5, kImageSize);
    g_edit.mobile = g_edit.option1 = g_edit.trunked = g_edit.step_option = 0x5A;
    g_edit.handover_return = 0x5A;
    // The copies must be taken after the patterns are set and before the first command runs.
    const Image image_before = g_image;
    const EditState state_before = g_edit;

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(tool::dump_command({d + "M.DAT"}), 0);
    EXPECT_EQ(tool::check_command({d + "M.DAT", d + "P.DAT"}, false), 0);
    EXPECT_EQ(tool::check_command({d + "M.DAT"}, true), 0);
    // One differing file is enough for status 1, although M.DAT is also compared with itself here.
    EXPECT_EQ(tool::diff_command(d + "M.DAT", {d + "P.DAT", d + "M.DAT"}, false), 1);
    EXPECT_EQ(tool::diff_command(d + "M.DAT", {d + "P.DAT"}, true), 1);
    const std::string text = "base: defaults\nmodel:\n  model: QM-214\n";
    std::ofstream(d + "t.yaml") << text;
    // This writes T.DAT, which the merge below takes as its target, so it has to come first.
    EXPECT_EQ(tool::apply_command(d + "t.yaml", d + "T.DAT", false), 0);
    EXPECT_EQ(tool::new_command("QM-616", d + "N.DAT"), 0);
    // M.DAT holds defaults and no group 1, so this takes the refusing path, which must leave the
    // globals alone as well.
    EXPECT_EQ(tool::merge_command(d + "M.DAT", d + "T.DAT", {1}, 0, false), 2) << "no group 1 in M.DAT";
    EXPECT_EQ(tool::csv_export_command(d + "P.DAT", "chirp", 0, ""), 0);
    EXPECT_EQ(tool::csv_export_command(d + "P.DAT", "list", 0, ""), 0);
    EXPECT_EQ(tool::print_command({d + "P.DAT", d + "M.DAT"}, ""), 0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(std::memcmp(g_image.bytes, image_before.bytes, kImageSize), 0);
    // The whole struct is compared, so a change to a field that was not set to 0x5A above is
    // noticed too.
    EXPECT_EQ(std::memcmp(&g_edit, &state_before, sizeof g_edit), 0);
}

TEST(ImagesApart, ADiffOfAMobileAndAPortableReadsEachAsItsModel) {
    TempDir dir;
    const std::string d = dir.path.string();
    write_model(d + "/M.DAT", kQm612);
    write_model(d + "/P.DAT", kQm212);
    const tool_test::ToolRun r = run_tool("diff M.DAT P.DAT", d);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("model: model QM-612 -> QM-212\n"), std::string::npos) << r.out;
    // The same code, named by each file's own kind.
    const size_t keys = r.out.find("key assignment: key functions mic_autodial,");
    ASSERT_NE(keys, std::string::npos) << r.out;
    // The search starts at the line found above, and the arrow in front matters: a plain
    // "autodial," would already match inside "mic_autodial,".
    EXPECT_NE(r.out.find(" -> autodial,", keys), std::string::npos) << r.out;
}

TEST(ImagesApart, DiffComparesManyFilesWithTheBaseAsTextOrJson) {
    TempDir dir;
    const std::string d = dir.path.string();
    write_model(d + "/M.DAT", kQm612);
    write_model(d + "/SAME.DAT", kQm612);
    write_model(d + "/P.DAT", kQm212);

    const tool_test::ToolRun same = run_tool("diff M.DAT SAME.DAT", d);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "") << "one file: no heading";

    const tool_test::ToolRun text = run_tool("diff M.DAT SAME.DAT P.DAT", d);
    EXPECT_EQ(text.status, 1);
    // The first heading stands at offset 0 with nothing before it, and the second is looked for
    // with a blank line ahead of it. SAME.DAT gets its heading although it has no differences.
    const size_t same_at = text.out.find("== SAME.DAT ==\n"), p_at = text.out.find("\n== P.DAT ==\n");
    ASSERT_EQ(same_at, 0u) << text.out;
    ASSERT_NE(p_at, std::string::npos) << text.out;
    EXPECT_GT(text.out.find("model: model QM-612 -> QM-212"), p_at) << "P.DAT's differences stand under its heading";

    const tool_test::ToolRun one = run_tool("diff M.DAT P.DAT --json", d);
    EXPECT_EQ(one.status, 1);
    // rfind with position 0 matches at the start of the text only. With one file compared, an
    // object begins with "place"; with several, as below, it begins with "file".
    EXPECT_EQ(one.out.rfind("[\n  {\"place\": ", 0), 0u) << one.out;
    EXPECT_NE(one.out.find("{\"place\": \"model\", \"field\": \"model\", \"from\": \"QM-612\", \"to\": \"QM-212\"}"), std::string::npos)
        << one.out;
    EXPECT_EQ(one.out.substr(one.out.size() - 4), "}\n]\n");

    const tool_test::ToolRun many = run_tool("diff M.DAT SAME.DAT P.DAT --json", d);
    EXPECT_NE(many.out.find("{\"file\": \"P.DAT\", \"place\": \"model\""), std::string::npos) << many.out;
    EXPECT_EQ(many.out.find("SAME.DAT"), std::string::npos) << "an equal file adds nothing";
    EXPECT_EQ(run_tool("diff M.DAT SAME.DAT --json", d).out, "[]\n");

    // M.DAT and SAME.DAT are equal, so the status 2 comes from the file that cannot be read, which
    // the error output must name.
    const tool_test::ToolRun missing = run_tool("diff M.DAT SAME.DAT MISSING.DAT", d);
    EXPECT_EQ(missing.status, 2) << "an error outweighs differences";
    EXPECT_NE(missing.err.find("MISSING.DAT"), std::string::npos);
}

}  // namespace
}  // namespace vrd
