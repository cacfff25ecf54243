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

// A call that a signal interrupted is made again: a signal the program
// handles (a resize, a stop, a continue) is no failure of the disk.
template <class Call>
int retrying(Call call) {
    for (;;) {
        const int r = call();
        if (r >= 0 || errno != EINTR) return r;
    }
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
    const int fd = retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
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

// A replaced file is written where its symbolic links lead, so the links
// stay and the file is replaced in its own directory; a link that leads
// nowhere yet names the file to create. 0, or the errno of a loop.
int follow_links(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return n == 0 ? ENOENT : errno;
        const std::string to(buf, size_t(n));
        target = to[0] == '/' ? to : join(parent_of(target), to);
    }
    return ELOOP;
}

// The name of a temporary: ".NAME.PID.N.tmp" beside the file NAME.
std::string temporary_name(const std::string& dir, const std::string& base, unsigned n) {
    return join(dir, "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp");
}

bool all_digits(const std::string& s, size_t at, size_t end) {
    if (at >= end || end - at > 9 || s[at] == '0') return false;
    for (size_t i = at; i < end; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The writer's pid in a name of the temporaries' pattern; 0 for any other
// name.
pid_t temporary_owner(const std::string& name) {
    const std::string tail = ".tmp";
    if (name.size() < 8 || name[0] != '.' || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const size_t count_end = name.size() - tail.size();
    const size_t count_dot = name.rfind('.', count_end - 1);
    if (count_dot == std::string::npos || count_dot < 2) return 0;
    const size_t pid_dot = name.rfind('.', count_dot - 1);
    if (pid_dot == std::string::npos || pid_dot < 2) return 0;
    if (!all_digits(name, count_dot + 1, count_end) || !all_digits(name, pid_dot + 1, count_dot)) return 0;
    return pid_t(std::strtol(name.c_str() + pid_dot + 1, nullptr, 10));
}

// Whether a writer still runs: this process has no temporary while it
// looks (a name of its pid is of an earlier process of the same pid, as
// in a container), and a process of another user counts as alive.
bool writer_alive(pid_t pid) {
    if (pid == ::getpid()) return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// A writer locks its temporary for as long as the temporary has a name,
// so a writer of another machine or another pid namespace, whose pid
// means nothing here, is seen too.
void lock_temporary(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);  // a file system without locks: the pid alone tells
}

bool temporary_locked(int dir_fd, const std::string& name) {
    const int fd = retrying([&] { return ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) return true;  // not ours to judge
    struct stat st {};
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    const bool locked = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                        (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK);
    ::close(fd);
    return locked;
}

// The temporary being written: unnamed until it is put in place where
// the file system has unnamed files (a kill or a power loss then leaves
// nothing behind), else named from the start. keeper is a second
// descriptor of it, which holds its lock past the close that reports the
// write's last failure and gives the unnamed file its name.
struct Temporary {
    int fd = -1;
    int keeper = -1;
    std::string name;  // empty while unnamed
};

unsigned g_temporaries = 0;  // makes each temporary's name new

bool unnamed_files_usable() { return ::access("/proc/self/fd", X_OK) == 0; }

// Opens the temporary in dir; false with errno on failure.
bool open_temporary(const std::string& dir, const std::string& base, Temporary& t) {
    // Mode 0666 lets the umask decide, as for any file the user creates.
    if (unnamed_files_usable()) {
        t.fd = retrying([&] {
            return injected(FileCall::open) ? -1 : ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        });
        // Older kernels and file systems without unnamed files say so with
        // one of these; the named temporary does the same work.
        if (t.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    }
    for (int attempt = 0; t.fd < 0 && attempt < 100; ++attempt) {
        t.name = temporary_name(dir, base, ++g_temporaries);
        t.fd = retrying([&] {
            return injected(FileCall::open) ? -1
                                            : ::open(t.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (t.fd < 0 && errno != EEXIST) return false;
    }
    if (t.fd < 0) {
        t.name.clear();
        errno = EEXIST;
        return false;
    }
    lock_temporary(t.fd);
    t.keeper = ::fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
    if (t.keeper < 0) {
        const int err = errno;
        ::close(t.fd);
        if (!t.name.empty()) ::unlink(t.name.c_str());
        errno = err;
        return false;
    }
    return true;
}

// Links the unnamed temporary in under name; 0 or the errno.
int link_temporary(const Temporary& t, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(t.keeper);
    const int r = retrying([&] {
        return injected(FileCall::link) ? -1
                                        : ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    });
    return r == 0 ? 0 : errno;
}

// Gives the unnamed temporary a name of its own beside the file, as rename
// needs one; a named temporary has it already.
int name_temporary(const std::string& dir, const std::string& base, Temporary& t) {
    if (!t.name.empty()) return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_name(dir, base, ++g_temporaries);
        const int err = link_temporary(t, name);
        if (err == 0) t.name = name;
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Puts the finished temporary in place: over target, or, with no_replace,
// only where nothing of that name exists (a link cannot replace; a file
// system without links is asked to rename without replacing).
int put_in_place(Temporary& t, const std::string& target, bool no_replace) {
    if (!no_replace) {
        const int r = retrying([&] { return injected(FileCall::rename) ? -1 : ::rename(t.name.c_str(), target.c_str()); });
        if (r == 0) t.name.clear();
        return r == 0 ? 0 : errno;
    }
    if (t.name.empty()) return link_temporary(t, target);
    int r = retrying([&] { return injected(FileCall::link) ? -1 : ::link(t.name.c_str(), target.c_str()); });
    if (r != 0 && errno == EEXIST) return EEXIST;
    if (r != 0) {
        r = retrying([&] {
            return injected(FileCall::rename)
                       ? -1
                       : ::renameat2(AT_FDCWD, t.name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        });
        if (r == 0) t.name.clear();
        return r == 0 ? 0 : errno;
    }
    return 0;  // the temporary's own name is removed with it
}

// Closes the writing descriptor; the failure of its close, if any. A close
// that a signal interrupted has still closed it on Linux, and the bytes
// are on the disk already, so that is no failure.
int close_writer(Temporary& t) {
    const bool fails = injected(FileCall::close);
    const int injected_err = errno;
    int err = ::close(t.fd) != 0 ? errno : 0;
    t.fd = -1;
    if (fails) err = injected_err;
    return err == EINTR ? 0 : err;
}

void release_temporary(Temporary& t) {
    if (t.fd >= 0) ::close(t.fd);
    if (!t.name.empty()) retrying([&] { return ::unlink(t.name.c_str()); });
    if (t.keeper >= 0) ::close(t.keeper);
    t = Temporary{};
}

void sync_dir(const std::string& dir) {
    const int fd = retrying([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return;
    retrying([&] { return ::fsync(fd); });
    ::close(fd);
}

FileResult not_a_regular_file() {
    FileResult r = failure(EINVAL, true);
    r.not_regular = true;
    return r;
}

FileResult write_through_temporary(const std::string& path, const uint8_t* data, size_t size, bool no_replace) {
    EndSignalsHeld held;
    std::string target = path;
    if (!no_replace)
        if (const int err = follow_links(path, target)) return failure(err, true);
    struct stat old {};
    // Even a dangling link of that name is not replaced by a new file.
    if (no_replace && ::lstat(target.c_str(), &old) == 0) return failure(EEXIST, true);
    const bool had_old = !no_replace && ::stat(target.c_str(), &old) == 0;
    if (had_old && S_ISDIR(old.st_mode)) return failure(EISDIR, true);
    // A device or a pipe is not the program's to replace by a file.
    if (had_old && !S_ISREG(old.st_mode)) return not_a_regular_file();

    const std::string dir = parent_of(target);
    const std::string base = base_of(target);
    remove_stale_temporaries(dir);
    Temporary t;
    if (!open_temporary(dir, base, t)) return failure(errno, true);
    // A read-only file is replaced by a writable one, as DOS clears the
    // read-only attribute before writing; owner and other bits are kept.
    if (had_old) {
        // Only a privileged writer can give the file back to its owner;
        // anyone else keeps it as their own.
        [[maybe_unused]] int given = ::fchown(t.fd, old.st_uid, old.st_gid);
        ::fchmod(t.fd, (old.st_mode & 07777) | S_IWUSR);
    }
    int err = 0;
    if (!write_all(t.fd, data, size) ||
        retrying([&] { return injected(FileCall::fsync) ? -1 : ::fsync(t.fd); }) != 0)
        err = errno;
    if (err == 0 && !no_replace) err = name_temporary(dir, base, t);
    // The descriptor is closed even when its close is to fail.
    const int close_err = close_writer(t);
    if (err == 0) err = close_err;
    if (err == 0) err = put_in_place(t, target, no_replace);
    release_temporary(t);
    if (err != 0) return failure(err, true);
    sync_dir(dir);
    return success();
}

}  // namespace

void remove_stale_temporaries(const std::string& dir) {
    const std::string at = dir.empty() ? "." : dir;
    DIR* d = nullptr;
    retrying([&] {
        d = ::opendir(at.c_str());
        return d ? 0 : -1;
    });
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const pid_t owner = temporary_owner(name);
        if (owner == 0 || writer_alive(owner)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (temporary_locked(::dirfd(d), name)) continue;
        retrying([&] { return ::unlinkat(::dirfd(d), name.c_str(), 0); });
    }
    ::closedir(d);
}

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
    if (retrying([&] { return ::unlink(path.c_str()); }) != 0) return failure(errno, true);
    return success();
}

uint64_t free_bytes(const std::string& dir) {
    struct statvfs vfs {};
    if (injected(FileCall::free_space)) return 0;
    if (retrying([&] { return ::statvfs(dir.empty() ? "." : dir.c_str(), &vfs); }) != 0) return 0;
    return uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
}

std::vector<std::string> list_dir(const std::string& dir, FileResult* result) {
    std::vector<std::string> names;
    DIR* d = nullptr;
    retrying([&] {
        d = ::opendir(dir.empty() ? "." : dir.c_str());
        return d ? 0 : -1;
    });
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
