/*
 * Keeps numbered in-memory copies of the 80 by 25 text screen and draws text, frames, boxes,
 * shadows and the legend line into them. A window must be opened before it is drawn on: win_open
 * fills a buffer from the physical screen, the drawing calls reach their cells through target, and
 * win_close copies the buffer back and frees it. The open windows, the remembered legends and the
 * notice live in g_screen, while buffers of closed windows wait in g_spare. Notices, the clock and
 * console text also write straight to the physical screen, so end_notice and update_clock change
 * the open windows as well, or closing one would bring old text back.
 */
#include "ui/window.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/platform.h"
#include "ui/colour.h"
#include "ui/keyboard.h"

namespace vrd {
namespace {

// The 25 rows of 80 take 2,000 cells; the fills cover the five cells behind them too.
constexpr int kCellsWithExtra = kWindowBytes / 2;  // 2,005

bool valid_number(int n) { return n >= 0 && n < kWindowCount; }

// Restores the rule that open_bound is one above the highest open window. With 0, 10 and 11 open
// it is 12; closing 11 makes it 11, and closing 10 then makes it 1.
void lower_open_bound() {
    while (g_screen.open_bound > 0 && !g_screen.windows[g_screen.open_bound - 1]) --g_screen.open_bound;
}

// A cell is two bytes, the character first and its attribute after it. Column 80 of a row is the
// same place as column 0 of the next.
int offset_of(int x, int y) { return y * 160 + x * 2; }

// A toolkit error is a programming error of the caller: beeps, the fixed
// text on the console, a wait for any key.
void toolkit_error(int beeps, bool move_cursor, const char* text) {
    beep(beeps);
    // console_write starts where the cursor stands, so without this move the message lands at the
    // cursor's present place.
    if (move_cursor) cur_goto(1, 1);
    console_write(text);
    plat::present();
    wait_any_key();
}

void error_unsaving(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "Error: Unsaving %d ", n);
    toolkit_error(3, true, t);
}

void error_overflow(int end, int n) {
    char t[48];
    std::snprintf(t, sizeof t, "Error: Overflow %d(%d) ", end, n);
    toolkit_error(3, true, t);
}

void error_window(const char* format, int n) {
    char t[48];
    std::snprintf(t, sizeof t, format, n);
    toolkit_error(5, false, t);
}

// The checks every drawing call makes: the window is open, and its cells
// (count of them from (x, y)) end within the buffer. Returns the buffer
// position of the first cell, or nullptr after reporting the error.
uint8_t* target(int n, int x, int y, int count) {
    if (!valid_number(n) || !g_screen.windows[n]) {
        error_unsaving(n);
        return nullptr;
    }
    // A negative count is checked as zero cells; the callers' loops then write nothing.
    int start = offset_of(x, y);
    int end = start + 2 * (count < 0 ? 0 : count);
    // Only the two ends of the run are checked, not the column, so a run past column 79 goes on in
    // the next row. From (0, 25), position 4,000, five cells end at 4,010 and pass; six are
    // refused.
    if (start < 0 || end > kWindowBytes) {
        error_overflow(end, n);
        return nullptr;
    }
    return g_screen.windows[n] + start;
}

// The pattern's three characters are the left end, the filling and the right end; a width of 1
// draws the left end alone. A null attr leaves the colours as they are.
void frame_row(int n, int x, int y, int width, const char* pattern, const uint8_t* attr) {
    uint8_t* p = target(n, x, y, width);
    if (!p) return;
    for (int i = 0; i < width; ++i) {
        char c = i == 0 ? pattern[0] : i == width - 1 ? pattern[2] : pattern[1];
        p[2 * i] = uint8_t(c);
        if (attr) p[2 * i + 1] = *attr;
    }
}

// The text up to its newline, if it has one; the bounds are checked for
// the whole text. Counted loops, one for each case: a list page writes a
// thousand cells a key through here.
void text_run(int n, int x, int y, const char* text, const uint8_t* attr) {
    const size_t length = std::strlen(text);
    uint8_t* p = target(n, x, y, int(length));
    if (!p) return;
    const void* newline = std::memchr(text, '\n', length);
    const size_t count = newline ? size_t(static_cast<const char*>(newline) - text) : length;
    if (attr) {
        const uint8_t a = *attr;
        for (size_t i = 0; i < count; ++i) {
            p[2 * i] = uint8_t(text[i]);
            p[2 * i + 1] = a;
        }
    } else {
        for (size_t i = 0; i < count; ++i) p[2 * i] = uint8_t(text[i]);
    }
}

// Buffers of closed windows kept for the next ones opened: most keys open
// and close a window or two.
constexpr int kSpareBuffers = 8;
// A stack of buffers owned here: the first g_spares entries are valid, and the one freed last is
// used first.
uint8_t* g_spare[kSpareBuffers] = {};
int g_spares = 0;

// A spare still holds its old picture, so the caller must overwrite the whole buffer, as win_open
// does. Returns nullptr when memory runs out.
uint8_t* new_buffer() {
    if (g_spares > 0) return g_spare[--g_spares];
    return new (std::nothrow) uint8_t[kWindowBytes];
}

void free_buffer(uint8_t* b) {
    if (g_spares < kSpareBuffers)
        g_spare[g_spares++] = b;
    else
        delete[] b;
}

// Writes one line of text into width cells from p (characters only), with
// tab stops at 9, 17, 25, ... and blank filling; returns where the next
// line begins.
const char* fixed_line(uint8_t* p, int width, const char* text) {
    int i = 0;
    for (; i < width; ++i) {
        char c = *text;
        if (c == '\t') {
            // Columns count from 0 at p: a tab at 3 blanks up to column 9, one at 9 or 16 up to
            // 17, one at 17 up to 25.
            int stop = i < 9 ? 9 : 9 + ((i - 9) / 8 + 1) * 8;
            for (; i < stop && i < width; ++i) p[2 * i] = 0;
            // The outer loop adds one again, so the next character lands exactly on the stop.
            --i;
            ++text;
        } else if (c == 0 || c == '\n') {
            // The text is not moved on here, so the rest of the width is blanked as well.
            p[2 * i] = 0;
        } else {
            p[2 * i] = uint8_t(c);
            ++text;
        }
    }
    // Passes over what did not fit, so that the next call starts on a new line. i goes on from
    // width and ends the skipping at 100: with a width of 78, at most 22 characters.
    while (*text && *text != '\n' && i < 100) {
        ++text;
        ++i;
    }
    // At the end of the text the position stays on its terminator, so that
    // a caller drawing further lines draws blanks instead of reading past it.
    return *text ? text + 1 : text;
}

// The shadow colour into the attributes of w cells of row y + h from
// column x + 1 and of h cells of column x + w from row y + 1.
void shadow(int n, int x, int y, int w, int h, bool bottom, bool right) {
    if (bottom) {
        uint8_t* p = target(n, x + 1, y + h, w);
        if (p)
            for (int i = 0; i < w; ++i) p[2 * i + 1] = colour_shadow;
    }
    if (right) {
        // Each row is checked by itself, and the first one outside the buffer ends the shadow
        // after a single error report.
        for (int r = 1; r <= h; ++r) {
            uint8_t* p = target(n, x + w, y + r, 1);
            if (!p) return;
            p[1] = colour_shadow;
        }
    }
}

// The cutting rules of a box: the width and height it keeps.
struct BoxCut {
    int w, h;
    bool cut_right, cut_bottom;
};

// A box reaching x + w = 79 or more is made to end in column 79, one reaching y + h = 25 or more
// in row 24. At x = 20, w = 70 becomes 60; at y = 20, h = 8 becomes 5. With x + w exactly 79 the
// box gains a column.
BoxCut cut_box(int x, int y, int w, int h) {
    BoxCut c{w, h, false, false};
    if (x + w >= 79) {
        c.w = 80 - x;
        c.cut_right = true;
    }
    if (y + h >= 25) {
        c.h = 25 - y;
        c.cut_bottom = true;
    }
    return c;
}

// The inner rows are filled with spaces, so whatever belongs inside the box must be drawn after
// this.
void box_frame(int n, int x, int y, const BoxCut& c, uint8_t attr) {
    win_frame_row_attr(n, x, y, attr, c.w, kFrameTop);
    for (int r = 1; r < c.h - 1; ++r) win_frame_row_attr(n, x, y + r, attr, c.w, kFrameInner);
    win_frame_row_attr(n, x, y + c.h - 1, attr, c.w, kFrameBottom);
}

void box_shadow(int n, int x, int y, const BoxCut& c) {
    if (!c.cut_right && !c.cut_bottom) {
        win_shadow(n, x, y, c.w, c.h);
    } else if (!c.cut_bottom) {
        // The box ends in column 79, so there is no right shadow, and the bottom one is a cell
        // shorter: a full w cells from x + 1 would run into column 0 of the next row.
        shadow(n, x, y, c.w - 1, c.h, true, false);
    } else {
        // The box stands on the last row, so only the side is shaded. If it is cut on the right
        // too, the shadow falls on the box's own last column. With y = 20 and h = 5 the rows are
        // 21 to 23; the legend row keeps its colours.
        int col = c.cut_right ? x + c.w - 1 : x + c.w;
        for (int r = 1; r <= c.h - 2; ++r) {
            uint8_t* p = target(n, col, y + r, 1);
            if (!p) return;
            p[1] = colour_shadow;
        }
    }
}

}  // namespace

void screen_reset() {
    // Must come before the assignment, which would otherwise wipe the only pointers to the
    // buffers.
    win_release_all();
    g_screen = ScreenState{};
}

bool win_is_open(int n) { return valid_number(n) && g_screen.windows[n]; }

uint8_t* win_buffer(int n) { return win_is_open(n) ? g_screen.windows[n] : nullptr; }

void win_open(int n) {
    if (!valid_number(n)) return;
    // A window that is already open keeps its buffer and contents; opening does not nest.
    if (g_screen.windows[n]) {
        error_window("Error: Can not save(%d)...", n);
        return;
    }
    cur_hide();
    uint8_t* b = new_buffer();
    if (!b) {
        error_window("Error: No memory(%d)...", n);
        return;
    }
    // Without any drawing in between, closing the window puts this picture back.
    std::memcpy(b, plat::screen(), kWindowBytes);
    g_screen.windows[n] = b;
    if (n >= g_screen.open_bound) g_screen.open_bound = n + 1;
}

void win_close(int n) {
    if (!valid_number(n)) return;
    cur_hide();
    if (!g_screen.windows[n]) {
        error_window("Error: Can not load(%d)...", n);
        return;
    }
    // Replaces the whole screen, including anything written directly to it since the window was
    // opened.
    std::memcpy(plat::screen(), g_screen.windows[n], kWindowBytes);
    plat::present();
    free_buffer(g_screen.windows[n]);
    g_screen.windows[n] = nullptr;
    lower_open_bound();
}

// Gives up the buffer without showing it; the screen stays as it is.
void win_discard(int n) {
    if (!valid_number(n)) return;
    if (!g_screen.windows[n]) {
        error_window("Error: Can not cancel(%d)...", n);
        return;
    }
    free_buffer(g_screen.windows[n]);
    g_screen.windows[n] = nullptr;
    lower_open_bound();
}

void win_copy(int dst, int src) {
    if (!win_is_open(dst) || !win_is_open(src)) return;
    std::memcpy(g_screen.windows[dst], g_screen.windows[src], kWindowBytes);
}

// Deletes the buffers outright instead of passing them to free_buffer, and empties the spares too,
// so that no window memory is held afterwards.
void win_release_all() {
    for (uint8_t*& b : g_screen.windows) {
        delete[] b;
        b = nullptr;
    }
    g_screen.open_bound = 0;
    while (g_spares > 0) delete[] g_spare[--g_spares];
}

// Ownership of the buffers passes to out. The table is cleared without freeing them, so windows
// can be opened under the same numbers meanwhile.
void win_hand_over(uint8_t* (&out)[kWindowCount]) {
    std::memcpy(out, g_screen.windows, sizeof g_screen.windows);
    std::memset(g_screen.windows, 0, sizeof g_screen.windows);
    g_screen.open_bound = 0;
    while (g_spares > 0) delete[] g_spare[--g_spares];
}

// The table is overwritten without freeing, so windows opened since the hand-over must be closed
// first.
void win_take_back(uint8_t* const (&in)[kWindowCount]) {
    std::memcpy(g_screen.windows, in, sizeof g_screen.windows);
    // Starts from the highest possible bound and lets lower_open_bound find the right one.
    g_screen.open_bound = kWindowCount;
    lower_open_bound();
}

void win_fill_chars(int n, uint8_t ch) {
    uint8_t* p = target(n, 0, 0, kCellsWithExtra);
    if (!p) return;
    for (int i = 0; i < kCellsWithExtra; ++i) p[2 * i] = ch;
}

void win_fill_attrs(int n, uint8_t attr) {
    uint8_t* p = target(n, 0, 0, kCellsWithExtra);
    if (!p) return;
    for (int i = 0; i < kCellsWithExtra; ++i) p[2 * i + 1] = attr;
}

// Only the background of attr is used; the foreground comes from colour_mark. If that equals
// attr's own foreground, 2 is taken instead, or 1 on background 2, so the mark stands out from its
// surroundings: with a mark foreground of 7, attr 0x17 gives 0x12 and 0x27 gives 0x21.
void win_put_cell(int n, int x, int y, uint8_t attr, uint8_t ch) {
    uint8_t* p = target(n, x, y, 1);
    if (!p) return;
    uint8_t fg = colour_mark & 0x0F;
    if (fg == (attr & 0x0F)) fg = (attr & 0xF0) == 0x20 ? 1 : 2;
    p[0] = ch;
    p[1] = uint8_t((attr & 0xF0) | fg);
}

void win_text(int n, int x, int y, const char* text) { text_run(n, x, y, text, nullptr); }

void win_text_attr(int n, int x, int y, uint8_t attr, const char* text) { text_run(n, x, y, text, &attr); }

// The result is where the next line of text starts, so a caller can draw a longer text row by row.
// After an error it is the text unmoved.
const char* win_text_fixed(int n, int x, int y, int width, const char* text) {
    uint8_t* p = target(n, x, y, width);
    if (!p) return text;
    return fixed_line(p, width, text);
}

void win_attr_run(int n, int x, int y, uint8_t attr, int count) {
    uint8_t* p = target(n, x, y, count);
    if (!p) return;
    for (int i = 0; i < count; ++i) p[2 * i + 1] = attr;
}

void win_frame_row(int n, int x, int y, int width, const char* pattern) {
    frame_row(n, x, y, width, pattern, nullptr);
}

void win_frame_row_attr(int n, int x, int y, uint8_t attr, int width, const char* pattern) {
    frame_row(n, x, y, width, pattern, &attr);
}

void win_full_frame(int n, int top, int bottom) {
    win_frame_row(n, 0, top, 80, kFrameTop);
    for (int r = top + 1; r < bottom; ++r) win_frame_row(n, 0, r, 80, kFrameInner);
    win_frame_row(n, 0, bottom, 80, kFrameBottom);
}

void win_shadow(int n, int x, int y, int w, int h) { shadow(n, x, y, w, h, true, true); }

void win_shadow_part(int n, int x, int y, int w, int h, bool bottom_only) {
    shadow(n, x, y, w, h, true, !bottom_only);
}

void win_scroll_up(int n, int x1, int y1, int x2, int y2, const char* text) {
    int width = x2 - x1 + 1;
    // Goes from the top down, so each row is read before it is overwritten. Characters and colours
    // both move; the row set free at y2 gets new characters but keeps its colours.
    for (int r = y1; r < y2; ++r) {
        uint8_t* to = target(n, x1, r, width);
        uint8_t* from = target(n, x1, r + 1, width);
        if (!to || !from) return;
        std::memmove(to, from, size_t(width) * 2);
    }
    win_text_fixed(n, x1, y2, width, text);
}

void win_scroll_down(int n, int x1, int y1, int x2, int y2, const char* text) {
    int width = x2 - x1 + 1;
    // Goes from the bottom up for the same reason: the other way round, row y1 would be copied
    // into every row below.
    for (int r = y2; r > y1; --r) {
        uint8_t* to = target(n, x1, r, width);
        uint8_t* from = target(n, x1, r - 1, width);
        if (!to || !from) return;
        std::memmove(to, from, size_t(width) * 2);
    }
    win_text_fixed(n, x1, y1, width, text);
}

void box_plain(int n, int x, int y, int w, int h, uint8_t attr) {
    BoxCut c = cut_box(x, y, w, h);
    box_frame(n, x, y, c, attr);
    box_shadow(n, x, y, c);
}

void box_titled(int n, int x, int y, int w, int h, const char* title) {
    BoxCut c = cut_box(x, y, w, h);
    box_frame(n, x, y, c, colour_window);
    win_frame_row_attr(n, x, y + 2, colour_window, c.w, kFrameTitle);
    char centred[81];
    // centred has room for 80 characters and the terminator. A title longer than inner comes back
    // empty, which leaves the title row blank.
    int inner = c.w - 2 > 80 ? 80 : c.w - 2;
    center_text(title, centred, inner < 0 ? 0 : inner);
    win_text(n, x + 1, y + 1, centred);
    box_shadow(n, x, y, c);
}

// Draws length + 1 cells, both ends included: a horizontal rule from x = 5 with length 10 covers
// columns 5 to 15. Orientation 0 is vertical, anything else horizontal.
void box_rule(int n, int x, int y, int length, int orientation) {
    const bool vertical = orientation == 0;
    const uint8_t first = vertical ? 0xC2 : 0xC7;   // ┬ ╟
    const uint8_t middle = vertical ? 0xB3 : 0xC4;  // │ ─
    const uint8_t last = vertical ? 0xCF : 0xB6;    // ╧ ╢
    for (int i = 0; i <= length; ++i) {
        int cx = vertical ? x : x + i;
        int cy = vertical ? y + i : y;
        uint8_t* p = target(n, cx, cy, 1);
        if (!p) return;
        p[0] = i == 0 ? first : i == length ? last : middle;
        p[1] = colour_window;
    }
}

// out must hold width + 1 bytes, and width must not be negative. Only the left side is padded:
// "abc" in 10 gets three spaces and ends after the c. A text that is too long gives an empty
// string.
void center_text(const char* text, char* out, int width) {
    std::memset(out, 0, size_t(width) + 1);
    int len = int(std::strlen(text));
    if (len > width) return;
    int margin = (width - len) / 2;
    std::memset(out, ' ', size_t(margin));
    std::memcpy(out + margin, text, size_t(len) + 1);
}

namespace {

void legend_row(int n, const char* legend, const char* shift_legend) {
    // The colours come first, as win_put_cell gives the S and + their own afterwards.
    win_attr_run(n, 0, 24, colour_bar, 80);
    // A notice goes before both legends, so a legend redrawn while it lasts does not hide it.
    if (g_screen.notice[0]) {
        win_text_fixed(n, 2, 24, 78, g_screen.notice);
        win_text(n, 0, 24, "  ");
    } else if (g_keys.modifier == mod_shift && shift_legend[0]) {
        win_text_fixed(n, 2, 24, 78, shift_legend);
        win_put_cell(n, 0, 24, colour_bar, 'S');
        win_put_cell(n, 1, 24, colour_bar, '+');
    } else {
        win_text_fixed(n, 2, 24, 78, legend);
        // Clears the S+ that a shift legend may have left in the first two columns.
        win_text(n, 0, 24, "  ");
    }
}

void remember(char* to, const char* text) {
    std::strncpy(to, text, 99);
    to[99] = 0;
}

}  // namespace

void draw_legend(int n, const char* legend, const char* shift_legend) {
    legend_row(n, legend, shift_legend);
    // Compares addresses, not texts: a caller may pass the remembered legend itself, and strncpy
    // must not copy a buffer onto itself.
    if (legend != g_screen.legend) remember(g_screen.legend, legend);
    if (shift_legend != g_screen.shift_legend) remember(g_screen.shift_legend, shift_legend);
}

void redraw_legend(int n) { legend_row(n, g_screen.legend, g_screen.shift_legend); }

namespace {

constexpr uint32_t kNoticeTicks = 36;

// Row 24's characters as text, trailing blanks removed.
std::string legend_chars(const uint8_t* row) {
    std::string s;
    // fixed_line blanks with zeros and other calls with spaces; both are read as spaces, so they
    // compare equal.
    for (int x = 2; x < 80; ++x) s += row[2 * x] ? char(row[2 * x]) : ' ';
    // For a row of blanks the search gives npos, and npos + 1 is 0, so the whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Takes the row itself instead of a window number, so it serves the physical screen and the window
// buffers alike. Colours stay untouched.
void legend_chars_put(uint8_t* row, const char* text) {
    row[0] = row[2] = ' ';
    fixed_line(row + 4, 78, text);
}

}  // namespace

void show_notice(const char* text) {
    remember(g_screen.notice, text);
    g_screen.notice_tick = plat::ticks();
    uint8_t* row = plat::screen() + offset_of(0, 24);
    for (int x = 0; x < 80; ++x) row[2 * x + 1] = colour_bar;
    legend_chars_put(row, g_screen.notice);
    plat::present();
}

void end_notice() {
    if (!g_screen.notice[0]) return;
    // The row is read before anything changes. Trailing blanks are removed from both texts, and
    // the notice is cut to the 78 columns it was shown in, or the comparison could fail.
    const std::string shown = legend_chars(plat::screen() + offset_of(0, 24));
    std::string notice = g_screen.notice;
    notice.erase(notice.find_last_not_of(' ') + 1);
    g_screen.notice[0] = 0;
    const char* legend = g_keys.modifier == mod_shift && g_screen.shift_legend[0] ? g_screen.shift_legend : g_screen.legend;
    // Only where the notice still stands: a box may have drawn its own line.
    if (shown == notice.substr(0, 78)) {
        legend_chars_put(plat::screen() + offset_of(0, 24), legend);
        plat::present();
    }
    const int windows = g_screen.open_bound < kWindowCount ? g_screen.open_bound : kWindowCount;
    // A window opened while the notice stood has it in its snapshot and would show it again on
    // closing.
    for (int n = 0; n < windows; ++n)
        if (uint8_t* p = g_screen.windows[n]; p && legend_chars(p + offset_of(0, 24)) == notice.substr(0, 78))
            legend_chars_put(p + offset_of(0, 24), legend);
}

void end_notice_when_due() {
    if (g_screen.notice[0] && plat::ticks() - g_screen.notice_tick >= kNoticeTicks) end_notice();
}

// Mode 1 does nothing until the second has changed; mode 2 writes into the windows only and leaves
// the physical screen alone.
void update_clock(int mode) {
    plat::DosTime t = plat::now();
    if (mode == 1) {
        if (t.second == g_screen.last_second) return;
        g_screen.last_second = t.second;
    }
    if (g_screen.clock_off) return;
    // "[ MM/DD/YYYY HH:MM ]", the colon blinking with the seconds; put
    // together by hand, since the clock is looked at on every poll.
    char text[] = "[ 00/00/0000 00:00 ]";
    // Writes two digits over the zeros of the template; the year goes in as two pairs, 2005 as 20
    // and 05.
    auto two = [&](int at, int v) {
        text[at] = char('0' + v / 10 % 10);
        text[at + 1] = char('0' + v % 10);
    };
    two(2, t.month);
    two(5, t.day);
    two(8, t.year / 100);
    two(10, t.year % 100);
    two(13, t.hour);
    text[15] = t.second % 2 ? ':' : ' ';
    two(16, t.minute);
    if (mode != 2) scr_text(30, 23, text);
    // Windows numbered 100 and above do not get the clock.
    const int windows = g_screen.open_bound < 100 ? g_screen.open_bound : 100;
    for (int n = 0; n < windows; ++n) {
        uint8_t* p = g_screen.windows[n];
        if (!p) continue;
        p += offset_of(30, 23);
        for (int i = 0; text[i]; ++i) p[2 * i] = uint8_t(text[i]);
    }
}

void scr_text(int x, int y, const char* text) {
    uint8_t* s = plat::screen();
    int at = offset_of(x, y);
    // Characters beyond the end of the screen buffer are dropped.
    for (int i = 0; text[i] && at + 2 * i < kWindowBytes; ++i) s[at + 2 * i] = uint8_t(text[i]);
    plat::present();
}

void detect_display() { g_screen.monochrome = plat::monochrome(); }

// Stores the normal shape, whatever the cursor looks like at the moment, for cur_restore_shape to
// set.
void cur_save_shape() { g_screen.saved_cursor = int(plat::CursorShape::normal); }

void cur_restore_shape() { plat::cursor_shape(plat::CursorShape(g_screen.saved_cursor)); }

void cur_block() { plat::cursor_shape(plat::CursorShape::block); }

void cur_hide() { plat::cursor_shape(plat::CursorShape::hidden); }

void cur_goto(int x, int y) { plat::cursor_goto(x, y); }

void console_write(const char* text) {
    uint8_t* s = plat::screen();
    int x = plat::cursor_x();
    int y = plat::cursor_y();
    for (; *text; ++text) {
        if (*text == '\n') {
            x = 0;
            ++y;
        } else {
            // Nothing scrolls: text beyond the last row goes on in row 24, over what stands there.
            if (y >= 25) y = 24;
            s[offset_of(x, y)] = uint8_t(*text);
            if (++x == 80) {
                x = 0;
                ++y;
            }
        }
    }
    // A newline or a full row may have left y at 25 or more; the cursor is kept on the screen.
    plat::cursor_goto(x, y > 24 ? 24 : y);
    plat::present();
}

}  // namespace vrd
