// Off-screen windows and text output: the only way anything reaches the
// screen. Windows 0 to 120 are full-screen buffers of 4,010 bytes; opening
// one snapshots the physical screen, drawing calls write into a buffer,
// closing shows it in one step. Also the display kind, the text cursor,
// boxes and shadows, the key-legend line and the clock.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kWindowCount = 121;
constexpr int kWindowBytes = 4010;

struct ScreenState {
    uint8_t* windows[kWindowCount] = {};
    // No window numbered at or above this is open; the clock, written into
    // every open window on each key, looks no further.
    int open_bound = 0;
    char legend[100] = {};
    char shift_legend[100] = {};
    int last_second = -1;
    uint8_t clock_off = 0;
    bool monochrome = false;
    int saved_cursor = 0;  // the cursor shape found at start
    // A notice the key-legend line shows for a moment instead of the
    // legend (what an undo did), and the tick it came at.
    char notice[100] = {};
    uint32_t notice_tick = 0;
};

inline ScreenState g_screen;

// Frees every window and resets the screen state; for tests and start-up.
void screen_reset();

// ---- Window management
void win_open(int n);
void win_close(int n);
void win_discard(int n);
void win_copy(int dst, int src);
void win_release_all();
// While another program runs in the program's place: the open windows'
// buffers are handed out (none is open meanwhile) and taken back as they
// were afterwards.
void win_hand_over(uint8_t* (&out)[kWindowCount]);
void win_take_back(uint8_t* const (&in)[kWindowCount]);
bool win_is_open(int n);
uint8_t* win_buffer(int n);  // nullptr when the window is not open

// ---- Drawing into a window
void win_fill_chars(int n, uint8_t ch);
void win_fill_attrs(int n, uint8_t attr);
void win_put_cell(int n, int x, int y, uint8_t attr, uint8_t ch);
void win_text(int n, int x, int y, const char* text);
void win_text_attr(int n, int x, int y, uint8_t attr, const char* text);
const char* win_text_fixed(int n, int x, int y, int width, const char* text);
void win_attr_run(int n, int x, int y, uint8_t attr, int count);
void win_frame_row(int n, int x, int y, int width, const char* pattern);
void win_frame_row_attr(int n, int x, int y, uint8_t attr, int width, const char* pattern);
void win_full_frame(int n, int top, int bottom);
void win_shadow(int n, int x, int y, int w, int h);
void win_shadow_part(int n, int x, int y, int w, int h, bool bottom_only);
void win_scroll_up(int n, int x1, int y1, int x2, int y2, const char* text);
void win_scroll_down(int n, int x1, int y1, int x2, int y2, const char* text);

// ---- Composite drawing
void box_plain(int n, int x, int y, int w, int h, uint8_t attr);
void box_titled(int n, int x, int y, int w, int h, const char* title);
void box_rule(int n, int x, int y, int length, int orientation);
void center_text(const char* text, char* out, int width);
void draw_legend(int n, const char* legend, const char* shift_legend);
void redraw_legend(int n);
// The legend line says `text` until the next key or for about two seconds,
// then shows the legend again, on the screen and in the open windows.
void show_notice(const char* text);
void end_notice();
void end_notice_when_due();
void update_clock(int mode);

// ---- Direct screen and cursor services
void scr_text(int x, int y, const char* text);
void detect_display();
void cur_save_shape();
void cur_restore_shape();
void cur_block();
void cur_hide();
void cur_goto(int x, int y);

// Writes text at the cursor as the console does, moving the cursor on.
void console_write(const char* text);

// CP437 frame patterns.
inline constexpr char kFrameTop[] = "\xC9\xCD\xBB";     // top of a double box
inline constexpr char kFrameInner[] = "\xBA \xBA";      // inner row
inline constexpr char kFrameBottom[] = "\xC8\xCD\xBC";  // bottom
inline constexpr char kFrameTitle[] = "\xC7\xC4\xB6";   // separator under a title

}  // namespace vrd
