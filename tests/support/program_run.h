// Runs the whole program in-process on a key script, in a fresh current
// directory that holds the shipped language file, and reads back its
// snapshots and screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/toolkit.h"

namespace vrd {

struct ProgramRun : ::testing::Test {
    TempDir dir;
    CurrentDir cwd{dir.path};
    int status = -1;
    std::string out;  // what the program printed
    // What the next runs may leave behind (see support/toolkit.h): a run
    // whose script ends inside a dialog leaves its windows open.
    unsigned leftovers = leaves_nothing;
    // Called by run() once the platform layer is reset, just before the
    // program starts (an injected file failure, for example).
    void (*before_start)() = nullptr;

    void SetUp() override;

    // Runs vrd72m with the clock stopped at 2026-02-03 09:05:07 and the
    // words args after the program name.
    void run(const std::string& script, std::vector<std::string> args = {});

    // The 25 lines of snapshot n (1-based), or of the final screen for 0.
    std::vector<std::string> snap(int n) const;
};

// Row 0 of the list screen in the shipped language: the menu bar line
// without a serial number.
inline const std::string kMenuBarLine =
    "  File  Model  Edit  Transfer  Setup                                   F1=Help";

// Column of text in a line of UTF-8, counted in characters; -1 if absent.
int column_of(const std::string& line, const std::string& text);

// The records of recorded runs: a 64-bit FNV-1a digest (continued from h)
// and its 16 hex digits.
uint64_t fnv1a(const std::string& bytes, uint64_t h = 1469598103934665603ull);
std::string hex(uint64_t v);

std::string read_file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const std::string& bytes);

}  // namespace vrd
