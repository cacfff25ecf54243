#include "platform/terminal.h"

#include "platform/charset.h"
#include "platform/emergency.h"
#include "platform/key_decoder.h"
#include "platform/key_queue.h"
#include "platform/renderer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vrd::plat::term {
namespace {

// How long close() listens for late answers before giving the terminal
// back.
constexpr int kDrainQuietMs = 30;
constexpr int kDrainMaxMs = 250;
// A terminal slow to take output is waited for this long at a time, so
// that an ending signal is seen between the waits.
constexpr int kWriteWaitMs = 100;
// Once an ending signal came, what is still written (the last screen and
// the restore) waits this long in all for a terminal that stopped reading.
constexpr int kEndingWriteMs = 200;

struct Terminal {
    int fd = -1;
    bool own_fd = false;
    bool console = false;  // a Linux virtual console (TIOCLINUX works)
    KeyDecoder decoder;
    long long pending_since = 0;
    ShownScreen shown;
    RenderOptions options;
    int cols = kCols, rows = kRows;
    bool too_small = false;
    bool quit_asked = false;  // F3 under the too-small notice
    // The shift-flag byte last handed to the key queue: input is dropped
    // while the too-small notice is up, and the queue catches up after.
    uint8_t queued_shift = 0;
    bool hung_up = false;
    bool keyboard_forced = false;  // VRD72M_KEYBOARD: answers leave the mode alone
    std::array<uint8_t, kFrameBytes> frame{};
    bool have_frame = false;
    CursorShape shape = CursorShape::hidden;
    int cursor_x = 0, cursor_y = 0;
    bool frame_waiting = false;      // drawn after an ending signal, shown by close()
    long long ending_deadline = 0;   // see kEndingWriteMs
};
Terminal g;

// What the signal handlers need, fixed before they are installed, so that
// the restore path uses nothing but write() and tcsetattr().
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_resized = 0;
int g_fd = -1;
termios g_saved;
termios g_raw;
char g_restore[64];
size_t g_restore_len = 0;
// A write stopped inside an escape sequence: the restore cancels it first.
volatile sig_atomic_t g_cut = 0;

// Signals that only set a flag; the keyboard poll acts on it in the
// program's normal flow, where the shutdown and the drawing may run.
volatile sig_atomic_t g_end_signal = 0;  // SIGTERM, SIGHUP or SIGINT came
volatile sig_atomic_t g_stop_asked = 0;  // SIGTSTP
volatile sig_atomic_t g_continued = 0;   // SIGCONT

constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_old[std::size(kFatalSignals)];
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_old_end[std::size(kEndSignals)];
struct sigaction g_old_winch, g_old_tstp, g_old_cont;

long long now_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void restore_now() {
    if (!g_active) return;
    g_active = 0;
    if (g_cut) {
        ssize_t r = write(g_fd, "\x18", 1);  // CAN ends a sequence cut short
        (void)r;
    }
    ssize_t r = write(g_fd, g_restore, g_restore_len);
    (void)r;
    tcsetattr(g_fd, TCSANOW, &g_saved);
}

// The work that no file has is written first (the terminal may have
// stopped reading), then the terminal comes back, and the signal takes
// its course as it would have without us (the sanitizers' reports on a
// crash included).
void on_fatal(int sig) {
    const int kept = emergency_write();
    restore_now();
    emergency_tell(kept);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == sig) sigaction(sig, &g_old[i], nullptr);
    raise(sig);
}

void on_winch(int) { g_resized = 1; }

void on_end(int sig) {
    if (!g_end_signal) g_end_signal = sig;
}

void on_stop(int) { g_stop_asked = 1; }
void on_continue(int) { g_continued = 1; }

void set_restore(bool kitty) {
    std::string s;
    if (kitty) s += "\x1b[<u";  // the keyboard flags belong to the alternate screen
    s += "\x1b[0m\x1b[?25h";
    s += g.options.linux_console ? "\x1b[?0c" : "\x1b[0 q";
    // xterm's meta key goes back to its own setting (see kMetaSendsEscape).
    if (!g.options.linux_console) s += "\x1b[?1036l";
    s += "\x1b[?7h\x1b[?1049l";
    g_active = 0;
    std::memcpy(g_restore, s.data(), s.size());
    g_restore_len = s.size();
    g_active = 1;
}

// A signal that was ignored when the program started (nohup and the like)
// stays ignored.
void catch_signal(int sig, void (*handler)(int), struct sigaction& old, int flags = 0) {
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// A crash from a stack that ran over still gets its handler.
void ensure_signal_stack() {
    static char stack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t ours{};
    ours.ss_sp = stack;
    ours.ss_size = sizeof stack;
    sigaltstack(&ours, nullptr);
}

void release_signal(int sig, const struct sigaction& old) {
    if (old.sa_handler != SIG_IGN) sigaction(sig, &old, nullptr);
}

// The signals that only mark something for the next poll restart the
// call they interrupt (a file written during a resize is no disk error).
void install_handlers() {
    catch_fatal_signals();
    catch_end_signals();
    catch_signal(SIGTSTP, on_stop, g_old_tstp, SA_RESTART);
    catch_signal(SIGWINCH, on_winch, g_old_winch, SA_RESTART);
    catch_signal(SIGCONT, on_continue, g_old_cont, SA_RESTART);
}

void remove_handlers() {
    release_fatal_signals();
    release_end_signals();
    release_signal(SIGTSTP, g_old_tstp);
    release_signal(SIGWINCH, g_old_winch);
    release_signal(SIGCONT, g_old_cont);
}

// The terminal's descriptor does not block, so a terminal that stops
// reading (a stalled remote session) is waited for here, where an ending
// signal is seen. From that signal on, nothing more is written until the
// shutdown has kept the work and close() runs: ordinary output is dropped,
// and the restore (restoring set) waits only a moment.
void write_out(std::string_view s, bool restoring) {
    if (g_end_signal && !restoring) {
        if (!s.empty()) g_cut = 1;  // what the terminal shows is no longer known
        return;
    }
    bool started = false;
    while (!s.empty()) {
        ssize_t n = write(g.fd, s.data(), s.size());
        if (n > 0) {
            s.remove_prefix(size_t(n));
            started = true;
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) return;  // the terminal is gone; SIGHUP follows
        int wait = kWriteWaitMs;
        if (g_end_signal) {
            if (g.ending_deadline == 0) g.ending_deadline = now_ms() + kEndingWriteMs;
            wait = int(std::max(0LL, g.ending_deadline - now_ms()));
            if (!restoring || wait == 0) {
                if (started) g_cut = 1;
                return;
            }
        }
        pollfd p{g.fd, POLLOUT, 0};
        poll(&p, 1, wait);
    }
}

void write_all(std::string_view s) { write_out(s, false); }

void write_restore(std::string_view s) {
    if (g_cut) {
        g_cut = 0;
        write_out("\x18", true);
    }
    write_out(s, true);
}

// A descriptor of the terminal that the program alone uses, so that it
// can be made non-blocking without touching the shell's: /dev/tty, or
// standard input opened again.
int open_own_terminal() {
    constexpr int kFlags = O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open("/dev/tty", kFlags);
    if (fd < 0 && isatty(STDIN_FILENO)) fd = ::open("/proc/self/fd/0", kFlags);
    return fd;
}

// Ctrl-Z, which raw mode keeps from the terminal driver, suspends the
// program as SIGTSTP does, as terminal programs do; no screen uses it.
constexpr uint16_t kCtrlZ = 0x2C1A;

// F3 under the too-small notice: the one key that still acts.
constexpr uint16_t kF3 = 0x3D00;

// While the too-small notice hides the screen, keys typed would act
// unseen, so they are dropped; F3 ends the program as SIGTERM does, so
// that a window too small to show anything can still be left.
void push(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) {
        if (e.kind == KeyEvent::key && e.word == kCtrlZ) {
            g_stop_asked = 1;
            continue;
        }
        if (g.too_small) {
            if (e.kind == KeyEvent::key && e.word == kF3) g.quit_asked = true;
            continue;
        }
        if (e.kind == KeyEvent::flags) g.queued_shift = e.shift;
        key_queue_push(e);
    }
}

void use_kitty();

void feed(std::string_view bytes) {
    push(key_decoder_feed(g.decoder, bytes));
    if (g.decoder.kitty_reply && g.decoder.mode == KeyMode::legacy && !g.keyboard_forced) use_kitty();
    g.options.repeat_any = g.options.repeat && repeats_any_glyph(g.decoder);
    if (!g.decoder.pending.empty()) g.pending_since = now_ms();
}

// Reads what is there within wait_ms; false when the terminal hung up.
bool read_some(int wait_ms) {
    pollfd p{g.fd, POLLIN, 0};
    int r = poll(&p, 1, wait_ms);
    if (r <= 0) return true;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    char buf[4096];
    ssize_t n = read(g.fd, buf, sizeof buf);
    if (n > 0) feed(std::string_view(buf, size_t(n)));
    return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

// What to do, and the size now, in lines no wider than the terminal,
// centred.
void notice_too_small() {
    const std::string text = "Resize the window to at least 80 x 25, or press F3 to quit (now " +
                             std::to_string(g.cols) + " x " + std::to_string(g.rows) + ")";
    const size_t width = size_t(std::max(g.cols, 1));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            const size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
    const int top = std::max(0, (g.rows - int(lines.size())) / 2);
    for (size_t i = 0; i < lines.size() && top + int(i) < g.rows; ++i)
        out += "\x1b[" + std::to_string(top + int(i) + 1) + ";" +
               std::to_string((g.cols - int(lines[i].size())) / 2 + 1) + "H" + lines[i];
    write_all(out);
}

void redraw() {
    if (g.have_frame)
        write_all(render(g.shown, g.frame.data(), g.shape, g.cursor_x, g.cursor_y, g.options));
}

// After any change of size the terminal may have moved or dropped what
// it showed, so the screen (or the notice) is drawn again whole.
void handle_resize() {
    g_resized = 0;
    winsize ws{};
    if (ioctl(g.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        g.cols = ws.ws_col;
        g.rows = ws.ws_row;
    }
    g.options.fills_terminal = g.cols == kCols;
    g.options.rows_below = g.rows > kRows;
    g.shown = ShownScreen{};
    g.too_small = g.cols < kCols || g.rows < kRows;
    if (g.too_small) {
        notice_too_small();
        return;
    }
    // Modifiers pressed or let go under the notice count from now on.
    if (g.decoder.shift != g.queued_shift) push({KeyEvent{KeyEvent::flags, g.decoder.shift, 0}});
    redraw();
}

// xterm's default sends Alt with a letter as an 8-bit meta character,
// which nothing can tell from a typed accented letter; asked, it sends ESC
// and the letter, as the other terminals do. The Linux console knows no
// such mode.
constexpr const char* kMetaSendsEscape = "\x1b[?1036h";

void enter_modes() {
    if (!g.options.linux_console) write_all(kMetaSendsEscape);
}

// Raw mode, the alternate screen and the keyboard protocol; the screen
// is drawn whole afterwards.
void take_over() {
    tcsetattr(g.fd, TCSANOW, &g_raw);
    write_all(g.decoder.mode == KeyMode::kitty ? "\x1b[?1049h\x1b[>11u" : "\x1b[?1049h");
    enter_modes();
    g_resized = 1;
}

// A stop asked for by SIGTSTP: the terminal goes back to how it was found,
// the process stops as it would have by default, and when it continues
// the terminal is taken over again.
void suspend() {
    g_stop_asked = 0;
    write_restore(std::string_view(g_restore, g_restore_len));
    tcsetattr(g.fd, TCSADRAIN, &g_saved);
    struct sigaction dfl {}, ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    g_continued = 0;
    take_over();
}

bool starts_with(const char* s, const char* prefix) {
    return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The number of colours in the compiled terminfo entry of a terminal, 0
// when the entry has none, -1 when there is no entry. The header gives
// the sizes of the sections before the numbers; "colors" is number 13.
int terminfo_colours(const char* term) {
    if (!term || !*term || std::strchr(term, '/')) return -1;
    std::string dirs[] = {
        getenv("TERMINFO") ? getenv("TERMINFO") : "",
        getenv("HOME") ? std::string(getenv("HOME")) + "/.terminfo" : "",
        "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
    };
    for (const std::string& dir : dirs) {
        if (dir.empty()) continue;
        std::ifstream in(dir + "/" + term[0] + "/" + term, std::ios::binary);
        if (!in) continue;
        std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto word = [&](size_t at) { return at + 1 < b.size() ? int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8) : -1; };
        int magic = word(0), names = word(2), bools = word(4), numbers = word(6);
        if ((magic != 0432 && magic != 01036) || names < 0 || bools < 0 || numbers < 0) return -1;
        if (numbers <= 13) return 0;
        size_t at = 12 + size_t(names) + size_t(bools);
        at += at & 1;
        size_t width = magic == 01036 ? 4 : 2;
        at += 13 * width;
        if (at + width > b.size()) return -1;
        long v = word(at);
        if (width == 4) v |= long(word(at + 2)) << 16;
        bool absent = width == 2 ? v >= 0xFFFE : v >= 0xFFFFFFFEL;
        return absent ? 0 : int(std::min(v, 1L << 24));
    }
    return -1;
}

// Kitty's flags query, the version query (not on the Linux console,
// which reads CSI ... q as its keyboard lights), then the device
// attributes, which every terminal answers. Nothing waits for the answers: the screen is drawn at once in
// legacy mode, and an answer to the flags query, whenever it comes,
// turns the protocol on (see feed) unless the mode was forced. True
// when it was.
bool forced_keyboard(KeyMode& mode) {
    const char* forced = getenv("VRD72M_KEYBOARD");
    if (forced && std::strcmp(forced, "kitty") == 0) return mode = KeyMode::kitty, true;
    if (forced && std::strcmp(forced, "legacy") == 0) return mode = KeyMode::legacy, true;
    return false;
}

void use_kitty() {
    g.decoder.mode = KeyMode::kitty;
    set_restore(true);
    write_all("\x1b[>11u");
}

}  // namespace

bool open(std::string& error) {
    if (g_active) return true;
    g = Terminal{};
    g_cut = 0;
    int fd = open_own_terminal();
    g.own_fd = fd >= 0;
    if (fd < 0 && isatty(STDIN_FILENO)) fd = STDIN_FILENO;
    if (fd < 0 || !isatty(fd) || tcgetattr(fd, &g_saved) != 0) {
        if (g.own_fd) ::close(fd);
        error = "no terminal to run on (standard input is not a terminal)";
        return false;
    }
    g.fd = g_fd = fd;
    termios raw = g_saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g_raw = raw;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        if (g.own_fd) ::close(fd);
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        return false;
    }
    const char* term_name = getenv("TERM");
    g.options.monochrome = monochrome();
    g.options.linux_console = starts_with(term_name, "linux");
    g.options.repeat = !g.options.linux_console;  // the console knows no REP
    g.options.ascii = !locale_is_utf8();
    char sub = 6;
    g.console = ioctl(fd, TIOCLINUX, &sub) == 0;

    set_restore(false);
    install_handlers();
    key_queue_reset();
    write_all("\x1b[?1049h");
    enter_modes();
    // Asked even when the keyboard mode is forced: the answers also say
    // what REP may repeat.
    write_all(g.options.linux_console ? "\x1b[?u\x1b[c" : "\x1b[?u\x1b[>0q\x1b[c");
    g.decoder.version_due = !g.options.linux_console;
    KeyMode forced = KeyMode::legacy;
    g.keyboard_forced = forced_keyboard(forced);
    if (forced == KeyMode::kitty) use_kitty();
    handle_resize();
    return true;
}

void close() {
    if (!g_active) return;
    // What the shutdown drew after an ending signal goes out now, after
    // it kept the work; a write cut short left the screen unknown.
    if (g.frame_waiting && !g.too_small) {
        if (g_cut) g.shown = ShownScreen{};
        write_restore(render(g.shown, g.frame.data(), g.shape, g.cursor_x, g.cursor_y, g.options));
    }
    write_restore(std::string_view(g_restore, g_restore_len));
    g_active = 0;
    // Late answers are read and dropped while the terminal is still raw,
    // so that nothing is echoed or left for the shell. A terminal that has
    // given the last answer asked for (the device attributes) owes none:
    // only what is already there is read.
    const bool answer_owed = !g.decoder.attributes_reply;
    long long end = now_ms() + kDrainMaxMs;
    while (now_ms() < end) {
        pollfd p{g.fd, POLLIN, 0};
        if (poll(&p, 1, answer_owed ? kDrainQuietMs : 0) <= 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) break;
        char buf[256];
        if (read(g.fd, buf, sizeof buf) <= 0) break;
    }
    // A terminal that stopped reading would never drain.
    tcsetattr(g.fd, g_end_signal ? TCSANOW : TCSAFLUSH, &g_saved);
    remove_handlers();
    if (g.own_fd) ::close(g.fd);
    g.fd = g_fd = -1;
}

void draw(const uint8_t* screen, CursorShape shape, int cursor_x, int cursor_y) {
    if (!g_active) return;
    std::memcpy(g.frame.data(), screen, kFrameBytes);
    g.have_frame = true;
    g.shape = shape;
    g.cursor_x = cursor_x;
    g.cursor_y = cursor_y;
    if (g_end_signal) {
        g.frame_waiting = true;
        return;
    }
    if (g_resized) return handle_resize();
    if (!g.too_small) redraw();
}

void pump_input(int timeout_ms) {
    // The program ends through its normal shutdown, as when a key script
    // runs out; every later poll ends the same way, so that a box the
    // shutdown shows cannot wait for keys that will never come.
    if (g_end_signal || g.hung_up || g.quit_asked) throw InputEnded{};
    if (!g_active) return;
    long long end = now_ms() + (timeout_ms > 0 ? timeout_ms : 0);
    for (;;) {
        if (g_end_signal || g.quit_asked) throw InputEnded{};
        if (g_stop_asked) suspend();
        if (g_continued) {
            // Stopped by other means: the shell may have reset the modes.
            g_continued = 0;
            tcsetattr(g.fd, TCSANOW, &g_raw);
            g_resized = 1;
        }
        if (g_resized) handle_resize();
        long long now = now_ms();
        if (!g.decoder.pending.empty() && now - g.pending_since >= kEscTimeoutMs) {
            push(key_decoder_timeout(g.decoder));
            return;
        }
        long long wait = end - now;
        if (!g.decoder.pending.empty()) wait = std::min(wait, g.pending_since + kEscTimeoutMs - now);
        size_t before = key_queue().events.size();
        if (!read_some(int(wait > 0 ? wait : 0))) {
            // The terminal hung up: nothing can be shown any more.
            restore_now();
            g.hung_up = true;
            throw InputEnded{};
        }
        // A lone Esc still waiting is settled by a later call, so that a
        // poll without a timeout never blocks.
        if (key_queue().events.size() != before || now_ms() >= end) return;
    }
}

// The console's shift state (KG_* bits) as BIOS flags. The default
// keymaps report both Shift keys as plain Shift, taken as the left one.
uint8_t console_flags_of(uint8_t state) {
    struct Bit {
        int kg;
        uint8_t flag;
    } constexpr kBits[] = {{4, kLeftShift}, {5, kRightShift}, {2, kCtrl}, {6, kCtrl}, {7, kCtrl}, {3, kAlt}};
    uint8_t flags = 0;
    for (const Bit& b : kBits)
        if (state & (1 << b.kg)) flags |= b.flag;
    if ((state & 1) && !(flags & (kLeftShift | kRightShift))) flags |= kLeftShift;
    return flags;
}

int console_shift_flags() {
    if (!g_active || !g.console) return -1;
    char arg = 6;
    if (ioctl(g.fd, TIOCLINUX, &arg) != 0) return -1;
    return console_flags_of(uint8_t(arg));
}

bool monochrome() {
    const char* no_colour = getenv("NO_COLOR");
    if (no_colour && *no_colour) return true;
    const char* term_name = getenv("TERM");
    if (!term_name || !*term_name || std::strcmp(term_name, "dumb") == 0) return true;
    int colours = terminfo_colours(term_name);
    return colours >= 0 && colours < 8;  // no entry: taken to have colour
}

void bell() {
    if (g_active) write_all("\a");
}

void give_back(const std::string& text) {
    if (!g_active) return;
    write_restore(std::string_view(g_restore, g_restore_len));
    write_out(text, true);
    tcsetattr(g.fd, TCSADRAIN, &g_saved);
}

void take_back() {
    if (!g_active) return;
    // A shell with job control may have left another group in the
    // foreground; the terminal is taken back without being stopped for it.
    if (tcgetpgrp(g.fd) != getpgrp()) {
        sigset_t ttou, old;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &old);
        tcsetpgrp(g.fd, getpgrp());
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
    take_over();
}

int end_signal() { return g_end_signal; }

bool quit_asked() { return g.quit_asked; }

void catch_end_signals() {
    g_end_signal = 0;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) catch_signal(kEndSignals[i], on_end, g_old_end[i]);
}

void release_end_signals() {
    for (size_t i = 0; i < std::size(kEndSignals); ++i) release_signal(kEndSignals[i], g_old_end[i]);
}

void catch_fatal_signals() {
    ensure_signal_stack();
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        sigaction(kFatalSignals[i], nullptr, &g_old[i]);
        if (g_old[i].sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = on_fatal;
        sa.sa_flags = SA_ONSTACK;
        // Nothing else runs while the work is kept.
        sigfillset(&sa.sa_mask);
        sigaction(kFatalSignals[i], &sa, nullptr);
    }
}

void release_fatal_signals() {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) release_signal(kFatalSignals[i], g_old[i]);
}

}  // namespace vrd::plat::term
