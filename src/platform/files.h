// Files the way the program's DOS services see them: names looked up
// case-insensitively, failures sorted into the three critical-error
// classes, and files replaced by writing a temporary file in the same
// directory and renaming it over the old one. A call that a signal
// interrupts is made again, never taken for a failure of the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrd::plat {

// Critical-error classes: 1 write-protected, 2 not ready, 3 any other.
// A missing file is never a critical error (class 0).
enum CritClass : uint8_t { crit_none = 0, crit_write_protected = 1, crit_not_ready = 2, crit_other = 3 };

CritClass crit_class_of(int err, bool writing);

// A directory text as the user typed it, made native: backslashes become
// "/", a leading "~" the home directory, a trailing separator is dropped.
std::string native_dir(const std::string& dir);

// dir joined with name; when no file of exactly that name exists, an
// existing entry that matches it case-insensitively is used instead.
std::string find_file(const std::string& dir, const std::string& name);

struct FileResult {
    bool ok = false;
    CritClass crit = crit_none;
    bool missing = false;  // ENOENT
    int err = 0;           // the errno of a failure, for messages
    bool cut = false;      // read: the file goes on past kReadLimit
    bool not_regular = false;  // write: the file there is a device or a pipe
};

// Files are read up to this many bytes and one more, so that a file too
// large for any of the program's formats is seen as such without being
// held whole.
constexpr size_t kReadLimit = 1 << 20;

// Reads the whole file (see kReadLimit). Text mode drops a carriage return
// before a line feed.
FileResult read_file(const std::string& path, std::vector<uint8_t>& out, bool text_mode = false);

// A file call as every file operation of the program makes it: the
// critical-error code (the caller's byte, none when null) is cleared before
// the call and holds the class of its failure after. The caller's rule
// show, when given, shows a class that is set, and the code is cleared
// again; without it the class stays for the caller to hand on.
template <class Call>
FileResult critical_call(uint8_t* code, void (*show)(uint8_t), Call call) {
    if (code) *code = crit_none;
    const FileResult r = call();
    if (code) *code = r.crit;
    if (show && r.crit != crit_none) {
        show(r.crit);
        if (code) *code = crit_none;
    }
    return r;
}

// Replaces path with data: a temporary file beside it is written, flushed
// and renamed over it, so a failure leaves the old file as it was. The
// temporary has no name until it is complete where the file system allows
// (so a kill or a power loss leaves nothing), and its directory is swept
// of temporaries left over first. An existing read-only file is made
// writable first. A symbolic link stays: the file it leads to is replaced,
// in that file's directory. Only a regular file is replaced; a device or a
// pipe there (after the links) is left alone and the write fails
// (not_regular, class 3).
FileResult write_file(const std::string& path, const uint8_t* data, size_t size);

// Removes from dir the temporaries of write_file and write_new_file
// (".NAME.PID.N.tmp", regular files only) whose writer is gone: a killed
// process or a power loss left them. A temporary of a live process, or
// one that its writer holds locked (a writer on another machine sharing
// the directory), stays.
void remove_stale_temporaries(const std::string& dir);

// A regular file (or a link to one) of that name: directories, devices and
// pipes are no files of the program's.
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
// ok for a directory; a path that names nothing, or leads through a file,
// is missing; any other failure (a parent that may not be searched, a loop
// of links) has its critical-error class.
FileResult dir_status(const std::string& path);
FileResult delete_file(const std::string& path);

// Free bytes for an unprivileged writer of dir; 0 when unknown.
uint64_t free_bytes(const std::string& dir);

// Writes data as a new file at path, as write_file does, but never over
// an existing one: when path exists (or comes to exist meanwhile) nothing
// is replaced and the result fails with EEXIST.
FileResult write_new_file(const std::string& path, const uint8_t* data, size_t size);

// Directory names, not sorted (the caller orders them). A directory that
// cannot be read gives no names, and its failure in result when asked.
std::vector<std::string> list_dir(const std::string& dir, FileResult* result = nullptr);

std::string exe_dir();      // the directory holding the executable
// Where the shipped files are: the executable's directory when it holds
// the file named marker (a build tree), else ../share/vrd72m beside it
// when that is a directory (an installed program, bin/ and
// share/vrd72m/), else the executable's directory.
std::string install_dir(const std::string& marker);
std::string current_dir();
std::string home_dir();

// Test hook: the next write of a temporary file fails with this errno (0
// clears).
void inject_write_failure(int err);

// Test hook, for the calls that replacing a file and the free-space check
// make: the n-th call of that kind from now on (1 the next one) fails with
// err. A new injection replaces the last; n 0 clears it.
enum class FileCall : uint8_t { open, write, fsync, rename, close, free_space, link };
void inject_failure(FileCall call, int n, int err);
// Whether the injected failure has happened.
bool injected_failure_fired();

}  // namespace vrd::plat
