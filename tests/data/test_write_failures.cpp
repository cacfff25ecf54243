// The writes that no screen starts: the state file of a hand-over and the
// configuration file at the end of a run. Each call of replacing the file
// fails in turn with each errno a disk gives: the old file stays byte for
// byte, no temporary is left, the failure's class is shown, and the next
// write works.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "data/config_file.h"
#include "data/defaults.h"
#include "platform/files.h"
#include "support/data_fixture.h"

namespace vrd::data_test {
namespace {

namespace fs = std::filesystem;
using plat::FileCall;

struct Write {
    const char* name;
    const char* file;
    bool (*write)(const std::string& dir);  // true when written
};

const Write kWrites[] = {
    {"state file", "VRD72M.TMP",
     [](const std::string& dir) { return write_data_file((dir + "/VRD72M.TMP").c_str(), 1) == file_done; }},
    {"configuration file", "VRD72M.BK",
     [](const std::string&) {
         write_config_file();
         return g_shown.crit == 0;
     }},
};

struct Failure {
    int err;
    int crit;  // the class shown
};

const Failure kFailures[] = {{EIO, 2}, {ENOSPC, 3}, {EROFS, 1}, {EACCES, 1}, {EFBIG, 3}};
constexpr FileCall kCalls[] = {FileCall::open,  FileCall::write,  FileCall::fsync,
                               FileCall::link,  FileCall::close,  FileCall::rename};

using WriteFailures = ImageFixture;

TEST_F(WriteFailures, EveryFailingCallKeepsTheOldFile) {
    const std::string here = fs::current_path();
    ASSERT_EQ(::chdir(dir.c_str()), 0);  // the configuration file's place
    default_data(true);
    const std::vector<uint8_t> old_bytes = {'o', 'l', 'd'};
    for (const Write& w : kWrites) {
        for (FileCall call : kCalls) {
            for (const Failure& f : kFailures) {
                SCOPED_TRACE(std::string(w.name) + ", call " + std::to_string(int(call)) + ", errno " +
                             std::to_string(f.err));
                put_file(w.file, old_bytes);
                g_shown = Shown{};
                plat::inject_failure(call, 1, f.err);
                EXPECT_FALSE(w.write(dir));
                EXPECT_TRUE(plat::injected_failure_fired());
                EXPECT_EQ(g_shown.crit, f.crit);
                EXPECT_EQ(file_bytes(w.file), old_bytes);
                std::set<std::string> names;
                for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
                EXPECT_EQ(names, std::set<std::string>{w.file}) << "no temporary is left";
                // Each write replaces the file with one call of each kind.
                g_shown = Shown{};
                plat::inject_failure(call, 2, f.err);
                EXPECT_TRUE(w.write(dir));
                EXPECT_FALSE(plat::injected_failure_fired());
                EXPECT_NE(file_bytes(w.file), old_bytes);
                fs::remove(path(w.file));
            }
        }
    }
    plat::inject_failure(FileCall::open, 0, 0);
    ASSERT_EQ(::chdir(here.c_str()), 0);
}

}  // namespace
}  // namespace vrd::data_test
