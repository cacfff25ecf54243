// Presents a recorded sequence of screens with the project's renderer and
// with ncurses in the same process run, and prints bytes and time per frame for
// both and their ratios, with the single-cell figure of every colour.
// ncurses gets the frames cell by cell (the glyph and a colour pair per
// cell) on an 80 x 25 screen, TERM=xterm-256color, one doupdate a frame,
// written into a temporary file whose growth is counted; its time is given
// for the whole way (cells in, wnoutrefresh, doupdate) and for doupdate
// alone, the step that does what the renderer does (the renderer's time
// includes writing its bytes to the same file). What each side wrote is
// read back by libvterm after every frame and must show that frame: a
// wrong screen fails the run.
#include "platform/cp437.h"
#include "platform/renderer.h"

#include <curses.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vrd::plat;

namespace {

// ncurses writes to the file descriptor behind its FILE, so the sink is a
// temporary file and the bytes are its growth.
size_t sink_size(FILE* f) {
    std::fflush(f);
    struct stat st {};
    return fstat(fileno(f), &st) == 0 ? size_t(st.st_size) : 0;
}

// Time is that of the fastest round, which the machine's other work
// disturbed least. The bytes of each frame are kept for the table, and
// the bytes themselves for the frame asked to be written out.
struct Figures {
    size_t bytes = 0;
    double us = 1e30;
    double update_us = 1e30;  // ncurses: doupdate alone
    std::vector<size_t> per_frame;
    std::string kept;
};

// A terminal that reads back what a side wrote, 80 x 25 and UTF-8, as
// xterm-256color is.
struct Emulator {
    VTerm* vt = vterm_new(kRows, kCols);
    Emulator() {
        vterm_set_utf8(vt, 1);
        vterm_screen_reset(vterm_obtain_screen(vt), 1);
    }
    ~Emulator() { vterm_free(vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    void feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }
};

int colour_index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// Whether the emulator shows the frame as a colour PC would: each cell's
// glyph and background, and on a glyph its foreground and blink. The
// first cell that differs is told in why.
bool shows(const Emulator& e, const uint8_t* frame, std::string& why) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            const uint8_t code = frame[2 * (y * kCols + x)], attr = frame[2 * (y * kCols + x) + 1];
            VTermScreenCell c;
            vterm_screen_get_cell(vterm_obtain_screen(e.vt), VTermPos{y, x}, &c);
            const bool blank = code == 0 || code == ' ';
            const char32_t want = blank ? U' ' : cp437_to_unicode(code), got = c.chars[0] ? c.chars[0] : U' ';
            bool ok = got == want && colour_index(c.bg) == ansi_colour(uint8_t(attr >> 4));
            if (!blank)
                ok = ok && colour_index(c.fg) == ansi_colour(attr) + (attr & 8) && c.attrs.blink == ((attr & 0x80) != 0);
            if (!ok) {
                char text[120];
                std::snprintf(text, sizeof text, "cell %d,%d (code 0x%02X, attribute 0x%02X) shows U+%04X, fg %d, bg %d",
                              x, y, code, attr, unsigned(got), colour_index(c.fg), colour_index(c.bg));
                why = text;
                return false;
            }
        }
    return true;
}

// The first wrong screen of a side, for the run to fail on.
std::string g_wrong;

void check(const Emulator& e, const uint8_t* frame, const char* side, size_t n) {
    std::string why;
    if (g_wrong.empty() && !shows(e, frame, why))
        g_wrong = std::string(side) + ", frame " + std::to_string(n) + ": " + why;
}

constexpr int kRounds = 20;
constexpr uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One colour pair per PC attribute without blink, 1..128; bright
// foregrounds are the colours 8..15 of a 256-colour terminal.
void make_pairs() {
    for (int a = 0; a < 128; ++a) {
        int fg = kAnsi[a & 7] + (a & 8 ? 8 : 0);
        int bg = kAnsi[(a >> 4) & 7];
        init_pair(short(a + 1), short(fg), short(bg));
    }
}

void put_frame(WINDOW* w, const uint8_t* frame) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            uint8_t code = frame[2 * (y * kCols + x)], attr = frame[2 * (y * kCols + x) + 1];
            wchar_t wc[2] = {code == 0 ? L' ' : wchar_t(cp437_to_unicode(code)), 0};
            cchar_t c;
            setcchar(&c, wc, attr & 0x80 ? A_BLINK : A_NORMAL, short((attr & 0x7F) + 1), nullptr);
            mvwadd_wch(w, y, x, &c);
        }
}

SCREEN* open_curses(FILE* out) {
    setenv("TERM", "xterm-256color", 1);
    // On a file ncurses takes terminfo's 24 lines unless told the size.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    // Without a UTF-8 locale ncurses would drop the glyphs above ASCII.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
    SCREEN* s = newterm("xterm-256color", out, stdin);
    if (!s) return nullptr;
    set_term(s);
    if (LINES != kRows || COLS != kCols) {
        std::fprintf(stderr, "ncurses gave a screen of %d x %d, not %d x %d\n", COLS, LINES, kCols, kRows);
        endwin();
        delscreen(s);
        return nullptr;
    }
    start_color();
    make_pairs();
    curs_set(0);
    leaveok(stdscr, TRUE);
    return s;
}

// One timed round through a fresh ncurses screen; the first frame is
// drawn onto a screen ncurses has just cleared, as at the start of a run.
bool round_ncurses(Figures& f, FILE* out, const std::vector<uint8_t>& data, size_t frames) {
    SCREEN* s = open_curses(out);
    if (!s) return false;
    size_t start = sink_size(out);
    using Clock = std::chrono::steady_clock;
    double update = 0;
    auto t0 = Clock::now();
    for (size_t i = 0; i < frames; ++i) {
        put_frame(stdscr, &data[i * kFrameBytes]);
        wnoutrefresh(stdscr);
        auto u0 = Clock::now();
        doupdate();
        update += std::chrono::duration<double, std::micro>(Clock::now() - u0).count();
    }
    sink_size(out);
    f.us = std::min(f.us, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    f.update_us = std::min(f.update_us, update);
    f.bytes = sink_size(out) - start;
    endwin();
    delscreen(s);
    return true;
}

// One more ncurses round, untimed, frame by frame, each frame's bytes
// read back by the emulator (ncurses' start-up bytes with the first).
void frames_ncurses(Figures& f, FILE* out, const std::vector<uint8_t>& data, size_t frames, long keep) {
    size_t before = sink_size(out);
    SCREEN* s = open_curses(out);
    if (!s) return;
    Emulator e;
    for (size_t i = 0; i < frames; ++i) {
        put_frame(stdscr, &data[i * kFrameBytes]);
        wnoutrefresh(stdscr);
        doupdate();
        size_t after = sink_size(out);
        std::string bytes(after - before, '\0');
        if (pread(fileno(out), bytes.data(), bytes.size(), off_t(before)) != ssize_t(bytes.size())) bytes.clear();
        e.feed(bytes);
        check(e, &data[i * kFrameBytes], "ncurses", i);
        f.per_frame.push_back(after - before);
        if (long(i) == keep) f.kept = bytes;
        before = after;
    }
    endwin();
    delscreen(s);
}

// The same single-cell figure for ncurses: each frame drawn on a fresh
// screen, then the one cell changed.
size_t worst_one_cell_ncurses(FILE* out, const std::vector<uint8_t>& data, size_t frames) {
    size_t worst = 0;
    for (size_t f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(data.begin() + long(f * kFrameBytes), data.begin() + long((f + 1) * kFrameBytes));
        SCREEN* s = open_curses(out);
        if (!s) return 0;
        put_frame(stdscr, frame.data());
        wnoutrefresh(stdscr);
        doupdate();
        uint8_t& code = frame[2 * (12 * kCols + 40)];
        code = code == 'X' ? 'Y' : 'X';
        size_t before = sink_size(out);
        put_frame(stdscr, frame.data());
        wnoutrefresh(stdscr);
        doupdate();
        worst = std::max(worst, sink_size(out) - before);
        endwin();
        delscreen(s);
    }
    return worst;
}

RenderOptions ours_options(bool repeat_any) {
    RenderOptions opt;
    opt.repeat_any = repeat_any;
    return opt;
}

// The renderer as the terminal back-end uses it: the frame's bytes, then
// one write of them.
void round_ours(Figures& f, FILE* out, const std::vector<uint8_t>& data, size_t frames, bool repeat_any) {
    RenderOptions opt = ours_options(repeat_any);
    ShownScreen shown;
    size_t bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < frames; ++i) {
        std::string s = render(shown, &data[i * kFrameBytes], CursorShape::hidden, 0, 0, opt);
        if (write(fileno(out), s.data(), s.size()) != ssize_t(s.size())) return;
        bytes += s.size();
    }
    f.us = std::min(f.us, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    f.update_us = f.us;
    f.bytes = bytes;
}

void frames_ours(Figures& f, const std::vector<uint8_t>& data, size_t frames, bool repeat_any, long keep) {
    RenderOptions opt = ours_options(repeat_any);
    ShownScreen shown;
    Emulator e;
    for (size_t i = 0; i < frames; ++i) {
        std::string out = render(shown, &data[i * kFrameBytes], CursorShape::hidden, 0, 0, opt);
        e.feed(out);
        check(e, &data[i * kFrameBytes], repeat_any ? "vrd72m (xterm, kitty)" : "vrd72m (tmux, others)", i);
        f.per_frame.push_back(out.size());
        if (long(i) == keep) f.kept = out;
    }
}

// The largest cost of changing the character of one cell, which keeps
// its colour, over every frame shown and with the pen that frame left.
size_t worst_one_cell(const std::vector<uint8_t>& data, size_t frames) {
    RenderOptions opt;
    size_t worst = 0;
    for (size_t f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(data.begin() + long(f * kFrameBytes), data.begin() + long((f + 1) * kFrameBytes));
        ShownScreen shown;
        render(shown, frame.data(), CursorShape::hidden, 0, 0, opt);
        uint8_t& code = frame[2 * (12 * kCols + 40)];
        code = code == 'X' ? 'Y' : 'X';
        worst = std::max(worst, render(shown, frame.data(), CursorShape::hidden, 0, 0, opt).size());
    }
    return worst;
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
    std::printf("wrote %s (%zu bytes)\n", name.c_str(), bytes.size());
}

}  // namespace

// Options: --table prints the bytes of every frame; --frame N writes
// what each side sent for frame N (counted from 0) to files in the
// working directory, to be read with cat -v.
int main(int argc, char** argv) {
    std::string path = VRD_SOURCE_DIR "/tests/fixtures/frames.bin";
    bool table = false;
    long keep = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--table")
            table = true;
        else if (a == "--frame" && i + 1 < argc)
            keep = std::strtol(argv[++i], nullptr, 10);
        else
            path = a;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || data.size() % kFrameBytes != 0) {
        std::fprintf(stderr, "%s: not a file of %d-byte frames\n", path.c_str(), kFrameBytes);
        return 1;
    }
    size_t frames = data.size() / kFrameBytes;

    FILE* sink = std::tmpfile();
    if (!sink) {
        std::perror("tmpfile");
        return 1;
    }
    // The rounds of the two take turns, so that both meet the same
    // disturbances of the machine (and the same core speed).
    Figures theirs, ours, kitty;
    for (int round = 0; round < kRounds; ++round) {
        if (!round_ncurses(theirs, sink, data, frames)) break;
        round_ours(ours, sink, data, frames, false);
        round_ours(kitty, sink, data, frames, true);
    }
    frames_ncurses(theirs, sink, data, frames, keep);
    const size_t theirs_cell = worst_one_cell_ncurses(sink, data, frames);
    frames_ours(ours, data, frames, false, keep);
    frames_ours(kitty, data, frames, true, keep);
    std::fclose(sink);
    if (theirs.bytes == 0) {
        std::fprintf(stderr, "ncurses could not start on xterm-256color\n");
        return 1;
    }

    if (!g_wrong.empty()) {
        std::fprintf(stderr, "wrong screen: %s\n", g_wrong.c_str());
        return 1;
    }

    double n = double(frames);
    double theirs_us = theirs.us / n, theirs_update_us = theirs.update_us / n;
    std::printf("%zu frames of %s, each screen read back by libvterm and right\n", frames, path.c_str());
    std::printf("%-22s %10s %12s %10s %10s %12s %10s %12s\n", "", "bytes", "bytes/frame", "us/frame", "update us",
                "bytes ratio", "time ratio", "update ratio");
    auto row = [&](const char* name, const Figures& f) {
        std::printf("%-22s %10zu %12.1f %10.2f %10.2f %12.3f %10.3f %12.3f\n", name, f.bytes, double(f.bytes) / n,
                    f.us / n, f.update_us / n, double(f.bytes) / double(theirs.bytes), f.us / n / theirs_us,
                    f.update_us / n / theirs_update_us);
    };
    row("ncurses", theirs);
    // REP of ASCII only: tmux, and terminals that name no version.
    row("vrd72m (tmux, others)", ours);
    // xterm (by its version answer) and the kitty protocol's terminals
    // repeat any glyph.
    row("vrd72m (xterm, kitty)", kitty);
    std::printf("us/frame: ncurses cells in, wnoutrefresh and doupdate; update us: doupdate alone; the\n"
                "renderer's both are render and the write of its bytes\n");
    std::printf("one changed cell, worst over the frames: %zu bytes (ncurses %zu)\n", worst_one_cell(data, frames),
                theirs_cell);
    if (table) {
        std::printf("%6s %8s %8s %8s %8s\n", "frame", "ncurses", "vrd72m", "ratio", "kitty");
        for (size_t i = 0; i < frames && i < theirs.per_frame.size(); ++i)
            std::printf("%6zu %8zu %8zu %8.2f %8zu\n", i, theirs.per_frame[i], ours.per_frame[i],
                        theirs.per_frame[i] ? double(ours.per_frame[i]) / double(theirs.per_frame[i]) : 0.0,
                        kitty.per_frame[i]);
    }
    if (keep >= 0 && size_t(keep) < frames) {
        write_file("ncurses-" + std::to_string(keep) + ".out", theirs.kept);
        write_file("vrd72m-" + std::to_string(keep) + ".out", ours.kept);
    }
    return 0;
}
