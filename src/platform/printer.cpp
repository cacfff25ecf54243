#include "platform/printer.h"

#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vrd::plat {
namespace {

constexpr int kDefaultStallMs = 30000;
constexpr size_t kBatch = 4096;

struct Sink {
    int fd = -1;
    pid_t command = -1;  // the print command, reading fd
    int errors = -1;     // the read end of the command's standard error
    std::string error_text;
    bool lost = false;  // bytes that did not arrive
    std::vector<uint8_t> pending;
    struct sigaction old_pipe {};
};

// What the command wrote on its standard error, kept up to a line's worth
// beyond the first line.
constexpr size_t kErrorKept = 512;

Sink g_sink;
int g_stall_ms = kDefaultStallMs;

std::string sink_name() {
    const char* name = std::getenv("VRD72M_PRINTER");
    return name && *name ? name : "|lp";
}

// Whether the command's program can be started: a shell always starts,
// so the program is looked for on PATH (or at the path given) first.
bool command_found(const std::string& command) {
    const size_t begin = command.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    // The first word is the program: "lp -s" gives "lp". Without a blank after it, substr stops at
    // the end of the string.
    const std::string program = command.substr(begin, command.find_first_of(" \t", begin) - begin);
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const char* dirs = path ? path : "/usr/bin:/bin";
    for (const char* at = dirs;; ++at) {
        const char* end = std::strchr(at, ':');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        // An empty PATH element means the current directory, as in the shell.
        std::string candidate = length ? std::string(at, length) : std::string(".");
        candidate += '/';
        candidate += program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (!end) return false;
        // at now stands on the colon; the loop's ++at steps past it.
        at = end;
    }
}

// A reader that ends early must not end the program: the writes fail
// instead.
void ignore_broken_pipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &g_sink.old_pipe);
}

void restore_broken_pipes() { sigaction(SIGPIPE, &g_sink.old_pipe, nullptr); }

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads what the command has written on its standard error so far, so
// that it can neither fill the pipe nor reach the terminal.
void take_errors() {
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(g_sink.errors, buf, sizeof buf);
        if (n > 0) {
            if (g_sink.error_text.size() < kErrorKept)
                g_sink.error_text.append(buf, std::min(size_t(n), kErrorKept - g_sink.error_text.size()));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

// The command runs under /bin/sh with the job on its standard input; its
// standard output goes nowhere and its standard error to a pipe of ours,
// since the screen is the program's while it runs.
bool open_command(const std::string& command) {
    if (!command_found(command)) return false;
    int job[2], errors[2];
    if (::pipe2(job, O_CLOEXEC) != 0) return false;
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(job[0]);
        ::close(job[1]);
        return false;
    }
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        default_child_signals();
        ::dup2(job[0], STDIN_FILENO);
        if (null_fd >= 0) ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (null_fd >= 0) ::close(null_fd);
    ::close(job[0]);
    ::close(errors[1]);
    if (pid < 0) {
        ::close(job[1]);
        ::close(errors[0]);
        return false;
    }
    ignore_broken_pipes();
    g_sink.command = pid;
    g_sink.fd = job[1];
    g_sink.errors = errors[0];
    // Written with poll and the stall time, as a FIFO is.
    ::fcntl(g_sink.fd, F_SETFL, ::fcntl(g_sink.fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(g_sink.errors, F_SETFL, ::fcntl(g_sink.errors, F_GETFL) | O_NONBLOCK);
    return true;
}

// After its input has ended the command is given the stall time to
// finish; one that does not is ended, and the job counts as lost.
bool command_ended_well() {
    const long long step_ms = 10;
    int status = 0;
    for (long long waited = 0;; waited += step_ms) {
        take_errors();
        const pid_t r = ::waitpid(g_sink.command, &status, WNOHANG);
        if (r == g_sink.command) break;
        if (r < 0 && errno != EINTR) return false;
        if (waited >= g_stall_ms) {
            ::kill(g_sink.command, SIGKILL);
            while (::waitpid(g_sink.command, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        ::usleep(useconds_t(step_ms * 1000));
    }
    take_errors();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Without blocking, as the readers open files: a FIFO that nobody reads
// fails with ENXIO at once instead of waiting for a reader.
bool open_path(const std::string& path) {
    int fd = -1;
    do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st {};
    // A device blocks as its driver does; only a FIFO is watched for
    // stalls.
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ignore_broken_pipes();
    g_sink.fd = fd;
    return true;
}

// Writes the bytes, waiting while a pipe is full; false when the reader
// took nothing for the stall time or went away, or the sink failed.
bool deliver(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(g_sink.fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return false;
        if (g_sink.errors >= 0) take_errors();
        pollfd p{g_sink.fd, POLLOUT, 0};
        int ready = 0;
        do ready = ::poll(&p, 1, g_stall_ms);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) return false;
    }
    return true;
}

void flush_pending() {
    if (!g_sink.lost && !g_sink.pending.empty() && !deliver(g_sink.pending.data(), g_sink.pending.size()))
        g_sink.lost = true;
    g_sink.pending.clear();
}

}  // namespace

bool printer_open() {
    if (g_sink.fd >= 0) return true;
    g_sink.lost = false;
    g_sink.pending.clear();
    g_sink.error_text.clear();
    const std::string name = sink_name();
    return name[0] == '|' ? open_command(name.substr(1)) : open_path(name);
}

void printer_send(const uint8_t* bytes, size_t count) {
    if (g_sink.fd < 0 || g_sink.lost) return;
    g_sink.pending.insert(g_sink.pending.end(), bytes, bytes + count);
    if (g_sink.pending.size() >= kBatch) flush_pending();
}

bool printer_close() {
    if (g_sink.fd < 0) return false;
    flush_pending();
    bool delivered = !g_sink.lost;
    if (g_sink.command > 0) {
        close_fd(g_sink.fd);
        delivered = command_ended_well() && delivered;
        close_fd(g_sink.errors);
        g_sink.command = -1;
    } else if (::close(g_sink.fd) != 0 && errno != EINTR) {
        delivered = false;
    }
    restore_broken_pipes();
    g_sink.fd = -1;
    g_sink.pending.clear();
    return delivered;
}

std::string printer_error() {
    const std::string& t = g_sink.error_text;
    const size_t begin = t.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    const size_t end = t.find_first_of("\r\n", begin);
    std::string line = t.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // Only what a text line of the screen can show.
    for (char& c : line)
        if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) c = ' ';
    return line;
}

void printer_stall_time(int ms) { g_stall_ms = ms > 0 ? ms : kDefaultStallMs; }

}  // namespace vrd::plat
