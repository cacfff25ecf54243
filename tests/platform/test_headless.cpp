/*
 * Drives the platform layer without a terminal: a key script is parsed into a queue of events, and
 * the program's own input calls use the queue up. shift_flags, key_waiting and read_key move
 * through it, take a snapshot of the shared screen buffer when they pass one, and throw InputEnded
 * once nothing is left. stop then adds the final screen and completes the output files. Script,
 * screen, ticks and cursor are global, so a run goes reset, use_text, start, input calls, stop,
 * and must be reset again before the next.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace vrd::plat {
namespace {

// Events written compactly: "F08" flags, "K3B00" a key word, "S" a snapshot.
std::string describe(const std::vector<KeyEvent>& events) {
    // A key word prints as four hex digits, scan code first and character second: "K1E61" is scan
    // code 1E with 'a' (61).
    std::string out;
    char buf[16];
    for (const KeyEvent& e : events) {
        if (!out.empty()) out += ' ';
        if (e.kind == KeyEvent::flags)
            std::snprintf(buf, sizeof buf, "F%02X", e.shift);
        else if (e.kind == KeyEvent::key)
            std::snprintf(buf, sizeof buf, "K%04X", e.word);
        else
            std::snprintf(buf, sizeof buf, "S");
        out += buf;
    }
    return out;
}

// Puts events and error into one string, so that a table can check good and bad scripts with the
// same comparison.
std::string parsed(const std::string& script) {
    std::vector<KeyEvent> events;
    std::string error;
    if (!script::parse(script, events, error)) return "error: " + error;
    return describe(events);
}

// A prefixed key becomes three events: "S-F1" is shift down (F02), the key (K5400), shift up
// (F00). Quoted text makes key events only, so 'Z' is K2C5A with no flags around it. Inside quotes
// a backslash escapes a quote or another backslash and otherwise stands for itself, as in "C:\D",
// and a # is text; outside quotes a # starts a comment even right behind a token.
TEST(KeyScript, TokensBecomeBiosEvents) {
    struct Case {
        const char* script;
        const char* events;
    } cases[] = {
        {"Esc Enter Tab Bksp Space", "K011B K1C0D K0F09 K0E08 K3920"},
        {"Up Down Left Right", "K48E0 K50E0 K4BE0 K4DE0"},
        {"PgUp PgDn Home End Ins Del", "K49E0 K51E0 K47E0 K4FE0 K52E0 K53E0"},
        {"F1 F10 F11 F12", "K3B00 K4400 K8500 K8600"},
        {"S-F1", "F02 K5400 F00"},
        {"C-F10", "F04 K6700 F00"},
        {"A-F1", "F08 K6800 F00"},
        {"S-Tab S-Space", "F02 K0F00 F00 F02 K3920 F00"},
        {"C-R C-W A-M", "F04 K1312 F00 F04 K1117 F00 F08 K3200 F00"},
        {"C-Up", "F04 K8DE0 F00"},
        {"KP8 KP0 KP. KPEnter", "K4838 K5230 K532E KE00D"},
        {"Alt Ctrl Shift", "F08 F00 F04 F00 F02 F00"},
        {"snap", "S"},
        {"\"aZ1 \"", "K1E61 K2C5A K0231 K3920"},
        {R"("a\"b\\c")", "K1E61 K2822 K3062 K2B5C K2E63"},
        {R"("C:\D")", "K2E43 K273A K2B5C K2044"},
        {"\"\xC3\xA9\xE2\x95\x94\"", "K0082 K00C9"},  // é and ╔ in UTF-8
        {"Esc # F1 \"x\" here\nEnter", "K011B K1C0D"},
        {"\"#\"#comment", "K0423"},
        {"Esc#comment\nF1", "K011B K3B00"},
        {"  \n\t# only a comment\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.script), c.events) << c.script;
}

TEST(KeyScript, BadTokensAreReportedWithTheirLine) {
    // The script is a std::string because some cases contain zero bytes, which would end a plain C
    // string early.
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"Esc\n\n  Foo Enter", "error: line 3: unknown key 'Foo'"},
        {"esc", "error: line 1: unknown key 'esc'"},
        {"A", "error: line 1: unknown key 'A'"},  // letters are typed as text
        {"C-1", "error: line 1: unknown key 'C-1'"},  // no BIOS word for it
        {"S-", "error: line 1: unknown key 'S-'"},
        {"C-A-Del", "error: line 1: unknown key 'C-A-Del'"},
        {"F1\n\"abc\nF2", "error: line 2: text without its closing '\"'"},
        {"\"\xE2\x82\xAC\"", "error: line 1: character U+20AC has no CP437 code"},
        {"\n\"\xFF\"", "error: line 2: text is not valid UTF-8"},
        {"\"\xC3\"", "error: line 1: text is not valid UTF-8"},
        // What the message shows of a token is printable and short, so a
        // binary file's bytes never reach the terminal.
        {std::string("Esc\0Enter", 9), "error: line 1: unknown key 'Esc\\x00Enter'"},
        {std::string("\"a\0b\"", 5), "error: line 1: character U+0000 has no CP437 code"},
        {"F1\n\x01\xFF\x1B[2J", "error: line 2: unknown key '\\x01\\xFF\\x1B[2J'"},
        {std::string(5000, 'x'), "error: line 1: unknown key '" + std::string(40, 'x') + "...'"},
    };
    // Unclosed text is reported at the line where it opens. Unprintable bytes of a token appear as
    // \xNN, and a long token is cut: 5000 letters show as 40 and "...".
    for (const Case& c : cases) EXPECT_EQ(parsed(c.script), c.error) << c.script;
}

// Runs the layer on a script given as text, as the program's start-up does.
struct ScriptRun {
    // Resets first, because the layer is global and may hold another run's state. The keys file
    // "-" stands for the text handed to use_text, which therefore has to come before start. The
    // fixed clock makes now() repeatable.
    explicit ScriptRun(const std::string& keys, const std::string& screen_file = "",
                       const std::string& frames_file = "") {
        script::reset();
        script::use_text(keys);
        Options o;
        o.headless = true;
        o.keys_file = "-";
        o.screen_file = screen_file;
        o.frames_file = frames_file;
        o.clock_fixed = true;
        o.clock = DosTime{2001, 5, 22, 9, 30, 15};
        std::string error;
        started = start(o, error);
        // ASSERT cannot be used in a constructor, so the outcome is also kept in `started`.
        EXPECT_TRUE(started) << error;
    }
    // Runs on every way out of a test, a failed ASSERT included, so the next one finds a clean
    // layer.
    ~ScriptRun() { script::reset(); }
    bool started = false;
};

// Writes the character bytes at even offsets and leaves the attributes alone. Nothing is clipped:
// text too long for its row runs on into the next, so callers must keep it within the screen.
void put_text(int x, int y, const char* s) {
    for (; *s; ++s, ++x) screen()[(y * kCols + x) * 2] = uint8_t(*s);
}

TEST(Headless, AltAloneIsTwoFlagPollsThenTheScriptEnds) {
    ScriptRun run("Alt");
    EXPECT_TRUE(headless());
    EXPECT_EQ(shift_flags(), kAlt);
    // False, not InputEnded: the release of Alt has not been seen yet, so the script is not over.
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(shift_flags(), 0);
    EXPECT_THROW(shift_flags(), InputEnded);
    // The end is lasting and the same for all three calls, so a program loop cannot hang by
    // polling a different one.
    EXPECT_THROW(key_waiting(), InputEnded);
    EXPECT_THROW(read_key(), InputEnded);
}

TEST(Headless, PrefixedKeyIsSeenBetweenItsFlagChanges) {
    ScriptRun run("S-F1 Enter");
    EXPECT_EQ(shift_flags(), kLeftShift);
    EXPECT_TRUE(key_waiting());
    // The release stands behind the unread key in the queue. Polling must not skip ahead to it, or
    // the program would find the key with shift already up.
    EXPECT_EQ(shift_flags(), kLeftShift);  // the key waits in the buffer
    EXPECT_EQ(read_key(), 0x5400);
    EXPECT_EQ(shift_flags(), 0);
    EXPECT_EQ(read_key(), 0x1C0D);
    EXPECT_THROW(key_waiting(), InputEnded);
}

TEST(Headless, ReadKeyAppliesModifierChangesOnTheWay) {
    ScriptRun run("Ctrl C-R");
    // The queue is F04 F00 F04 K1312 F00. read_key works through the three flag changes, returns
    // the key and stops before the last release.
    EXPECT_EQ(read_key(), 0x1312);
    EXPECT_EQ(shift_flags(), 0);  // the release after the key is still to come
    EXPECT_THROW(shift_flags(), InputEnded);
}

TEST(Headless, SnapshotWaitsUntilTheKeysBeforeItWereUsed) {
    ScriptRun run("\"x\" snap Esc");
    put_text(0, 0, "before");
    EXPECT_TRUE(key_waiting());
    // Asking twice must change nothing: while "x" is unread, the snapshot behind it stays untaken.
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(script::snapshots(), "");
    EXPECT_EQ(read_key(), 0x2D78);
    // The snapshot is taken at the next poll, not when "x" is read, so it holds what the program
    // drew in answer to the key. The trailing space wipes the last letter of "before".
    put_text(0, 0, "after ");
    EXPECT_TRUE(key_waiting());
    // The heading line has 15 characters and "after" with its line feed 6, which makes 21.
    // Trailing blanks are trimmed from the line.
    EXPECT_EQ(script::snapshots().substr(0, 21), "=== snap 1 ===\nafter\n");
}

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fills up with empty lines to the full screen height, so a caller lists just the top rows that
// hold something.
std::string block(const std::string& title, std::vector<std::string> lines) {
    lines.resize(kRows);
    std::string out = "=== " + title + " ===\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(Headless, ScreenFileHoldsSnapshotsAndTheScreenWhenTheScriptRanOut) {
    TempDir dir;
    auto file = dir.path / "screen.txt";
    // Old content must be gone afterwards; the comparison below covers the whole file.
    std::ofstream(file) << "left from an earlier run\n";
    ScriptRun run("snap Esc snap", file.string());
    put_text(2, 0, "Hello   ");
    screen()[(1 * kCols + 0) * 2] = 0xC9;  // ╔
    // Set directly, since put_text stops at a zero. It must come out as a space to keep the 'z' in
    // its column.
    screen()[(2 * kCols + 0) * 2] = 0;     // code 0 is a blank
    screen()[(2 * kCols + 1) * 2] = 'z';
    EXPECT_EQ(read_key(), 0x011B);
    put_text(0, 24, "legend");
    // This read first passes the second "snap", taking it with the legend on screen, and only then
    // finds the script at its end.
    EXPECT_THROW(read_key(), InputEnded);
    // The shutdown clears the screen; the final block keeps what the script saw.
    put_text(0, 0, "cleared");
    stop();
    // A second stop must not add another final block.
    stop();
    std::string expected = block("snap 1", {"  Hello", "\xE2\x95\x94", " z"});
    std::vector<std::string> last = {"  Hello", "\xE2\x95\x94", " z"};
    last.resize(kRows);
    last[24] = "legend";
    expected += block("snap 2", last) + block("final", last);
    EXPECT_EQ(read_all(file), expected);
    // The same text is kept in memory, so tests without a screen file can check it too.
    EXPECT_EQ(script::snapshots(), expected);
}

// --frames gets what a terminal would have shown: the screen presented
// before each poll, a frame only when it changed, and the last one at the
// end; 4,000 bytes each, the layout of the renderer's bench file.
TEST(Headless, FramesFileHoldsEveryScreenShown) {
    TempDir dir;
    auto file = dir.path / "frames.bin";
    {
        // The inner scope ends the run, stop and reset included, before the file is read back.
        ScriptRun run("Esc Esc Esc", "", file.string());
        put_text(0, 0, "one");
        present();
        EXPECT_EQ(read_key(), 0x011B);
        present();  // unchanged: no new frame
        EXPECT_EQ(read_key(), 0x011B);
        put_text(0, 0, "two");
        present();
        EXPECT_EQ(read_key(), 0x011B);
        // No poll follows this screen, so it can reach the file only through stop.
        put_text(0, 1, "end");
        present();
        stop();
    }
    std::string bytes = read_all(file);
    // Four calls to present, one of them with nothing changed, leave three frames. kFrameCells is
    // used as the number of bytes in a frame.
    ASSERT_EQ(bytes.size(), 3u * script::kFrameCells);
    auto text = [&](int frame, int y) {
        std::string t;
        // Two bytes a cell, row by row: row 1 of frame 2 starts at 2 * 4000 + 80 * 2 = 8160.
        for (int x = 0; x < 3; ++x) t += bytes[size_t(frame) * script::kFrameCells + size_t(y * kCols + x) * 2];
        return t;
    };
    EXPECT_EQ(text(0, 0), "one");
    EXPECT_EQ(text(1, 0), "two");
    EXPECT_EQ(text(2, 1), "end");
    EXPECT_EQ(bytes[1], 7);  // the attribute follows each character
}

TEST(Headless, ProgramEndingFirstLeavesItsOwnFinalScreen) {
    ScriptRun run("Esc F3 Esc Esc");
    EXPECT_EQ(read_key(), 0x011B);
    put_text(0, 0, "bye");
    // F3 and two Esc are still unused here. The final block then shows the screen as it is at
    // stop, unlike a script that ran out, where the screen of that moment is kept.
    stop();
    EXPECT_EQ(script::snapshots(), block("final", {"bye"}));
}

TEST(Headless, StartFailsOnABadScriptBeforeAnythingRuns) {
    script::reset();
    // Calls start directly, because ScriptRun expects it to succeed. The good keys before "Bogus"
    // do not help: the whole script is parsed before any of it is used.
    script::use_text("Esc\nEnter Bogus");
    Options o;
    o.headless = true;
    o.keys_file = "-";
    std::string error;
    EXPECT_FALSE(start(o, error));
    EXPECT_EQ(start_error(), StartError::script);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find("'Bogus'"), std::string::npos) << error;

    TempDir dir;
    o.keys_file = (dir.path / "missing.txt").string();
    EXPECT_FALSE(start(o, error));
    EXPECT_EQ(start_error(), StartError::script);
    EXPECT_NE(error.find("missing.txt': No such file or directory"), std::string::npos) << error;

    // A directory opens, so the reason must not be whatever errno last held.
    o.keys_file = dir.path.string();
    EXPECT_FALSE(start(o, error));
    EXPECT_EQ(start_error(), StartError::script);
    EXPECT_NE(error.find("': Is a directory"), std::string::npos) << error;

    std::ofstream(dir.path / "keys.txt") << "Esc";
    o.keys_file = (dir.path / "keys.txt").string();
    // Unreadable; skipped when run as root, whom permission bits do not stop.
    if (::geteuid() != 0) {
        ::chmod(o.keys_file.c_str(), 0);
        EXPECT_FALSE(start(o, error));
        EXPECT_EQ(start_error(), StartError::script);
        EXPECT_NE(error.find("keys.txt': Permission denied"), std::string::npos) << error;
        ::chmod(o.keys_file.c_str(), 0600);
    }
    // The keys file is readable again by now, so what fails is the screen file, whose directory
    // does not exist. It is reported under the same StartError as a bad script.
    o.screen_file = (dir.path / "no" / "such" / "dir").string();
    EXPECT_FALSE(start(o, error));
    EXPECT_EQ(start_error(), StartError::script);
    script::reset();
}

TEST(Headless, KeysFileIsReadAtStart) {
    script::reset();
    TempDir dir;
    std::ofstream(dir.path / "keys.txt") << "# a comment\nF2\n";
    Options o;
    o.headless = true;
    o.keys_file = (dir.path / "keys.txt").string();
    std::string error;
    ASSERT_TRUE(start(o, error)) << error;
    EXPECT_EQ(start_error(), StartError::none);
    // The comment line yields no event, so F2 is the first key.
    EXPECT_EQ(read_key(), 0x3C00);
    script::reset();
}

// A script from a pipe is read to its end, however slowly it comes; one
// over the read limit is refused instead of being run cut short.
TEST(Headless, KeysFromAFifoAreWaitedForAndAnOverlongScriptIsRefused) {
    script::reset();
    TempDir dir;
    const std::string fifo = (dir.path / "keys").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so that the script's first half is there
    // before it is opened and the rest comes later.
    const int out = ::open(fifo.c_str(), O_RDWR);
    // On Linux, opening a FIFO with O_RDWR does not wait for the other side. O_WRONLY would block
    // here, as nobody reads yet.
    ASSERT_GE(out, 0);
    ASSERT_EQ(::write(out, "F1 ", 3), 3);
    // The pause must not be taken for the end of the script. The end comes when this thread closes
    // the last descriptor open for writing.
    std::thread writer([out] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(::write(out, "F2\n", 3), 3);
        ::close(out);
    });
    Options o;
    o.headless = true;
    o.keys_file = fifo;
    std::string error;
    const bool started = start(o, error);
    // Joined before the ASSERT: returning from the test with the thread still joinable would end
    // the whole process.
    writer.join();
    ASSERT_TRUE(started) << error;
    EXPECT_EQ(read_key(), 0x3B00);
    EXPECT_EQ(read_key(), 0x3C00);
    EXPECT_THROW(read_key(), InputEnded);

    // Exactly kReadLimit bytes: 4 for "F1 #", kReadLimit - 5 dashes and the line feed. It is
    // accepted; two bytes more are refused. Cut at the limit, the longer script would still parse
    // and silently lose its F2, so the parser alone could not notice.
    const std::string ends_well = "F1 #" + std::string(kReadLimit - 5, '-') + "\n";
    const std::string long_file = (dir.path / "long.txt").string();
    std::ofstream(long_file) << ends_well;
    o.keys_file = long_file;
    EXPECT_TRUE(start(o, error)) << error;
    std::ofstream(long_file) << ends_well << "F2";
    EXPECT_FALSE(start(o, error));
    EXPECT_EQ(start_error(), StartError::script);
    EXPECT_NE(error.find("long.txt' is too long"), std::string::npos) << error;
    script::reset();
}

TEST(Headless, WaitsDoNotSleepAndTheClockStandsStill) {
    ScriptRun run("Esc");
    uint32_t t = ticks();
    for (int i = 0; i < 100000; ++i) wait_tick();
    // Each wait adds one tick without sleeping, while now() stays at the time given to start and
    // does not follow the ticks.
    EXPECT_EQ(ticks(), t + 100000);
    DosTime d = now();
    EXPECT_EQ(d.year, 2001);
    EXPECT_EQ(d.month, 5);
    EXPECT_EQ(d.day, 22);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(d.second, 15);
}

TEST(Headless, ResetBringsBackABlankLayerForTheNextRun) {
    {
        ScriptRun run("snap Esc");
        put_text(0, 0, "first run");
        cursor_goto(5, 6);
        wait_tick();
        // This poll takes the snapshot, so there is stored text for the reset to clear.
        EXPECT_TRUE(key_waiting());
        stop();
    }
    EXPECT_EQ(script::snapshots(), "");
    EXPECT_EQ(script::cell_char(0, 0), ' ');
    EXPECT_EQ(script::cell_attr(0, 0), 7);
    // The last cell is checked as well as the first, so a reset that stops short of the end is
    // noticed.
    EXPECT_EQ(script::cell_attr(79, 24), 7);
    EXPECT_EQ(cursor_x(), 0);
    ScriptRun second("F1");
    // The first run had waited a tick, so 0 shows that the counter was set back.
    EXPECT_EQ(ticks(), 0u);
    // A blank screen gives one empty string a row, not rows of spaces.
    EXPECT_EQ(script::screen_lines(), std::vector<std::string>(kRows));
    EXPECT_EQ(read_key(), 0x3B00);
}

}  // namespace
}  // namespace vrd::plat
