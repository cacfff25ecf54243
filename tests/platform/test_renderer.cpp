#include "platform/renderer.h"

#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#if VRD_HAVE_VTERM
#include <vterm.h>
#endif

using namespace vrd::plat;

namespace {

using Frame = std::vector<uint8_t>;

Frame blank_frame(uint8_t attr) {
    Frame f(kFrameBytes);
    for (int i = 0; i < kCols * kRows; ++i) {
        f[2 * i] = ' ';
        f[2 * i + 1] = attr;
    }
    return f;
}

void put(Frame& f, int x, int y, uint8_t code, uint8_t attr) {
    f[2 * (y * kCols + x)] = code;
    f[2 * (y * kCols + x) + 1] = attr;
}

void text(Frame& f, int x, int y, const char* s, uint8_t attr) {
    for (; *s; ++s, ++x) put(f, x, y, uint8_t(*s), attr);
}

// A screen like the program's: a framed list, a legend bar, a box with a
// shadow, every CP437 code and every attribute somewhere, and a glyph in
// the bottom-right cell.
Frame composed_screen() {
    Frame f = blank_frame(0x1F);
    put(f, 0, 1, 0xC9, 0x1F);
    for (int x = 1; x < 79; ++x) put(f, x, 1, 0xCD, 0x1F);
    put(f, 79, 1, 0xBB, 0x1F);
    for (int y = 2; y < 23; ++y) put(f, 0, y, 0xBA, 0x1F), put(f, 79, y, 0xBA, 0x1F);
    text(f, 3, 2, "QM-612   VHF : 146 - 174MHz", 0x1F);
    for (int c = 0; c < 256; ++c) put(f, 2 + c % 64, 4 + c / 64, uint8_t(c), uint8_t(c));
    for (int a = 0; a < 256; ++a) put(f, 2 + a % 64, 9 + a / 64, 'A', uint8_t(a));
    for (int y = 14; y < 19; ++y)
        for (int x = 20; x < 50; ++x) put(f, x, y, y == 14 ? 0xCD : ' ', 0x4C);
    text(f, 25, 16, "Channel memory is full.", 0x4C);
    for (int x = 21; x < 51; ++x) f[2 * (19 * kCols + x) + 1] = 0x01;
    text(f, 0, 24, "  F1:Help  F2:Select  F3:End  F4:Save", 0x2F);
    for (int x = 37; x < 80; ++x) put(f, x, 24, ' ', 0x2F);
    put(f, 79, 24, 0xDB, 0x2F);
    return f;
}

std::vector<Frame> bench_frames() {
    std::ifstream in(VRD_FIXTURES "/frames.bin", std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Frame> frames;
    for (size_t o = 0; o + kFrameBytes <= data.size(); o += kFrameBytes)
        frames.emplace_back(data.begin() + long(o), data.begin() + long(o + kFrameBytes));
    return frames;
}

// Random edits of the kinds screens make: single cells, filled
// rectangles (boxes, blank areas), runs of one attribute, rows moved up
// or down (scrolling lists), now and then a whole new screen.
void random_edit(Frame& f, std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const uint8_t codes[] = {' ', 0, 'a', 'Z', '1', 0xCD, 0xBA, 0xC9, 0xDB, 0xFF, 0x01, 0x82};
    uint8_t code = codes[pick(sizeof codes)];
    uint8_t attr = uint8_t(pick(4) == 0 ? rng() : rng() & 0x7F);
    switch (pick(6)) {
    case 0:
        put(f, pick(kCols), pick(kRows), code, attr);
        break;
    case 1: {
        int x = pick(kCols), y = pick(kRows), w = 1 + pick(kCols - x), h = 1 + pick(kRows - y);
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) put(f, c, r, code, attr);
        break;
    }
    case 2: {
        int x = pick(kCols), y = pick(kRows), n = 1 + pick(kCols - x);
        for (int c = x; c < x + n; ++c) f[2 * (y * kCols + c) + 1] = attr;
        break;
    }
    case 3:
    case 4: {
        int top = pick(kRows - 2), bottom = top + 2 + pick(kRows - top - 2), k = 1 + pick(3);
        Frame old = f;
        for (int y = top; y <= bottom; ++y) {
            int from = pick(2) ? y + k : y - k;
            if (from >= top && from <= bottom)
                std::copy_n(&old[from * kCols * 2], kCols * 2, &f[y * kCols * 2]);
        }
        break;
    }
    default:
        if (pick(8) == 0) f = pick(2) ? composed_screen() : blank_frame(attr);
        break;
    }
}

}  // namespace

TEST(Renderer, PcColoursMapToAnsiWithRedAndBlueSwapped) {
    const uint8_t expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (uint8_t c = 0; c < 8; ++c) EXPECT_EQ(ansi_colour(c), expected[c]) << int(c);
    // PC red (4) on PC blue (1) after light grey on black: ANSI 31 and 44.
    Frame f = blank_frame(0x07);
    put(f, 0, 0, 'X', 0x14);
    ShownScreen shown;
    std::string out = render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    EXPECT_NE(out.find("\x1b[31;44mX"), std::string::npos);
}

TEST(Renderer, UnchangedScreenAndCursorWriteNothing) {
    Frame f = composed_screen();
    for (CursorShape shape : {CursorShape::hidden, CursorShape::block, CursorShape::normal}) {
        ShownScreen shown;
        EXPECT_FALSE(render(shown, f.data(), shape, 10, 5, RenderOptions{}).empty());
        EXPECT_EQ(render(shown, f.data(), shape, 10, 5, RenderOptions{}), "");
    }
}

TEST(Renderer, OneChangedCellIsSmall) {
    Frame f = composed_screen();
    ShownScreen shown;
    render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    // In turn, each after the one before, the pen left as that one left it.
    struct Case {
        int x, y;
        uint8_t code, attr;
    } cases[] = {
        {40, 20, 'X', 0x1F},   // a letter typed on the screen colour
        {40, 20, 0xCD, 0x1F},  // a frame character (three bytes of UTF-8)
        {79, 24, 'Y', 0x2F},   // the bottom-right cell
        {5, 3, 'Q', 0x1E},     // both colours differ from the pen
        {77, 12, 0xBA, 0x1E},  // a glyph in another foreground
    };
    for (const Case& c : cases) {
        put(f, c.x, c.y, c.code, c.attr);
        EXPECT_LE(render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{}).size(), 16u)
            << c.x << "," << c.y;
    }
}

// REP repeats frame lines only where the terminal repeats any glyph
// (tmux repeats ASCII alone, and would show a line of one character).
TEST(Renderer, OnlyAsciiIsRepeatedUnlessTheTerminalRepeatsAnyGlyph) {
    Frame f = blank_frame(0x1F);
    for (int x = 0; x < kCols; ++x) put(f, x, 3, 0xCD, 0x1F);  // ═
    text(f, 0, 5, "----------", 0x1F);
    for (bool any : {false, true}) {
        RenderOptions opt;
        opt.repeat_any = any;
        ShownScreen shown;
        std::string out = render(shown, f.data(), CursorShape::hidden, 0, 0, opt);
        size_t lines = 0;
        for (size_t at = out.find("\xE2\x95\x90"); at != std::string::npos; at = out.find("\xE2\x95\x90", at + 1)) ++lines;
        EXPECT_EQ(lines, any ? 1u : 80u) << any;
        EXPECT_NE(out.find("-\x1b[9b"), std::string::npos) << any;
    }
}

// A framed screen moved down a row, as when a menu bar appears above it,
// is scrolled rather than drawn again; and a frame's right side is drawn
// down the last column, one line feed a cell.
TEST(Renderer, MovedFrameScrollsAndRightSideIsDrawnDownTheColumn) {
    Frame before = blank_frame(0x1F);
    for (int x = 0; x < kCols; ++x) put(before, x, 0, 0xCD, 0x1F);
    Frame after = blank_frame(0x1F);
    for (int x = 0; x < kCols; ++x) put(after, x, 1, 0xCD, 0x1F);
    text(after, 0, 0, "File", 0x2F);
    ShownScreen shown;
    render(shown, before.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    EXPECT_LT(render(shown, after.data(), CursorShape::hidden, 0, 0, RenderOptions{}).size(), 40u);

    Frame framed = blank_frame(0x1F);
    for (int y = 0; y < kRows; ++y) put(framed, 79, y, 0xBA, 0x1F);
    ShownScreen plain;
    render(plain, blank_frame(0x1F).data(), CursorShape::hidden, 0, 0, RenderOptions{});
    std::string out = render(plain, framed.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    EXPECT_NE(out.find("\xE2\x95\x91\n\xE2\x95\x91\n"), std::string::npos);
    EXPECT_LE(out.size(), 120u);  // drawn row by row, about 250
}

TEST(Renderer, UnknownScreenIsRedrawnWhole) {
    Frame f = blank_frame(0x07);
    ShownScreen shown;
    render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    shown = ShownScreen{};
    std::string out = render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?7l"), std::string::npos);
}

TEST(Renderer, BenchmarkFramesCostNoMoreThanTheReference) {
    std::vector<Frame> frames = bench_frames();
    ASSERT_EQ(frames.size(), 76u);
    ShownScreen shown;
    size_t total = 0;
    for (const Frame& f : frames) total += render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{}).size();
    EXPECT_LE(total, 6200u);
}

#if VRD_HAVE_VTERM

namespace {

// A terminal emulator to read back what the renderer's bytes draw.
struct Emulator {
    VTerm* vt;
    VTermScreen* screen;
    int cols, rows;
    bool cursor_visible = true, cursor_blink = true;
    VTermScreenCallbacks callbacks{};

    // utf8 false: a terminal whose locale is not UTF-8 (bytes from 0x80
    // are Latin-1 and C1 controls).
    explicit Emulator(int c = kCols, int r = kRows, bool utf8 = true) : cols(c), rows(r) {
        vt = vterm_new(rows, cols);
        vterm_set_utf8(vt, utf8);
        screen = vterm_obtain_screen(vt);
        callbacks.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
            auto* e = static_cast<Emulator*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) e->cursor_visible = val->boolean;
            if (prop == VTERM_PROP_CURSORBLINK) e->cursor_blink = val->boolean;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Emulator() { vterm_free(vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int x, int y) const {
        VTermScreenCell c;
        vterm_screen_get_cell(screen, VTermPos{y, x}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &p);
        return p;
    }
};

int colour_index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

char32_t shown_glyph(const VTermScreenCell& c) { return c.chars[0] ? c.chars[0] : U' '; }

bool blank_code(uint8_t code) { return code == 0 || code == ' '; }

// The glyph a terminal without UTF-8 shows for a code: frame lines from
// the DEC line-drawing set, double ones as single, ASCII as it is, and
// for the rest 0: any ASCII character stands in.
char32_t ascii_glyph(uint8_t code) {
    static constexpr char32_t kLines[] = U"│┤┤┤┐┐┤│┐┘┘┘┐└┴┬├─┼├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼┘┌";
    static_assert(std::size(kLines) == 0xDA - 0xB3 + 2);
    if (blank_code(code)) return U' ';
    if (code >= 0xB3 && code <= 0xDA) return kLines[code - 0xB3];
    return code > 0x20 && code < 0x7F ? char32_t(code) : 0;
}

char32_t pc_glyph(uint8_t code) { return blank_code(code) ? U' ' : cp437_to_unicode(code); }

// Every cell of the emulator shows the frame as a colour PC would: the
// glyph, the background, and on non-blank cells the foreground and blink.
::testing::AssertionResult shows(const Emulator& e, const Frame& f, char32_t (*glyph_of)(uint8_t) = pc_glyph) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            uint8_t code = f[2 * (y * kCols + x)], attr = f[2 * (y * kCols + x) + 1];
            VTermScreenCell c = e.cell(x, y);
            char32_t want = glyph_of(code);
            int bg = ansi_colour(uint8_t(attr >> 4)), fg = ansi_colour(attr) + (attr & 8);
            bool glyph_ok = want ? shown_glyph(c) == want : shown_glyph(c) >= U' ' && shown_glyph(c) < 0x7F;
            bool ok = glyph_ok && colour_index(c.bg) == bg;
            if (!blank_code(code)) ok = ok && colour_index(c.fg) == fg && c.attrs.blink == ((attr & 0x80) != 0);
            if (!ok)
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << ": code " << int(code) << " attr " << int(attr)
                       << " shown U+" << std::hex << uint32_t(shown_glyph(c)) << std::dec << " fg "
                       << colour_index(c.fg) << " bg " << colour_index(c.bg) << " blink " << c.attrs.blink;
        }
    return ::testing::AssertionSuccess();
}

// Two emulators look the same: glyphs and, as far as they show, colours
// and styles (on a blank only the background, reverse and underline).
::testing::AssertionResult look_alike(const Emulator& a, const Emulator& b) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            VTermScreenCell p = a.cell(x, y), q = b.cell(x, y);
            bool blank = shown_glyph(p) == U' ';
            bool ok = shown_glyph(p) == shown_glyph(q) && colour_index(p.bg) == colour_index(q.bg) &&
                      p.attrs.reverse == q.attrs.reverse && p.attrs.underline == q.attrs.underline;
            if (!blank)
                ok = ok && colour_index(p.fg) == colour_index(q.fg) && p.attrs.bold == q.attrs.bold &&
                     p.attrs.blink == q.attrs.blink;
            if (!ok) return ::testing::AssertionFailure() << "cell " << x << "," << y << " differs";
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(RendererEmulated, ComposedScreenFromNothing) {
    Emulator e;
    ShownScreen shown;
    Frame f = composed_screen();
    e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{}));
    EXPECT_TRUE(shows(e, f));
}

TEST(RendererEmulated, BenchmarkFramesInOrder) {
    for (bool repeat : {true, false}) {
        RenderOptions opt;
        opt.repeat = repeat;
        opt.linux_console = !repeat;
        Emulator e;
        ShownScreen shown;
        int n = 0;
        for (const Frame& f : bench_frames()) {
            e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, opt));
            ASSERT_TRUE(shows(e, f)) << "frame " << n << " repeat " << repeat;
            ++n;
        }
    }
}

TEST(RendererEmulated, RandomEditsStayExact) {
    std::mt19937 rng(72);
    Emulator e;
    ShownScreen shown;
    Frame f = composed_screen();
    for (int step = 0; step < 600; ++step) {
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i) random_edit(f, rng);
        e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, RenderOptions{}));
        ASSERT_TRUE(shows(e, f)) << "step " << step;
    }
}

// A terminal whose locale is not UTF-8 reads every byte from 0x80 as a
// Latin-1 letter or a C1 control (0x90 starts a control string that
// swallows what follows): it gets ASCII alone, with the frame lines in the
// DEC line-drawing set, switched back to ASCII before each render ends.
TEST(RendererEmulated, WithoutUtf8OnlyAsciiAndTheLineDrawingSetAreSent) {
    RenderOptions opt;
    opt.ascii = true;
    auto plain = [](const std::string& out) {
        return std::all_of(out.begin(), out.end(), [](char c) { return uint8_t(c) < 0x80; });
    };
    auto ends_in_ascii = [](const std::string& out) {
        size_t line = out.rfind("\x1b(0");
        return line == std::string::npos || out.find("\x1b(B", line) != std::string::npos;
    };
    for (bool repeat : {true, false}) {
        opt.repeat = repeat;
        Emulator e(kCols, kRows, false);
        ShownScreen shown;
        int n = 0;
        for (const Frame& f : bench_frames()) {
            std::string out = render(shown, f.data(), CursorShape::hidden, 0, 0, opt);
            e.feed(out);
            ASSERT_TRUE(plain(out)) << "frame " << n;
            ASSERT_TRUE(ends_in_ascii(out)) << "frame " << n;
            ASSERT_TRUE(shows(e, f, ascii_glyph)) << "frame " << n << " repeat " << repeat;
            ++n;
        }
    }
    std::mt19937 rng(11);
    Emulator e(kCols, kRows, false);
    ShownScreen shown;
    Frame f = composed_screen();
    for (int step = 0; step < 400; ++step) {
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i) random_edit(f, rng);
        std::string out = render(shown, f.data(), CursorShape::block, step % kCols, step % kRows, opt);
        e.feed(out);
        ASSERT_TRUE(plain(out)) << "step " << step;
        ASSERT_TRUE(ends_in_ascii(out)) << "step " << step;
        ASSERT_TRUE(shows(e, f, ascii_glyph)) << "step " << step;
    }
}

TEST(RendererEmulated, MonochromeStyles) {
    struct Case {
        uint8_t attr;
        bool bold, underline, reverse, blink;
    } cases[] = {
        {0x07, false, false, false, false},  // normal
        {0x0F, true, false, false, false},   // bright
        {0x70, false, false, true, false},   // inverse
        {0x01, false, true, false, false},   // underline
        {0x87, false, false, false, true},   // blinking
        {0x7F, true, false, true, false},    // bright inverse
    };
    RenderOptions opt;
    opt.monochrome = true;
    Frame f = blank_frame(0x07);
    for (size_t i = 0; i < std::size(cases); ++i) put(f, int(i), 0, 'M', cases[i].attr);
    put(f, 10, 0, 'H', 0x00);  // black on black shows nothing
    Emulator e;
    ShownScreen shown;
    e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, opt));
    for (size_t i = 0; i < std::size(cases); ++i) {
        VTermScreenCell c = e.cell(int(i), 0);
        EXPECT_EQ(c.attrs.bold, cases[i].bold) << i;
        EXPECT_EQ(c.attrs.underline != 0, cases[i].underline) << i;
        EXPECT_EQ(c.attrs.reverse, cases[i].reverse) << i;
        EXPECT_EQ(c.attrs.blink, cases[i].blink) << i;
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) << i;
    }
    EXPECT_EQ(shown_glyph(e.cell(10, 0)), U' ');
}

// Monochrome has no colour to check against, so the screen drawn by
// differences must look like the same frame drawn from nothing.
TEST(RendererEmulated, MonochromeDifferencesMatchAWholeRedraw) {
    RenderOptions opt;
    opt.monochrome = true;
    std::mt19937 rng(25);
    Emulator e;
    ShownScreen shown;
    Frame f = composed_screen();
    for (int step = 0; step < 300; ++step) {
        random_edit(f, rng);
        e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, opt));
        Emulator fresh;
        ShownScreen none;
        fresh.feed(render(none, f.data(), CursorShape::hidden, 0, 0, opt));
        ASSERT_TRUE(look_alike(e, fresh)) << "step " << step;
    }
}

TEST(RendererEmulated, CursorShapeAndPosition) {
    Frame f = composed_screen();
    Emulator e;
    ShownScreen shown;
    e.feed(render(shown, f.data(), CursorShape::block, 12, 7, RenderOptions{}));
    EXPECT_TRUE(e.cursor_visible);
    EXPECT_FALSE(e.cursor_blink);  // DECSCUSR 2, the steady block
    EXPECT_EQ(e.cursor().row, 7);
    EXPECT_EQ(e.cursor().col, 12);

    put(f, 12, 7, '4', 0x6F);  // typing moves the cursor one cell on
    e.feed(render(shown, f.data(), CursorShape::block, 13, 7, RenderOptions{}));
    EXPECT_TRUE(shows(e, f));
    EXPECT_EQ(e.cursor().col, 13);

    e.feed(render(shown, f.data(), CursorShape::normal, 13, 7, RenderOptions{}));
    EXPECT_TRUE(e.cursor_blink);  // DECSCUSR 0, the terminal's own shape
    e.feed(render(shown, f.data(), CursorShape::hidden, 13, 7, RenderOptions{}));
    EXPECT_FALSE(e.cursor_visible);
    // A cursor off the screen is not shown.
    e.feed(render(shown, f.data(), CursorShape::block, 80, 3, RenderOptions{}));
    EXPECT_FALSE(e.cursor_visible);
}

// In a terminal larger than the screen the screen sits at the top left and
// nothing spills colour into the rest.
TEST(RendererEmulated, LargerTerminalKeepsTheRestPlain) {
    RenderOptions opt;
    opt.fills_terminal = false;
    std::vector<Frame> frames = bench_frames();
    Emulator e(100, 30);
    ShownScreen shown;
    for (const Frame& f : frames) {
        e.feed(render(shown, f.data(), CursorShape::hidden, 0, 0, opt));
        ASSERT_TRUE(shows(e, f));
        for (int y = 0; y < 30; ++y)
            for (int x = y < kRows ? kCols : 0; x < 100; ++x) {
                VTermScreenCell c = e.cell(x, y);
                ASSERT_EQ(shown_glyph(c), U' ');
                ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&c.bg) || colour_index(c.bg) == 0) << x << "," << y;
            }
    }
}

#endif

#if VRD_HAVE_VTERM

namespace {

// A framed screen of distinct text rows, as a list shows them.
Frame text_rows(const char* word, uint8_t attr) {
    Frame f = blank_frame(attr);
    for (int y = 0; y < kRows; ++y) {
        put(f, 0, y, 0xBA, attr);
        put(f, kCols - 1, y, 0xBA, attr);
        std::string line = std::string(word) + " " + std::to_string(y) + " 146.00000  67.0  CH " + std::to_string(y);
        text(f, 3, y, line.c_str(), attr);
    }
    return f;
}

size_t count_of(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

namespace {

// Rows top..bottom of before moved up by `by` (down when negative), the
// rows brought in taken from fill.
Frame scrolled(const Frame& before, int top, int bottom, int by, const Frame& fill) {
    Frame after = before;
    for (int y = top; y <= bottom; ++y) {
        const int from = y + by;
        const bool kept = from >= top && from <= bottom;
        std::copy_n(&(kept ? before : fill)[(kept ? from : y) * kCols * 2], kCols * 2, &after[y * kCols * 2]);
    }
    return after;
}

}  // namespace

// Rows moved inside a block are scrolled by deleting and inserting lines
// (the console, by a scroll region), the rows outside staying as they
// are, up and down, reaching the bottom row or not.
TEST(RendererEmulated, BlocksOfRowsScrollInPlace) {
    struct Case {
        int top, bottom, by;
    } cases[] = {{7, 22, 1}, {7, 22, -1}, {3, 24, 2}, {3, 24, -2}, {0, 20, -1}, {5, 15, 3}};
    for (bool console : {false, true})
        for (const Case& c : cases) {
            RenderOptions opt;
            opt.linux_console = console;
            opt.repeat = !console;
            Frame before = text_rows("row", 0x1F);
            Frame after = scrolled(before, c.top, c.bottom, c.by, text_rows("new", 0x1F));
            Emulator e;
            ShownScreen shown;
            e.feed(render(shown, before.data(), CursorShape::hidden, 0, 0, opt));
            std::string out = render(shown, after.data(), CursorShape::hidden, 0, 0, opt);
            e.feed(out);
            std::string where = std::to_string(c.top) + ".." + std::to_string(c.bottom) + " by " + std::to_string(c.by);
            EXPECT_TRUE(shows(e, after)) << where << " console " << console;
            EXPECT_EQ(out.find("\x1b[r") != std::string::npos, console) << where;
            int n = c.by > 0 ? c.by : -c.by;
            std::string lines = "\x1b[" + (n > 1 ? std::to_string(n) : "") + (c.by > 0 ? "M" : "L");
            EXPECT_EQ(out.find(lines) != std::string::npos, !console) << where;
            EXPECT_LT(out.size(), 100u * size_t(n)) << where;
        }
}

// On a terminal with rows below the program's 25, a scroll up of rows
// that reach the bottom row must not pull those rows in.
TEST(RendererEmulated, ScrollsOnATallerTerminalLeaveTheRowsBelowOut) {
    struct Case {
        int top, bottom, by;
    } cases[] = {{0, 24, 1}, {0, 24, 2}, {3, 24, 2}, {0, 24, -1}, {3, 24, -2}, {7, 22, 1}};
    for (const Case& c : cases) {
        RenderOptions opt;
        opt.rows_below = true;
        Frame before = text_rows("row", 0x1F);
        Frame after = scrolled(before, c.top, c.bottom, c.by, blank_frame(0x4F));
        Emulator e(kCols, kRows + 5);
        ShownScreen shown;
        e.feed(render(shown, before.data(), CursorShape::hidden, 0, 0, opt));
        e.feed("\x1b[26;1H\x1b[42mbelow\x1b[K\x1b[27;1Hbelow\x1b[K\x1b[m");  // what else the terminal shows
        shown.pen = -1;
        e.feed(render(shown, after.data(), CursorShape::hidden, 0, 0, opt));
        EXPECT_TRUE(shows(e, after)) << c.top << ".." << c.bottom << " by " << c.by;
    }
}

// A box whose top border moves down a row while its bottom border moves
// up one, as when a menu bar and a legend line appear, keeps both
// borders: two scrolls, where one would leave a border line to draw.
TEST(RendererEmulated, TopDownAndBottomUpAreTwoScrolls) {
    Frame before = text_rows("row", 0x1F);
    for (int y : {0, kRows - 1})
        for (int x = 0; x < kCols; ++x) put(before, x, y, 0xCD, 0x1F);
    Frame after = blank_frame(0x2F);
    std::copy_n(&before[0], 21 * kCols * 2, &after[kCols * 2]);
    std::copy_n(&text_rows("new", 0x1F)[22 * kCols * 2], kCols * 2, &after[22 * kCols * 2]);
    std::copy_n(&before[24 * kCols * 2], kCols * 2, &after[23 * kCols * 2]);
    text(after, 2, 24, "F1:Help  F2:Select", 0x2F);
    Emulator e;
    ShownScreen shown;
    e.feed(render(shown, before.data(), CursorShape::hidden, 0, 0, RenderOptions{}));
    std::string out = render(shown, after.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    e.feed(out);
    EXPECT_TRUE(shows(e, after));
    EXPECT_LT(out.size(), 200u);  // a border line alone is 240
}

// A menu box with a shadow beside it changes pen twice on every row when
// drawn row by row; pen by pen, each pen is set about once.
TEST(RendererEmulated, BoxWithShadowIsDrawnPenByPen) {
    Frame before = text_rows("row", 0x1F);
    Frame after = before;
    for (int y = 1; y <= 12; ++y) {
        for (int x = 0; x < 22; ++x) {
            uint8_t code = y == 1 || y == 12 ? 0xC4 : x == 0 || x == 21 ? 0xB3 : ' ';
            put(after, x, y, code, 0x3F);
        }
        if (y > 1 && y < 12) text(after, 2, y, "Item", 0x3F);
        for (int x = 22; x < 24; ++x) after[2 * (y * kCols + x) + 1] = 0x01;  // the shadow
    }
    for (int x = 2; x < 24; ++x) after[2 * (13 * kCols + x) + 1] = 0x01;
    Emulator e;
    ShownScreen shown;
    e.feed(render(shown, before.data(), CursorShape::hidden, 0, 0, RenderOptions{}));
    std::string out = render(shown, after.data(), CursorShape::hidden, 0, 0, RenderOptions{});
    e.feed(out);
    EXPECT_TRUE(shows(e, after));
    size_t pens = 0;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        size_t end = out.find_first_not_of("0123456789;", at + 2);
        pens += end != std::string::npos && out[end] == 'm';
    }
    EXPECT_LE(pens, 4u) << count_of(out, "\x1b[");
}

#endif
