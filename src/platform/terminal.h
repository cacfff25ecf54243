// The terminal back-end: raw mode on the controlling terminal, the
// alternate screen, the BIOS keyboard emulated over the kitty keyboard
// protocol (or decoded from legacy VT and xterm sequences), the screen
// drawn by the diffing renderer, and the terminal restored on every way out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace vrd::plat::term {

// Takes over the terminal. False with a message when stdin/stdout is not a
// terminal or it cannot be set up.
bool open(std::string& error);

// Restores termios, keyboard mode, cursor and the main screen, consuming
// input that is still arriving. Safe to call twice and from a signal path.
void close();

// Draws the screen (kScreenBytes) with the cursor, writing only what
// changed since the last draw, in one write. A terminal below 80 x 25
// shows its one-line notice instead. Output never blocks: a terminal that
// stops reading is waited for in short steps. Once SIGTERM, SIGHUP or
// SIGINT came, nothing more is written until close(), so that the
// shutdown keeps the work first: the last screen drawn meanwhile is kept,
// and close() shows it and restores the terminal, waiting only a moment
// for a terminal that stopped reading, whose output is then dropped.
void draw(const uint8_t* screen, CursorShape shape, int cursor_x, int cursor_y);

// Reads what the terminal sent within timeout_ms and decodes it into the
// key queue (platform/key_queue.h); input is dropped while the too-small
// notice is shown. Handles a pending resize, a stop (SIGTSTP: the terminal
// is given back until the process continues) and a continue. Throws
// InputEnded once SIGTERM, SIGHUP or SIGINT came or the terminal hung up.
void pump_input(int timeout_ms);

// The shift-flag byte polled from the Linux text console, or -1 elsewhere.
int console_shift_flags();
// The BIOS shift flags of the console's shift state (TIOCLINUX subcode
// 6: KG_SHIFT 0, KG_ALTGR 1, KG_CTRL 2, KG_ALT 3, KG_SHIFTL 4, KG_SHIFTR 5,
// KG_CTRLL 6, KG_CTRLR 7).
uint8_t console_flags_of(uint8_t state);

bool monochrome();
void bell();

// Another program gets the terminal as it was found (a child run in the
// foreground, or the one this process is replaced by); take_back sets it
// up again and draws the whole screen at the next flush. text is written
// to the terminal's own screen once it is given back.
void give_back(const std::string& text = {});
void take_back();

// The first of SIGTERM, SIGHUP and SIGINT that came while they were caught
// (the terminal taken over, or a headless run), or 0. From then on every
// input poll throws InputEnded.
int end_signal();

// Whether F3 was typed under the too-small notice: the program ends as
// an ending signal ends it, without dying by one.
bool quit_asked();

// Catches SIGTERM, SIGHUP and SIGINT into end_signal(), cleared first; a
// signal ignored at start stays ignored. Open does this itself; the
// headless back-end calls it alone.
void catch_end_signals();
void release_end_signals();

// Catches the signals of a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGQUIT): the emergency file (platform/emergency.h) is
// written, the terminal restored, and the signal then ends the process
// through the action it had before. Open does this itself; the headless
// back-end calls it alone.
void catch_fatal_signals();
void release_fatal_signals();

}  // namespace vrd::plat::term
