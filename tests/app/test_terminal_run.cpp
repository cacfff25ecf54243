// The whole program, on a pseudo-terminal and headless, ended by the signals
// that close a terminal window or ask a program to end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/pty.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

using TerminalRun = ProgramRun;

// The settings are written and the terminal is given back as at a normal
// end; the process then ends by the signal, so whoever started it sees why.
TEST_F(TerminalRun, EndingSignalsWriteTheSettingsAndRestoreTheTerminal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(dir.path / "VRD72M.BK");
        PtyChild c = start_on_pty([] {
            plat::script::reset();
            char name[] = "vrd72m";
            char* argv[] = {name, nullptr};
            return vrd_main(1, argv);
        }, "legacy");
        ASSERT_TRUE(c.wait_for("RADIO PROGRAMMING SOFTWARE", 5000));
        kill(c.pid, sig);
        ASSERT_TRUE(c.wait_for("\x1b[?1049l", 5000));
        int wait_status = c.finish();
        ASSERT_TRUE(WIFSIGNALED(wait_status)) << "exit status " << WEXITSTATUS(wait_status);
        EXPECT_EQ(WTERMSIG(wait_status), sig);
        EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
    }
}

// A headless run ends the same way. Its screen file is a FIFO that is
// open but never read: the snapshots fill it, and the run is known to be
// waiting there, past its start, when the signal comes.
TEST_F(TerminalRun, EndingSignalsEndAHeadlessRunTheSameWay) {
    const std::string keys = (dir.path / "keys.txt").string();
    const std::string screen = (dir.path / "screen").string();
    std::string script = "Enter";
    for (int i = 0; i < 200; ++i) script += " snap";
    write_file_bytes(keys, script + " Down");
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(dir.path / "VRD72M.BK");
        fs::remove(screen);
        ASSERT_EQ(mkfifo(screen.c_str(), 0600), 0);
        const int unread = open(screen.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(unread, 0);
        const pid_t pid = fork();
        if (pid == 0) {
            plat::script::reset();
            std::vector<std::string> args = {"vrd72m", "--keys", keys, "--screen", screen};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            _exit(vrd_main(int(argv.size()), argv.data()));
        }
        EXPECT_TRUE(wait_for_state(pid, 'S', 10000));
        kill(pid, sig);
        int wait_status = 0;
        waitpid(pid, &wait_status, 0);
        close(unread);
        ASSERT_TRUE(WIFSIGNALED(wait_status)) << "exit status " << WEXITSTATUS(wait_status);
        EXPECT_EQ(WTERMSIG(wait_status), sig);
        ASSERT_TRUE(fs::exists(dir.path / "VRD72M.BK"));
        EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
    }
}

}  // namespace
}  // namespace vrd
