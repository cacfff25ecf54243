// vrdtool as git's textconv for data files, as README sets it up: git diff
// of two commits of a data file shows the fields that changed, not
// "Binary files differ".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "support/temp_dir.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

// Runs a shell command in dir, away from the user's and the system's git
// settings; its exit status and standard output.
int run_in(const std::string& dir, const std::string& command, std::string* out = nullptr) {
    const std::string file = dir + "/cmd.out";
    const std::string line = "cd '" + dir + "' && GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null HOME='" + dir + "' " + command + " >'" +
                             file + "' 2>&1";
    const int status = std::system(line.c_str());
    if (out) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        *out = s.str();
    }
    return status;
}

TEST(GitTextconv, DiffOfTwoCommitsOfADataFileShowsTheFieldsThatChanged) {
    if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
    TempDir dir;
    const std::string d = dir.path.string();
    const std::string commit = "git -c user.name=test -c user.email=test@example.org commit -q -m";
    std::string out;
    ASSERT_EQ(run_in(d, "git init -q ."), 0);
    ASSERT_EQ(run_in(d, "git config diff.vrd.textconv \"'" VRD_TOOL_EXE "' dump\""), 0);
    std::ofstream(dir.path / ".gitattributes") << "*.DAT diff=vrd\n";

    tool_test::image_with_channels(kDefaultModel);
    tool_test::save(d + "/FLEET01.DAT");
    ASSERT_EQ(run_in(d, "git add .gitattributes FLEET01.DAT && " + commit + " first"), 0);
    // A channel renamed and its transmit tone changed, as the screens would.
    const uint16_t at = channel_record_offset(g_image, 1, 0);
    ASSERT_NE(at, 0);
    std::memcpy(g_image.bytes + at + channel_name, "DISPATCH 2", kNameSize);
    g_image.bytes[at + channel_tx_tone] = 0xE8;  // 100.0
    g_image.bytes[at + channel_tx_tone + 1] = 0x03;
    tool_test::save(d + "/FLEET01.DAT");
    ASSERT_EQ(run_in(d, commit + " second FLEET01.DAT"), 0);

    ASSERT_EQ(run_in(d, "git diff HEAD~1 HEAD -- FLEET01.DAT", &out), 0) << out;
    for (const char* line : {"-        name: \"DISPATCH\"\n", "+        name: \"DISPATCH 2\"\n", "-        transmit_tone: D023N\n",
                             "+        transmit_tone: 100.0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("Binary files"), std::string::npos) << out;
}

}  // namespace
}  // namespace vrd
