// Temporary directories for tests, and a scoped change of the current
// directory (the program reads and writes several files there).
#pragma once

#include <filesystem>
#include <string>

namespace vrd {

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

struct CurrentDir {
    std::filesystem::path previous;
    explicit CurrentDir(const std::filesystem::path& to);
    ~CurrentDir();
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;
};

}  // namespace vrd
