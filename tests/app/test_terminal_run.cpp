// The whole program on a pseudo-terminal, ended by the signals that close a
// terminal window or ask a program to end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace vrd
