// Shared by the reader fuzz targets: the input goes to a file in a private
// directory, the reader runs on a fresh image, and a rejected file must
// leave the image as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "data/image.h"
#include "data/settings.h"

namespace vrd::fuzz {

// The private directory's name, kept in a plain buffer: the exit handler
// that removes it runs after every static string is gone.
inline char g_directory[64];

inline void remove_directory() {
    std::error_code ec;
    std::filesystem::remove_all(g_directory, ec);
}

// The private directory of this process, made at the first call and
// removed when the process ends (a fork or job run starts many).
inline const std::string& directory() {
    static const std::string dir = [] {
        // In memory where there is such a place: every run writes a file.
        std::strcpy(g_directory, "/dev/shm/vrd_fuzz_XXXXXX");
        if (!::mkdtemp(g_directory)) {
            std::strcpy(g_directory, "/tmp/vrd_fuzz_XXXXXX");
            if (!::mkdtemp(g_directory)) std::abort();
        }
        std::atexit(remove_directory);
        return std::string(g_directory);
    }();
    return dir;
}

// Writes the input as dir/name; the data directory is dir.
inline std::string put_input(const char* name, const uint8_t* data, size_t size) {
    std::strcpy(g_settings.data_dir, directory().c_str());
    const std::string path = directory() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// The current directory of one run: a target that runs the program (or the
// tool) in dir goes there for the run and back after it, so that paths on
// libFuzzer's command line keep meaning what they said.
struct RunIn {
    char before[4096];
    explicit RunIn(const std::string& dir) {
        if (!::getcwd(before, sizeof before) || ::chdir(dir.c_str()) != 0) std::abort();
    }
    ~RunIn() {
        if (::chdir(before) != 0) std::abort();
    }
};

inline void expect_unchanged_image() {
    for (uint8_t b : g_image.bytes)
        if (b != 0xFF) std::abort();
}

}  // namespace vrd::fuzz
