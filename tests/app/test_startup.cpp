// Start-up, the title screen, the main loop's first screen, the
// configuration file and the early exits, run in-process on key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/config_file.h"
#include "data/image.h"
#include "data/settings.h"
#include "support/program_run.h"
#include "ui/colour.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// Each test puts files into the fixture's directory, calls run() with a key script, then reads the
// exit status, the numbered screen snapshots, the program's globals and the settings file
// VRD72M.BK. Because the program runs inside the test process, g_settings, g_colours and g_edit
// can be inspected after it returns, and tests that call run() several times also rely on each
// start setting them afresh. Files must be prepared before run(), since the settings are read at
// start-up and written at shutdown. The tables of cases change one thing per row and repeat the
// same checks.
struct Startup : ProgramRun {};

std::string read_all(const fs::path& p) { return read_file_bytes(p.string()); }
void write_all(const fs::path& p, const std::string& bytes) { write_file_bytes(p.string(), bytes); }

TEST_F(Startup, TitleScreenThenTheListScreen) {
    run("snap Enter snap");
    EXPECT_EQ(status, 0);
    auto title = snap(1);
    ASSERT_EQ(title.size(), 25u);
    EXPECT_EQ(column_of(title[5], "VRD-72M RADIO PROGRAMMING SOFTWARE"), 22);
    EXPECT_EQ(column_of(title[7], "FOR QM-612/614/212/214/616/617/216/217"), 20);
    EXPECT_EQ(column_of(title[11], "VERSION    3.01"), 29);
    EXPECT_EQ(column_of(title[12], "RELEASE    05/22/2001"), 29);
    // The frame character takes three bytes in UTF-8, hence substr(0, 3). The other checks use
    // column_of, which counts screen columns: the right corner is at column 79 although its byte
    // offset is far larger.
    EXPECT_EQ(title[0].substr(0, 3), "╔");
    EXPECT_EQ(column_of(title[24], "╝"), 79);
    EXPECT_EQ(column_of(title[13], "║"), 0);

    auto list = snap(2);
    EXPECT_EQ(column_of(list[23], "[ 02/03/2026 09:05 ]"), 30);
    EXPECT_EQ(column_of(list[1], "╔"), 0);
    EXPECT_EQ(column_of(list[3], "╠"), 0);
    // Channels 1 to 16 fill rows 7 to 22, one row each.
    EXPECT_EQ(column_of(list[7], "  1"), 7);
    EXPECT_EQ(column_of(list[22], " 16"), 7);
    // The script has no quit key, so this also shows that running out of keys still goes through
    // the shutdown that writes the settings.
    EXPECT_EQ(fs::file_size(dir.path / "VRD72M.BK"), 110u);
}

TEST_F(Startup, TitleLineIsMessageZeroCentred) {
    run("snap");
    auto title = snap(1);
    std::string row = title[20];
    // The text stands between the frame's sides, centred in 78 columns.
    std::string inner = row.substr(3, row.size() - 6);
    size_t first = inner.find_first_not_of(' ');
    // A blank row would give npos, and the arithmetic below would then compare meaningless
    // numbers.
    ASSERT_NE(first, std::string::npos);
    size_t last = inner.find_last_not_of(' ');
    size_t left = first;
    size_t right = inner.size() - 1 - last;
    // An odd remainder cannot be split evenly: 33 characters in 78 columns leave 45 blanks, 22 on
    // one side and 23 on the other. The larger is put first because size_t would wrap around on a
    // negative difference.
    EXPECT_LE(left > right ? left - right : right - left, 1u) << row;
}

TEST_F(Startup, AltTogglesTheMenuBarAndTheClockStays) {
    run("Enter snap Alt snap Alt snap");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(snap(1)[0], kMenuBarLine);
    EXPECT_NE(snap(2)[0], kMenuBarLine);
    EXPECT_EQ(snap(3)[0], kMenuBarLine);
}

TEST_F(Startup, MissingOrBrokenLanguageFileEndsWithItsErrorAndKeepsTheSettings) {
    write_all(dir.path / "VRD72M.BK", "previous settings");
    fs::remove(dir.path / "VRD72M.LNG");
    run("Enter");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "\nERROR: \"VRD72M.LNG\" \n");
    EXPECT_EQ(read_all(dir.path / "VRD72M.BK"), "previous settings");

    std::string broken;
    // The NUL is added as a counted string because a literal beginning with \0 would convert to an
    // empty std::string, losing the rest of the line.
    for (int i = 0; i < 939; ++i) broken += std::string(1, '\0') + "t\r\n";
    write_all(dir.path / "VRD72M.LNG", broken);
    run("Enter");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_all(dir.path / "VRD72M.BK"), "previous settings");
}

TEST_F(Startup, UnknownScriptTokenExitsWithStatus2BeforeStarting) {
    run("Enter Bogus");
    EXPECT_EQ(status, 2);
    // A started run writes this file even when its script simply ends, so its absence shows that
    // the bad second word was found before the valid Enter could act.
    EXPECT_FALSE(fs::exists(dir.path / "VRD72M.BK"));
}

// The run goes on to its normal end (the settings are written), but what
// the snapshots lost is reported and the exit status says so.
TEST_F(Startup, ScreenFileThatCannotBeWrittenEndsWithStatus2) {
    ::testing::internal::CaptureStderr();
    // On Linux /dev/full opens normally and fails on writing with ENOSPC, so the error comes from
    // the output itself and not from opening the file.
    run("Enter snap", {"--keys", "-", "--screen", "/dev/full"});
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "vrd72m: cannot write screen file '/dev/full': No space left on device\n");
    EXPECT_TRUE(fs::exists(dir.path / "VRD72M.BK"));
}

TEST_F(Startup, CommandLineOptions) {
    struct Case {
        std::vector<std::string> args;
        // The expected flags. Words match in upper or lower case and in either order, while a
        // memmap in third place has no effect. As the last row follows one that sets both flags,
        // it also shows that they do not carry over between runs.
        uint8_t memmap, step;
    } cases[] = {
        {{}, 0, 0},
        {{"MEMMAP"}, 1, 0},
        {{"Step", "memmap"}, 1, 1},
        {{"other", "x", "memmap"}, 0, 0},
    };
    // The "--" words before them (--clock) do not count as arguments.
    for (const Case& c : cases) {
        run("", c.args);
        EXPECT_EQ(g_edit.memmap_option, c.memmap) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(g_edit.step_option, c.step) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST_F(Startup, ConfigurationFileIsAppliedAndWrittenBack) {
    // Offsets used here: 0 to 9 the colours, 10 the colour mode, 12 to 39 the data directory, 68
    // to 95 the companion directory, 98 onwards the remembered model. Mode 0, left by the zero
    // fill, selects the custom colours.
    std::string record(110, '\0');
    const char custom[10] = {0x17, 0x70, 0x30, 0x20, 0x30, 0x4F, 0x70, 0x70, 0x0E, 0x08};
    record.replace(0, 10, custom, 10);
    record.replace(12, 4, "data");
    record.replace(68, 7, "~/tools");
    record.replace(98, 8, std::string("M0614\x06\xFF\x01", 8));
    write_all(dir.path / "VRD72M.BK", record);
    run("Enter");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(g_colours.live.screen, 0x17);
    EXPECT_EQ(g_colours.live.pick, 0x4F);
    EXPECT_STREQ(g_settings.data_dir, "data");
    EXPECT_STREQ(g_settings.companion_dir, "~/tools");
    EXPECT_EQ(g_edit.mobile, 1);
    std::string written = read_all(dir.path / "VRD72M.BK");
    ASSERT_EQ(written.size(), 110u);
    // Covers the colours, the mode and the data directory with its zero padding; the next check
    // covers the companion directory and the two spare bytes after it.
    EXPECT_EQ(written.substr(0, 40), record.substr(0, 40));
    EXPECT_EQ(written.substr(68, 30), record.substr(68, 30));
    EXPECT_EQ(written.substr(99, 4), "0614");  // the remembered model came back
}

TEST_F(Startup, BuiltInDirectoriesAreWrittenAsEmptyFields) {
    run("Enter");
    ASSERT_EQ(status, 0);
    std::string written = read_all(dir.path / "VRD72M.BK");
    ASSERT_EQ(written.size(), 110u);
    // In memory the built-in data directory is ".", yet the file holds only zeros from 12 to 95,
    // so a default is stored as an empty field and not as its text.
    EXPECT_EQ(written.substr(12, 84), std::string(84, '\0'));
    EXPECT_EQ(written[10], 1);  // the monochrome set
    EXPECT_EQ(written.substr(99, 4), "0612");  // the default model
}

TEST_F(Startup, AConfigurationFileThatCannotBeReadOrWrittenShowsItsMessage) {
    // A directory under the file's name makes both reading and writing fail, even for root, whom
    // permission bits would not stop.
    fs::create_directory(dir.path / "VRD72M.BK");
    // Read at the start, written when the user quits.
    run("snap Enter Enter F3 \"y\" snap Enter");
    for (int n : {1, 2}) {
        bool shown = false;
        for (const std::string& line : snap(n)) shown = shown || line.find("Disk error") != std::string::npos;
        EXPECT_TRUE(shown) << "snap " << n;
    }
    for (const std::string& line : snap(0)) EXPECT_EQ(line, "") << "the shutdown clears the screen after the box";
    EXPECT_EQ(status, 0);
}

TEST_F(Startup, ShortConfigurationChangesNothing) {
    const fs::path file = dir.path / "VRD72M.BK";
    struct Case {
        const char* what;
        // Must return void: the FIFO case uses ASSERT_EQ, which on failure returns from the
        // function it stands in.
        std::function<void()> make;
        bool box;                 // the critical-error box is shown
        bool root_reads = false;  // skipped when run as root
        bool kept = false;        // not a file the shutdown may replace
    };
    const Case cases[] = {
        {"short", [&] { write_all(file, "short"); }, false},
        {"one byte short", [&] { write_all(file, std::string(109, '\x7A')); }, false},
        {"empty", [&] { write_all(file, ""); }, false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false, false, true},
        {"unreadable",
         [&] {
             // The length is right here, so the missing read permission is the only thing wrong
             // with this file.
             write_all(file, std::string(110, '\x7A'));
             fs::permissions(file, fs::perms::none);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root reads the file in spite of its permissions, so the expected box would not appear.
        if (c.root_reads && ::geteuid() == 0) continue;
        // The shutdown of the previous case left a regular file here, and mkfifo fails on a name
        // that exists. Removing a name that is absent is no error.
        fs::remove(file);
        c.make();
        run("snap Enter");
        ASSERT_EQ(status, 0);
        bool shown = false;
        for (const std::string& line : snap(1)) shown = shown || line.find("Disk error") != std::string::npos;
        EXPECT_EQ(shown, c.box);
        EXPECT_EQ(g_settings.colour_mode, 1);
        EXPECT_EQ(g_colours.live.screen, 15);  // the monochrome set
        EXPECT_STREQ(g_settings.data_dir, ".");
        // The FIFO must come through both ends of the run: a plain blocking open for reading would
        // hang without a writer, and the shutdown must not put a regular file in its place.
        if (c.kept) {
            EXPECT_TRUE(fs::is_fifo(file));
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(fs::file_size(file), 110u);
    }
}

TEST_F(Startup, DamagedConfigurationFieldsAreSkippedOneByOne) {
    std::string good(110, '\0');
    const char custom[10] = {0x17, 0x70, 0x30, 0x20, 0x30, 0x4F, 0x70, 0x70, 0x0E, 0x08};
    good.replace(0, 10, custom, 10);
    good.replace(12, 4, "data");
    good.replace(68, 7, "~/tools");
    good.replace(98, 8, std::string("M0614\x06\xFF\x01", 8));
    struct Case {
        const char* what;
        // Offset in the record where bytes overwrites the good content. A tab at 13 turns "data",
        // which starts at 12, into d, tab, t, a, and the whole directory falls back to ".".
        int at;
        std::string bytes;
        const char* data_dir;
        // The low four bits are the text colour, the next three the background and the top bit
        // blinking. 0x11 is colour 1 on 1 and becomes 0x1F; 0x99 is colour 9 on 1, still readable,
        // and is kept.
        uint8_t screen_colour;
    };
    const Case cases[] = {
        {"a spare byte", 96, "\x01", "data", 0x17},
        {"the last spare byte", 109, "\xFF", "data", 0x17},
        {"a colour mode of 2 is the custom set", 10, "\x02", "data", 0x17},
        {"a tab in the data directory", 13, "\t", ".", 0x17},
        {"a byte after the text's end", 39, "x", ".", 0x17},
        {"a NUL inside the data directory", 12, std::string("da\0a", 4), ".", 0x17},
        {"a data directory that fills its field", 12, std::string(28, 'd'), "dddddddddddddddddddddddddddd", 0x17},
        {"text that hides on its background", 0, "\x11", "data", 0x1F},
        {"a blinking bright one does not", 0, "\x99", "data", 0x99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string record = good;
        // Replaces as many bytes as it inserts, so the record stays 110 long and is not refused
        // for its length.
        record.replace(size_t(c.at), c.bytes.size(), c.bytes);
        write_all(dir.path / "VRD72M.BK", record);
        run("Enter");
        ASSERT_EQ(status, 0);
        EXPECT_EQ(g_settings.colour_mode, 0);
        EXPECT_EQ(g_colours.live.screen, c.screen_colour);
        EXPECT_STREQ(g_settings.data_dir, c.data_dir);
        // These neighbours are undamaged in every case, so they must load whatever happened to the
        // other field.
        EXPECT_STREQ(g_settings.companion_dir, "~/tools");
        EXPECT_EQ(g_edit.mobile, 1) << "the remembered QM-614";
    }
}

// Saves that a kill cut short left temporaries where the program writes:
// start-up removes those of ended writers here and in the data directory,
// before anything is saved; a live writer's stays.
TEST_F(Startup, LeftOverTemporariesOfEndedWritersAreRemoved) {
    // Naming "data" here makes start-up look there too, which it can do only after reading the
    // settings.
    std::string record(110, '\0');
    record.replace(12, 4, "data");
    write_all(dir.path / "VRD72M.BK", record);
    fs::create_directory(dir.path / "data");
    // Yields a process number known to have ended. _exit keeps the child from running the test
    // program's exit handlers, and the wait reaps it, so that the number does not linger as a
    // zombie.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // The parent stands for a live writer; this process's own number would not do, as the program
    // under test runs under it.
    const std::string gone = std::to_string(ended), alive = std::to_string(::getppid());
    const fs::path left[] = {dir.path / (".VRD72M.TMP." + gone + ".2.tmp"),
                             dir.path / "data" / (".VRD72M.DAT." + gone + ".1.tmp")};
    const fs::path kept = dir.path / "data" / (".VRD72M.DAT." + alive + ".1.tmp");
    for (const fs::path& p : left) write_all(p, std::string(32818, '\xFF'));
    write_all(kept, "a live writer's");
    run("snap");
    for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(Startup, ACustomSetThatHidesTextGivesWayToTheDefaultSet) {
    // All zeros means mode 0, the custom set, with every colour black on black.
    write_all(dir.path / "VRD72M.BK", std::string(110, '\0'));
    run("Enter");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(g_settings.colour_mode, 0);
    EXPECT_EQ(g_colours.live.screen, 0x1F);
    EXPECT_EQ(g_colours.live.window, 0x7F);
    const std::string written = read_all(dir.path / "VRD72M.BK");
    ASSERT_EQ(written.size(), 110u);
    // The replacement colours are saved, not just shown, and byte 10 stays 0, so the set still
    // counts as custom. The length 11 is given because that last byte is a NUL.
    EXPECT_EQ(written.substr(0, 11), std::string("\x1F\x6F\x5F\x2F\x3F\x4E\x7F\x7F\x0E\x01\x00", 11));
}

}  // namespace
}  // namespace vrd
