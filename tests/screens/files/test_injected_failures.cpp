// Every way of saving, with each call of replacing a file failing in turn
// (the n-th open, write, fsync, link, close, rename or free-space check)
// and each errno a disk gives: the old file stays byte for byte, no
// temporary is left, the failure's message is shown and the program goes
// on with the changes still in memory.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/headless.h"
#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;
using plat::FileCall;

// The first channel gets a receive frequency, which takes one channel's
// memory.
constexpr const char* kChange = "Enter \"146.52\" Enter ";
constexpr const char* kShownChange = "Free memory : 11952 bytes";

struct SavePath {
    const char* name;
    const char* keys;    // after kChange
    const char* target;  // the file the save writes
    bool exists;         // the target is there before
};

const SavePath kPaths[] = {
    {"F4", "F4 \"y\" ", "VRD72M.DAT", true},
    {"save in the file menu", "Alt \"s\" \"y\" ", "VRD72M.DAT", true},
    {"save as over a file", "Alt \"w\" Enter \"COPY\" Enter \"y\" ", "COPY.DAT", true},
    {"save as a new file", "Alt \"w\" Enter \"NEW\" Enter snap \"y\" ", "NEW.DAT", false},
};

struct Failure {
    int err;
    const char* message;
};

const Failure kFailures[] = {
    {EIO, "Disk error."},
    {ENOSPC, "Disk error."},
    {EROFS, "The disk is write-protected."},
    {EACCES, "The disk is write-protected."},
    {EFBIG, "Disk error."},
};

constexpr FileCall kCalls[] = {FileCall::open,  FileCall::write,  FileCall::fsync,     FileCall::link,
                               FileCall::close, FileCall::rename, FileCall::free_space};
constexpr const char* kCallNames[] = {"open", "write", "fsync", "link", "close", "rename", "free space"};

// Set before each run, read by the hook that injects it.
FileCall g_call = FileCall::open;
int g_n = 0;
int g_err = 0;

struct InjectedFailures : ProgramRun {
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    std::string file(const std::string& name) const {
        return fs::exists(at(name)) ? read_file_bytes(at(name)) : std::string("(none)");
    }
    bool shown_anywhere(const std::string& text) const {
        return plat::script::snapshots().find(text) != std::string::npos;
    }
    bool shows(const std::string& text, int n) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The names in the directory but the one given.
    std::set<std::string> names(const std::string& but) const {
        std::set<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) found.insert(e.path().filename());
        found.erase(but);
        return found;
    }
};

TEST_F(InjectedFailures, EveryFailingCallOfEverySaveKeepsTheOldFilesAndTheChanges) {
    // A run without a failure gives the files as saved; each file is also
    // seeded with bytes of its own to tell "old" from "new".
    const std::string old_data = "old data file";
    const std::string old_settings(110, '\0');
    for (const SavePath& p : kPaths) {
        SCOPED_TRACE(p.name);
        const std::string script = std::string(kChange) + p.keys + "snap Esc Esc Esc snap";
        auto seed = [&] {
            for (const char* n : {"VRD72M.DAT", "COPY.DAT", "NEW.DAT", "VRD72M.BK"}) fs::remove(at(n));
            if (p.exists) write_file_bytes(at(p.target), old_data);
            write_file_bytes(at("VRD72M.BK"), old_settings);
        };
        seed();
        run(script);
        ASSERT_EQ(status, 0);
        const std::string saved = file(p.target);
        const std::string settings = file("VRD72M.BK");
        ASSERT_EQ(saved.size(), 32818u);
        ASSERT_EQ(settings.size(), 110u);
        ASSERT_NE(settings, old_settings);
        const std::set<std::string> expected_names = names(p.target);

        for (size_t c = 0; c < std::size(kCalls); ++c) {
            for (const Failure& f : kFailures) {
                // Past the last call of that kind nothing fails any more.
                for (int n = 1;; ++n) {
                    SCOPED_TRACE(std::string(kCallNames[c]) + " call " + std::to_string(n) + ", " +
                                 std::strerror(f.err));
                    seed();
                    g_call = kCalls[c];
                    g_n = n;
                    g_err = f.err;
                    before_start = [] { plat::inject_failure(g_call, g_n, g_err); };
                    leftovers = leaves_nothing;
                    run(script);
                    before_start = nullptr;
                    const bool fired = plat::injected_failure_fired();
                    EXPECT_EQ(status, 0);
                    EXPECT_EQ(names(p.target), expected_names) << "no temporary is left";
                    const std::string now = file(p.target);
                    if (now != saved) {
                        // The save failed: the old file as it was, the reason
                        // shown, and the changes still there after the box.
                        EXPECT_TRUE(fired);
                        EXPECT_EQ(now, p.exists ? old_data : "(none)");
                        const char* message =
                            kCalls[c] == FileCall::free_space ? "Not enough free space on the disk." : f.message;
                        EXPECT_TRUE(shown_anywhere(message)) << message;
                        EXPECT_TRUE(shows(kShownChange, 0));
                        EXPECT_FALSE(shows(message, 0));
                        EXPECT_EQ(file("VRD72M.BK"), settings);
                    } else if (fired) {
                        // The failure hit the settings, written as the run ends.
                        EXPECT_EQ(file("VRD72M.BK"), old_settings);
                    } else {
                        EXPECT_EQ(file("VRD72M.BK"), settings);
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vrd
