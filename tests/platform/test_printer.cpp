// The printer sink: a FIFO that nobody reads is not ready at once, a
// reader gets every byte, and a reader that stalls or goes away ends the
// job as lost instead of hanging or ending the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/printer.h"
#include "support/temp_dir.h"

namespace vrd::plat {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Printer : ::testing::Test {
    TempDir dir;
    std::string fifo = (dir.path / "lp.fifo").string();
    void SetUp() override {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ::setenv("VRD72M_PRINTER", fifo.c_str(), 1);
    }
    void TearDown() override {
        printer_close();
        printer_stall_time(0);
        ::unsetenv("VRD72M_PRINTER");
    }
    int open_reader() const { return ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    static void send(const std::string& bytes) {
        printer_send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(Printer, AFifoThatNobodyReadsIsNotReadyAtOnce) {
    // A reader comes after two seconds unless the open has ended, so that
    // an open that waits for one ends too.
    std::promise<void> opened;
    std::thread late_reader([this, done = opened.get_future()] {
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) ::close(open_reader());
    });
    const Clock::time_point start = Clock::now();
    const bool ready = printer_open();
    const double waited = seconds_since(start);
    opened.set_value();
    late_reader.join();
    EXPECT_FALSE(ready);
    EXPECT_LT(waited, 1.0) << "the open waited for a reader";
}

TEST_F(Printer, AReaderGetsEveryByte) {
    const int reader = open_reader();
    ASSERT_TRUE(printer_open());
    std::string sent;
    for (int i = 0; i < 3000; ++i) sent += "line " + std::to_string(i) + "\n\r";
    std::string got;
    std::thread drain([&] {
        char buf[4096];
        ::fcntl(reader, F_SETFL, 0);
        for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    });
    send(sent.substr(0, 10));
    send(sent.substr(10));
    EXPECT_TRUE(printer_close());
    drain.join();
    ::close(reader);
    EXPECT_EQ(got, sent);
}

// A reader that takes nothing for the stall time, or goes away, loses
// the job; the program is neither stopped nor ended by SIGPIPE. (The
// stalled reader takes everything after three seconds, so that a write
// that waits for it ends.)
TEST_F(Printer, AStalledOrVanishedReaderLosesTheJobAndSaysSo) {
    printer_stall_time(100);
    for (bool vanishes : {false, true}) {
        SCOPED_TRACE(vanishes ? "vanished" : "stalled");
        const int reader = open_reader();
        ASSERT_TRUE(printer_open());
        if (vanishes) ::close(reader);
        std::promise<void> closed;
        std::thread late_drain([reader, vanishes, done = closed.get_future()] {
            if (vanishes || done.wait_for(std::chrono::seconds(3)) != std::future_status::timeout) return;
            char buf[4096];
            while (done.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout)
                while (::read(reader, buf, sizeof buf) > 0) {
                }
        });
        const Clock::time_point start = Clock::now();
        send(std::string(300000, 'x'));
        const bool delivered = printer_close();
        const double took = seconds_since(start);
        closed.set_value();
        late_drain.join();
        EXPECT_FALSE(delivered);
        EXPECT_LT(took, 2.0);
        if (!vanishes) ::close(reader);
    }
}

TEST_F(Printer, FilesAreAppendedToAndCommandsMustSucceed) {
    const std::string file = (dir.path / "printed").string();
    const std::string command = "|cat >> '" + file + "'";
    struct Case {
        std::string sink;
        bool delivered;
    } cases[] = {{file, true}, {command, true}, {"|false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sink);
        ::setenv("VRD72M_PRINTER", c.sink.c_str(), 1);
        ASSERT_TRUE(printer_open());
        send("page\f");
        EXPECT_EQ(printer_close(), c.delivered);
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "page\fpage\f");
}

// A print command's standard error and output never reach the program's
// own (the terminal); the first line of its complaint is kept for the
// not-ready question.
TEST_F(Printer, ACommandsOutputIsKeptFromTheTerminalAndItsFirstErrorLineTold) {
    const std::string captured = (dir.path / "stderr").string();
    const int saved_out = ::dup(STDOUT_FILENO), saved_err = ::dup(STDERR_FILENO);
    const int to_file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(to_file, 0);
    ::dup2(to_file, STDOUT_FILENO);
    ::dup2(to_file, STDERR_FILENO);
    struct Case {
        const char* command;
        bool delivered;
        const char* error;
    } cases[] = {
        {"|cat >/dev/null; echo 'request id is lp-7'; exit 0", true, ""},
        {"|cat >/dev/null; printf '\\n  lp: no such printer\\tnow\\nmore\\n' >&2; exit 1", false, "lp: no such printer now"},
        {"|cat </dev/null; echo 'gone' >&2; exit 3", false, "gone"},
    };
    struct Result {
        bool opened, delivered;
        std::string error;
    };
    std::vector<Result> results;
    for (const Case& c : cases) {
        ::setenv("VRD72M_PRINTER", c.command, 1);
        Result r{printer_open(), false, ""};
        send(std::string(20000, 'x'));
        r.delivered = printer_close();
        r.error = printer_error();
        results.push_back(r);
    }
    // Back to the test's own output before anything is reported.
    ::dup2(saved_out, STDOUT_FILENO);
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_out);
    ::close(saved_err);
    ::close(to_file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].command);
        EXPECT_TRUE(results[i].opened);
        EXPECT_EQ(results[i].delivered, cases[i].delivered);
        EXPECT_EQ(results[i].error, cases[i].error);
    }
    EXPECT_EQ(fs::file_size(captured), 0u);
}

}  // namespace
}  // namespace vrd::plat
