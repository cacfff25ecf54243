#include "support/pty.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/platform.h"

namespace vrd {
namespace {

int ms_left(std::chrono::steady_clock::time_point end) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
}

// The child as a shell: the job gets a process group and the terminal,
// and the child ends as the job does.
[[noreturn]] void run_as_job(const std::function<int()>& body, int report) {
    pid_t job = fork();
    if (job == 0) {
        // The loop below holds the body back until this group is in the foreground; a read from
        // the terminal before that would stop the job with SIGTTIN.
        setpgid(0, 0);
        while (tcgetpgrp(STDIN_FILENO) != getpid()) usleep(1000);
        _exit(body());
    }
    // Set on both sides of the fork, so the group exists whichever process runs first.
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    // Sent after the terminal is handed over, so the caller waiting on the pipe goes on only when
    // that step is done.
    ssize_t w = write(report, &job, sizeof job);
    (void)w;
    int status = 0;
    waitpid(job, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

bool PtyChild::wait_for(const std::string& what, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.find(what) == std::string::npos) {
        int left = ms_left(end);
        if (left <= 0 || !read_once(left)) return false;
    }
    return true;
}

bool PtyChild::read_once(int ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    // On Linux the master reads EIO once the last slave descriptor closes, so a normal end of
    // output can arrive here as an error.
    if (n <= 0) return false;
    seen.append(buf, size_t(n));
    return true;
}

void PtyChild::send(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

int PtyChild::finish(termios* modes) {
    // Drained before waitpid, since a child blocked on a full terminal buffer would not exit.
    while (read_once(2000)) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (modes) tcgetattr(master, modes);
    ::close(master);
    return status;
}

PtyChild start_on_pty(const std::function<int()>& body, const char* keyboard, bool as_job) {
    PtyChild c;
    int report[2] = {-1, -1};
    if (as_job && pipe(report) != 0) return c;
    winsize ws{};
    ws.ws_col = plat::kCols;
    ws.ws_row = plat::kRows;
    c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
    if (c.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        if (keyboard)
            setenv("VRD72M_KEYBOARD", keyboard, 1);
        else
            unsetenv("VRD72M_KEYBOARD");
        if (as_job) run_as_job(body, report[1]);
        _exit(body());
    }
    c.job = c.pid;
    if (as_job) {
        ::close(report[1]);
        if (read(report[0], &c.job, sizeof c.job) != ssize_t(sizeof c.job)) c.job = -1;
        ::close(report[0]);
    }
    return c;
}

bool wait_for_state(pid_t pid, char state, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(in, line);
        // The process name may itself hold ')' or spaces, so the last ')' counts: in "12 (a) b) S
        // 1" the state is two characters after it.
        size_t paren = line.rfind(')');
        if (paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == state) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (ms_left(end) > 0);
    return false;
}

}  // namespace vrd
