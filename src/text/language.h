// The language file VRD72M.LNG and the message table: 940 texts loaded
// into one pool at start-up, looked up by message number at the moment of
// drawing.
#pragma once

#include <cstdint>

#include "text/message_limits.h"

namespace vrd {

// The language file's name, in the install or the current directory.
inline constexpr const char* kLanguageFile = "VRD72M.LNG";

// Load results.
enum LoadResult : int { load_ok = 0, load_no_pool = 1, load_critical = 2, load_failed = 6 };

// Reserves the message pool; 0 reserved, 1 not enough memory.
uint8_t memory_check();

// Loads the 940 texts, from install_dir or else the current directory.
// With report set, a critical error opening the file in install_dir gives
// 2 with its class in crit, for the caller to show; without it the current
// directory is tried.
int load_language(const char* install_dir, bool report, uint8_t* crit = nullptr);

// The text of message n; an empty text for a number outside 0..939 or
// before the first load.
const char* msg(int n);

// The hot key of a text: its first upper-case letter, else its first
// character upper-cased, at position 0.
struct HotKey {
    char ch;
    int pos;
};
HotKey hot_key(const char* text);

void release_pool();

// A number that changes whenever the texts do (a load or a release), so
// that a text built from them can be kept until then.
unsigned language_version();

// The pool's size: every text at its maximum plus its terminating zero,
// so that every file the loader accepts fits.
int pool_size();

}  // namespace vrd
