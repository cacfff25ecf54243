/*
 * Ties temporary directories and changes of the current directory to the lifetime of objects.
 * Declare a CurrentDir after the TempDir it enters: it is then destroyed first and leaves the
 * directory before that is removed. The destructors take error codes instead of throwing.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <system_error>

namespace vrd {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrd72m-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

CurrentDir::CurrentDir(const std::filesystem::path& to) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
}

CurrentDir::~CurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
}

}  // namespace vrd
