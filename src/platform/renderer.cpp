#include "platform/renderer.h"

#include "platform/cp437.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace vrd::plat {
namespace {

constexpr int kCells = kCols * kRows;
constexpr uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Monochrome styles, the pen of a monochrome terminal.
constexpr uint8_t kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8;
struct StyleSgr {
    uint8_t bit, on, off;
};
constexpr StyleSgr kStyleSgr[] = {{kBold, 1, 22}, {kUnderline, 4, 24}, {kBlink, 5, 25}, {kReverse, 7, 27}};

// A cell as it looks: code in the high byte, the pen that draws it in the
// low byte. A blank keeps only what shows on a blank (the background, or
// reverse and underline), so blanks that look alike compare equal.
using Cells = std::array<uint16_t, kCells>;
constexpr uint16_t kBlank = 0x20 << 8;

uint8_t code_of(uint16_t v) { return uint8_t(v >> 8); }
uint8_t pen_of(uint16_t v) { return uint8_t(v & 0xFF); }
bool is_blank(uint16_t v) { return code_of(v) == 0x20; }

uint8_t mono_style(uint8_t attr) {
    uint8_t s = 0;
    if (attr & 0x70)
        s |= kReverse;
    else if ((attr & 7) == 1)
        s |= kUnderline;
    if (attr & 0x08) s |= kBold;
    if (attr & 0x80) s |= kBlink;
    return s;
}

uint16_t visible(uint8_t code, uint8_t attr, bool mono) {
    bool blank = code == 0 || code == 0x20;
    if (mono) {
        if ((attr & 0x77) == 0) return kBlank;  // black on black shows nothing
        uint8_t s = mono_style(attr);
        return blank ? uint16_t(kBlank | (s & (kReverse | kUnderline))) : uint16_t(code << 8 | s);
    }
    return blank ? uint16_t(kBlank | (attr & 0x70)) : uint16_t(code << 8 | attr);
}

// The bytes of a glyph and the character set G0 must be in for them: a
// blank draws the same in any.
enum GlyphSet : uint8_t { set_any, set_ascii, set_line };
struct Glyph {
    char bytes[4];
    uint8_t size;
    GlyphSet set;
};

// Each glyph in UTF-8, at most three bytes.
const std::array<Glyph, 256> utf8_glyphs = [] {
    std::array<Glyph, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::string s;
        append_utf8(s, cp437_to_unicode(uint8_t(c)));
        t[c].size = uint8_t(std::min(s.size(), sizeof t[c].bytes));
        std::memcpy(t[c].bytes, s.data(), t[c].size);
        t[c].set = set_any;
    }
    return t;
}();

// A terminal that does not read UTF-8 gets one byte below 0x80 a glyph:
// the frame lines from the DEC line-drawing set, double lines as single
// ones (0xB3 to 0xDA), the rest by a look-alike in ASCII.
constexpr char kStandIns[257] =
    " oo*****#o#oo***><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--//!<>.:#xuuukkuxkjjjk"
    "mvwtqnttmlvwtqnvvwwmmllnnjl#####"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(sizeof kStandIns == 257);

const std::array<Glyph, 256> ascii_glyphs = [] {
    std::array<Glyph, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[c].bytes[0] = kStandIns[c];
        t[c].size = 1;
        t[c].set = kStandIns[c] == ' ' ? set_any : c >= 0xB3 && c <= 0xDA ? set_line : set_ascii;
    }
    return t;
}();

// The UTF-8 length of each glyph, read in the tight loops of the scroll
// search, whose estimates need no more.
const std::array<uint8_t, 256> glyph_bytes = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = utf8_glyphs[c].size;
    return t;
}();

void num(std::string& s, int n) {
    char buf[12];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, r.ptr);
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4; }

// One way of bringing the terminal to the target, tried on a copy of the
// shown state so that several can be compared by their length.
struct Work {
    ShownScreen st;
    std::string out;
    const Cells* target;
    const RenderOptions* opt;
    // A trial that reaches this many bytes has lost and stops drawing.
    size_t limit = SIZE_MAX;
    int pens = 0;      // the times the pen was set
    bool cut = false;  // stopped at the limit, so not drawn to the end
    // G0 is the DEC line-drawing set; every render ends with it back at
    // ASCII, so that nothing else written to the terminal meets it.
    bool line_set = false;
};

const Glyph& glyph(const Work& w, uint8_t code) { return (w.opt->ascii ? ascii_glyphs : utf8_glyphs)[code]; }

// The glyph can be written with G0 as it is.
bool in_set(const Work& w, const Glyph& g) { return g.set == set_any || (g.set == set_line) == w.line_set; }

void append_glyph(Work& w, std::string& s, uint8_t code) {
    const Glyph& g = glyph(w, code);
    s.append(g.bytes, g.size);
}

bool fits(const Work& w, int pen, uint16_t v) {
    if (pen < 0) return false;
    if (!is_blank(v)) return pen == pen_of(v);
    if (w.opt->monochrome) return (pen & (kReverse | kUnderline)) == pen_of(v);
    return (pen & 0x70) == pen_of(v);
}

// Erasing (EL, ED, ECH, scrolling) fills with the current background but
// drops reverse and underline, so a monochrome pen with them cannot erase.
bool can_erase(const Work& w, int pen) {
    return pen >= 0 && !(w.opt->monochrome && (pen & (kReverse | kUnderline)));
}

uint16_t erased(const Work& w, int pen) {
    return w.opt->monochrome ? kBlank : uint16_t(kBlank | (pen & 0x70));
}

void sgr(Work& w, int to) {
    int from = w.st.pen;
    if (from == to) return;
    std::string& s = w.out;
    bool first = true;
    auto add = [&](std::string& o, int n) {
        if (!first) o += ';';
        first = false;
        num(o, n);
    };
    if (w.opt->monochrome) {
        std::string specific = "\x1b[", reset = "\x1b[";
        add(reset, 0);
        for (const StyleSgr& st : kStyleSgr)
            if (to & st.bit) add(reset, st.on);
        reset += 'm';
        if (from >= 0) {
            first = true;
            for (const StyleSgr& st : kStyleSgr)
                if ((from ^ to) & st.bit) add(specific, to & st.bit ? st.on : st.off);
            specific += 'm';
        }
        s += from >= 0 && specific.size() <= reset.size() ? specific : reset;
    } else {
        auto fg = [](int a) { return (a & 8 ? 90 : 30) + kAnsi[a & 7]; };
        auto bg = [](int a) { return 40 + kAnsi[(a >> 4) & 7]; };
        s += "\x1b[";
        if (from < 0) {
            add(s, 0);
            add(s, fg(to));
            add(s, bg(to));
            if (to & 0x80) add(s, 5);
        } else {
            if ((from ^ to) & 0x0F) add(s, fg(to));
            if ((from ^ to) & 0x70) add(s, bg(to));
            if ((from ^ to) & 0x80) add(s, to & 0x80 ? 5 : 25);
        }
        s += 'm';
    }
    w.st.pen = to;
    ++w.pens;
}

// The pen for writing cell v at (x, y): the current one when it fits;
// for a blank, one that also fits the next cell to be written, so that
// a background run and the text after it share one SGR.
int pen_for(const Work& w, uint16_t v, int x, int y) {
    if (fits(w, w.st.pen, v)) return w.st.pen;
    if (!is_blank(v)) return pen_of(v);
    const Cells& t = *w.target;
    for (int i = x + 1; i < kCols; ++i) {
        int o = y * kCols + i;
        if (t[o] != w.st.cells[o] && !is_blank(t[o])) {
            if (fits(w, pen_of(t[o]), v)) return pen_of(t[o]);
            break;
        }
    }
    int base = w.st.pen;
    if (w.opt->monochrome) return ((base < 0 ? 0 : base) & ~(kReverse | kUnderline)) | pen_of(v);
    return ((base < 0 ? 0x07 : base) & 0x8F) | pen_of(v);
}

void cup(std::string& s, int x, int y) {
    s += "\x1b[";
    if (y > 0) num(s, y + 1);
    if (x > 0) {
        s += ';';
        num(s, x + 1);
    }
    s += 'H';
}

void csi_n(std::string& s, int n, char final) {
    s += "\x1b[";
    if (n != 1) num(s, n);
    s += final;
}

int csi_n_bytes(int n) { return 3 + (n != 1 ? digits(n) : 0); }

int cup_bytes(int x, int y) { return 3 + (y > 0 ? digits(y + 1) : 0) + (x > 0 ? 1 + digits(x + 1) : 0); }

// A cursor path, costed before any byte of it is built: absolute, or a
// vertical step (`dy` rows, or to `row`), a CR, tab stops, then CHA to `column`, a
// horizontal step of `dx` columns or the shown cells again_from..again_to-1
// written again.
struct Path {
    int cost = 1 << 30;
    bool absolute = false, cr = false;
    int dy = 0, row = -1, tabs = 0, dx = 0, column = -1;
    int again_from = -1, again_to = -1;
};

void consider(Path& best, const Path& p, int cost) {
    if (cost < best.cost) {
        best = p;
        best.cost = cost;
    }
}

// The bytes of a horizontal step: CUF forwards, BS for a short way back
// (it costs one byte a column), CUB for a longer one.
int step_bytes(int dx) { return dx > 0 ? csi_n_bytes(dx) : dx >= -3 ? -dx : csi_n_bytes(-dx); }

void append_step(std::string& s, int dx) {
    if (dx > 0) csi_n(s, dx, 'C');
    if (dx < 0 && dx >= -3) s.append(size_t(-dx), '\b');
    if (dx < -3) csi_n(s, -dx, 'D');
}

// The bytes of writing the shown cells from..to-1 of row y again with the
// current pen, or -1 when one of them needs another pen.
int again_bytes(const Work& w, int from, int to, int y, int limit) {
    int bytes = 0;
    for (int i = from; i < to && bytes < limit; ++i) {
        uint16_t v = w.st.cells[y * kCols + i];
        const Glyph& g = glyph(w, code_of(v));
        if (!fits(w, w.st.pen, v) || !in_set(w, g)) return -1;
        bytes += g.size;
    }
    return bytes < limit ? bytes : -1;
}

// From column `from` to column x on row y after `lead` (the vertical move,
// and a CR when from is 0 by it, `lead_bytes` long): relatively, by tab
// stops (every eight columns, as terminals start) and a step, or by
// writing cells again.
void horizontal(const Work& w, Path& best, Path lead, int lead_bytes, int from, int x, int y) {
    // From column `start`, reached by `base` in `base_bytes`: a step, or
    // the cells up to x written again.
    auto from_column = [&](const Path& base, int base_bytes, int start) {
        const int d = x - start;
        Path p = base;
        p.dx = d;
        consider(best, p, base_bytes + (d == 0 ? 0 : step_bytes(d)));
        if (d > 0) {
            int n = again_bytes(w, start, x, y, best.cost - base_bytes);
            if (n >= 0) {
                p = base;
                p.again_from = start, p.again_to = x;
                consider(best, p, base_bytes + n);
            }
        }
    };
    from_column(lead, lead_bytes, from);
    for (int stop = (x / 8) * 8; stop <= (x / 8 + 1) * 8 && stop < kCols; stop += 8) {
        if (stop <= from || stop == 0) continue;
        Path t = lead;
        t.tabs = stop / 8 - from / 8;
        from_column(t, lead_bytes + t.tabs, stop);
    }
}

// Moves the cursor to (x, y) the cheapest way: absolute, or a vertical
// move (LF, CUU, CUD) and a horizontal one from where the cursor is or
// from the row's start after a CR. Only the winner is built.
void move(Work& w, int x, int y) {
    int cx = w.st.x, cy = w.st.y;
    if (cx == x && cy == y) return;
    // One column on over a one-byte glyph the pen fits: writing it again
    // is one byte, which no other way beats.
    if (cy == y && x == cx + 1 && cx >= 0) {
        uint16_t v = w.st.cells[y * kCols + cx];
        const Glyph& g = glyph(w, code_of(v));
        if (g.size == 1 && in_set(w, g) && fits(w, w.st.pen, v)) {
            w.out += g.bytes[0];
            w.st.x = x;
            return;
        }
    }
    Path best;
    Path abs;
    abs.absolute = true;
    consider(best, abs, cup_bytes(x, y));
    if (cy >= 0 && cx >= 0) {
        Path vert;
        vert.dy = y - cy;
        int dy = vert.dy;
        int vert_bytes = dy > 0 && dy <= 4 ? dy : dy > 0 ? csi_n_bytes(dy) : dy < 0 ? csi_n_bytes(-dy) : 0;
        // A far row is shorter to name (VPA) than to count to.
        if (dy != 0 && csi_n_bytes(y + 1) < vert_bytes) vert.row = y, vert_bytes = csi_n_bytes(y + 1);
        Path column = vert;
        column.column = x;
        consider(best, column, vert_bytes + csi_n_bytes(x + 1));
        if (cx < kCols) horizontal(w, best, vert, vert_bytes, cx, x, y);
        Path cr = vert;
        cr.cr = true;
        horizontal(w, best, cr, vert_bytes + 1, 0, x, y);
    }
    std::string& o = w.out;
    if (best.absolute) {
        cup(o, x, y);
    } else {
        int dy = best.dy;
        if (best.row >= 0)
            csi_n(o, best.row + 1, 'd');
        else if (dy > 0 && dy <= 4)
            o.append(size_t(dy), '\n');
        else if (dy > 0)
            csi_n(o, dy, 'B');
        else if (dy < 0)
            csi_n(o, -dy, 'A');
        if (best.cr) o += '\r';
        if (best.column >= 0) csi_n(o, best.column + 1, 'G');
        o.append(size_t(best.tabs), '\t');
        append_step(o, best.dx);
    }
    for (int i = best.again_from; i >= 0 && i < best.again_to; ++i) append_glyph(w, o, code_of(w.st.cells[y * kCols + i]));
    w.st.x = x;
    w.st.y = y;
}

// Whether REP may repeat the cell's glyph: ASCII wherever REP is known,
// other glyphs only where the terminal says it repeats them (tmux
// repeats no other character), and the DEC line-drawing set nowhere.
bool repeats(const Work& w, uint16_t v) {
    const Glyph& g = glyph(w, code_of(v));
    return w.opt->repeat && g.set != set_line && (g.size == 1 || w.opt->repeat_any);
}

void use_set(Work& w, const Glyph& g) {
    if (in_set(w, g)) return;
    w.line_set = g.set == set_line;
    w.out += w.line_set ? "\x1b(0" : "\x1b(B";
}

void write_run(Work& w, int x, int y, int n) {
    const Cells& t = *w.target;
    uint16_t v = t[y * kCols + x];
    move(w, x, y);
    sgr(w, pen_for(w, v, x, y));
    const Glyph& g = glyph(w, code_of(v));
    use_set(w, g);
    if (n > 1 && repeats(w, v) && 3 + digits(n - 1) < g.size * (n - 1)) {
        w.out.append(g.bytes, g.size);
        w.out += "\x1b[";
        num(w.out, n - 1);
        w.out += 'b';
    } else {
        if (g.size == 1) {
            w.out.append(size_t(n), g.bytes[0]);
        } else {
            size_t at = w.out.size();
            w.out.resize(at + size_t(n) * g.size);
            for (int i = 0; i < n; ++i) std::memcpy(&w.out[at + size_t(i) * g.size], g.bytes, g.size);
        }
    }
    for (int i = 0; i < n; ++i) w.st.cells[y * kCols + x + i] = v;
    // With autowrap off the cursor stays on the last column of the terminal.
    w.st.x = x + n == kCols && w.opt->fills_terminal ? kCols - 1 : x + n;
}

bool changed(const Work& w, int o) { return (*w.target)[o] != w.st.cells[o]; }

// Erases from x to the end of the row when the rest of the row is one
// blank and enough of it changed to be worth the three bytes.
bool try_erase_line(Work& w, int x, int y) {
    if (!w.opt->fills_terminal) return false;
    const Cells& t = *w.target;
    uint16_t v = t[y * kCols + x];
    if (!is_blank(v)) return false;
    int count = 0, first = -1, last = -1;
    for (int i = x; i < kCols; ++i) {
        int o = y * kCols + i;
        if (t[o] != v) return false;
        if (changed(w, o)) {
            ++count;
            if (first < 0) first = i;
            last = i;
        }
    }
    if (count < 2 || (count == 2 && last == first + 1)) return false;
    int pen = pen_for(w, v, x, y);
    if (!can_erase(w, pen) || erased(w, pen) != v) return false;
    move(w, x, y);
    sgr(w, pen);
    w.out += "\x1b[K";
    for (int i = x; i < kCols; ++i) w.st.cells[y * kCols + i] = v;
    return true;
}

// A run of blanks is erased (ECH), which leaves the cursor where it is:
// without REP any long run, with it a run that ends the row's changes,
// since the next row is then reached as cheaply from the run's start.
bool try_erase_chars(Work& w, int x, int y, int n, bool ends_row) {
    uint16_t v = (*w.target)[y * kCols + x];
    if (!is_blank(v) || (w.opt->repeat ? !ends_row || n < 5 : n < 8)) return false;
    int pen = pen_for(w, v, x, y);
    if (!can_erase(w, pen) || erased(w, pen) != v) return false;
    move(w, x, y);
    sgr(w, pen);
    csi_n(w.out, n, 'X');
    for (int i = 0; i < n; ++i) w.st.cells[y * kCols + x + i] = v;
    return true;
}

bool row_same(const Cells& a, const Cells& b, int y) {
    return std::memcmp(&a[y * kCols], &b[y * kCols], kCols * sizeof(uint16_t)) == 0;
}

// The cells one drawing pass is for: every changed cell, or the changed
// cells of one group when the screen is drawn pen by pen.
struct Pass {
    const uint8_t* group = nullptr;
    uint8_t id = 0;
    const uint8_t* rows = nullptr;  // for each row, a bit for each group it has cells of
};

bool wanted(const Work& w, const Pass& p, int o) { return changed(w, o) && (!p.group || p.group[o] == p.id); }

// A changed last column after unchanged cells, as the right side of a
// frame, is drawn after the rows, top to bottom: the cursor stays on the
// last column, so each cell there costs one line feed to reach.
bool deferred(const Work& w, const Pass& p, int y) {
    int o = y * kCols + kCols - 1;
    return w.opt->fills_terminal && wanted(w, p, o) && !changed(w, o - 1) && !changed(w, o - 2);
}

void draw_rows(Work& w, const Pass& pass = {}) {
    const Cells& t = *w.target;
    bool column[kRows] = {};
    int columns = 0;
    for (int y = 0; y < kRows; ++y) columns += column[y] = deferred(w, pass, y);
    if (columns < 3) std::fill(column, column + kRows, false);
    for (int y = 0; y < kRows; ++y) {
        if (w.out.size() >= w.limit) {
            w.cut = true;
            return;
        }
        if ((pass.rows && !(pass.rows[y] >> pass.id & 1)) || row_same(t, w.st.cells, y)) continue;
        int last = -1;
        for (int i = column[y] ? kCols - 2 : kCols - 1; i >= 0 && last < 0; --i)
            if (wanted(w, pass, y * kCols + i)) last = i;
        int x = 0;
        while (x <= last) {
            while (x <= last && !wanted(w, pass, y * kCols + x)) ++x;
            if (x > last) break;
            if (try_erase_line(w, x, y)) break;
            uint16_t v = t[y * kCols + x];
            int n = 1;
            if (repeats(w, v) || is_blank(v)) {
                int end = x + 1;
                while (end <= last && t[y * kCols + end] == v) ++end;
                while (end - 1 > x && !wanted(w, pass, y * kCols + end - 1)) --end;
                n = end - x;
            }
            if (!try_erase_chars(w, x, y, n, x + n > last)) write_run(w, x, y, n);
            x += n;
        }
    }
    for (int y = 0; y < kRows; ++y)
        if (column[y] && changed(w, y * kCols + kCols - 1)) write_run(w, kCols - 1, y, 1);
}

// Screens with a box and its shadow change pen twice on every row; drawn
// pen by pen, each pen is set once and the rows are reached by short
// moves. A blank goes with a neighbour it fits, so that it is drawn with
// the text beside it. Returns false, drawing nothing, when the changed
// cells use too many pens for it to pay.
constexpr int kMostPens = 8, kPenChangesTried = 6;
constexpr size_t kSmallChange = 100;

bool draw_by_pen(Work& w) {
    const Cells& t = *w.target;
    uint8_t group[kCells];
    uint8_t rows[kRows] = {};
    int pens[kMostPens];
    int count = 0;
    auto id_of = [&](int pen) {
        for (int i = 0; i < count; ++i)
            if (pens[i] == pen) return i;
        if (count == kMostPens) return -1;
        pens[count] = pen;
        return count++;
    };
    for (int y = 0; y < kRows; ++y) {
        if (row_same(t, w.st.cells, y)) continue;
        int prev = -1;
        for (int x = 0; x < kCols; ++x) {
            int o = y * kCols + x;
            if (!changed(w, o)) continue;
            uint16_t v = t[o];
            int pen = -1;
            if (!is_blank(v)) {
                pen = pen_of(v);
            } else if (fits(w, prev, v)) {
                pen = prev;
            } else {
                for (int i = x + 1; i < kCols && pen < 0; ++i)
                    if (changed(w, y * kCols + i) && !is_blank(t[y * kCols + i])) pen = pen_of(t[y * kCols + i]);
                if (!fits(w, pen, v)) pen = w.opt->monochrome ? pen_of(v) : 0x07 | pen_of(v);
            }
            int id = id_of(pen);
            if (id < 0) return false;
            group[o] = uint8_t(id);
            rows[y] = uint8_t(rows[y] | 1 << id);
            prev = pen;
        }
    }
    // The current pen's group goes first, which saves setting it again.
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (pens[i] == w.st.pen) first = i;
    draw_rows(w, Pass{group, uint8_t(first), rows});
    for (int i = 0; i < count; ++i)
        if (i != first) draw_rows(w, Pass{group, uint8_t(i), rows});
    return true;
}

// Clears the whole terminal in the most used background. The pen is the
// one most glyphs on that background are drawn in, so that drawing them
// needs no other.
void clear(Work& w) {
    int blanks[8] = {}, glyphs_in[256] = {};
    for (uint16_t v : *w.target) {
        if (is_blank(v))
            ++blanks[(v >> 4) & 7];
        else
            ++glyphs_in[pen_of(v)];
    }
    int bg = w.opt->fills_terminal ? int(std::max_element(blanks, blanks + 8) - blanks) : 0;
    int pen = 0;
    if (!w.opt->monochrome) {
        pen = 0x07 | bg << 4;
        for (int p = 0; p < 256; ++p)
            if (((p >> 4) & 7) == bg && glyphs_in[p] > glyphs_in[pen]) pen = p;
    }
    sgr(w, pen);
    w.out += "\x1b[2J";
    w.st.cells.fill(erased(w, pen));
}

// When this many cells changed, a redraw from a cleared screen is tried
// too: a screen cleared to one colour is then one erase of the display.
constexpr int kClearTried = 400;

struct Scroll {
    int top, bottom, by;  // rows top..bottom move up by `by` (down when negative)
    int gain;
};

int changed_cells(const ShownScreen& st, const Cells& t) {
    int n = 0;
    for (int i = 0; i < kCells; ++i) n += st.cells[i] != t[i];
    return n;
}

// Rows are compared in quarters, so that a row that moved with a few of
// its cells changed (a frame line with a new title) still counts.
constexpr int kParts = 4, kPartCells = kCols / kParts;

// A quarter row read as five 64-bit words, mixed. Quarters are compared
// by their hashes alone: a collision could only mislead the estimate of
// a scroll, and drawing each candidate decides.
uint64_t part_hash(const Cells& c, int y, int p) {
    uint64_t h = 0;
    for (int i = 0; i < kPartCells / 4; ++i) {
        uint64_t word;
        std::memcpy(&word, &c[y * kCols + p * kPartCells + 4 * i], sizeof word);
        h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    }
    return h ^ (h >> 29);
}

// The bytes of glyphs a cell costs to draw, nothing for a blank.
const std::array<uint8_t, 256> draw_cost = [] {
    std::array<uint8_t, 256> t = glyph_bytes;
    t[0x20] = 0;
    return t;
}();

// What the scroll search needs of the target, worked out once a frame
// and only as far as it is asked: its quarters and what each is worth in
// place (its glyphs and a move).
struct TargetParts {
    const Cells* t;
    bool hashed = false;
    uint64_t hash[kRows][kParts];
    int worth_of[kRows][kParts];

    explicit TargetParts(const Cells& target) : t(&target) {}

    void hash_all() {
        if (hashed) return;
        for (int y = 0; y < kRows; ++y)
            for (int p = 0; p < kParts; ++p) hash[y][p] = part_hash(*t, y, p), worth_of[y][p] = -1;
        hashed = true;
    }
    int worth(int y, int p) {
        int& b = worth_of[y][p];
        if (b < 0) {
            b = 2;
            const uint16_t* q = &(*t)[y * kCols + p * kPartCells];
            for (int i = 0; i < kPartCells; ++i) b += draw_cost[q[i] >> 8];
        }
        return b;
    }
};

// Shifts of a block of rows by k that would save the most bytes, judged
// by the glyphs of the quarter rows they bring into place less those
// they move away, the best few; drawing each decides. Only shifts that
// bring some changed quarter into place are weighed.
constexpr int kLeastGain = 16, kShiftsWeighed = 3;

std::vector<Scroll> scroll_candidates(const ShownScreen& st, const Cells& t, TargetParts& tp) {
    std::vector<Scroll> found;
    bool same[kRows];
    int changed_rows = 0;
    for (int y = 0; y < kRows; ++y) changed_rows += !(same[y] = row_same(t, st.cells, y));
    if (changed_rows < 2) return found;
    tp.hash_all();
    uint64_t is[kRows][kParts];
    for (int y = 0; y < kRows; ++y)
        for (int p = 0; p < kParts; ++p) is[y][p] = same[y] ? tp.hash[y][p] : part_hash(st.cells, y, p);
    // The most each shift could bring into place, from the changed
    // quarters that show something: blank ones are cheaply erased.
    int most[2 * kRows] = {};
    for (int y = 0; y < kRows; ++y)
        for (int p = 0; p < kParts; ++p) {
            if (is[y][p] == tp.hash[y][p]) continue;
            int worth = tp.worth(y, p);
            if (worth <= 2) continue;
            for (int y2 = 0; y2 < kRows; ++y2)
                if (is[y2][p] == tp.hash[y][p]) most[y2 - y + kRows] += worth;
        }
    // Only the shifts that could bring the most are weighed in full.
    int ks[2 * kRows], nk = 0;
    for (int k = -(kRows - 1); k <= kRows - 1; ++k)
        if (k != 0 && most[k + kRows] >= kLeastGain) ks[nk++] = k;
    std::sort(ks, ks + nk, [&](int a, int b) { return most[a + kRows] > most[b + kRows]; });
    for (int i = 0; i < std::min(nk, kShiftsWeighed); ++i) {
        int k = ks[i];
        // The block of rows with the largest sum of gains (Kadane), the
        // gain of target row y being that of taking shown row y + k: the
        // quarters it brings into place less those it moves away.
        Scroll best{0, 0, k, 0};
        int start = -1, gain = 0;
        for (int y = std::max(0, -k); y < kRows && y + k < kRows; ++y) {
            int g = 0;
            for (int p = 0; p < kParts; ++p) {
                bool brought = tp.hash[y][p] == is[y + k][p], kept = tp.hash[y][p] == is[y][p];
                if (brought != kept) g += brought ? tp.worth(y, p) : -tp.worth(y, p);
            }
            if (start < 0 || gain <= 0) start = y, gain = 0;
            gain += g;
            if (gain > best.gain) {
                best.gain = gain;
                best.top = k > 0 ? start : start + k;
                best.bottom = k > 0 ? y + k : y;
            }
        }
        if (best.gain >= kLeastGain) found.push_back(best);
    }
    std::sort(found.begin(), found.end(), [](const Scroll& a, const Scroll& b) { return a.gain > b.gain; });
    if (found.size() > 2) found.resize(2);
    return found;
}

// Scrolls rows top..bottom inside a scroll region: LF at its bottom
// margin moves them up, RI at its top margin down.
// The rows brought in are erased in the pen's background, so in colour
// the pen takes the background most used by the blanks to go there (on
// the first of them, which stands for the rest).
void scroll(Work& w, const Scroll& s) {
    int pen = w.st.pen;
    int n = s.by > 0 ? s.by : -s.by;
    if (!w.opt->monochrome) {
        int first = s.by > 0 ? s.bottom - n + 1 : s.top;
        int count[8] = {};
        const Cells& t = *w.target;
        for (int i = first * kCols; i < (first + 1) * kCols; ++i)
            if (is_blank(t[i])) ++count[(t[i] >> 4) & 7];
        int bg = int(std::max_element(count, count + 8) - count);
        if (pen < 0 || count[bg] > count[(pen >> 4) & 7]) sgr(w, ((pen < 0 ? 0x07 : pen) & 0x8F) | bg << 4);
    } else if (!can_erase(w, pen)) {
        sgr(w, pen < 0 ? 0x07 : pen & ~(kReverse | kUnderline));
    }
    std::string& o = w.out;
    // Rows moving up from the bottom one would bring in the terminal's
    // rows below the screen, if it has any: a region keeps them out.
    const bool region = w.opt->linux_console || (w.opt->rows_below && s.by > 0 && s.bottom == kRows - 1);
    if (s.top == 0 && s.bottom == kRows - 1 && !region) {
        // The whole screen needs no region, and SU and SD leave the cursor.
        csi_n(o, n, s.by > 0 ? 'S' : 'T');
    } else if (!region) {
        // Deleting the lines that go and inserting as many where the
        // block ends moves it without a region, which would put the
        // cursor home, far from the rows brought in. Some terminals put
        // the cursor at the start of the row on DL and IL, others leave
        // it: it is at the start already.
        bool up = s.by > 0, to_bottom = s.bottom == kRows - 1;
        int gone = up ? s.top : s.bottom - n + 1, gap = up ? s.bottom - n + 1 : s.top;
        if (up || !to_bottom) {
            move(w, 0, gone);
            csi_n(o, n, 'M');
        }
        if (!up || !to_bottom) {
            move(w, 0, gap);
            csi_n(o, n, 'L');
        }
    } else {
        // The console knows no SU and SD: line feeds at the bottom of a
        // region, reverse line feeds at its top (also where the rows
        // below must stay out).
        o += "\x1b[";
        num(o, s.top + 1);
        o += ';';
        num(o, s.bottom + 1);
        o += 'r';
        cup(o, 0, s.by > 0 ? s.bottom : s.top);
        for (int i = 0; i < n; ++i) o += s.by > 0 ? "\n" : "\x1bM";
        o += "\x1b[r";  // which also puts the cursor home
        w.st.x = w.st.y = 0;
    }
    Cells& c = w.st.cells;
    uint16_t blank = erased(w, w.st.pen);
    int kept = std::max(0, s.bottom - s.top + 1 - n);  // rows that stay inside the region
    uint16_t* top = &c[s.top * kCols];
    if (s.by > 0) {
        std::memmove(top, top + n * kCols, size_t(kept * kCols) * sizeof(uint16_t));
        std::fill(top + kept * kCols, &c[(s.bottom + 1) * kCols], blank);
    } else {
        std::memmove(top + (s.bottom - s.top + 1 - kept) * kCols, top, size_t(kept * kCols) * sizeof(uint16_t));
        std::fill(top, top + (s.bottom - s.top + 1 - kept) * kCols, blank);
    }
}

void cursor_shape_seq(std::string& o, CursorShape shape, const RenderOptions& opt) {
    if (opt.linux_console)
        o += shape == CursorShape::block ? "\x1b[?8c" : "\x1b[?0c";
    else
        o += shape == CursorShape::block ? "\x1b[2 q" : "\x1b[0 q";
}

void place_cursor(Work& w, CursorShape shape, int x, int y) {
    move(w, x, y);
    if (w.st.cursor_on != 1) w.out += "\x1b[?25h";
    if (w.st.shape != int(shape)) cursor_shape_seq(w.out, shape, *w.opt);
    w.st.cursor_on = 1;
    w.st.shape = int(shape);
}

}  // namespace

uint8_t ansi_colour(uint8_t pc_colour) { return kAnsi[pc_colour & 7]; }

std::string render(ShownScreen& shown, const uint8_t* frame, CursorShape shape,
                   int cursor_x, int cursor_y, const RenderOptions& options) {
    Cells target;
    if (options.monochrome) {
        for (int i = 0; i < kCells; ++i) target[i] = visible(frame[2 * i], frame[2 * i + 1], true);
    } else {
        // The same as visible() for colour, written without branches so
        // that the compiler does the whole screen a vector at a time.
        for (int i = 0; i < kCells; ++i) {
            uint16_t code = frame[2 * i], attr = frame[2 * i + 1];
            bool blank = code == 0 || code == 0x20;
            uint16_t keep = blank ? 0x70 : 0xFF;
            target[i] = uint16_t((blank ? 0x20 : code) << 8 | (attr & keep));
        }
    }
    bool cursor_on = shape != CursorShape::hidden && cursor_x >= 0 && cursor_x < kCols &&
                     cursor_y >= 0 && cursor_y < kRows;

    // The cursor goes away before drawing so that it is not seen running
    // over the screen.
    std::string head;
    if (!shown.known) shown = ShownScreen{};
    if (!cursor_on && shown.cursor_on != 0) {
        head = "\x1b[?25l";
        shown.cursor_on = 0;
    }
    auto finish = [&](Work& w) {
        draw_rows(w);
        if (cursor_on) place_cursor(w, shape, cursor_x, cursor_y);
    };

    Work best{shown, {}, &target, &options};
    if (!shown.known) {
        // Autowrap off: no write, not even to the bottom-right cell, can
        // scroll the screen. Without UTF-8, G0 may have been left in
        // another set by whatever wrote before.
        best.out = options.ascii ? "\x1b[?7l\x1b(B" : "\x1b[?7l";
        clear(best);
        best.st.known = true;
        finish(best);
    } else {
        int changed_rows = 0;
        for (int y = 0; y < kRows; ++y) changed_rows += !row_same(target, shown.cells, y);
        bool many = changed_rows * kCols >= kClearTried && changed_cells(shown, target) >= kClearTried;
        // The scrolls go first: where one wins, the plain drawing tried
        // after it stops as soon as it has lost, instead of drawing every
        // moved row. A second scroll is tried after the best first one, as
        // when a box's top moves down and its bottom up.
        // Each way is kept as it stood before drawing too, for the
        // drawing pen by pen to start from the winner.
        bool have = false;
        Work best_start = best;
        auto better = [&](const Work& w) { return !w.cut && (!have || w.out.size() < best.out.size()); };
        auto offer = [&](Work& w, Work& start) {
            if (better(w)) best = std::move(w), best_start = std::move(start), have = true;
        };
        auto limit = [&] { return have ? best.out.size() : SIZE_MAX; };
        if (changed_rows > 0 && options.fills_terminal) {
            TargetParts parts(target);
            Work start{shown, {}, &target, &options};
            for (int round = 0; round < 2; ++round) {
                bool found = false;
                for (const Scroll& s : scroll_candidates(start.st, target, parts)) {
                    Work w = start;
                    w.limit = limit();
                    scroll(w, s);
                    Work unfinished = w;
                    finish(w);
                    if (better(w)) {
                        offer(w, unfinished);
                        found = true;
                    }
                }
                // A small change leaves a second scroll little to save.
                if (!found || best.out.size() <= 2 * kSmallChange) break;
                start = best_start;
            }
        }
        {
            Work start{shown, {}, &target, &options, limit()};
            Work w = start;
            finish(w);
            offer(w, start);
        }
        if (many) {
            Work start{shown, {}, &target, &options, limit()};
            clear(start);
            Work w = start;
            finish(w);
            offer(w, start);
        }
        // Drawing pen by pen saves only where the pen changed: on a small
        // change it is cheap to try, on a large one only worth it where
        // the pen changed often.
        if (best.pens >= kPenChangesTried || (best.pens >= 2 && best.out.size() <= kSmallChange)) {
            Work w = best_start;
            w.limit = limit();
            if (draw_by_pen(w)) {
                if (cursor_on) place_cursor(w, shape, cursor_x, cursor_y);
                if (better(w)) best = std::move(w);
            }
        }
    }
    if (best.line_set) best.out += "\x1b(B";
    shown = best.st;
    return head + best.out;
}

}  // namespace vrd::plat
