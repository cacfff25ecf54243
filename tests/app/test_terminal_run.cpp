// The whole program, on a pseudo-terminal and headless, ended by the signals
// that close a terminal window or ask a program to end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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

int run_program() {
    plat::script::reset();
    char name[] = "vrd72m";
    char* argv[] = {name, nullptr};
    return vrd_main(1, argv);
}

// The wait status of pid once it ends within ms; -1 (and the process
// killed) when it does not.
int wait_ended(pid_t pid, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The data file that holds the first channel's receive frequency typed
// on the list, as the rescue file must.
std::string saved_edit(TerminalRun& t) {
    t.run("Enter \"146.52\" Enter F4 \"y\"");
    const fs::path file = t.dir.path / "VRD72M.DAT";
    std::string bytes = read_file_bytes(file.string());
    fs::remove(file);
    fs::remove(t.dir.path / "VRD72M.BK");
    return bytes;
}

// The program on the pty past its title, with saved_edit's change typed
// and not saved.
void type_the_edit(PtyChild& c) {
    ASSERT_TRUE(c.wait_for("RADIO PROGRAMMING SOFTWARE", 5000));
    c.send("\r");
    ASSERT_TRUE(c.wait_for("Free memory", 5000));
    c.send("146.52\r");
    ASSERT_TRUE(c.wait_for("146.52000", 5000));
}

// The settings are written and the terminal is given back as at a normal
// end; the process then ends by the signal, so whoever started it sees why.
TEST_F(TerminalRun, EndingSignalsWriteTheSettingsAndRestoreTheTerminal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(dir.path / "VRD72M.BK");
        PtyChild c = start_on_pty(run_program, "legacy");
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

// A terminal that stops reading (a stalled remote session) holds the
// program in its output; an ending signal still ends it at once, with the
// settings and the unsaved changes written, and the output dropped.
TEST_F(TerminalRun, AnEndingSignalIsTakenWhileTheTerminalDoesNotRead) {
    const std::string saved = saved_edit(*this);
    ASSERT_EQ(saved.size(), 32818u);
    PtyChild c = start_on_pty(run_program, "legacy");
    ASSERT_NO_FATAL_FAILURE(type_the_edit(c));
    // Nothing is read from here on: every resize draws the screen whole,
    // until the terminal's buffer is full and the program waits in its
    // output.
    for (int i = 0; i < 300; ++i) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = i % 2 ? 80 : 79;
        ioctl(c.master, TIOCSWINSZ, &ws);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(c.pid, SIGTERM);
    const int ended = wait_ended(c.pid, 3000);
    ::close(c.master);
    ASSERT_NE(ended, -1) << "still running 3 s after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM) << ended;
    ASSERT_TRUE(fs::exists(dir.path / "VRD72M.BK"));
    EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
    ASSERT_TRUE(fs::exists(dir.path / "RESCUE01.DAT"));
    EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
}

// A window too small for the screen can still be left: F3 under the
// notice ends the program as SIGTERM does (settings and unsaved changes
// written), with status 0; every other key stays dropped.
TEST_F(TerminalRun, FThreeUnderTheTooSmallNoticeEndsTheProgram) {
    const std::string saved = saved_edit(*this);
    PtyChild c = start_on_pty(run_program, "legacy");
    ASSERT_NO_FATAL_FAILURE(type_the_edit(c));
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    ioctl(c.master, TIOCSWINSZ, &ws);
    ASSERT_TRUE(c.wait_for("or press F3 to quit (now 80 x 24)", 5000));
    c.send("\x1bOSq\x1b[15~");  // F4, q, F5: all dropped
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(fs::exists(dir.path / "VRD72M.BK")) << "a key other than F3 acted";
    c.send("\x1bOR");  // F3
    const int ended = c.finish();
    ASSERT_TRUE(WIFEXITED(ended)) << ended;
    EXPECT_EQ(WEXITSTATUS(ended), 0);
    EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
    ASSERT_TRUE(fs::exists(dir.path / "RESCUE01.DAT"));
    EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
}

// A --screen pipe whose reader went away fails as a full disk does, and
// since nobody is left to see the run, it ends as on SIGHUP: the settings
// and the unsaved changes are written, and the exit status is 2.
TEST_F(TerminalRun, AScreenPipeWithoutItsReaderEndsTheRunWithStatus2) {
    const std::string saved = saved_edit(*this);
    const std::string keys = (dir.path / "keys.txt").string();
    std::string script = "Enter \"146.52\" Enter";
    for (int i = 0; i < 20; ++i) script += " snap";
    write_file_bytes(keys, script + " F4 \"y\"");
    const std::string err = (dir.path / "stderr.txt").string();
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        dup2(pipe_fds[1], STDOUT_FILENO);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        plat::script::reset();
        std::vector<std::string> args = {"vrd72m", "--keys", keys, "--screen", "/dev/stdout"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        _exit(vrd_main(int(argv.size()), argv.data()));
    }
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const int ended = wait_ended(pid, 10000);
    ASSERT_TRUE(WIFEXITED(ended)) << "ended by signal " << (WIFSIGNALED(ended) ? WTERMSIG(ended) : 0);
    EXPECT_EQ(WEXITSTATUS(ended), 2);
    const std::string told = read_file_bytes(err);
    EXPECT_NE(told.find("vrd72m: cannot write screen file '/dev/stdout': Broken pipe\n"), std::string::npos) << told;
    EXPECT_NE(told.find("vrd72m: the unsaved changes are in ./RESCUE01.DAT\n"), std::string::npos) << told;
    EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
    ASSERT_TRUE(fs::exists(dir.path / "RESCUE01.DAT"));
    EXPECT_TRUE(read_file_bytes((dir.path / "RESCUE01.DAT").string()) == saved);
    EXPECT_FALSE(fs::exists(dir.path / "VRD72M.DAT")) << "the rest of the script is not run";
}

// Settings that cannot be written are told on standard error, at the end
// of a key script and on an ending signal alike.
TEST_F(TerminalRun, SettingsThatCannotBeWrittenAreToldOnStandardError) {
    fs::create_directory(dir.path / "VRD72M.BK");
    leftovers = leaves_error_text;
    ::testing::internal::CaptureStderr();
    run("Enter");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "vrd72m: cannot write VRD72M.BK: Is a directory\n");

    PtyChild c = start_on_pty(run_program, "legacy");
    // Reading it at the start already fails.
    ASSERT_TRUE(c.wait_for("Disk error", 5000));
    c.send("\r");
    ASSERT_TRUE(c.wait_for("RADIO PROGRAMMING SOFTWARE", 5000));
    kill(c.pid, SIGTERM);
    ASSERT_TRUE(c.wait_for("\x1b[?1049l", 5000));
    const int wait_status = c.finish();
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGTERM);
    EXPECT_NE(c.seen.find("vrd72m: cannot write VRD72M.BK: Is a directory", c.seen.rfind("\x1b[?1049l")),
              std::string::npos);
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
    PtyChild c = start_on_pty(run_program, "legacy");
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
