// Runs test code in a child process on a pseudo-terminal: the child has it
// as its controlling terminal, the test plays the terminal on the master
// side (reads what the child writes, sends keys, resizes, signals).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>

namespace vrd {

struct PtyChild {
    pid_t pid = -1;  // the child that was forked
    pid_t job = -1;  // the process running the body (the child, or its job)
    int master = -1;
    std::string seen;  // everything the body wrote to its terminal

    // Reads until the output holds what, or ms pass.
    bool wait_for(const std::string& what, int ms = 1000);
    bool read_once(int ms);
    void send(const std::string& bytes);
    // Collects the output to the end and returns the wait status; with
    // modes, also the terminal's modes once the child is gone (a program
    // puts them back after its last bytes).
    int finish(termios* modes = nullptr);
};

// Starts body on an 80 x 25 terminal with TERM=xterm-256color, a UTF-8
// locale (LC_ALL=C.UTF-8), NO_COLOR unset and VRD72M_KEYBOARD set to
// keyboard (unset when null); the exit status is what body returns. As a
// job, the child plays the shell: body runs in a process group of its own
// in the foreground, so that a stop signal stops it as job control would,
// and the child's exit status is body's, or 128 + the signal that ended
// it.
PtyChild start_on_pty(const std::function<int()>& body, const char* keyboard = nullptr, bool as_job = false);

// Whether process pid reaches the state letter of /proc/PID/stat ('T'
// stopped, 'S' sleeping, ...) within ms.
bool wait_for_state(pid_t pid, char state, int ms = 2000);

}  // namespace vrd
