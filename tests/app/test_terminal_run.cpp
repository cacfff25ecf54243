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
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/program_run.h"
#include "support/pty.h"

#if VRD_HAVE_VTERM
#include <vterm.h>
#endif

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

#if VRD_HAVE_VTERM

// What the program's terminal shows, read back by an emulator from all
// the program wrote so far.
struct Shown {
    VTerm* vt = vterm_new(plat::kRows, plat::kCols);
    size_t fed = 0;
    Shown() {
        vterm_set_utf8(vt, 1);
        vterm_screen_reset(vterm_obtain_screen(vt), 1);
    }
    ~Shown() { vterm_free(vt); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    std::string row(const PtyChild& c, int y) {
        vterm_input_write(vt, c.seen.data() + fed, c.seen.size() - fed);
        fed = c.seen.size();
        std::string line;
        for (int x = 0; x < plat::kCols; ++x) {
            VTermScreenCell cell;
            vterm_screen_get_cell(vterm_obtain_screen(vt), VTermPos{y, x}, &cell);
            plat::append_utf8(line, cell.chars[0] ? cell.chars[0] : U' ');
        }
        return line;
    }
    // Reads until row y shows text at column x (anywhere for -1).
    bool wait_for(PtyChild& c, int y, const std::string& text, int x = -1, int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 20) {
            int at = column_of(row(c, y), text);
            if (at >= 0 && (x < 0 || at == x)) return true;
            c.read_once(20);
        }
        return false;
    }
};

// In a terminal that cannot report Alt alone, Alt with the first letter of
// a menu's title opens the menu bar on that menu, from the list screen and
// from another menu; any other letter stands for Alt tapped alone, which
// opens the menu last used and closes the menu bar.
TEST_F(TerminalRun, AltWithAMenuTitlesLetterOpensThatMenu) {
    PtyChild c = start_on_pty([] {
        plat::script::reset();
        char name[] = "vrd72m";
        char* argv[] = {name, nullptr};
        return vrd_main(1, argv);
    }, "legacy");
    Shown shown;
    ASSERT_TRUE(c.wait_for("RADIO PROGRAMMING SOFTWARE", 5000));
    c.send("\r");
    ASSERT_TRUE(shown.wait_for(c, 0, kMenuBarLine, 0));
    struct Step {
        const char* keys;
        const char* tab;  // the open menu's tab on the bar, or the bar alone
        int column;
        int row = 0;      // or what another row shows
    } const steps[] = {
        {"\x1b" "e", "│ Edit │", 13},
        {"\x1b", kMenuBarLine.c_str(), 0},
        {"\x1b" "f", "│ File │", 0},      // not the edit menu, used last
        {"\x1b" "H", "│ F1=Help │", -1},  // from one menu to another
        {"\x1b" "x", kMenuBarLine.c_str(), 0},
        {"\x1b" "x", "│ F1=Help │", -1},  // the menu last used
        {"\x1b" "e", "│ Edit │", 13},
        {"\r", "Common Options", -1, 2},  // the first screen of the edit menu
        {"\x1b" "f", "│ File │", 0},      // leaves it for the file menu
    };
    for (const Step& s : steps) {
        c.send(s.keys);
        EXPECT_TRUE(shown.wait_for(c, s.row, s.tab, s.column)) << s.keys << ": " << shown.row(c, s.row);
    }
    kill(c.pid, SIGTERM);
    ASSERT_TRUE(c.wait_for("\x1b[?1049l", 5000));
    c.finish();
}

#endif

}  // namespace
}  // namespace vrd
