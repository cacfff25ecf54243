// The PC and DOS services the program needs, on Linux: the text screen,
// the BIOS keyboard, the clock and tick, the speaker, the serial-port count.
// Two back-ends sit behind it, chosen by start(): a real terminal, or a
// headless key script with the screen in memory. Nothing above this layer
// touches termios, escape sequences or POSIX directly, and nothing in it
// knows of radios, menus or messages. Files are in platform/files.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrd::plat {

constexpr int kCols = 80;
constexpr int kRows = 25;
// 2,000 cells of (CP437 code, attribute) plus the five extra cells that
// every window copy carries along.
constexpr int kScreenBytes = 4010;

struct DosTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// The "--" words of the command line, which belong to this layer.
struct Options {
    bool headless = false;       // --keys given
    std::string keys_file;       // "-" is standard input
    std::string screen_file;     // --screen: snapshots are appended here
    std::string frames_file;     // --frames: every frame shown, as 4,000 bytes of cells
    bool clock_fixed = false;    // --clock: the DOS clock stands still
    DosTime clock;
    bool help = false;
    bool version = false;
    std::vector<std::string> args;  // the remaining words, argv[0] first
};

// Splits argv into the layer's options and the program's own arguments.
// Returns false with a message in error for a malformed option.
bool parse_options(int argc, char** argv, Options& out, std::string& error);

// The --help text (lists the keyboard fallbacks of legacy terminals).
std::string help_text();

// Starts the back-end the options ask for. For a key script the script is
// read and checked first: an unknown token is reported in error (with its
// line number) and start returns false before anything is touched.
bool start(const Options& options, std::string& error);

// Why the last start() failed: the key script (its file, a token in it, or
// the --screen file), after which the program exits with status 2 before
// it starts, or the terminal.
enum class StartError : uint8_t { none, script, terminal };
StartError start_error();

// After stop(): why the headless run could not write its --screen file,
// empty when it could. The run still ends normally, with exit status 2.
std::string screen_file_error();

// Brings everything back: the terminal is restored (keyboard mode, cursor,
// main screen, termios) and pending terminal replies are consumed; the
// headless back-end writes its final snapshot. Safe to call more than once.
void stop();

bool headless();

// After stop(): when SIGTERM, SIGHUP or SIGINT ended the run, the process
// now ends by that signal, as it would have without the program's
// handler, so that whoever started it sees why. Otherwise returns.
void end_by_signal();

// The signal (SIGTERM, SIGHUP or SIGINT) that is ending the run; SIGPIPE
// when the reader of a headless run's --screen file went away, which
// ends the run at the next poll like those signals, but with exit status
// 2 (screen_file_error) instead of by the signal; SIGTERM when F3 under
// the terminal's too-small notice ended the run, which then ends with
// status 0 instead of by the signal; 0 otherwise.
int ending_signal();

// A line (with its line feed) for standard error at the end of a run.
// Standard error that cannot take it within a moment (a terminal that
// stopped reading) does not get it, so that it cannot hold the end up.
void tell(const std::string& line);

// ---- Screen -------------------------------------------------------------

// The physical screen, kScreenBytes long. Writers call present() after they
// changed it; what was presented is shown at the next flush, which happens
// whenever the program polls or waits for the keyboard.
uint8_t* screen();
void present();
void flush();

enum class CursorShape { hidden, block, normal };
void cursor_shape(CursorShape shape);
void cursor_goto(int x, int y);
int cursor_x();
int cursor_y();

// True on a monochrome display (NO_COLOR set, or fewer than 8 colours).
bool monochrome();

// ---- Keyboard: what BIOS interrupt 0x16 gives ---------------------------

// A BIOS key word: scan code in the high byte, character in the low byte.
constexpr uint16_t key_word(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }
constexpr uint8_t key_scan(uint16_t key) { return uint8_t(key >> 8); }
constexpr uint8_t key_char(uint16_t key) { return uint8_t(key & 0xFF); }

// Shift-flag bits as BIOS function 0x02 reports them.
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;

// Thrown by the keyboard calls when the key script is used up, and by
// those of the terminal once SIGTERM, SIGHUP or SIGINT came or the
// terminal hung up; the program catches it at the top and shuts down
// normally.
struct InputEnded {};

uint8_t shift_flags();
// The shift flags as they stand, without taking the next input event: the
// starting point of a wait for a modifier to go down and up again.
uint8_t shift_flags_now();
bool key_waiting();
uint16_t read_key();  // waits for a key
// Terminals that cannot report Alt alone send Alt with a letter for it
// (their stand-in for tapping Alt): when the shift-flag change the last
// poll took was Alt's release in such a stand-in, its letter (upper
// case), else 0.
uint8_t alt_tap_letter();

// ---- Time, speaker, equipment -------------------------------------------

DosTime now();             // local time, or the fixed --clock time
uint32_t ticks();          // BIOS tick count, 54.925 ms a tick
void wait_tick();          // to the next tick boundary (no sleep headless)
void speaker(bool on);     // the terminal bell on the rising edge
int serial_ports();        // VRD72M_SERIAL_PORTS overrides the count

}  // namespace vrd::plat
