#include "platform/terminal.h"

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
    // The shift-flag byte last handed to the key queue: input is dropped
    // while the too-small notice is up, and the queue catches up after.
    uint8_t queued_shift = 0;
    bool hung_up = false;
    bool query_sent = false;  // the keyboard mode was asked, not forced
    std::array<uint8_t, kFrameBytes> frame{};
    bool have_frame = false;
    CursorShape shape = CursorShape::hidden;
    int cursor_x = 0, cursor_y = 0;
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

// Signals that only set a flag; the keyboard poll acts on it in the
// program's normal flow, where the shutdown and the drawing may run.
volatile sig_atomic_t g_end_signal = 0;  // SIGTERM, SIGHUP or SIGINT came
volatile sig_atomic_t g_stop_asked = 0;  // SIGTSTP
volatile sig_atomic_t g_continued = 0;   // SIGCONT

constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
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
    ssize_t r = write(g_fd, g_restore, g_restore_len);
    (void)r;
    tcsetattr(g_fd, TCSANOW, &g_saved);
}

// The terminal comes back, then the signal takes its course as it would
// have without us (the sanitizers' reports on a crash included).
void on_fatal(int sig) {
    restore_now();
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
void catch_signal(int sig, void (*handler)(int), struct sigaction& old) {
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void release_signal(int sig, const struct sigaction& old) {
    if (old.sa_handler != SIG_IGN) sigaction(sig, &old, nullptr);
}

void install_handlers() {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) catch_signal(kFatalSignals[i], on_fatal, g_old[i]);
    catch_end_signals();
    catch_signal(SIGTSTP, on_stop, g_old_tstp);
    catch_signal(SIGWINCH, on_winch, g_old_winch);
    catch_signal(SIGCONT, on_continue, g_old_cont);
}

void remove_handlers() {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) release_signal(kFatalSignals[i], g_old[i]);
    release_end_signals();
    release_signal(SIGTSTP, g_old_tstp);
    release_signal(SIGWINCH, g_old_winch);
    release_signal(SIGCONT, g_old_cont);
}

void write_all(std::string_view s) {
    while (!s.empty()) {
        ssize_t n = write(g.fd, s.data(), s.size());
        if (n > 0) {
            s.remove_prefix(size_t(n));
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{g.fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return;  // the terminal is gone; SIGHUP follows
        }
    }
}

// Ctrl-Z, which raw mode keeps from the terminal driver, suspends the
// program as SIGTSTP does, as terminal programs do; no screen uses it.
constexpr uint16_t kCtrlZ = 0x2C1A;

// While the too-small notice hides the screen, keys typed would act
// unseen, so they are dropped.
void push(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) {
        if (e.kind == KeyEvent::key && e.word == kCtrlZ) {
            g_stop_asked = 1;
            continue;
        }
        if (g.too_small) continue;
        if (e.kind == KeyEvent::flags) g.queued_shift = e.shift;
        key_queue_push(e);
    }
}

void use_kitty();

void feed(std::string_view bytes) {
    push(key_decoder_feed(g.decoder, bytes));
    if (g.decoder.kitty_reply && g.decoder.mode == KeyMode::legacy && g.query_sent) use_kitty();
    // xterm repeats any glyph with REP too (tmux, which answers with its
    // own name, repeats ASCII only).
    if (g.decoder.xterm_reply && g.query_sent) g.options.repeat_any = g.options.repeat;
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

void notice_too_small() {
    std::string text = "Terminal too small: 80 x 25 needed, " + std::to_string(g.cols) + " x " +
                       std::to_string(g.rows) + " now";
    if (int(text.size()) > g.cols) text.resize(size_t(g.cols > 0 ? g.cols : 0));
    std::string out = "\x1b[0m\x1b[?25l\x1b[2J\x1b[" + std::to_string(g.rows / 2 + 1) + ";" +
                      std::to_string((g.cols - int(text.size())) / 2 + 1) + "H" + text;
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
    write_all(std::string_view(g_restore, g_restore_len));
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
// turns the protocol on (see feed). True when the mode was forced.
bool forced_keyboard(KeyMode& mode) {
    const char* forced = getenv("VRD72M_KEYBOARD");
    if (forced && std::strcmp(forced, "kitty") == 0) return mode = KeyMode::kitty, true;
    if (forced && std::strcmp(forced, "legacy") == 0) return mode = KeyMode::legacy, true;
    return false;
}

// The terminals of the kitty protocol repeat any glyph with REP, which
// draws a frame line in a few bytes.
void use_kitty() {
    g.decoder.mode = KeyMode::kitty;
    g.options.repeat_any = g.options.repeat;
    set_restore(true);
    write_all("\x1b[>11u");
}

}  // namespace

bool open(std::string& error) {
    if (g_active) return true;
    g = Terminal{};
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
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
    char sub = 6;
    g.console = ioctl(fd, TIOCLINUX, &sub) == 0;

    set_restore(false);
    install_handlers();
    key_queue_reset();
    write_all("\x1b[?1049h");
    enter_modes();
    KeyMode forced = KeyMode::legacy;
    if (!forced_keyboard(forced)) {
        write_all(g.options.linux_console ? "\x1b[?u\x1b[c" : "\x1b[?u\x1b[>0q\x1b[c");
        g.query_sent = true;
    } else if (forced == KeyMode::kitty) {
        use_kitty();
    }
    handle_resize();
    return true;
}

void close() {
    if (!g_active) return;
    write_all(std::string_view(g_restore, g_restore_len));
    g_active = 0;
    // Late answers are read and dropped while the terminal is still raw,
    // so that nothing is echoed or left for the shell. A terminal that has
    // given the last answer asked for (the device attributes) owes none:
    // only what is already there is read.
    const bool answer_owed = g.query_sent && !g.decoder.attributes_reply;
    long long end = now_ms() + kDrainMaxMs;
    while (now_ms() < end) {
        pollfd p{g.fd, POLLIN, 0};
        if (poll(&p, 1, answer_owed ? kDrainQuietMs : 0) <= 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) break;
        char buf[256];
        if (read(g.fd, buf, sizeof buf) <= 0) break;
    }
    tcsetattr(g.fd, TCSAFLUSH, &g_saved);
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
    if (g_resized) return handle_resize();
    if (!g.too_small) redraw();
}

void pump_input(int timeout_ms) {
    // The program ends through its normal shutdown, as when a key script
    // runs out; every later poll ends the same way, so that a box the
    // shutdown shows cannot wait for keys that will never come.
    if (g_end_signal || g.hung_up) throw InputEnded{};
    if (!g_active) return;
    long long end = now_ms() + (timeout_ms > 0 ? timeout_ms : 0);
    for (;;) {
        if (g_end_signal) throw InputEnded{};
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
    write_all(std::string_view(g_restore, g_restore_len));
    write_all(text);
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

void catch_end_signals() {
    g_end_signal = 0;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) catch_signal(kEndSignals[i], on_end, g_old_end[i]);
}

void release_end_signals() {
    for (size_t i = 0; i < std::size(kEndSignals); ++i) release_signal(kEndSignals[i], g_old_end[i]);
}

}  // namespace vrd::plat::term
