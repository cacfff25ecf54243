// Presents a recorded sequence of screens with the project's renderer and
// with ncurses in the same process run, and prints bytes and time per frame for
// both and their ratios, with the single-cell figure of every colour.
// ncurses gets the frames cell by cell (the glyph and a colour pair per
// cell), TERM=xterm-256color, one doupdate a frame, written into a
// temporary file whose growth is counted.
#include "platform/cp437.h"
#include "platform/renderer.h"

#include <curses.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::vector<size_t> per_frame;
    std::string kept;
};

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
    // Without a UTF-8 locale ncurses would drop the glyphs above ASCII.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
    SCREEN* s = newterm("xterm-256color", out, stdin);
    if (!s) return nullptr;
    set_term(s);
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
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < frames; ++i) {
        put_frame(stdscr, &data[i * kFrameBytes]);
        wnoutrefresh(stdscr);
        doupdate();
    }
    sink_size(out);
    f.us = std::min(f.us, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    f.bytes = sink_size(out) - start;
    endwin();
    delscreen(s);
    return true;
}

// One more ncurses round, untimed, frame by frame.
void frames_ncurses(Figures& f, FILE* out, const std::vector<uint8_t>& data, size_t frames, long keep) {
    SCREEN* s = open_curses(out);
    if (!s) return;
    for (size_t i = 0; i < frames; ++i) {
        size_t before = sink_size(out);
        put_frame(stdscr, &data[i * kFrameBytes]);
        wnoutrefresh(stdscr);
        doupdate();
        size_t after = sink_size(out);
        f.per_frame.push_back(after - before);
        if (long(i) == keep) {
            f.kept.resize(after - before);
            if (pread(fileno(out), f.kept.data(), f.kept.size(), off_t(before)) != ssize_t(f.kept.size())) f.kept.clear();
        }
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

void round_ours(Figures& f, const std::vector<uint8_t>& data, size_t frames, bool repeat_any) {
    RenderOptions opt = ours_options(repeat_any);
    ShownScreen shown;
    size_t bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < frames; ++i)
        bytes += render(shown, &data[i * kFrameBytes], CursorShape::hidden, 0, 0, opt).size();
    f.us = std::min(f.us, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    f.bytes = bytes;
}

void frames_ours(Figures& f, const std::vector<uint8_t>& data, size_t frames, bool repeat_any, long keep) {
    RenderOptions opt = ours_options(repeat_any);
    ShownScreen shown;
    for (size_t i = 0; i < frames; ++i) {
        std::string out = render(shown, &data[i * kFrameBytes], CursorShape::hidden, 0, 0, opt);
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
        round_ours(ours, data, frames, false);
        round_ours(kitty, data, frames, true);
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

    double n = double(frames);
    double ours_us = ours.us / n, theirs_us = theirs.us / n;
    std::printf("%zu frames of %s\n", frames, path.c_str());
    double kitty_us = kitty.us / n;
    std::printf("%-22s %10s %12s %10s %12s %10s\n", "", "bytes", "bytes/frame", "us/frame", "bytes ratio", "time ratio");
    auto row = [&](const char* name, const Figures& f, double us) {
        std::printf("%-22s %10zu %12.1f %10.2f %12.3f %10.3f\n", name, f.bytes, double(f.bytes) / n, us,
                    double(f.bytes) / double(theirs.bytes), us / theirs_us);
    };
    row("ncurses", theirs, theirs_us);
    // REP of ASCII only: tmux, and terminals that name no version.
    row("vrd72m (tmux, others)", ours, ours_us);
    // xterm (by its version answer) and the kitty protocol's terminals
    // repeat any glyph.
    row("vrd72m (xterm, kitty)", kitty, kitty_us);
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
