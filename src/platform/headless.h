// The headless back-end: the keyboard reads a key script that is parsed
// whole at start, the screen lives in memory only, and snapshots of it are
// appended to the --screen file. Also what tests need to run the program
// in-process: a script given as a string, the screen as text and cells,
// and a full reset of the layer between runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"
#include "platform/platform.h"

namespace vrd::plat::script {

// Turns a key script into keyboard events. On a token it does not know,
// false with "line N: unknown key 'TOKEN'" (or a like message) in error.
bool parse(std::string_view script, std::vector<KeyEvent>& events, std::string& error);

// ---- The back-end, as platform.cpp drives it ----------------------------

// Reads the script (the string given by use_text, else options.keys_file,
// "-" being standard input), queues its events and truncates the --screen
// file. False with a message in error when either cannot be done.
bool open(const Options& options, std::string& error);

// The screen was presented and the program polls the keyboard, where a
// terminal would show it: with --frames, its 4,000 bytes of cells are
// appended to that file unless they equal the frame written last.
constexpr size_t kFrameCells = size_t(kCols) * kRows * 2;
void frame(const uint8_t* cells);

// Writes the "=== final ===" block, once per run.
void close();

// The program is about to be replaced by another (a hand-over): the
// final block is written now, since nothing of this run follows it.
void handing_over();
// The replacement could not start and the run goes on: the final block
// written for it is taken back, so that the run's real end writes its own.
void hand_over_failed();

// A snapshot event was reached: appends "=== snap N ===" and the screen.
void snap();

// The script is used up: keeps the screen as it stands for the final
// block and throws InputEnded.
[[noreturn]] void input_used_up();

// Why a block could not be written to the --screen file this run (the
// first failure; later blocks are not tried); empty when all were.
const std::string& write_error();

// The --screen or --frames file is a pipe whose reader went away: nobody
// is left to see the run, so it ends at the next poll.
bool reader_gone();

// A script given by use_text is waiting for the next start().
bool pending();

// The speaker went on: counted, for tests, since nothing can sound.
void bell();

// ---- For tests -----------------------------------------------------------

// How often the speaker went on since the last reset.
int bells();

// The next start() runs headless on this script instead of a --keys file.
void use_text(std::string script);

// The screen as 25 lines of UTF-8, trailing blanks removed.
std::vector<std::string> screen_lines();

// The CP437 code and the attribute of a cell.
uint8_t cell_char(int x, int y);
uint8_t cell_attr(int x, int y);

// The attribute of a cell of the screen as it stood when the script ran
// out (the current screen when it has not).
uint8_t final_cell_attr(int x, int y);

// Everything the run wrote (or would have written) to the --screen file.
const std::string& snapshots();

// Called once, when the script runs out and before the run unwinds, so
// that a test sees the program's state of that moment; reset() clears it.
void on_used_up(void (*record)());

// Called at every snapshot event, once its block is written, so that a
// test can look at the program's state between the keys; reset() clears it.
void on_snap(void (*record)());

// Brings the whole layer back to its state before the first start: key
// queue, screen, cursor, tick count, snapshots, pending script, injected
// file failure. Lets several in-process runs follow each other.
void reset();

}  // namespace vrd::plat::script
