// The screen renderer of the terminal back-end: turns an 80 x 25 frame of
// (CP437 code, PC attribute) cells and the cursor into the bytes that bring
// the terminal from what it shows now to that frame. It owns the colour
// mapping, the diffing and the choice of the cheapest escape sequences;
// it does no I/O, so it is tested by feeding its output to an emulator.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace vrd::plat {

// A frame as the renderer reads it: the 4,000 bytes at the start of a
// screen image, code then attribute, row by row.
constexpr int kFrameBytes = kCols * kRows * 2;

struct RenderOptions {
    bool monochrome = false;     // attributes as plain, bold, underline, reverse
    bool repeat = true;          // the terminal knows REP (CSI n b)
    bool repeat_any = false;     // and repeats any glyph with it, not only ASCII
    bool linux_console = false;  // cursor shape by the console's own sequence
    // The terminal reads no UTF-8 (its locale's character set is another):
    // every byte written is below 0x80, frame lines come from the DEC
    // line-drawing set and the other glyphs are drawn by ASCII look-alikes.
    bool ascii = false;
    // The terminal is exactly 80 columns wide, so erasing to the end of a
    // line, clearing in colour and scrolling stay inside the screen.
    bool fills_terminal = true;
    // The terminal has rows below the screen's 25, which a scroll of the
    // rows up to the bottom one would bring in.
    bool rows_below = false;
};

// What the terminal shows, as far as the renderer knows. A default-made
// one is "unknown": the next render redraws everything. Set it back to
// ShownScreen{} whenever something else may have written to the terminal.
struct ShownScreen {
    bool known = false;
    std::array<uint16_t, kCols * kRows> cells{};  // each cell as it looks
    int pen = -1;        // the attribute the terminal draws with, -1 unknown
    int x = -1, y = -1;  // the terminal's cursor; x == kCols after the last column
    int cursor_on = -1;  // cursor visibility: -1 unknown, 0 hidden, 1 shown
    int shape = -1;      // the shape last set (CursorShape), -1 unknown
};

// Brings the terminal from shown to the frame with the cursor, and updates
// shown to match. An unchanged frame and cursor give no bytes at all.
std::string render(ShownScreen& shown, const uint8_t* frame, CursorShape shape,
                   int cursor_x, int cursor_y, const RenderOptions& options);

// The ANSI colour number (0..7) of a PC colour (0..7): the PC puts blue in
// bit 0 and red in bit 2, ANSI the other way round.
uint8_t ansi_colour(uint8_t pc_colour);

}  // namespace vrd::plat
