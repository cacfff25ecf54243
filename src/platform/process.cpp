#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace vrd::plat {
namespace {

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's own dispositions are not the other program's: a write
// past the file-size limit, or into a pipe nobody reads, ends it as usual.
void default_own_signals() {
    std::signal(SIGXFSZ, SIG_DFL);
    if (headless()) std::signal(SIGPIPE, SIG_DFL);
}
void ignore_own_signals() {
    std::signal(SIGXFSZ, SIG_IGN);
    if (headless()) std::signal(SIGPIPE, SIG_IGN);
}

std::string shell_path() {
    const char* shell = std::getenv("SHELL");
    // Only an absolute path is run, so that no search of PATH decides
    // which program gets the terminal.
    if (shell && shell[0] == '/' && executable_file(shell)) return shell;
    return "/bin/sh";
}

// In the child: the terminal's signals act on it as on any program started
// from a shell; headless, it reads nothing and writes nowhere.
// A failed exec is reported through report, which an exec that works
// closes unwritten.
[[noreturn]] void exec_shell(const std::string& path, bool headless_run, int report) {
    default_child_signals();
    if (headless_run) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            ::dup2(null_fd, STDIN_FILENO);
            ::dup2(null_fd, STDOUT_FILENO);
            if (null_fd > STDERR_FILENO) ::close(null_fd);
        }
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    const int err = errno;
    ssize_t written = ::write(report, &err, sizeof err);
    (void)written;
    _exit(127);
}

// The rows as text, trailing blanks removed, for the terminal's own screen.
std::string banner_text(int rows) {
    std::string out;
    const uint8_t* cells = screen();
    for (int y = 0; y < rows && y < kRows; ++y) {
        std::string line;
        for (int x = 0; x < kCols; ++x) append_utf8(line, cp437_to_unicode(cells[2 * (y * kCols + x)]));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\r\n";
    }
    return out;
}

}  // namespace

void default_child_signals() {
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGCHLD, SIGXFSZ, SIGPIPE}) std::signal(sig, SIG_DFL);
}

std::string find_program(const std::string& dir, const std::string& name) {
    std::string path = find_file(dir, name);
    if (!executable_file(path)) return {};
    // A name without a directory would be searched for on PATH by some
    // callers; this one always names the file found.
    if (path.find('/') == std::string::npos) path = "./" + path;
    return path;
}

int replace_process(const std::string& path) {
    flush();
    if (headless())
        script::handing_over();
    else
        term::give_back();
    default_own_signals();
    const std::string name = path.substr(path.rfind('/') + 1);
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    const int err = errno;
    ignore_own_signals();
    if (headless())
        script::hand_over_failed();
    else
        term::take_back();
    return err;
}

bool run_shell(int banner_rows) {
    const std::string path = shell_path();
    flush();
    const bool headless_run = headless();
    if (!headless_run) term::give_back("\x1b[H\x1b[2J" + banner_text(banner_rows));
    // As the C library's system() does: the keys that end or stop a
    // program typed in the shell are the shell's, not this program's.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    int report[2] = {-1, -1};
    bool started = ::pipe2(report, O_CLOEXEC) == 0;
    const pid_t pid = started ? fork() : -1;
    if (pid == 0) exec_shell(path, headless_run, report[1]);
    if (report[1] >= 0) ::close(report[1]);
    started = pid > 0;
    if (started) {
        int err = 0;
        ssize_t got;
        while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        if (got > 0) started = false;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (report[0] >= 0) ::close(report[0]);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (!headless_run) term::take_back();
    return started;
}

}  // namespace vrd::plat
