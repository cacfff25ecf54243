/*
 * Shows the bytes of the image as rows of sixteen hex values and lets the user change them in
 * place. memory_map covers the whole image through a scrolling view of 256 bytes, and record_map
 * shows one record of a few rows. In both, higher addresses stand higher on the screen, so Up adds
 * to the address. Each pass of their loops draws, then calls edit_map_byte, which reads keys for
 * one cell and leaves the ending command in g_keys.cmd; the loop moves the cursor by that command
 * or returns it.
 */
#include "output/memory_map/memory_map.h"

#include <cstdio>

#include "data/image.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kWindow = win_memory_map;
// Has to stay a power of two, because row starts are found by masking with ~(kRowBytes - 1), and
// the row format prints exactly sixteen bytes.
constexpr int kRowBytes = 16;
constexpr int kPageBytes = 256;
constexpr int kMapRows = 16;
constexpr int kLastAddress = kImageSize - 1;
constexpr int kLastPageStart = kImageSize - kPageBytes;  // the base that shows the last byte
constexpr int kLastRowStart = kImageSize - kRowBytes;

constexpr int kFrameX = 9;
constexpr int kFrameWidth = 60;
constexpr int kTitleX = 10;
constexpr int kTitleWidth = 58;
constexpr int kAddressX = 10;
constexpr int kAddressY = 4;
constexpr int kTopDataY = 6;
constexpr int kDataX = 11;
constexpr int kDataRight = 65;
// Seven columns right of kDataX: a four-character label, a space, the line and another space come
// first. It has to follow the format in data_row_text.
constexpr int kFirstByteX = 18;
constexpr int kMarkX = 67;
constexpr int kMsgMapTitle = 617;
constexpr uint8_t kUpMark = 0x1E;
constexpr uint8_t kDownMark = 0x1F;

constexpr const char* kGroupTitle = "Group Data Memory Map";
constexpr const char* kChannelTitle = "Channel Data Memory Map";

constexpr char kColumnsRow[] =
    "\xBA        _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _A _B _C _D _E _F   \xBA";
constexpr char kRuleRow[] =
    "\xBA      \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xB6";
constexpr char kDataFrameRow[] = "\xBA      \xB3                                                 \xB3 \xBA";
constexpr char kBottomRow[] =
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xBC";
// Each row has to span the frame exactly; the 1 subtracted is the string's terminator.
static_assert(sizeof kColumnsRow - 1 == kFrameWidth && sizeof kRuleRow - 1 == kFrameWidth);
static_assert(sizeof kDataFrameRow - 1 == kFrameWidth && sizeof kBottomRow - 1 == kFrameWidth);

// The screen row of the sixteen bytes from row_start when the lowest shown
// row, from bottom_start, stands on bottom_y: higher addresses stand higher.
int row_y(int row_start, int bottom_start, int bottom_y) { return bottom_y - (row_start - bottom_start) / kRowBytes; }

// Reads sixteen bytes, so row_start must not exceed kLastRowStart. The label is the address
// without its last hex digit: 0x1230 gives 123_.
void data_row_text(int row_start, char* out, size_t size) {
    const uint8_t* b = g_image.bytes + row_start;
    std::snprintf(out, size,
                  "%03X_ \xB3 %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X",
                  unsigned(row_start / kRowBytes), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10],
                  b[11], b[12], b[13], b[14], b[15]);
}

void draw_data_row(int row_start, int y) {
    char text[80];
    data_row_text(row_start, text, sizeof text);
    win_text(kWindow, kDataX, y, text);
}

void draw_frame(int rows, const char* title) {
    win_frame_row_attr(kWindow, kFrameX, 1, colour_window, kFrameWidth, kFrameTop);
    win_frame_row_attr(kWindow, kFrameX, 2, colour_window, kFrameWidth, kFrameInner);
    char centred[81];
    center_text(title, centred, kTitleWidth);
    win_text(kWindow, kTitleX, 2, centred);
    win_frame_row_attr(kWindow, kFrameX, 3, colour_window, kFrameWidth, kFrameTitle);
    win_text_attr(kWindow, kFrameX, kAddressY, colour_window, kColumnsRow);
    win_text_attr(kWindow, kFrameX, 5, colour_window, kRuleRow);
    for (int r = 0; r < rows; ++r) win_text_attr(kWindow, kFrameX, kTopDataY + r, colour_window, kDataFrameRow);
    win_text_attr(kWindow, kFrameX, kTopDataY + rows, colour_window, kBottomRow);
    // The box runs from row 1 to its bottom border at kTopDataY + rows, which makes rows + 6
    // lines.
    win_shadow(kWindow, kFrameX, 1, kFrameWidth, rows + 6);
    show_legend(kWindow, legend_store, shift_none);
}

void draw_address(int address) {
    char text[12];
    std::snprintf(text, sizeof text, "[%04lX]", static_cast<unsigned long>(address));
    win_text(kWindow, kAddressX, kAddressY, text);
}

// ---- the full map

constexpr int kMapBottomY = kTopDataY + kMapRows - 1;

void draw_map_rows(int base) {
    // With base 0x100, the row at 0x120 is two rows above the bottom one and lands on 21 - 2 = 19.
    for (int r = 0; r < kMapRows; ++r) draw_data_row(base + r * kRowBytes, row_y(base + r * kRowBytes, base, kMapBottomY));
}

// Up and down mean higher and lower addresses here. The down mark goes out when the cursor is in
// the first sixteen bytes or the view starts at 0, the up mark when the view is the last one and
// the cursor is inside it.
void draw_scroll_marks(int cursor, int base) {
    bool up = true;
    bool down = true;
    if (cursor <= kRowBytes - 1 || base == 0) {
        down = false;
    } else if (cursor > kLastPageStart - 1 && base == kLastPageStart) {
        up = false;
    }
    win_put_cell(kWindow, kMarkX, kTopDataY, colour_window, up ? kUpMark : uint8_t(' '));
    win_put_cell(kWindow, kMarkX, kMapBottomY, colour_window, down ? kDownMark : uint8_t(' '));
}

enum Redraw : uint8_t { redraw_none, redraw_top, redraw_bottom, redraw_all };

// The base that keeps the cursor in view after a move from previous, and
// how much of the view has to be drawn again for it.
Redraw follow_cursor(int cursor, int previous, int& base) {
    // previous is the base of the view last drawn, not the old cursor, so d is the cursor's place
    // in that view, and 0 to 255 means it is still in sight.
    const int d = cursor - previous;
    const int row_start = cursor & ~(kRowBytes - 1);
    if (d < 0) {
        base = row_start;
        // Bases are multiples of 16, so a d of -16 or more means the row just below the view, and
        // scrolling by one line is enough.
        return d >= -kRowBytes ? redraw_bottom : redraw_all;
    }
    if (d < kPageBytes) {
        base = previous;
        return redraw_none;
    }
    // Puts the cursor's row at the top. With previous 0x100 and cursor 0x205, d is 261 and the
    // base becomes 0x200 - 0xF0 = 0x110; 261 is below 272, so one scrolled line does.
    base = row_start - (kPageBytes - kRowBytes);
    return d < kPageBytes + kRowBytes ? redraw_top : redraw_all;
}

// The two scrolling cases write only the row that comes into sight. They rely on the other rows
// being right on the screen already, so base must be exactly one row away from the view last
// drawn. The address and the marks are drawn in every case.
void redraw_map(Redraw kind, int cursor, int base) {
    win_open(kWindow);
    char text[80];
    switch (kind) {
    case redraw_top:
        data_row_text(base + kPageBytes - kRowBytes, text, sizeof text);
        win_scroll_down(kWindow, kDataX, kTopDataY, kDataRight, kMapBottomY, text);
        break;
    case redraw_bottom:
        data_row_text(base, text, sizeof text);
        win_scroll_up(kWindow, kDataX, kTopDataY, kDataRight, kMapBottomY, text);
        break;
    case redraw_all:
        draw_map_rows(base);
        break;
    case redraw_none:
        break;
    }
    draw_address(cursor);
    draw_scroll_marks(cursor, base);
    win_close(kWindow);
}

// The cursor after a key of the full map; page moves also fix the base.
void move_map_cursor(int16_t cmd, int& cursor, int& base, bool& paged) {
    switch (cmd) {
    case CMD_ENTER:
    case CMD_RIGHT:
        if (cursor < kLastAddress) ++cursor;
        break;
    case CMD_LEFT:
        if (cursor > 0) --cursor;
        break;
    case CMD_UP:
        if (cursor < kLastRowStart) cursor += kRowBytes;
        break;
    case CMD_DOWN:
        if (cursor >= kRowBytes) cursor -= kRowBytes;
        break;
    case CMD_PGUP:
        if (cursor <= kLastPageStart - 1) {
            // Goes to the start of the next page, 0x1234 to 0x1300, and shows that page whole.
            // follow_cursor would scroll only until the cursor's row is at the top, so the base is
            // set here and paged tells memory_map to keep it.
            cursor = (cursor & ~(kPageBytes - 1)) + kPageBytes;
            base = cursor;
            paged = true;
        }
        break;
    case CMD_PGDN:
        // Needs no base of its own: the start of the page before lies below any view that holds
        // the cursor, so follow_cursor makes it the bottom row.
        if (cursor >= kPageBytes) cursor = (cursor & ~(kPageBytes - 1)) - kPageBytes;
        break;
    case CMD_HOME:
        cursor = 0;
        break;
    case CMD_END:
        cursor = kLastAddress;
        break;
    default:
        break;
    }
}

bool leaves(int16_t cmd) { return cmd == CMD_ESC || cmd == CMD_MENU; }

// ---- the record view

void draw_record(uint16_t offset, int rows, int cursor) {
    win_open(kWindow);
    // The title goes by the row count alone: one row is shown as group data, more as channel data.
    draw_frame(rows, rows == 1 ? kGroupTitle : kChannelTitle);
    const int bottom_y = kTopDataY + rows - 1;
    for (int r = 0; r < rows; ++r) draw_data_row(offset + r * kRowBytes, row_y(offset + r * kRowBytes, offset, bottom_y));
    draw_address(offset + cursor);
    win_close(kWindow);
}

// last is the offset of the record's final byte, and a move that would pass either end is ignored.
// The page keys do nothing here.
void move_record_cursor(int16_t cmd, int& cursor, int last) {
    switch (cmd) {
    case CMD_ENTER:
    case CMD_RIGHT:
        if (cursor < last) ++cursor;
        break;
    case CMD_LEFT:
        if (cursor > 0) --cursor;
        break;
    case CMD_UP:
        if (cursor + kRowBytes <= last) cursor += kRowBytes;
        break;
    case CMD_DOWN:
        if (cursor >= kRowBytes) cursor -= kRowBytes;
        break;
    case CMD_HOME:
        cursor = 0;
        break;
    case CMD_END:
        cursor = last;
        break;
    default:
        break;
    }
}

int hex_digit(uint16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Letters and digits reach the screen as these codes (E has no command of
// its own); only they type.
bool typed_key(int16_t cmd) { return (cmd >= CMD_KEY_Y && cmd <= CMD_LETTER) || cmd == CMD_NONE; }

// The column comes from the address: 0x2B stands at 18 + 11 * 3 = 51. The row has to come from the
// caller, since it depends on the view's base.
void draw_cell(int address, int y, uint8_t value, uint8_t attr) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    win_open(kWindow);
    win_text_attr(kWindow, kFirstByteX + (address % kRowBytes) * 3, y, attr, text);
    win_close(kWindow);
}

}  // namespace

// Only Enter stores the byte; leaving or moving away drops what was typed. The ending command
// stays in g_keys.cmd for the caller to act on, which is why Enter also moves the cursor on by
// one.
void edit_map_byte(uint16_t address, int y) {
    uint8_t pending = g_image.bytes[address];
    for (;;) {
        draw_cell(address, y, pending, colour_edit);
        read_command();
        const int16_t cmd = g_keys.cmd;
        // The cursor commands are tested as one range, so their codes have to stay together from
        // CMD_UP to CMD_END.
        if (leaves(cmd) || (cmd >= CMD_UP && cmd <= CMD_END)) break;
        if (cmd == CMD_ENTER) {
            g_image.bytes[address] = pending;
            break;
        }
        const int digit = typed_key(cmd) ? hex_digit(g_keys.key_char) : -1;
        // Each digit pushes the earlier ones left and the cast keeps the low eight bits: 3C
        // followed by A makes 3CA, cut to CA. The last two digits typed are what counts.
        if (digit >= 0) pending = uint8_t(pending * 16 + digit);
    }
    // Reads the image again, so a value that was not stored disappears from the cell.
    draw_cell(address, y, g_image.bytes[address], colour_window);
}

int16_t memory_map() {
    win_open(kWindow);
    draw_frame(kMapRows, msg(kMsgMapTitle));
    // The first view is drawn whole here, because the first pass of the loop finds the cursor in
    // sight and draws no rows.
    draw_map_rows(0);
    win_close(kWindow);
    int cursor = 0;
    int previous = 0;
    bool paged = false;
    for (;;) {
        int base = previous;
        // After a page up, previous already holds the new base, so follow_cursor is passed over
        // and the whole view is drawn.
        const Redraw kind = paged ? redraw_all : follow_cursor(cursor, previous, base);
        paged = false;
        redraw_map(kind, cursor, base);
        edit_map_byte(uint16_t(cursor), row_y(cursor & ~(kRowBytes - 1), base, kMapBottomY));
        const int16_t cmd = g_keys.cmd;
        if (leaves(cmd)) return cmd;
        int next_base = base;
        move_map_cursor(cmd, cursor, next_base, paged);
        // Carries the base on to the next pass; next_base counts only when a page up has set it.
        previous = paged ? next_base : base;
    }
}

// offset has to be a multiple of 16, because draw_cell takes the column from address % 16 while
// the rows start at offset. rows must be at least 1, or last would be negative.
int16_t record_map(uint16_t offset, int rows) {
    const int last = rows * kRowBytes - 1;
    int cursor = 0;
    for (;;) {
        draw_record(offset, rows, cursor);
        // The record's first sixteen bytes are on the bottom row: with 2 rows, cursor 18 gives 6 +
        // 2 - 1 - 1 = 6, the top one.
        edit_map_byte(uint16_t(offset + cursor), kTopDataY + rows - 1 - cursor / kRowBytes);
        const int16_t cmd = g_keys.cmd;
        if (leaves(cmd)) return cmd;
        move_record_cursor(cmd, cursor, last);
    }
}

}  // namespace vrd
