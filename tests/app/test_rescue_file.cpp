// Changes that no file has survive a signal that ends the program: they
// are written as a data file under a name of their own in the data
// directory, beside (never over) what is there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

// How a child ended, what it put on its terminal (or standard error), and
// the files it left, by name.
struct Ended {
    int status = -1;
    std::string output;
    std::set<std::string> names;
};

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
}

// Runs the program on a terminal, types keys and ends it by sig once the
// screen shows what the case waits for.
Ended run_and_signal(const fs::path& dir, const Case& c, int sig) {
    PtyChild child = start_on_pty([] {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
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
    Ended ended;
    ended.status = child.finish();
    ended.output = child.seen;
    ended.names = names_in(dir);
    return ended;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The process ended by the signal; under the address sanitizer, which
// reports the crash signals it handles and exits, by its report.
void expect_ended_by(const Ended& e, int sig) {
    if (kAddressSanitizer && sig != SIGABRT) {
        EXPECT_TRUE(WIFEXITED(e.status) && WEXITSTATUS(e.status) != 0);
        EXPECT_NE(e.output.find("AddressSanitizer"), std::string::npos) << e.output;
        return;
    }
    EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == sig) << "status " << e.status;
}

int g_crash_signal = 0;

// Runs the program headless on a script in a child that crashes by sig
// once the script is used up, as a fault would at that moment.
Ended crash_headless(const fs::path& dir, const std::string& script, int sig) {
    const fs::path err = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        g_crash_signal = sig;
        plat::script::reset();
        plat::script::use_text(script);
        plat::script::on_used_up([] { raise(g_crash_signal); });
        std::vector<std::string> args = {"vrd72m", "--clock", "2026-02-03 09:05:07"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        _exit(vrd_main(int(argv.size()), argv.data()));
    }
    Ended ended;
    waitpid(pid, &ended.status, 0);
    ended.output = read_file_bytes(err.string());
    fs::remove(err);
    ended.names = names_in(dir);
    return ended;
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
            const Ended e = run_and_signal(dir.path, c, sig);
            EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == sig);
            EXPECT_EQ(e.names.count("RESCUE01.DAT"), c.rescued ? 1u : 0u);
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
    const Ended e = run_and_signal(dir.path, kCases[1], SIGHUP);
    EXPECT_EQ(read_file_bytes((dir.path / "RESCUE01.DAT").string()), "the user's own file");
    EXPECT_EQ(read_file_bytes((dir.path / "rescue02.dat").string()), "another");
    EXPECT_EQ(e.names.count("RESCUE03.DAT"), 1u);

    // The rescue file opens like any data file, with the change.
    fs::remove(dir.path / "RESCUE01.DAT");
    fs::remove(dir.path / "rescue02.dat");
    run("Enter Alt \"o\" Enter Enter \"y\" snap");
    bool shown = false;
    for (const std::string& line : snap(1)) shown = shown || line.find("146.52000") != std::string::npos;
    EXPECT_TRUE(shown);
}

// A crash keeps the changes too, from inside its signal handler, and
// the process still ends by the signal: killed on a terminal, or faulting
// in a headless run just as its script runs out.
TEST_F(RescueFile, FatalSignalsKeepUnsavedChangesToo) {
    run(std::string("Enter \"146.52\" Enter F4 \"y\""));
    const std::string saved = read_file_bytes((dir.path / "VRD72M.DAT").string());
    ASSERT_EQ(saved.size(), 32818u);
    fs::remove(dir.path / "VRD72M.DAT");

    struct Headless {
        const char* name;
        const char* script;
        bool rescued;
    } const kScripts[] = {
        {"no change", "Enter", false},
        {"a change on the list", "Enter \"146.52\" Enter", true},
        {"a change, saved with F4", "Enter \"146.52\" Enter F4 \"y\"", false},
    };
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
        SCOPED_TRACE(strsignal(sig));
        {
            SCOPED_TRACE("on a terminal");
            const Ended e = run_and_signal(dir.path, kCases[1], sig);
            expect_ended_by(e, sig);
            ASSERT_EQ(e.names.count("RESCUE01.DAT"), 1u);
            EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
            // Told on the terminal's own screen, once it is given back.
            const size_t back = e.output.rfind("\x1b[?1049l");
            EXPECT_NE(e.output.find("the unsaved changes are in ./RESCUE01.DAT", back == std::string::npos ? 0 : back),
                      std::string::npos);
            fs::remove(dir.path / "RESCUE01.DAT");
        }
        for (const Headless& h : kScripts) {
            SCOPED_TRACE(std::string("headless, ") + h.name);
            fs::remove(dir.path / "VRD72M.DAT");
            const Ended e = crash_headless(dir.path, h.script, sig);
            expect_ended_by(e, sig);
            EXPECT_EQ(e.names.count("RESCUE01.DAT"), h.rescued ? 1u : 0u);
            if (h.rescued) {
                EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
                EXPECT_NE(e.output.find("vrd72m: the unsaved changes are in ./RESCUE01.DAT\n"), std::string::npos)
                    << e.output;
            }
            fs::remove(dir.path / "RESCUE01.DAT");
        }
    }

    // A name taken in any case is passed over here too.
    write_file_bytes((dir.path / "rescue01.dat").string(), "the user's own file");
    const Ended e = crash_headless(dir.path, kScripts[1].script, SIGABRT);
    expect_ended_by(e, SIGABRT);
    EXPECT_EQ(read_file_bytes((dir.path / "rescue01.dat").string()), "the user's own file");
    ASSERT_EQ(e.names.count("RESCUE02.DAT"), 1u);
    EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE02.DAT").string()) == saved);
}

}  // namespace
}  // namespace vrd
