// The terminal back-end on a pseudo-terminal: a child process opens it as
// its controlling terminal, the test plays the terminal on the master side.
#include "platform/terminal.h"

#include "platform/charset.h"
#include "platform/key_queue.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "support/pty.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if VRD_HAVE_VTERM
#include <vterm.h>
#endif

using namespace vrd::plat;

namespace {

using Child = vrd::PtyChild;

Child start(const std::function<int()>& body, const char* keyboard = nullptr) {
    return vrd::start_on_pty(body, keyboard);
}

std::vector<uint8_t> screen_with(const char* text) {
    std::vector<uint8_t> s(kScreenBytes, 0);
    for (int i = 0; i < kCols * kRows; ++i) s[2 * i + 1] = 0x1F;
    for (int i = 0; text[i]; ++i) s[2 * i] = uint8_t(text[i]);
    return s;
}

// Waits in pump_input until an event arrives; the exit status tells the
// test which: the key word's low byte, or 100 + the flags.
int first_event() {
    for (int i = 0; i < 100 && key_queue_empty(); ++i) term::pump_input(50);
    if (key_queue_empty()) return 255;
    KeyEvent e = key_queue().events.front();
    return e.kind == KeyEvent::flags ? 100 + e.shift : e.word & 0xFF;
}

// Draws READY and ends with the first event as its exit status.
int open_draw_and_return_first_event() {
    std::string error;
    if (!term::open(error)) return 254;
    std::vector<uint8_t> s = screen_with("READY");
    term::draw(s.data(), CursorShape::hidden, 0, 0);
    int result = first_event();
    term::close();
    return result;
}

int open_draw_and_read_key() {
    std::string error;
    if (!term::open(error)) return 254;
    std::vector<uint8_t> s = screen_with("READY");
    term::draw(s.data(), CursorShape::hidden, 0, 0);
    int result = first_event();
    key_queue().events.pop_front();
    int second = first_event();
    term::close();
    return result == 100 + kCtrl && second == 0x12 ? 0 : result;
}

bool before(const std::string& s, const char* a, const char* b) {
    size_t i = s.find(a), j = s.rfind(b);
    return i != std::string::npos && j != std::string::npos && i < j;
}

}  // namespace

TEST(TerminalPty, KittyAnswerTurnsTheProtocolOnAndCloseTurnsItOffFirst) {
    Child c = start(open_draw_and_read_key);
    ASSERT_TRUE(c.wait_for("\x1b[?u\x1b[>0q\x1b[c"));
    EXPECT_TRUE(before(c.seen, "\x1b[?1049h", "\x1b[?u"));
    c.send("\x1b[?0u\x1b[?62;c");
    ASSERT_TRUE(c.wait_for("\x1b[>11u"));
    ASSERT_TRUE(c.wait_for("READY"));
    c.send("\x1b[57442u\x1b[114;5u");
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(before(c.seen, "\x1b[<u", "\x1b[?1049l"));
    EXPECT_TRUE(before(c.seen, "\x1b[?25h", "\x1b[?1049l"));
}

// xterm's default sends Alt-x as an 8-bit meta character; the program asks
// for ESC x on the alternate screen and gives the setting back on leaving.
TEST(TerminalPty, LegacyTerminalGetsModifiersAroundTheKey) {
    Child c = start(open_draw_and_read_key);
    ASSERT_TRUE(c.wait_for("\x1b[c"));
    EXPECT_TRUE(before(c.seen, "\x1b[?1049h", "\x1b[?1036h"));
    c.send("\x1b[?62;c");
    ASSERT_TRUE(c.wait_for("READY"));
    c.send("\x12");  // Ctrl-R
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(c.seen.find("\x1b[>11u"), std::string::npos);
    EXPECT_EQ(c.seen.find("\x1b[<u"), std::string::npos);
    EXPECT_NE(c.seen.find("\x1b[?1049l"), std::string::npos);
    EXPECT_TRUE(before(c.seen, "\x1b[?1036l", "\x1b[?1049l"));
}

// xterm, which names itself in the version answer, and the terminals of
// the kitty protocol get a frame line as one glyph and REP; tmux, which
// repeats ASCII only, gets every glyph, whatever VRD72M_KEYBOARD forces.
TEST(TerminalPty, WhatTheTerminalAnswersDecidesWhetherRepRepeatsBoxGlyphs) {
    struct {
        const char* answer;
        const char* keyboard;
        bool repeats;
    } const cases[] = {
        {"\x1bP>|XTerm(379)\x1b\\\x1b[?62;c", nullptr, true},
        {"\x1b[?62;c\x1bP>|XTerm(379)\x1b\\", nullptr, true},
        {"\x1bP>|tmux 3.3a\x1b\\\x1b[?62;c", nullptr, false},
        {"\x1b[?62;c", nullptr, false},
        {"\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", "kitty", false},
        {"\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", "legacy", true},
    };
    for (const auto& t : cases) {
        Child c = start([] {
            std::string error;
            if (!term::open(error)) return 254;
            std::vector<uint8_t> s = screen_with("READY");
            term::draw(s.data(), CursorShape::hidden, 0, 0);
            int key = first_event();
            for (int x = 0; x < 30; ++x) s[2 * (kCols * 3 + x)] = 0xCD;  // a frame line
            term::draw(s.data(), CursorShape::hidden, 0, 0);
            term::close();
            return key;
        }, t.keyboard);
        ASSERT_TRUE(c.wait_for("READY"));
        EXPECT_TRUE(before(c.seen, "\x1b[?u\x1b[>0q\x1b[c", "READY")) << "asked whatever is forced";
        c.send(t.answer);
        c.send("a");
        int status = c.finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 'a') << t.answer;  // the answer typed nothing
        bool repeated = c.seen.find("\xe2\x95\x90\x1b[29b") != std::string::npos;
        EXPECT_EQ(repeated, t.repeats) << t.answer << " keyboard " << (t.keyboard ? t.keyboard : "asked");
    }
}

// A terminal that never answers the keyboard query costs no wait: the
// first frame follows the query at once. An answer that comes late still
// turns the protocol on, and kitty's keys are read from then on.
TEST(TerminalPty, SilentTerminalIsDrawnAtOnceAndALateAnswerStillCounts) {
    Child c = start(open_draw_and_read_key);
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.wait_for("READY", 5000));
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(waited, std::chrono::milliseconds(500));
    EXPECT_TRUE(before(c.seen, "\x1b[?u", "READY"));
    EXPECT_EQ(c.seen.find("\x1b[>11u"), std::string::npos);
    c.send("\x1b[?0u\x1b[?62;c");
    ASSERT_TRUE(c.wait_for("\x1b[>11u", 5000));
    c.send("\x1b[57442u\x1b[114;5u");  // Ctrl down, then Ctrl-R
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(before(c.seen, "\x1b[<u", "\x1b[?1049l"));
}

// The Linux console's shift state, as TIOCLINUX reports it, read as the
// BIOS flags (this machine has no console to ask, so the mapping itself).
// Closing listens for late answers only while one is owed: a terminal
// that has answered the device attributes is given back at once, a silent
// one gets the wait. The exit status is how long close took, in ms.
TEST(TerminalPty, CloseWaitsForLateAnswersOnlyWhileOneIsOwed) {
    const auto close_time = [] {
        std::string error;
        if (!term::open(error)) return 254;
        std::vector<uint8_t> s = screen_with("READY");
        term::draw(s.data(), CursorShape::hidden, 0, 0);
        first_event();
        const auto t0 = std::chrono::steady_clock::now();
        term::close();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        return int(std::min<long long>(ms, 200));
    };
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answering terminal" : "silent terminal");
        Child c = start(close_time);
        ASSERT_TRUE(c.wait_for("\x1b[c"));
        if (answers) c.send("\x1b[?62;c");
        ASSERT_TRUE(c.wait_for("READY"));
        c.send("q");
        const int status = c.finish();
        ASSERT_TRUE(WIFEXITED(status));
        if (answers) EXPECT_LT(WEXITSTATUS(status), 5);
        else EXPECT_GE(WEXITSTATUS(status), 30);
    }
}

TEST(LinuxConsole, ShiftStateAsBiosFlags) {
    struct {
        uint8_t state, flags;
    } const cases[] = {
        {0x00, 0},
        {0x01, kLeftShift},                // plain Shift of the default keymap
        {0x10, kLeftShift},                // left Shift
        {0x20, kRightShift},               // right Shift
        {0x31, kLeftShift | kRightShift},  // both, with plain Shift
        {0x04, kCtrl},
        {0x40, kCtrl},
        {0x80, kCtrl},
        {0x08, kAlt},
        {0x02, 0},  // AltGr is no BIOS flag
        {0x0D, kLeftShift | kCtrl | kAlt},
    };
    for (const auto& c : cases) EXPECT_EQ(term::console_flags_of(c.state), c.flags) << int(c.state);
}

TEST(TerminalPty, LoneEscAfterItsTimeout) {
    Child c = start(open_draw_and_return_first_event, "legacy");
    ASSERT_TRUE(c.wait_for("READY"));
    c.send("\x1b");
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0x1B);
}

// The last screen the program presents (shutdown's blank screen with the
// cursor at home) reaches the terminal before it leaves the alternate
// screen, so that a terminal which carries the alternate screen over into
// the normal one keeps nothing of the program's picture.
TEST(TerminalPty, StopShowsTheLastScreenBeforeLeavingTheAlternateScreen) {
    Child c = start([] {
        std::string error;
        if (!vrd::plat::start(Options{}, error)) return 254;
        const std::vector<uint8_t> ready = screen_with("READY");
        std::memcpy(screen(), ready.data(), ready.size());
        present();
        read_key();  // shows READY, then waits for the test
        for (int i = 0; i < kCols * kRows; ++i) {
            screen()[2 * i] = ' ';
            screen()[2 * i + 1] = 0x07;
        }
        cursor_shape(CursorShape::normal);
        cursor_goto(0, 0);
        present();
        stop();
        return 0;
    }, "legacy");
    ASSERT_TRUE(c.wait_for("READY"));
    while (c.read_once(100)) {
    }
    const size_t drawn = c.seen.size();
    c.send("q");
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const size_t restore = c.seen.find("\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1036l\x1b[?7h\x1b[?1049l", drawn);
    ASSERT_NE(restore, std::string::npos);
    EXPECT_GT(restore, drawn) << "nothing drawn after READY";
#if VRD_HAVE_VTERM
    VTerm* vt = vterm_new(kRows, kCols);
    vterm_set_utf8(vt, 1);
    VTermScreen* vs = vterm_obtain_screen(vt);
    vterm_screen_reset(vs, 1);
    vterm_input_write(vt, c.seen.data(), restore);
    int shown = 0;  // cells that are not a blank on black
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            VTermScreenCell cell;
            vterm_screen_get_cell(vs, VTermPos{y, x}, &cell);
            const bool blank = cell.chars[0] == 0 || cell.chars[0] == ' ';
            shown += !blank || !VTERM_COLOR_IS_INDEXED(&cell.bg) || cell.bg.indexed.idx != 0;
        }
    EXPECT_EQ(shown, 0);
    VTermPos at;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &at);
    EXPECT_EQ(at.row, 0);
    EXPECT_EQ(at.col, 0);
    vterm_free(vt);
#endif
}

// The ending signals take the program's normal way out: the input poll
// throws (and keeps throwing while the shutdown runs), the shutdown may
// still draw, and closing gives the terminal back.
TEST(TerminalPty, EndingSignalsEndThroughTheInputPoll) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        Child c = start([] {
            std::string error;
            if (!term::open(error)) return 254;
            std::vector<uint8_t> s = screen_with("READY");
            term::draw(s.data(), CursorShape::block, 3, 3);
            try {
                for (;;) term::pump_input(1000);
            } catch (const InputEnded&) {
            }
            s = screen_with("SHUTDOWN");
            term::draw(s.data(), CursorShape::hidden, 0, 0);
            int status = 3;
            try {
                term::pump_input(0);
            } catch (const InputEnded&) {
                status = 0;
            }
            int received = term::end_signal();
            term::close();
            return status == 0 ? received : status;
        }, "kitty");
        ASSERT_TRUE(c.wait_for("READY"));
        termios raw{};
        tcgetattr(c.master, &raw);
        EXPECT_FALSE(raw.c_lflag & ICANON);
        kill(c.pid, sig);
        ASSERT_TRUE(c.wait_for("\x1b[?1049l"));
        termios after{};
        const int status = c.finish(&after);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), sig);
        EXPECT_TRUE(after.c_lflag & ICANON);
        EXPECT_TRUE(before(c.seen, "SHUTDOWN", "\x1b[<u"));
        EXPECT_TRUE(before(c.seen, "\x1b[<u", "\x1b[?1049l"));
    }
}

TEST(TerminalPty, CrashRestoresTheTerminal) {
    Child c = start([] {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::string error;
        if (!term::open(error)) return 254;
        std::vector<uint8_t> s = screen_with("READY");
        term::draw(s.data(), CursorShape::block, 3, 3);
        for (;;) term::pump_input(1000);
    }, "kitty");
    ASSERT_TRUE(c.wait_for("READY"));
    kill(c.pid, SIGQUIT);
    ASSERT_TRUE(c.wait_for("\x1b[?1049l"));
    termios after{};
    const int status = c.finish(&after);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(before(c.seen, "\x1b[<u", "\x1b[?1049l"));
}

// A resize, a stop asked for and a continue are only noted for the next
// poll: the call they come in (a file being read or written) goes on.
TEST(TerminalPty, ResizeStopAndContinueDoNotInterruptASlowCall) {
    int feed[2];
    ASSERT_EQ(pipe(feed), 0);
    Child c = start([&] {
        ::close(feed[1]);
        std::string error;
        if (!term::open(error)) return 254;
        std::vector<uint8_t> s = screen_with("READY");
        term::draw(s.data(), CursorShape::hidden, 0, 0);
        char got = 0;
        const ssize_t n = read(feed[0], &got, 1);
        const int result = n == 1 ? got : n < 0 && errno == EINTR ? 253 : 252;
        term::close();
        return result;
    }, "kitty");
    ::close(feed[0]);
    ASSERT_TRUE(c.wait_for("READY"));
    for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) {
        kill(c.pid, sig);
        c.wait_for("never shown", 50);
    }
    // An interrupted child is gone already: no SIGPIPE for the test.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    EXPECT_EQ(write(feed[1], "x", 1), 1);
    sigaction(SIGPIPE, &old, nullptr);
    ::close(feed[1]);
    const int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'x') << "253: interrupted (EINTR)";
}

// A stop gives the terminal back in its own modes on the main screen; on
// continuing the program takes it over again and draws the whole screen.
TEST(TerminalPty, StopGivesTheTerminalBackAndContinueTakesItOverAgain) {
    Child c = vrd::start_on_pty(open_draw_and_return_first_event, "kitty", true);
    ASSERT_GT(c.job, 0);
    ASSERT_TRUE(c.wait_for("READY"));
    termios modes{};
    tcgetattr(c.master, &modes);
    EXPECT_FALSE(modes.c_lflag & ICANON);

    c.seen.clear();
    kill(c.job, SIGTSTP);
    ASSERT_TRUE(vrd::wait_for_state(c.job, 'T'));
    c.wait_for("\x1b[?1049l");
    EXPECT_TRUE(before(c.seen, "\x1b[<u", "\x1b[?1049l"));
    tcgetattr(c.master, &modes);
    EXPECT_TRUE(modes.c_lflag & ICANON) << "stopped with the terminal raw";

    EXPECT_TRUE(before(c.seen, "\x1b[?1036l", "\x1b[?1049l")) << "xterm's meta key given back";

    c.seen.clear();
    kill(c.job, SIGCONT);
    ASSERT_TRUE(c.wait_for("READY"));
    EXPECT_TRUE(before(c.seen, "\x1b[?1049h", "READY"));
    EXPECT_TRUE(before(c.seen, "\x1b[?1036h", "READY")) << "xterm's meta key asked for again";
    EXPECT_TRUE(before(c.seen, "\x1b[>11u", "READY"));
    tcgetattr(c.master, &modes);
    EXPECT_FALSE(modes.c_lflag & ICANON);
    c.send("\x1b[120u");  // x
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'x');
}

// Ctrl-Z typed, as the legacy byte or kitty's event, stops the program as
// SIGTSTP does; the key itself reaches no screen.
TEST(TerminalPty, CtrlZSuspendsAsTheStopSignalDoes) {
    struct Case {
        const char* keyboard;
        const char* ctrl_z;
    };
    for (const Case& k : {Case{"legacy", "\x1a"}, Case{"kitty", "\x1b[122;5u"}}) {
        SCOPED_TRACE(k.keyboard);
        // Draws READY and ends with the low byte of the first key.
        const auto first_key = [] {
            std::string error;
            if (!term::open(error)) return 254;
            std::vector<uint8_t> s = screen_with("READY");
            term::draw(s.data(), CursorShape::hidden, 0, 0);
            for (int i = 0; i < 200; ++i) {
                term::pump_input(50);
                auto& events = key_queue().events;
                while (!events.empty() && events.front().kind != KeyEvent::key) events.pop_front();
                if (!events.empty()) break;
            }
            const int result = key_queue_empty() ? 255 : key_queue().events.front().word & 0xFF;
            term::close();
            return result;
        };
        Child c = vrd::start_on_pty(first_key, k.keyboard, true);
        ASSERT_GT(c.job, 0);
        ASSERT_TRUE(c.wait_for("READY"));
        c.seen.clear();
        c.send(k.ctrl_z);
        ASSERT_TRUE(vrd::wait_for_state(c.job, 'T'));
        c.wait_for("\x1b[?1049l");
        c.seen.clear();
        kill(c.job, SIGCONT);
        ASSERT_TRUE(c.wait_for("READY"));
        c.send(std::string(k.keyboard) == "kitty" ? "\x1b[120u" : "x");
        int status = c.finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 'x');
    }
}

TEST(TerminalPty, SmallTerminalShowsANoticeAndIsRedrawnWhenItGrows) {
    Child c = start([] {
        std::string error;
        if (!term::open(error)) return 254;
        std::vector<uint8_t> s = screen_with("READY");
        term::draw(s.data(), CursorShape::hidden, 0, 0);
        for (int i = 0; i < 40 && key_queue_empty(); ++i) term::pump_input(50);
        term::close();
        return 0;
    }, "legacy");
    ASSERT_TRUE(c.wait_for("READY"));
    winsize small{};
    small.ws_col = 60;
    small.ws_row = 20;
    ioctl(c.master, TIOCSWINSZ, &small);
    EXPECT_TRUE(c.wait_for("Resize the window to at least 80 x 25, or press F3 to quit"));
    c.seen.clear();
    winsize big{};
    big.ws_col = 100;
    big.ws_row = 30;
    ioctl(c.master, TIOCSWINSZ, &big);
    EXPECT_TRUE(c.wait_for("READY"));
    EXPECT_NE(c.seen.find("\x1b[2J"), std::string::npos);
    c.send("q");
    int status = c.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Under the notice the screen cannot be seen, so keys typed then are
// dropped; a modifier still held counts again when the screen comes back.
TEST(TerminalPty, KeysUnderTheTooSmallNoticeAreDropped) {
    Child c = start(open_draw_and_return_first_event, "kitty");
    ASSERT_TRUE(c.wait_for("READY"));
    winsize small{};
    small.ws_col = 79;
    small.ws_row = 25;
    ioctl(c.master, TIOCSWINSZ, &small);
    ASSERT_TRUE(c.wait_for("or press F3 to quit (now 79 x 25)"));
    c.send("\x1b[113u\x1b[57441u");  // q, then Shift goes down and stays
    usleep(300 * 1000);
    c.seen.clear();
    winsize big{};
    big.ws_col = 80;
    big.ws_row = 25;
    ioctl(c.master, TIOCSWINSZ, &big);
    ASSERT_TRUE(c.wait_for("READY"));
    int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 100 + kLeftShift) << "q was taken";
}

// A terminal in a locale without UTF-8 (LANG=C) is sent no byte from 0x80
// on: its frame lines come from the DEC line-drawing set.
TEST(TerminalPty, ALocaleWithoutUtf8GetsAsciiAlone) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        Child c = start([locale] {
            setenv("LC_ALL", locale, 1);
            std::string error;
            if (!term::open(error)) return 254;
            std::vector<uint8_t> s = screen_with("READY \xC9\xCD\xBB \xB3 \x18");
            term::draw(s.data(), CursorShape::hidden, 0, 0);
            int key = first_event();
            term::close();
            return key;
        });
        ASSERT_TRUE(c.wait_for("READY"));
        c.send("a");
        int status = c.finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 'a');
        const bool ascii = std::none_of(c.seen.begin(), c.seen.end(), [](char b) { return uint8_t(b) >= 0x80; });
        EXPECT_EQ(ascii, std::string(locale) == "C") << locale;
        if (ascii) {
            EXPECT_NE(c.seen.find("READY \x1b(0lqk x \x1b(B^"), std::string::npos) << c.seen;
        }
    }
}

// The character set is the one the locale's name gives when that locale
// is not installed; unset variables fall through to the next.
TEST(Terminal, CharacterSetOfTheLocale) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    } const cases[] = {
        {"C", nullptr, nullptr, false},
        {"POSIX", "C.UTF-8", "C.UTF-8", false},
        {"C.UTF-8", nullptr, nullptr, true},
        {nullptr, "C.utf8", nullptr, true},
        {"", nullptr, "C.UTF-8", true},
        {nullptr, nullptr, nullptr, false},
        {"xx_YY.UTF-8", nullptr, nullptr, true},
        {"xx_YY.utf8@euro", nullptr, nullptr, true},
        {"xx_YY.ISO-8859-1", nullptr, nullptr, false},
        {"xx_YY", nullptr, nullptr, false},
    };
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.ctype, c.lang};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(locale_is_utf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
                                            << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i) had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST(Terminal, MonochromeFromTheEnvironmentAndTerminfo) {
    const char* old_term = getenv("TERM");
    const char* old_nc = getenv("NO_COLOR");
    std::string saved_term = old_term ? old_term : "", saved_nc = old_nc ? old_nc : "";
    struct Case {
        const char* term;
        const char* no_colour;
        bool mono;
    } cases[] = {
        {"xterm-256color", nullptr, false},
        {"xterm-256color", "1", true},
        {"xterm-256color", "", false},  // NO_COLOR counts only when not empty
        {"xterm-mono", nullptr, true},
        {"vt100", nullptr, true},
        {"dumb", nullptr, true},
        {"no-such-terminal", nullptr, false},
        {"../../etc/passwd", nullptr, false},
    };
    for (const Case& c : cases) {
        setenv("TERM", c.term, 1);
        if (c.no_colour)
            setenv("NO_COLOR", c.no_colour, 1);
        else
            unsetenv("NO_COLOR");
        EXPECT_EQ(term::monochrome(), c.mono) << c.term << " NO_COLOR=" << (c.no_colour ? c.no_colour : "(unset)");
    }
    old_term ? setenv("TERM", saved_term.c_str(), 1) : unsetenv("TERM");
    old_nc ? setenv("NO_COLOR", saved_nc.c_str(), 1) : unsetenv("NO_COLOR");
}
