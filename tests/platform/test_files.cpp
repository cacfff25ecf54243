#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace vrd::plat {
namespace {

namespace fs = std::filesystem;

// Goes round write_file, so a test's starting files do not depend on the code being tested. The
// stream is a temporary, closed and flushed when the statement ends.
void make_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed read
// the comparison goes on with whatever `out` holds.
std::string contents(const fs::path& p) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(read_file(p.string(), out).ok) << p;
    return std::string(out.begin(), out.end());
}

// Makes a failed result without touching the disk. The code is classed as a write, which matters
// for EACCES.
FileResult failure_of(int err) {
    FileResult r;
    r.err = err;
    r.crit = crit_class_of(err, true);
    return r;
}

// Passes the length along, so zero bytes inside the text and an empty text reach write_file as
// they are.
FileResult write(const fs::path& p, const std::string& bytes) {
    return write_file(p.string(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Masks off the file type and keeps the permission bits. The zeroed struct makes a failed stat
// come out as mode 0.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Counts every name in the directory, so a temporary file left beside the target shows up as one
// too many.
size_t entries(const fs::path& dir) { return list_dir(dir.string()).size(); }

std::set<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names = list_dir(dir.string());
    return {names.begin(), names.end()};
}

// The pid of a process that has ended.
pid_t ended_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs write_file in a child that the file size limit kills in the middle
// of writing its temporary (SIGXFSZ), as a kill -9 or a power loss would
// stop it; before, an injected failure of that child's first file call.
void write_killed(const fs::path& p, FileCall call = FileCall::free_space, int err = 0) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit no_core{0, 0}, small{1000, 1000};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_FSIZE, &small);
        inject_failure(call, err ? 1 : 0, err);
        write(p, std::string(5000, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the child was not stopped mid-write";
}

// EACCES is the one code here whose class depends on the direction: write protected when writing,
// other when reading. ENOENT and 0 have no critical class, so a missing file must be recognised in
// another way.
TEST(Files, CriticalErrorClassesComeFromErrno) {
    struct Case {
        int err;
        bool writing;
        CritClass crit;
    } cases[] = {
        {EROFS, false, crit_write_protected}, {EROFS, true, crit_write_protected},
        {EACCES, true, crit_write_protected}, {EACCES, false, crit_other},
        {ENOMEDIUM, false, crit_not_ready},   {ENXIO, true, crit_not_ready},
        {ENODEV, false, crit_not_ready},      {EIO, true, crit_not_ready},
        {ENOSPC, true, crit_other},           {EISDIR, false, crit_other},
        {EPERM, true, crit_other},            {ENOENT, false, crit_none},
        {ENOENT, true, crit_none},            {0, true, crit_none},
    };
    for (const Case& c : cases) EXPECT_EQ(crit_class_of(c.err, c.writing), c.crit) << c.err << " " << c.writing;
}

// The code is cleared before the call; a caller with a showing rule sees
// the class shown and the code cleared, one without keeps the class.
TEST(Files, CriticalCallsKeepTheCodeAsTheFileOperationsDo) {
    // Static, so that `show` can use it without a capture and still convert to a plain function
    // pointer. It outlives the test, hence the clear.
    static std::vector<int> shown;
    shown.clear();
    const auto show = [](uint8_t c) { shown.push_back(c); };
    const auto fails = [] { return failure_of(EROFS); };
    // Starts at a class other than none; otherwise the check inside the call could not tell that
    // the code was cleared.
    uint8_t code = crit_other;
    EXPECT_TRUE(critical_call(&code, show, [&] {
                    EXPECT_EQ(code, crit_none);
                    return FileResult{true};
                }).ok);
    EXPECT_EQ(code, crit_none);
    // The returned result still carries the class after it was shown and the code cleared.
    EXPECT_EQ(critical_call(&code, show, fails).crit, crit_write_protected);
    EXPECT_EQ(code, crit_none);
    EXPECT_EQ(shown, std::vector<int>{crit_write_protected});
    critical_call(&code, nullptr, fails);
    EXPECT_EQ(code, crit_write_protected);
    // With no code and no showing rule the class is found in the result alone. The count below
    // stays at 1 because neither call without a rule reached `show`.
    EXPECT_EQ(critical_call(nullptr, nullptr, fails).crit, crit_write_protected);
    EXPECT_EQ(shown.size(), 1u);
}

// Backslashes become slashes and trailing ones are dropped, but a text of slashes only must keep
// one: "//" gives "/", not "". A tilde stands for the home directory only when alone or followed
// by a slash, so "~other/x" is left as typed.
TEST(Files, DirectoryTextsAreMadeNative) {
    std::string home = home_dir();
    struct Case {
        std::string typed, native;
    } cases[] = {
        {"C:\\VRD72M\\DATA\\", "C:/VRD72M/DATA"},
        {"data\\", "data"},
        {"/", "/"},
        {"\\", "/"},
        {"//", "/"},
        {"/srv/radios//", "/srv/radios"},
        {"~", home},
        {"~/data/", home + "/data"},
        {"~other/x", "~other/x"},
        {".", "."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(native_dir(c.typed), c.native) << c.typed;
}

// Both.dat and BOTH.DAT must exist side by side, so this needs a file system that tells case
// apart.
TEST(Files, NamesAreFoundIgnoringCaseExactNameFirst) {
    TempDir dir;
    make_file(dir.path / "vrd72m.lng", "lower");
    make_file(dir.path / "Both.dat", "mixed");
    make_file(dir.path / "BOTH.DAT", "upper");
    std::string d = dir.path.string();
    EXPECT_EQ(find_file(d, "VRD72M.LNG"), d + "/vrd72m.lng");
    EXPECT_EQ(find_file(d + "/", "Vrd72m.Lng"), d + "/vrd72m.lng");
    EXPECT_EQ(find_file(d, "BOTH.DAT"), d + "/BOTH.DAT");
    EXPECT_EQ(find_file(d, "both.dat"), d + "/BOTH.DAT");  // several: always the same one
    EXPECT_EQ(find_file(d, "NEW.DAT"), d + "/NEW.DAT");   // files created get the name as given
    // A directory that does not exist is no error here: the name is joined on as given, and
    // opening it is what fails later.
    EXPECT_EQ(find_file(d + "/nowhere", "X.DAT"), d + "/nowhere/X.DAT");
    CurrentDir here(dir.path);
    // An empty directory means the current one, and the name comes back without a leading "./" or
    // slash.
    EXPECT_EQ(find_file("", "VRD72M.LNG"), "vrd72m.lng");
}

TEST(Files, ReadingGivesBytesOrAClearFailure) {
    TempDir dir;
    make_file(dir.path / "t.txt", "a\r\nb\r\r\nc\r");
    EXPECT_EQ(contents(dir.path / "t.txt"), "a\r\nb\r\r\nc\r");
    std::vector<uint8_t> out;
    // The last argument asks for text: a CR directly before a LF is dropped, and only that one. So
    // "b\r\r\n" becomes "b\r\n", and the lone CR at the end stays.
    ASSERT_TRUE(read_file((dir.path / "t.txt").string(), out, true).ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "a\nb\r\nc\r");

    FileResult missing = read_file((dir.path / "none").string(), out);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.crit, crit_none);

    // A directory exists, so it is not `missing`; it fails with a critical class instead.
    FileResult directory = read_file(dir.path.string(), out);
    EXPECT_FALSE(directory.ok);
    EXPECT_FALSE(directory.missing);
    EXPECT_EQ(directory.crit, crit_other);
}

// Nothing the program reads is near a megabyte: a larger file, or a
// device that never ends, is read just far enough to be seen as too large.
TEST(Files, ReadingStopsPastTheLimit) {
    std::vector<uint8_t> out;
    const FileResult r = read_file("/dev/zero", out);
    // A cut read still counts as ok, so a caller that cares must look at `cut` itself.
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.cut);
    EXPECT_GT(out.size(), kReadLimit);
    // The reader may overshoot the limit, but by no more than 65536 bytes.
    EXPECT_LE(out.size(), kReadLimit + 65536);
    EXPECT_FALSE(read_file("/dev/null", out).cut);
}

TEST(Files, WritingReplacesTheFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    fs::path p = dir.path / "VRD72M.BK";
    // Fixes the mask so that the mode of a new file is predictable: 0666 without 022 is 0644.
    mode_t mask = ::umask(022);
    // The length is given because the text holds a zero byte: 3 + 1 + 4 = 8.
    ASSERT_TRUE(write(p, std::string("new\0file", 8)).ok);
    EXPECT_EQ(contents(p), std::string("new\0file", 8));
    EXPECT_EQ(mode_of(p), 0644u);
    ASSERT_TRUE(write(p, "second").ok);
    EXPECT_EQ(contents(p), "second");
    ASSERT_TRUE(write(p, "").ok);
    EXPECT_EQ(contents(p), "");

    // A read-only file is replaced by a writable one with its other bits.
    ::chmod(p.c_str(), 0440);
    ASSERT_TRUE(write(p, "was read-only").ok);
    EXPECT_EQ(contents(p), "was read-only");
    // 0440 gains the owner's write bit 0200 and becomes 0640. A file made afresh under this mask
    // would have had 0644.
    EXPECT_EQ(mode_of(p), 0640u);
    ::umask(mask);
    EXPECT_EQ(entries(dir.path), 1u);
}

TEST(Files, WritingThroughALinkKeepsTheLink) {
    TempDir dir;
    make_file(dir.path / "real.dat", "old");
    // The link's target is relative, so it has to be resolved from the link's directory, not the
    // current one.
    fs::create_symlink("real.dat", dir.path / "link.dat");
    ASSERT_TRUE(write(dir.path / "link.dat", "new").ok);
    // A rename onto the link's own name would have left a plain file here and the old bytes in
    // real.dat.
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.dat"));
    EXPECT_EQ(contents(dir.path / "real.dat"), "new");
}

// A link is followed to the file it leads to, which is replaced in its
// own directory; a link that leads nowhere yet names the file to create.
TEST(Files, WritingThroughLinksReplacesTheFileWhereItIs) {
    TempDir dir;
    fs::create_directory(dir.path / "elsewhere");
    make_file(dir.path / "elsewhere" / "real.dat", "old");
    fs::create_symlink("elsewhere/real.dat", dir.path / "first.dat");
    fs::create_symlink("first.dat", dir.path / "second.dat");
    ASSERT_TRUE(write(dir.path / "second.dat", "new").ok);
    EXPECT_TRUE(fs::is_symlink(dir.path / "second.dat"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "first.dat"));
    EXPECT_EQ(contents(dir.path / "elsewhere" / "real.dat"), "new");
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"elsewhere", "first.dat", "second.dat"}));
    EXPECT_EQ(names_in(dir.path / "elsewhere"), std::set<std::string>{"real.dat"});

    fs::create_symlink("elsewhere/made.dat", dir.path / "dangling.dat");
    ASSERT_TRUE(write(dir.path / "dangling.dat", "made").ok);
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.dat"));
    EXPECT_EQ(contents(dir.path / "elsewhere" / "made.dat"), "made");

    fs::create_symlink("loop.dat", dir.path / "loop.dat");
    const FileResult loop = write(dir.path / "loop.dat", "x");
    EXPECT_FALSE(loop.ok);
    EXPECT_EQ(loop.crit, crit_other);
    EXPECT_TRUE(fs::is_symlink(dir.path / "loop.dat"));
}

// A device or a pipe, named or reached through links, is no file of the
// program's: the write fails as a critical error and the node stays.
TEST(Files, WritingRefusesWhatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir.path / "PIPE.DAT");
    fs::create_symlink("PIPE.DAT", dir.path / "CHAIN.DAT");
    ASSERT_EQ(::mkfifo((dir.path / "FIFO.DAT").c_str(), 0600), 0);
    std::vector<std::string> writes = {"PIPE.DAT", "CHAIN.DAT", "FIFO.DAT"};
    // Only root may make a device node; a link to one of the system's
    // would be replaced before the mend, so the test makes its own.
    const bool device = ::mknod((dir.path / "zero").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;
    if (device) {
        fs::create_symlink("zero", dir.path / "ZERO.DAT");
        writes.push_back("ZERO.DAT");
    }
    const std::set<std::string> before = names_in(dir.path);
    for (const std::string& name : writes) {
        SCOPED_TRACE(name);
        const FileResult r = write(dir.path / name, "data");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.not_regular);
        EXPECT_EQ(r.crit, crit_other);
    }
    EXPECT_TRUE(fs::is_fifo(dir.path / "pipe"));
    EXPECT_TRUE(fs::is_fifo(dir.path / "FIFO.DAT"));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(dir.path / "zero"));
    }
    EXPECT_EQ(names_in(dir.path), before);
    if (!device) GTEST_SKIP() << "the character device needs root; the FIFOs were checked";
}

// A signal that interrupts a call of the write (a resize, a stop, a
// continue) is no disk failure: the call is made again. A close that a
// signal interrupted has closed all the same.
TEST(Files, InterruptedCallsAreMadeAgain) {
    TempDir dir;
    const fs::path p = dir.path / "RADIO.DAT";
    const fs::path fresh = dir.path / "RESCUE01.DAT";
    for (FileCall call : {FileCall::open, FileCall::write, FileCall::fsync, FileCall::link, FileCall::close,
                          FileCall::rename}) {
        SCOPED_TRACE(int(call));
        make_file(p, "old");
        inject_failure(call, 1, EINTR);
        const FileResult r = write(p, "new");
        EXPECT_TRUE(r.ok) << r.err;
        EXPECT_EQ(contents(p), "new");

        fs::remove(fresh);
        inject_failure(call, 1, EINTR);
        EXPECT_TRUE(write_new_file(fresh.string(), reinterpret_cast<const uint8_t*>("new"), 3).ok);
        EXPECT_EQ(contents(fresh), "new");
        EXPECT_EQ(entries(dir.path), 2u);
    }
    inject_failure(FileCall::open, 0, 0);
}

// A writer killed in the middle of its temporary (or a power loss) leaves
// nothing where the file system has unnamed files; where it has none, the
// temporary it left is removed by the next write to that directory.
TEST(Files, AKilledWriteLeavesNoTemporary) {
    TempDir dir;
    const fs::path p = dir.path / "VRD72M.DAT";
    make_file(p, "old");
    write_killed(p);
    EXPECT_EQ(names_in(dir.path), std::set<std::string>{"VRD72M.DAT"});
    EXPECT_EQ(contents(p), "old");

    write_killed(p, FileCall::open, EOPNOTSUPP);  // no unnamed files here
    EXPECT_EQ(entries(dir.path), 2u);
    EXPECT_EQ(contents(p), "old");
    make_file(dir.path / "OTHER.DAT", "o");
    ASSERT_TRUE(write(dir.path / "OTHER.DAT", "new").ok);
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"OTHER.DAT", "VRD72M.DAT"}));
}

// What the sweep removes: regular files of the temporaries' exact pattern
// whose writer is gone. A live writer's, a locked one (a writer elsewhere
// whose pid means nothing here), and any other name or kind of entry stay.
TEST(Files, LeftOverTemporariesOfEndedWritersAreRemoved) {
    TempDir dir;
    const std::string gone = std::to_string(ended_pid());
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    const std::vector<std::string> stale = {
        ".VRD72M.DAT." + gone + ".1.tmp",
        ".VRD72M.BK." + gone + ".17.tmp",
        ".radio.v2.dat." + gone + ".3.tmp",
        ".VRD72M.TMP." + own + ".4.tmp",  // an earlier process of this pid
    };
    const std::vector<std::string> kept = {
        ".VRD72M.DAT." + alive + ".1.tmp",
        ".VRD72M.DAT." + gone + ".1.tmp.bak",
        "VRD72M.DAT." + gone + ".1.tmp",
        ".VRD72M.DAT." + gone + ".tmp",
        "." + gone + ".1.tmp",
        ".VRD72M.DAT.0" + gone + ".1.tmp",
        ".VRD72M.DAT." + gone + ".1x.tmp",
        ".VRD72M.DAT.99999999999.1.tmp",
        ".LOCKED.DAT." + gone + ".2.tmp",
    };
    for (const std::string& n : stale) make_file(dir.path / n, "left");
    for (const std::string& n : kept) make_file(dir.path / n, "kept");
    fs::create_directory(dir.path / (".DIR.DAT." + gone + ".1.tmp"));
    fs::create_symlink("VRD72M.DAT", dir.path / (".LINK.DAT." + gone + ".1.tmp"));
    const int locked = ::open((dir.path / kept.back()).c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(locked, F_OFD_SETLK, &lock), 0);

    ASSERT_TRUE(write(dir.path / "VRD72M.DAT", "new").ok);
    ::close(locked);
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"VRD72M.DAT", ".DIR.DAT." + gone + ".1.tmp", ".LINK.DAT." + gone + ".1.tmp"});
    EXPECT_EQ(names_in(dir.path), expected);

    // At start-up the program sweeps where it writes without writing.
    make_file(dir.path / stale[0], "left");
    remove_stale_temporaries(dir.path.string());
    EXPECT_FALSE(fs::exists(dir.path / stale[0]));
}

TEST(Files, FailedWriteLeavesTheOldFileByteForByte) {
    TempDir dir;
    fs::path p = dir.path / "RADIO.DAT";
    const std::string old("\x00\xFF old data \r\n", 14);
    make_file(p, old);
    struct Case {
        int err;
        CritClass crit;
    } cases[] = {{EIO, crit_not_ready}, {EROFS, crit_write_protected}, {EACCES, crit_write_protected},
                 {ENOSPC, crit_other}, {EAGAIN, crit_other}, {EFBIG, crit_other}};
    for (const Case& c : cases) {
        // Set again on each round, since one injection covers one write.
        inject_write_failure(c.err);
        FileResult r = write(p, "replacement");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.crit, c.crit) << c.err;
        EXPECT_EQ(contents(p), old);
        EXPECT_EQ(entries(dir.path), 1u);
    }
    EXPECT_TRUE(write(p, "now it works").ok);  // the failure was for one write only

    FileResult onto_dir = write(dir.path, "x");
    EXPECT_FALSE(onto_dir.ok);
    EXPECT_EQ(onto_dir.crit, crit_other);
    // A missing directory on the way is reported as `missing`, like a missing file.
    FileResult no_dir = write(dir.path / "nowhere" / "X.DAT", "x");
    EXPECT_FALSE(no_dir.ok);
    EXPECT_TRUE(no_dir.missing);
}

TEST(Files, ReadOnlyDirectoryIsWriteProtected) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    TempDir dir;
    fs::path p = dir.path / "RADIO.DAT";
    make_file(p, "old");
    ::chmod(dir.path.c_str(), 0555);
    // RADIO.DAT itself is writable; it is the directory that refuses new entries. The mode is
    // restored before the checks, so the directory is writable again whatever they find.
    FileResult r = write(p, "new");
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.crit, crit_write_protected);
    EXPECT_EQ(contents(p), "old");
    EXPECT_EQ(entries(dir.path), 1u);
}

TEST(Files, DeleteExistsAndList) {
    TempDir dir;
    make_file(dir.path / "A.DAT", "a");
    fs::create_directory(dir.path / "sub");
    EXPECT_TRUE(file_exists((dir.path / "A.DAT").string()));
    EXPECT_FALSE(file_exists((dir.path / "sub").string()));
    EXPECT_TRUE(dir_exists((dir.path / "sub").string()));
    EXPECT_FALSE(dir_exists((dir.path / "A.DAT").string()));
    std::vector<std::string> names = list_dir(dir.path.string());
    // list_dir promises no order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "sub"}));
    FileResult listed;
    EXPECT_TRUE(list_dir((dir.path / "none").string(), &listed).empty());
    EXPECT_TRUE(listed.missing);
    list_dir((dir.path / "A.DAT").string(), &listed);  // not a directory
    EXPECT_EQ(listed.crit, crit_other);
    ASSERT_EQ(::mkfifo((dir.path / "PIPE.DAT").c_str(), 0600), 0);
    // Only a regular file counts as existing. Opening a pipe to read could block until someone
    // writes to it.
    EXPECT_FALSE(file_exists((dir.path / "PIPE.DAT").string()));
    fs::remove(dir.path / "PIPE.DAT");

    EXPECT_TRUE(delete_file((dir.path / "A.DAT").string()).ok);
    EXPECT_FALSE(file_exists((dir.path / "A.DAT").string()));
    FileResult again = delete_file((dir.path / "A.DAT").string());
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.missing);
    EXPECT_EQ(again.crit, crit_none);
}

TEST(Files, FreeSpaceIsWhatAnUnprivilegedWriterMayUse) {
    TempDir dir;
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(dir.path.c_str(), &vfs), 0);
    uint64_t free = free_bytes(dir.path.string());
    EXPECT_GT(free, 0u);
    // f_bfree also counts blocks kept back for root, so it is an upper bound for an ordinary
    // writer.
    EXPECT_LE(free, uint64_t(vfs.f_bfree) * vfs.f_frsize);
    // A directory that cannot be examined gives 0, the same as a full disk.
    EXPECT_EQ(free_bytes((dir.path / "none").string()), 0u);
}

}  // namespace
}  // namespace vrd::plat
