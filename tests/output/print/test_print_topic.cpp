// Printing a general help topic from the page viewer to a file printer
// sink: the question, the pages and their headings byte for byte, and the
// date line on the 12-hour clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/printer.h"
#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

constexpr char kEnd[] = "\n\r";  // line feed before carriage return

struct PrintRun : ProgramRun {
    // Left open on purpose: the scripts end in help, where printing starts.
    PrintRun() { leftovers = leaves_windows_open; }

    std::string sink;
    void SetUp() override {
        ProgramRun::SetUp();
        sink = (dir.path / "printer.out").string();
        setenv("VRD72M_PRINTER", sink.c_str(), 1);
    }
    void TearDown() override { unsetenv("VRD72M_PRINTER"); }
    // A first help file whose topic 0 has `lines` text lines.
    void topic_of(int lines) {
        std::string hlp = std::string(1, '\0') + "Printed topic\r\n";
        for (int i = 0; i < lines; ++i) hlp += "text " + std::to_string(i) + "\r\n";
        write_file_bytes((dir.path / "VRD72M_1.HLP").string(), hlp);
    }
    // Help menu, its first topic, F5, Yes, the completion notice, Esc.
    void print(const char* clock = "2026-02-03 09:05:07") {
        run("Enter Alt Left Enter F5 \"y\" snap Enter Esc", {"--clock", clock});
    }
    std::string printed() const { return read_file_bytes(sink); }
    // Whether snapshot n shows text on any row.
    bool shows(int n, const std::string& text) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

std::string heading(int page, const char* date) {
    return std::string(5, ' ') + "<< HALVERN VRD-72M Radio Programming Software >>" + kEnd + std::string(65, ' ') +
           "Page : " + std::to_string(page) + kEnd + kEnd + std::string(48, ' ') + date + kEnd + kEnd +
           std::string(8, ' ') + "Printed topic" + kEnd + kEnd;
}

std::string text_lines(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += "text " + std::to_string(i) + kEnd;
    return s;
}

constexpr char kDate[] = "Feb. 3 2026\t 9:05 AM";

// 30 lines fit one page; 54 fill it exactly and end with one form feed;
// 60 go on under a second heading.
TEST_F(PrintRun, PagesOfFiftyFourLinesUnderTheirHeadings) {
    struct Case {
        int lines;
        std::string bytes;
    } cases[] = {
        {30, heading(1, kDate) + text_lines(0, 30) + "\f"},
        {54, heading(1, kDate) + text_lines(0, 54) + "\f"},
        {60, heading(1, kDate) + text_lines(0, 54) + "\f" + heading(2, kDate) + text_lines(54, 60) + "\f"},
    };
    for (const Case& c : cases) {
        fs::remove(sink);
        topic_of(c.lines);
        print();
        EXPECT_EQ(printed(), c.bytes) << c.lines << " lines";
    }
}

TEST_F(PrintRun, DateLineOnTheTwelveHourClock) {
    struct Case {
        const char* clock;
        const char* date;
    } cases[] = {
        {"2026-01-09 00:05:00", "Jan. 9 2026\t 0:05 AM"},
        {"2026-05-31 12:30:00", "May  31 2026\t12:30 PM"},
        {"2026-12-01 13:07:59", "Dec. 1 2026\t 1:07 PM"},
    };
    topic_of(2);
    for (const Case& c : cases) {
        fs::remove(sink);
        print(c.clock);
        EXPECT_EQ(printed(), heading(1, c.date) + text_lines(0, 2) + "\f") << c.clock;
    }
}

TEST_F(PrintRun, AnsweringNoPrintsNothingAndLeavesThePage) {
    topic_of(2);
    run("Enter Alt Left Enter snap F5 \"n\" snap");
    EXPECT_FALSE(fs::exists(sink));
    EXPECT_EQ(snap(2), snap(1));
}

TEST_F(PrintRun, APrinterNotReadyIsAskedForAgainUntilTheAnswerIsNo) {
    topic_of(2);
    setenv("VRD72M_PRINTER", (dir.path / "no such dir" / "out").c_str(), 1);
    run("Enter Alt Left Enter F5 \"y\" snap \"y\" snap \"n\" snap");
    for (int n : {1, 2}) EXPECT_TRUE(shows(n, "Printer off line. Retry?")) << "snap " << n;
    EXPECT_NE(snap(3)[1].find("< Printed topic >"), std::string::npos);
}

// A reader that comes after three seconds unless the run is over, and
// then takes everything, so that a run waiting for a FIFO ends.
struct LateReader {
    std::promise<void> over;
    std::thread thread;
    LateReader(const std::string& fifo, int reader) {
        thread = std::thread([fifo, reader, done = over.get_future()] {
            if (done.wait_for(std::chrono::seconds(3)) != std::future_status::timeout) return;
            const int fd = reader >= 0 ? reader : ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            char buf[4096];
            while (done.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout)
                while (::read(fd, buf, sizeof buf) > 0) {
                }
            if (fd != reader) ::close(fd);
        });
    }
    ~LateReader() {
        over.set_value();
        thread.join();
    }
    LateReader(const LateReader&) = delete;
    LateReader& operator=(const LateReader&) = delete;
};

// A FIFO that nobody reads is not ready at once; one whose reader stops
// taking the pages (here past its one page of buffer) is asked about the
// same way after the stall time, and nothing is said to be printed.
// A print command that fails is a printer that is not ready, and the
// question says what the command said; one that works gets the completed
// box alone, with the wait box gone.
TEST_F(PrintRun, AFailingCommandIsNotReadyWithItsErrorAndAWorkingOneEndsInOneBox) {
    topic_of(2);
    setenv("VRD72M_PRINTER", "|cat >/dev/null; echo 'lp: The printer does not exist.' >&2; exit 1", 1);
    run("Enter Alt Left Enter F5 \"y\" snap \"n\"");
    EXPECT_TRUE(shows(1, "Printer off line. Retry?"));
    EXPECT_TRUE(shows(1, "lp: The printer does not exist."));

    setenv("VRD72M_PRINTER", ("|cat > '" + sink + "'").c_str(), 1);
    run("Enter Alt Left Enter F5 \"y\" snap Enter");
    EXPECT_TRUE(shows(1, "Printing completed."));
    for (const std::string& line : snap(1)) {
        // Two boxes' corners on one row: the wait box left under the other.
        for (const char* corner : {"\u2554", "\u255a"}) {
            const size_t first = line.find(corner);
            EXPECT_TRUE(first == std::string::npos || line.find(corner, first + 1) == std::string::npos) << line;
        }
    }
    EXPECT_FALSE(printed().empty());
}

TEST_F(PrintRun, AFifoThatIsNotReadIsAPrinterNotReady) {
    topic_of(600);
    const std::string fifo = (dir.path / "lp.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    setenv("VRD72M_PRINTER", fifo.c_str(), 1);
    plat::printer_stall_time(100);
    for (bool reader_open : {false, true}) {
        SCOPED_TRACE(reader_open ? "a reader that stalls" : "no reader");
        const int reader = reader_open ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (reader_open) {
            ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
        }
        {
            LateReader late(fifo, reader);
            run("Enter Alt Left Enter F5 \"y\" snap \"n\" snap");
        }
        if (reader >= 0) ::close(reader);
        EXPECT_TRUE(shows(1, "Printer off line. Retry?"));
        EXPECT_FALSE(shows(1, "Printing completed"));
        EXPECT_NE(snap(2)[1].find("< Printed topic >"), std::string::npos);
    }
    plat::printer_stall_time(0);
}

}  // namespace
}  // namespace vrd
