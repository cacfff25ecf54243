#include "platform/printer.h"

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
    std::FILE* pipe = nullptr;  // the print command's, which owns fd
    bool lost = false;          // bytes that did not arrive
    std::vector<uint8_t> pending;
    struct sigaction old_pipe {};
};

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
    const std::string program = command.substr(begin, command.find_first_of(" \t", begin) - begin);
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const char* dirs = path ? path : "/usr/bin:/bin";
    for (const char* at = dirs;; ++at) {
        const char* end = std::strchr(at, ':');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        std::string candidate = length ? std::string(at, length) : std::string(".");
        candidate += '/';
        candidate += program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (!end) return false;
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

bool open_command(const std::string& command) {
    if (!command_found(command)) return false;
    ignore_broken_pipes();
    g_sink.pipe = ::popen(command.c_str(), "w");
    if (!g_sink.pipe) {
        restore_broken_pipes();
        return false;
    }
    g_sink.fd = ::fileno(g_sink.pipe);
    // Written with poll and the stall time, as a FIFO is.
    ::fcntl(g_sink.fd, F_SETFL, ::fcntl(g_sink.fd, F_GETFL) | O_NONBLOCK);
    return true;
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
    if (g_sink.pipe) {
        const int status = ::pclose(g_sink.pipe);
        delivered = delivered && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else if (::close(g_sink.fd) != 0 && errno != EINTR) {
        delivered = false;
    }
    restore_broken_pipes();
    g_sink.fd = -1;
    g_sink.pipe = nullptr;
    g_sink.pending.clear();
    return delivered;
}

void printer_stall_time(int ms) { g_stall_ms = ms > 0 ? ms : kDefaultStallMs; }

}  // namespace vrd::plat
