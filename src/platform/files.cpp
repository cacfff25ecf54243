#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vrd::plat {
namespace {

// The injected failure: the countdown of calls of one kind.
struct Injection {
    FileCall call = FileCall::open;
    int countdown = 0;  // 0: none waiting
    int err = 0;
    bool fired = false;
};

Injection g_injection;

// True, with errno set, when this call is the one that is to fail.
bool injected(FileCall call) {
    Injection& i = g_injection;
    if (i.countdown == 0 || i.call != call || --i.countdown != 0) return false;
    i.fired = true;
    errno = i.err;
    return true;
}

// The DOS critical-error classes by errno; anything not listed is class 3.
struct CritRow {
    int err;
    CritClass reading, writing;
};

constexpr CritRow kCritTable[] = {
    {ENOENT, crit_none, crit_none},
    {EROFS, crit_write_protected, crit_write_protected},
    {EACCES, crit_other, crit_write_protected},
    {ENOMEDIUM, crit_not_ready, crit_not_ready},
    {ENXIO, crit_not_ready, crit_not_ready},
    {ENODEV, crit_not_ready, crit_not_ready},
    {EIO, crit_not_ready, crit_not_ready},
};

FileResult failure(int err, bool writing) {
    FileResult r;
    r.missing = err == ENOENT;
    r.err = err;
    r.crit = crit_class_of(err, writing);
    return r;
}

FileResult success() {
    FileResult r;
    r.ok = true;
    return r;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string parent_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The writer of a temporary file: every byte is written, or the write
// fails with its errno (EAGAIN, EFBIG and the like included).
bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = injected(FileCall::write) ? -1 : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A replaced file is written through its symbolic link, so the link stays.
std::string resolve_link(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return out;
}

// Opens a new, uniquely named file beside target; -1 with errno on failure.
int open_temporary(const std::string& target, std::string& tmp_path) {
    static unsigned counter = 0;
    std::string dir = parent_of(target);
    std::string base = base_of(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        ++counter;
        tmp_path = join(dir, "." + base + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(counter) + ".tmp");
        // Mode 0666 lets the umask decide, as for any file the user creates.
        if (injected(FileCall::open)) return -1;
        int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

CritClass crit_class_of(int err, bool writing) {
    if (err == 0) return crit_none;
    for (const CritRow& row : kCritTable)
        if (row.err == err) return writing ? row.writing : row.reading;
    return crit_other;
}

std::string native_dir(const std::string& dir) {
    std::string out = dir;
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out == "~" || out.rfind("~/", 0) == 0) out = home_dir() + out.substr(1);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string find_file(const std::string& dir, const std::string& name) {
    std::string native = native_dir(dir);
    std::string exact = join(native, name);
    struct stat st {};
    if (name.empty() || name.find('/') != std::string::npos || ::lstat(exact.c_str(), &st) == 0)
        return exact;
    std::vector<std::string> names = list_dir(native.empty() ? "." : native);
    std::sort(names.begin(), names.end());  // several matches: always the same one
    for (const std::string& n : names)
        if (same_ignoring_case(n, name)) return join(native, n);
    return exact;
}

FileResult read_file(const std::string& path, std::vector<uint8_t>& out, bool text_mode) {
    out.clear();
    // Non-blocking, so that a pipe of that name cannot stop the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(errno, false);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return failure(EISDIR, false);
    }
    uint8_t buf[65536];
    while (out.size() <= kReadLimit) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) break;  // a pipe with nothing in it
            int err = errno;
            ::close(fd);
            out.clear();
            return failure(err, false);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    FileResult r = success();
    r.cut = out.size() > kReadLimit;
    if (text_mode) {
        std::vector<uint8_t> text;
        text.reserve(out.size());
        for (size_t i = 0; i < out.size(); ++i)
            if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) text.push_back(out[i]);
        out.swap(text);
    }
    return r;
}

namespace {

// The signals that end the program wait while a file is replaced, so that
// no half-written temporary is left beside it.
struct EndSignalsHeld {
    sigset_t previous{};
    EndSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
};

}  // namespace

namespace {

// Puts the finished temporary in place: over target, or, with no_replace,
// only where nothing of that name exists (a hard link cannot replace; a
// file system without links is asked to rename without replacing).
int put_in_place(const std::string& tmp, const std::string& target, bool no_replace) {
    if (injected(FileCall::rename)) return errno;
    if (!no_replace) return ::rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (::link(tmp.c_str(), target.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    return ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

FileResult write_through_temporary(const std::string& path, const uint8_t* data, size_t size, bool no_replace) {
    EndSignalsHeld held;
    std::string target = no_replace ? path : resolve_link(path);
    struct stat old {};
    // Even a dangling link of that name is not replaced by a new file.
    if (no_replace && ::lstat(target.c_str(), &old) == 0) return failure(EEXIST, true);
    bool had_old = !no_replace && ::stat(target.c_str(), &old) == 0;
    if (had_old && S_ISDIR(old.st_mode)) return failure(EISDIR, true);

    std::string tmp;
    int fd = open_temporary(target, tmp);
    if (fd < 0) return failure(errno, true);
    // A read-only file is replaced by a writable one, as DOS clears the
    // read-only attribute before writing; owner and other bits are kept.
    if (had_old) {
        // Only a privileged writer can give the file back to its owner;
        // anyone else keeps it as their own.
        [[maybe_unused]] int given = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, (old.st_mode & 07777) | S_IWUSR);
    }
    int err = 0;
    if (!write_all(fd, data, size) || injected(FileCall::fsync) || ::fsync(fd) != 0) err = errno;
    // The descriptor is closed even when its close is to fail.
    const bool close_fails = injected(FileCall::close);
    const int close_err = close_fails ? errno : 0;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (close_fails && err == 0) err = close_err;
    if (err == 0) err = put_in_place(tmp, target, no_replace);
    if (err != 0) {
        ::unlink(tmp.c_str());
        return failure(err, true);
    }
    sync_dir(parent_of(target));
    return success();
}

}  // namespace

FileResult write_file(const std::string& path, const uint8_t* data, size_t size) {
    return write_through_temporary(path, data, size, false);
}

FileResult write_new_file(const std::string& path, const uint8_t* data, size_t size) {
    return write_through_temporary(path, data, size, true);
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dir_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileResult dir_status(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failure(errno == ENOTDIR ? ENOENT : errno, false);
    if (!S_ISDIR(st.st_mode)) return failure(ENOENT, false);
    return success();
}

FileResult delete_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return failure(errno, true);
    return success();
}

uint64_t free_bytes(const std::string& dir) {
    struct statvfs vfs {};
    if (injected(FileCall::free_space)) return 0;
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &vfs) != 0) return 0;
    return uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
}

std::vector<std::string> list_dir(const std::string& dir, FileResult* result) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (result) *result = d ? success() : failure(errno, false);
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    return names;
}

std::string exe_dir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    return parent_of(std::string(buf, static_cast<size_t>(n)));
}

std::string install_dir(const std::string& marker) {
    std::string exe = exe_dir();
    struct stat st {};
    if (::stat(find_file(exe, marker).c_str(), &st) == 0) return exe;
    std::string shared = parent_of(exe) + "/share/vrd72m";
    if (::stat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return shared;
    return exe;
}

std::string current_dir() {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return ".";
    std::string out = cwd;
    std::free(cwd);
    return out;
}

std::string home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

void inject_write_failure(int err) { inject_failure(FileCall::write, err ? 1 : 0, err); }

void inject_failure(FileCall call, int n, int err) { g_injection = {call, n, err, false}; }

bool injected_failure_fired() { return g_injection.fired; }

}  // namespace vrd::plat
