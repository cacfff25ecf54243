#include "platform/emergency.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vrd::plat {
namespace {

constexpr int kMostNames = 128;
constexpr size_t kNameMax = 64;
constexpr size_t kDirMax = 4096;
constexpr size_t kLineMax = 256;

// Fixed storage only: the handler may come while the heap is broken.
struct Prepared {
    int dir_fd = -1;
    char dir[kDirMax] = {};
    char names[kMostNames][kNameMax] = {};
    int count = 0;
    EmergencyFill fill = nullptr;
    char written[kLineMax] = {};
    char failed[kLineMax] = {};
};

Prepared g;
// Set only while g is complete, so that a handler never reads it half made.
volatile sig_atomic_t g_ready = 0;
char g_path[kDirMax + kNameMax] = {};
char g_line[kLineMax + sizeof g_path + 1] = {};

void copy_text(char* to, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

// Appends text to the line at its end (strlen and memcpy are async-signal-safe).
void append(char* line, size_t size, const char* text) {
    const size_t at = std::strlen(line);
    const size_t n = std::min(std::strlen(text), size - 1 - at);
    std::memcpy(line + at, text, n);
    line[at + n] = 0;
}

bool write_whole(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

int sync_fd(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

int write_prepared() {
    EmergencyContent content;
    g.fill(content);
    if (content.count <= 0) return 0;
    for (int i = 0; i < g.count; ++i) {
        int fd;
        do fd = ::openat(g.dir_fd, g.names[i], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        bool ok = true;
        for (int p = 0; ok && p < content.count && p < kEmergencyParts; ++p)
            ok = write_whole(fd, content.data[p], content.size[p]);
        ok = ok && sync_fd(fd) == 0;
        ::close(fd);
        // A file cut short is no file of the program's.
        if (!ok) {
            ::unlinkat(g.dir_fd, g.names[i], 0);
            return -1;
        }
        sync_fd(g.dir_fd);
        g_path[0] = 0;
        append(g_path, sizeof g_path, g.dir);
        const size_t len = std::strlen(g_path);
        if (len > 0 && g_path[len - 1] != '/') append(g_path, sizeof g_path, "/");
        append(g_path, sizeof g_path, g.names[i]);
        return 1;
    }
    return -1;
}

}  // namespace

void emergency_prepare(const std::string& dir, const std::vector<std::string>& names, EmergencyFill fill,
                       const std::string& written, const std::string& failed) {
    emergency_clear();
    g.dir_fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g.dir_fd < 0 || !fill) return;
    copy_text(g.dir, sizeof g.dir, dir.empty() ? "." : dir);
    g.count = 0;
    for (const std::string& name : names) {
        if (g.count == kMostNames) break;
        if (name.empty() || name.size() >= kNameMax || name.find('/') != std::string::npos) continue;
        copy_text(g.names[g.count++], kNameMax, name);
    }
    g.fill = fill;
    copy_text(g.written, sizeof g.written, written);
    copy_text(g.failed, sizeof g.failed, failed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_ready = 1;
}

void emergency_clear() {
    g_ready = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (g.dir_fd >= 0) ::close(g.dir_fd);
    g.dir_fd = -1;
    g.count = 0;
    g.fill = nullptr;
}

int emergency_write() {
    if (!g_ready) return 0;
    g_ready = 0;
    const int saved_errno = errno;
    const int result = write_prepared();
    errno = saved_errno;
    return result;
}

void emergency_tell(int result) {
    if (result == 0) return;
    const int saved_errno = errno;
    g_line[0] = 0;
    append(g_line, sizeof g_line, result > 0 ? g.written : g.failed);
    if (result > 0) append(g_line, sizeof g_line, g_path);
    append(g_line, sizeof g_line, "\n");
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) write_whole(STDERR_FILENO, g_line, std::strlen(g_line));
    errno = saved_errno;
}

const char* emergency_path() { return g_path; }

}  // namespace vrd::plat
