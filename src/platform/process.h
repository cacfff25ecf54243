// Other programs on the program's terminal: a companion program that
// replaces this process (the overlay-mode exec), and the user's shell run
// as a child until the user leaves it.
#pragma once

#include <string>

namespace vrd::plat {

// In a child about to exec another program: the signals the program
// catches or ignores act on that program as on any program started from
// a shell.
void default_child_signals();

// The program called name in dir (looked up case-insensitively): its path
// when it is a regular file this user may execute, else empty.
std::string find_program(const std::string& dir, const std::string& name);

// Replaces this process with the program at path, started with no
// arguments but its own name and the same environment. The terminal is
// given back first (a key script's final screen is written). Returns only
// when the program could not be started: the errno of the failure, with
// the terminal taken over again.
int replace_process(const std::string& path);

// Runs the user's shell ($SHELL when it names an executable file, else
// /bin/sh) on the terminal as it was found and waits for it to end; the
// terminal is then set up again and drawn whole. The first banner_rows
// rows of the screen are written to the terminal's own screen first, so
// that the shell starts below them there as well. A headless run touches no
// terminal: the shell reads no input there and ends at once. False when
// the shell could not be started.
bool run_shell(int banner_rows);

}  // namespace vrd::plat
