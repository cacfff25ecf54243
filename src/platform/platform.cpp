/*
 * Gives the program a PC-like screen, keyboard, clock, speaker and serial-port count on top of
 * either a terminal or a headless key script. start chooses the back-end and stop closes it;
 * between them one global layer holds the screen cells, the cursor and a dirty mark. Drawing calls
 * only set that mark, and the picture goes out at a later keyboard poll, or in stop; on a
 * terminal, flush and wait_tick send it too. In a headless run time is a counter that wait_tick
 * advances, so it does not depend on the real clock unless the program asks for the date. Option
 * parsing stands apart and fills the Options that start copies.
 */
#include "platform/platform.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/key_queue.h"
#include "platform/terminal.h"

namespace vrd::plat {
namespace {

constexpr std::array<uint8_t, kScreenBytes> blank_screen() {
    std::array<uint8_t, kScreenBytes> s{};
    // A cell is a character byte followed by its attribute byte, hence the step of two.
    for (size_t i = 0; i < s.size(); i += 2) {
        s[i] = ' ';
        s[i + 1] = 7;
    }
    return s;
}

// 54.925 ms, the PC timer's 65,536 counts at 1.193182 MHz.
constexpr int64_t kTickNs = 54'925'000;

// How long a keyboard poll waits for the terminal when nothing is queued,
// so that the program's polling loop does not spin.
constexpr int kPollWaitMs = 20;

struct Layer {
    bool started = false;
    bool headless = false;
    // Outlives a failed start, so that start_error can still tell which back-end failed; the next
    // start clears it.
    StartError error = StartError::none;
    Options options;
    std::array<uint8_t, kScreenBytes> screen = blank_screen();
    CursorShape shape = CursorShape::normal;
    int cursor_x = 0, cursor_y = 0;
    bool dirty = true;  // presented or moved since the last draw
    bool speaker = false;
    uint32_t virtual_ticks = 0;
    // The signal actions found by start, which stop puts back. old_pipe is filled only in a
    // headless run.
    struct sigaction old_xfsz {};
    struct sigaction old_pipe {};
};

Layer g;

// The monotonic clock does not jump when the wall clock is set, so ticks and wait_tick keep an
// even pace.
int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// ---- Options --------------------------------------------------------------

bool parse_number(std::string_view s, int& out) {
    // Nine digits at most, so the largest value, 999,999,999, fits an int without an overflow
    // check. Signs and spaces are refused, so a result is never negative. On failure out may hold
    // a partial number: "12x" leaves 12 there.
    if (s.empty() || s.size() > 9) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, since it indexes the table; parse_clock tests the month before it calls
    // this.
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// "YYYY-MM-DD HH:MM:SS" within what a DOS date holds (1980 to 2107).
bool parse_clock(std::string_view s, DosTime& t) {
    // The length test comes first, so that the indexing and the substr calls below stay within the
    // string.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    if (!parse_number(s.substr(0, 4), t.year) || !parse_number(s.substr(5, 2), t.month) ||
        !parse_number(s.substr(8, 2), t.day) || !parse_number(s.substr(11, 2), t.hour) ||
        !parse_number(s.substr(14, 2), t.minute) || !parse_number(s.substr(17, 2), t.second))
        return false;
    // The order matters: the month is known to be 1 to 12 before days_in_month uses it. 2023-02-29
    // fails here, as 2023 is no leap year, while 2024-02-29 passes. Hour, minute and second need
    // no lower bound, because parse_number yields no negative value.
    return t.year >= 1980 && t.year <= 2107 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= days_in_month(t.year, t.month) && t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// The options that take a value: where the value goes.
struct ValueOption {
    const char* name;
    // A pointer to member, so that one loop in parse_options can store the value of whichever
    // option matched.
    std::string Options::*field;
};

constexpr ValueOption kValueOptions[] = {
    {"--keys", &Options::keys_file},
    {"--screen", &Options::screen_file},
    {"--frames", &Options::frames_file},
};

// ---- Serial ports -----------------------------------------------------------

std::string read_line(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A file that cannot be read gives the same empty string as an empty one; serial_hardware
    // treats both as no information.
    if (!read_file(path, bytes).ok) return {};
    std::string s(bytes.begin(), bytes.end());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// A ttyS entry exists for every possible 8250 port; only one with hardware
// behind it (a known UART type, or an I/O port) counts.
bool serial_hardware(const std::string& dir) {
    struct stat st {};
    if (::stat((dir + "/device").c_str(), &st) != 0) return false;
    std::string type = read_line(dir + "/type");
    // A type that could be read settles the matter; the port is looked at only when there is none.
    if (!type.empty()) return type != "0";
    std::string port = read_line(dir + "/port");
    // Base 0 lets strtoul follow the prefix, so "0x3F8" is read as hexadecimal (1016) and counts,
    // while "0x0" gives 0 and does not.
    return !port.empty() && std::strtoul(port.c_str(), nullptr, 0) != 0;
}

int count_serial_devices() {
    const std::string base = "/sys/class/tty";
    int count = 0;
    for (const std::string& n : list_dir(base)) {
        // rfind with position 0 can match only at the start, so these are prefix tests. USB and
        // ACM entries count by name alone; only the ttyS ones go through serial_hardware.
        if (n.rfind("ttyUSB", 0) == 0 || n.rfind("ttyACM", 0) == 0)
            ++count;
        else if (n.rfind("ttyS", 0) == 0 && serial_hardware(base + "/" + n))
            ++count;
    }
    return count;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& out, std::string& error) {
    out = Options{};
    for (int i = 0; i < argc; ++i) {
        std::string_view word = argv[i] ? argv[i] : "";
        // "-h" is the usual short form; no other word with one dash is an option.
        if (i > 0 && word == "-h") {
            out.help = true;
            continue;
        }
        // The program's own name at index 0 goes into args whatever it looks like, so the user's
        // words start at args[1]. A word such as "-" or "-x" is kept as an ordinary argument too.
        if (i == 0 || word.substr(0, 2) != "--") {
            out.args.emplace_back(word);
            continue;
        }
        bool known = false;
        for (const ValueOption& v : kValueOptions) {
            if (word != v.name) continue;
            // The next word is taken as the value whatever it looks like: "--keys -" works, and
            // "--keys --screen" names a file called "--screen". Only a missing or empty value is
            // an error.
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
                error = std::string(word) + " needs a file name";
                return false;
            }
            // Steps past the value as well. word still refers to the option, so the rest of this
            // loop cannot match the value by mistake. An option given twice keeps its last value.
            out.*v.field = argv[++i];
            known = true;
        }
        if (known) continue;
        if (word == "--clock") {
            if (i + 1 >= argc || !argv[i + 1] || !parse_clock(argv[i + 1], out.clock)) {
                error = "--clock needs a time written \"YYYY-MM-DD HH:MM:SS\"";
                return false;
            }
            out.clock_fixed = true;
            ++i;
        } else if (word == "--help") {
            out.help = true;
        } else if (word == "--version") {
            out.version = true;
        } else {
            error = "unknown option " + std::string(word) + " (see --help)";
            return false;
        }
    }
    // These rules wait until all words are read, so the order of the options is free: "--screen
    // out --keys in" is accepted just as the reverse is.
    if (!out.keys_file.empty()) out.headless = true;
    if (!out.screen_file.empty() && !out.headless) {
        error = "--screen is used only with --keys";
        return false;
    }
    if (!out.frames_file.empty() && !out.headless) {
        error = "--frames is used only with --keys";
        return false;
    }
    return true;
}

std::string help_text() {
    // The options named here are matched by hand in kValueOptions and parse_options, so a change
    // there needs one here.
    return "Usage: vrd72m [OPTIONS] [memmap] [step] [FILE.DAT]\n"
           "\n"
           "Radio programming in a terminal of at least 80 x 25 characters.\n"
           "  memmap    adds the full memory map to the transfer menu\n"
           "  step      accepts the finest channel step on the VHF bands\n"
           "            (memmap and step count as the first two words only)\n"
           "  FILE.DAT  opens that data file at start, as File, Open does; its\n"
           "            directory becomes the data directory\n"
           "\n"
           "Options:\n"
           "  --keys FILE     read the keyboard from a key script (\"-\": standard input);\n"
           "                  no terminal is used and the program ends when the script does\n"
           "  --screen FILE   write each snapshot and the final screen of the script to FILE\n"
           "  --frames FILE   write every screen shown to FILE, 4,000 bytes each (a cell's\n"
           "                  character and attribute, row by row), for the renderer bench\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
           "                  the clock stands still at that time\n"
           "  -h, --help      print this text\n"
           "  --version       print the version\n"
           "\n"
           "Key scripts: tokens separated by white space, \"#\" starts a comment.\n"
           "  \"text\"          types its characters (escapes \\\" and \\\\)\n"
           "  Esc Enter Tab Bksp Space Up Down Left Right PgUp PgDn Home End Ins Del\n"
           "  F1 ... F12      keys\n"
           "  S- C- A-        hold Shift, Ctrl or Alt for one key: S-F1, C-R, A-F10, S-Tab\n"
           "  KP0 ... KP9 KP. KPEnter\n"
           "                  keypad keys with NumLock on\n"
           "  Alt Ctrl Shift  that key pressed and released alone\n"
           "  snap            write the screen to the --screen file\n"
           "\n"
           "Keyboard: tapping Alt alone opens the menu bar, and holding Shift shows the\n"
           "Shift legend. Terminals that report modifier keys (the kitty keyboard\n"
           "protocol) and the Linux console give both as on the PC. In tmux, plain\n"
           "xterm and other legacy terminals, which never report Alt alone, press Alt\n"
           "with the first letter of a menu title as the menu bar shows it (Alt-E\n"
           "opens the Edit menu) to open that menu, or Alt with any other letter (for\n"
           "example Alt-X) instead of tapping Alt, and press Shift-F12 to see the Shift\n"
           "legend: Shift then stays down for the next key, which is taken as with\n"
           "Shift held (Shift-F12 again lets it go).\n"
           "Undo and redo the last change to the radio data, in every terminal and as\n"
           "key-script words:\n"
           "  undo: A-Bksp  redo: A-=\n"
           "\n"
           "Environment:\n"
           "  VRD72M_KEYBOARD=kitty|legacy  force the keyboard decoder's mode\n"
           "  LC_ALL, LC_CTYPE, LANG        a locale without UTF-8 gets ASCII and line drawing\n"
           "  VRD72M_SERIAL_PORTS=N         the number of serial ports to assume\n"
           "  NO_COLOR                      use the monochrome display\n"
           "  VRD72M_PRINTER=FILE|\"|COMMAND\"\n"
           "                                where F5 prints the help pages: a device or a\n"
           "                                file (appended to), or a command that reads\n"
           "                                them on its input (default \"|lp\")\n";
}

bool start(const Options& options, std::string& error) {
    // Ends a session still running, which puts back its signal actions before old_xfsz and
    // old_pipe are overwritten below. Without this the saved action could be our own SIG_IGN.
    stop();
    g.error = StartError::none;
    g.options = options;
    // A pending script makes the run headless even when the options do not ask for it.
    g.headless = options.headless || script::pending();
    g.screen = blank_screen();
    g.shape = CursorShape::normal;
    g.cursor_x = g.cursor_y = 0;
    g.dirty = true;
    g.speaker = false;
    g.virtual_ticks = 0;
    key_queue_reset();
    bool ok = g.headless ? script::open(options, error) : term::open(error);
    if (!ok) {
        // started is still false and no signal action has been changed by this function yet, so a
        // later stop has nothing to undo and returns at once.
        g.error = g.headless ? StartError::script : StartError::terminal;
        return false;
    }
    // A write past the file-size limit then fails with EFBIG, a critical
    // error like any other, instead of killing the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &g.old_xfsz);
    // A headless run that is asked to end, or crashes, ends as the
    // terminal's does. A screen file whose reader went away fails its
    // write with EPIPE, as a full disk does, instead of killing the run.
    if (g.headless) {
        term::catch_end_signals();
        term::catch_fatal_signals();
        sigaction(SIGPIPE, &ignore, &g.old_pipe);
    }
    g.started = true;
    return true;
}

StartError start_error() { return g.error; }

std::string screen_file_error() { return script::write_error(); }

void stop() {
    // Makes a second stop, or one without a successful start, do nothing; start relies on this.
    if (!g.started) return;
    // What was presented last (the shutdown's blank screen, the cursor at
    // home) is shown before the terminal leaves the alternate screen.
    flush();
    // Cleared only after flush, which draws nothing once started is false.
    g.started = false;
    if (g.headless) {
        term::release_end_signals();
        // flush skips headless runs, so a picture presented since the last poll is written here,
        // while the script is still open. SIGPIPE stays ignored until after the close.
        if (g.dirty) script::frame(g.screen.data());
        script::close();
        term::release_fatal_signals();
        sigaction(SIGPIPE, &g.old_pipe, nullptr);
    } else {
        term::close();
    }
    sigaction(SIGXFSZ, &g.old_xfsz, nullptr);
}

bool headless() { return g.headless; }

// The signal the run should end by, or 0 to go on. A signal really caught comes first; a request
// to quit counts as SIGTERM, and a script output whose reader has gone counts as SIGPIPE.
int ending_signal() {
    if (int sig = term::end_signal()) return sig;
    if (term::quit_asked()) return SIGTERM;
    return g.headless && script::reader_gone() ? SIGPIPE : 0;
}

void tell(const std::string& line) {
    constexpr int kTellWaitMs = 100;
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    // Waits at most 100 ms for stderr to accept output, and drops the line if it does not, so that
    // a stalled terminal cannot hang the program on a message.
    if (::poll(&p, 1, kTellWaitMs) != 1 || !(p.revents & POLLOUT)) return;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void end_by_signal() {
    int sig = term::end_signal();
    if (sig == 0) return;
    // Death by a signal skips the flushing that a normal exit does, so buffered output is written
    // first.
    std::fflush(nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    // With the default action back in place, raise acts as if the signal had never been caught,
    // and the parent process sees which signal ended this one.
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

// ---- Screen -------------------------------------------------------------------

uint8_t* screen() { return g.screen.data(); }

void present() { g.dirty = true; }

void flush() {
    // In a headless run the dirty mark is left set, for poll_script or stop to act on.
    if (!g.started || g.headless || !g.dirty) return;
    g.dirty = false;
    term::draw(g.screen.data(), g.shape, g.cursor_x, g.cursor_y);
}

void cursor_shape(CursorShape shape) {
    g.shape = shape;
    g.dirty = true;
}

void cursor_goto(int x, int y) {
    g.cursor_x = x;
    g.cursor_y = y;
    g.dirty = true;
}

int cursor_x() { return g.cursor_x; }
int cursor_y() { return g.cursor_y; }

bool monochrome() {
    // Only an open terminal is asked. Before start, after stop and in headless runs NO_COLOR alone
    // decides, and an empty value counts as not set.
    if (g.started && !g.headless) return term::monochrome();
    const char* no_color = std::getenv("NO_COLOR");
    return no_color && *no_color;
}

// ---- Keyboard -------------------------------------------------------------------
// A script that is used up ends the run at the program's next poll, and so
// does an ending signal; the terminal is read without waiting, except when
// nothing at all is queued.

namespace {

// A poll is where a terminal would show what was presented.
void poll_script() {
    // The frame goes out before the test below, so the last screen is written even when this very
    // poll ends the run. Unchanged screens produce no frame.
    if (g.dirty) {
        g.dirty = false;
        script::frame(g.screen.data());
    }
    // An untaken key or a snapshot still queued keeps the queue from being empty, so a script's
    // last events are used before the run ends.
    if (key_queue_empty() || term::end_signal() || script::reader_gone()) script::input_used_up();
}

}  // namespace

uint8_t shift_flags() {
    if (g.headless) {
        poll_script();
        return key_queue_poll_flags(script::snap);
    }
    flush();
    term::pump_input(0);
    // Polled even when the console's own flags are returned below, because this is also what moves
    // queued events along.
    uint8_t flags = key_queue_poll_flags(nullptr);
    int console = term::console_shift_flags();
    // A negative value means the console has no flags to give, and those from the event queue are
    // used.
    return console >= 0 ? uint8_t(console) : flags;
}

bool key_waiting() {
    if (g.headless) {
        poll_script();
        return key_queue_key_waiting(script::snap);
    }
    flush();
    term::pump_input(key_queue_empty() ? kPollWaitMs : 0);
    return key_queue_key_waiting(nullptr);
}

uint16_t read_key() {
    for (;;) {
        if (g.headless) {
            poll_script();
        } else {
            flush();
            term::pump_input(key_queue_empty() ? kPollWaitMs : 0);
        }
        // With Shift down and then a key queued, the first round finds a flag change at the front
        // and gets false, the poll below applies it, and the second round returns the key.
        if (key_queue_key_waiting(g.headless ? script::snap : nullptr)) return key_queue_take();
        // A modifier change ahead of the key applies while the BIOS waits.
        key_queue_poll_flags(g.headless ? script::snap : nullptr);
    }
}

// ---- Time, speaker, equipment -------------------------------------------------------

DosTime now() {
    // With --clock each call returns the same time, however long the program runs.
    if (g.options.clock_fixed) return g.options.clock;
    time_t t = time(nullptr);
    tm local{};
    localtime_r(&t, &local);
    DosTime d;
    // tm counts years from 1900 and months from 0, so 124 and 1 become 2024 and 2.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    return d;
}

uint32_t ticks() {
    if (g.headless) return g.virtual_ticks;
    // Counts from the monotonic clock's own starting point, so only differences mean anything. The
    // 32-bit value wraps after about seven and a half years, and unsigned subtraction still gives
    // the right difference across the wrap.
    return uint32_t(monotonic_ns() / kTickNs);
}

void wait_tick() {
    if (g.headless) {
        // Nothing sleeps in a headless run, and ticks stands still between these calls.
        ++g.virtual_ticks;
        return;
    }
    flush();
    // The next whole multiple of the tick, the same boundaries ticks counts by. At 100 ms one tick
    // has passed, so the target is 2 x 54.925 = 109.85 ms and the wait is 9.85 ms, not a full
    // tick.
    int64_t next = (monotonic_ns() / kTickNs + 1) * kTickNs;
    timespec until{};
    until.tv_sec = time_t(next / 1'000'000'000);
    until.tv_nsec = long(next % 1'000'000'000);
    // The deadline is absolute, so a sleep broken by a signal resumes towards the same moment and
    // does not grow longer.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void speaker(bool on) {
    // Rings only on the change from off to on, so repeated calls with true give one bell. The
    // state is recorded even when no back-end is open to ring.
    if (on && !g.speaker && g.started) {
        if (g.headless)
            script::bell();
        else
            term::bell();
    }
    g.speaker = on;
}

int serial_ports() {
    int n = 0;
    const char* forced = std::getenv("VRD72M_SERIAL_PORTS");
    // A forced 0 is honoured and means no ports. Text that is no number, such as "-1", or a value
    // above 255 is ignored, and the devices are counted instead.
    if (forced && parse_number(forced, n) && n <= 255) return n;
    return count_serial_devices();
}

}  // namespace vrd::plat
