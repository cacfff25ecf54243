// A file written when a fatal signal (a crash, an abort) ends the program
// before it could keep its work the normal way. Everything is prepared
// beforehand (the directory opened, the names to try, the lines to tell),
// so that the signal handler writes it with async-signal-safe calls only.
// The layer knows nothing of what the file holds: the caller's fill
// function says, asked in the handler itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vrd::plat {

constexpr int kEmergencyParts = 2;

// What the file holds, written in this order; count 0 when there is
// nothing to keep.
struct EmergencyContent {
    const void* data[kEmergencyParts] = {};
    size_t size[kEmergencyParts] = {};
    int count = 0;
};

// Runs inside the signal handler, so it must be async-signal-safe itself.
using EmergencyFill = void (*)(EmergencyContent& content);

// The file is created in dir (opened now) under the first of names that
// does not exist (never over a file); afterwards the handler puts
// `written` followed by the file's path on standard error, or `failed`
// when it could not be written. Replaces an earlier preparation; a
// directory that cannot be opened prepares nothing.
void emergency_prepare(const std::string& dir, const std::vector<std::string>& names, EmergencyFill fill,
                       const std::string& written, const std::string& failed);
void emergency_clear();

// Writes the prepared file now, at most once for each preparation:
// created exclusively, written whole, flushed to the disk, or removed
// again. Async-signal-safe. 1 written, 0 nothing to keep (or nothing
// prepared), -1 failed.
int emergency_write();

// Puts the line of the last emergency_write on standard error, unless
// standard error cannot take it at once (a terminal that stopped reading
// must not hold the end up). Async-signal-safe.
void emergency_tell(int result);

// The path the last emergency_write wrote, empty before.
const char* emergency_path();

}  // namespace vrd::plat
