// Changes that no file has survive a signal that ends the program: they
// are written as a data file under a name of their own in the data
// directory, beside (never over) what is there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/startup.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/pty.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// With the help files, so that help can be open when the signal comes.
struct RescueFile : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "VRD72M_" + std::to_string(i) + ".HLP";
            fs::copy_file(fs::path(VRD_SOURCE_DIR) / "share" / name, dir.path / name);
        }
    }
};

struct Case {
    const char* name;
    bool edit;          // the first channel gets a receive frequency
    const char* keys;   // typed after that
    const char* waits;  // what they bring to the screen
    const char* after;  // typed then; the signal follows a moment later
    bool rescued;       // a rescue file is expected
};

const Case kCases[] = {
    {"no change", false, "", "", "", false},
    {"a change on the list", true, "", "", "", true},
    {"a change, then the quit question open", true, "\x1bOR", "Quit the program?", "", true},
    {"a change, then help open", true, "\x1bOP", "Esc:Exit", "", true},
    {"a change, saved with F4", true, "\x1bOS", "Save file", "y", false},
};

// Runs the program on a terminal, types keys and ends it by sig once the
// screen shows what the case waits for; the files it leaves, by name.
std::set<std::string> run_and_signal(const fs::path& dir, const Case& c, int sig) {
    PtyChild child = start_on_pty([] {
        plat::script::reset();
        char name[] = "vrd72m";
        char* argv[] = {name, nullptr};
        return vrd_main(1, argv);
    }, "legacy");
    EXPECT_TRUE(child.wait_for("RADIO PROGRAMMING SOFTWARE", 5000));
    child.send("\r");
    EXPECT_TRUE(child.wait_for("Free memory", 5000));
    if (c.edit) {
        child.send("146.52\r");
        EXPECT_TRUE(child.wait_for("146.52000", 5000));
    }
    child.seen.clear();
    child.send(c.keys);
    if (*c.waits) {
        EXPECT_TRUE(child.wait_for(c.waits, 5000)) << c.waits;
    }
    if (*c.after) {
        child.send(c.after);
        child.wait_for("never shown", 300);
    }
    kill(child.pid, sig);
    EXPECT_TRUE(child.wait_for("\x1b[?1049l", 5000)) << "the terminal is given back";
    const int status = child.finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
}

TEST_F(RescueFile, EndingSignalsKeepUnsavedChangesInAFileOfTheirOwn) {
    // The same edit saved the normal way: the rescue file is that data file.
    run(std::string("Enter \"146.52\" Enter F4 \"y\""));
    const std::string saved = read_file_bytes((dir.path / "VRD72M.DAT").string());
    ASSERT_EQ(saved.size(), 32818u);

    for (int sig : {SIGHUP, SIGTERM}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", " + c.name);
            fs::remove(dir.path / "VRD72M.DAT");
            fs::remove(dir.path / "RESCUE01.DAT");
            const std::set<std::string> names = run_and_signal(dir.path, c, sig);
            EXPECT_EQ(names.count("RESCUE01.DAT"), c.rescued ? 1u : 0u);
            if (c.rescued) {
                EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
            }
        }
    }
}

// A name that is taken, in any case, is passed over; what was there stays.
TEST_F(RescueFile, RescueNeverReplacesAFile) {
    write_file_bytes((dir.path / "RESCUE01.DAT").string(), "the user's own file");
    write_file_bytes((dir.path / "rescue02.dat").string(), "another");
    const std::set<std::string> names = run_and_signal(dir.path, kCases[1], SIGHUP);
    EXPECT_EQ(read_file_bytes((dir.path / "RESCUE01.DAT").string()), "the user's own file");
    EXPECT_EQ(read_file_bytes((dir.path / "rescue02.dat").string()), "another");
    EXPECT_EQ(names.count("RESCUE03.DAT"), 1u);

    // The rescue file opens like any data file, with the change.
    fs::remove(dir.path / "RESCUE01.DAT");
    fs::remove(dir.path / "rescue02.dat");
    run("Enter Alt \"o\" Enter Enter \"y\" snap");
    bool shown = false;
    for (const std::string& line : snap(1)) shown = shown || line.find("146.52000") != std::string::npos;
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace vrd
