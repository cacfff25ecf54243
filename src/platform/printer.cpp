/*
 * Sends print jobs to a file or to a command's standard input. One shared sink holds the open
 * stream and whether it is a pipe, which decides how the job is closed. Calls go open, send,
 * close; sending or closing without an open sink does nothing.
 */
#include "platform/printer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace vrd::plat {
namespace {

struct Sink {
    std::FILE* file = nullptr;
    bool pipe = false;
    struct sigaction old_pipe {};
};

Sink g_sink;

std::string sink_name() {
    const char* name = std::getenv("VRD72M_PRINTER");
    return name && *name ? name : "|lp";
}

// Whether the command's program can be started: a shell always starts,
// so the program is looked for on PATH (or at the path given) first.
bool command_found(const std::string& command) {
    const size_t begin = command.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    // The first word is the program: "lp -s" gives "lp". Without a blank after it, substr stops at
    // the end of the string.
    const std::string program = command.substr(begin, command.find_first_of(" \t", begin) - begin);
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const char* dirs = path ? path : "/usr/bin:/bin";
    for (const char* at = dirs;; ++at) {
        const char* end = std::strchr(at, ':');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        // An empty PATH element means the current directory, as in the shell.
        std::string candidate = length ? std::string(at, length) : std::string(".");
        candidate += '/';
        candidate += program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (!end) return false;
        // at now stands on the colon; the loop's ++at steps past it.
        at = end;
    }
}

}  // namespace

bool printer_open() {
    if (g_sink.file) return true;
    const std::string name = sink_name();
    if (name[0] == '|') {
        const std::string command = name.substr(1);
        if (!command_found(command)) return false;
        // A print command that ends early must not end the program: its
        // pipe then fails the writes instead.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &g_sink.old_pipe);
        g_sink.file = ::popen(command.c_str(), "w");
        if (!g_sink.file) {
            sigaction(SIGPIPE, &g_sink.old_pipe, nullptr);
            return false;
        }
        g_sink.pipe = true;
        return true;
    }
    // Append mode keeps earlier jobs in the file.
    g_sink.file = std::fopen(name.c_str(), "ab");
    g_sink.pipe = false;
    return g_sink.file != nullptr;
}

void printer_send(const uint8_t* bytes, size_t count) {
    if (g_sink.file) std::fwrite(bytes, 1, count, g_sink.file);
}

void printer_close() {
    if (!g_sink.file) return;
    if (g_sink.pipe) {
        ::pclose(g_sink.file);
        // Restored only after pclose, which still flushes buffered bytes and could raise SIGPIPE
        // if the command has gone.
        sigaction(SIGPIPE, &g_sink.old_pipe, nullptr);
    } else {
        std::fclose(g_sink.file);
    }
    g_sink.file = nullptr;
    g_sink.pipe = false;
}

}  // namespace vrd::plat
