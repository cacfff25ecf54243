/*
 * Feeds arbitrary bytes to the configuration reader as VRD72M.BK and aborts if the settings left
 * behind hold an unterminated path or a mode value above 1.
 */
#include <unistd.h>

#include "data/config_file.h"
#include "data/settings.h"
#include "reader_fuzz.h"

namespace {

bool terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

// The configuration file is read from the current directory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    static const bool ready = ::chdir(vrd::fuzz::directory().c_str()) == 0;
    if (!ready) std::abort();
    fuzz::put_input("VRD72M.BK", data, size);
    // Settings outlive a run, so each input starts from the defaults. This also drops the
    // directory put_input stored; "." names the same place after the chdir.
    g_settings = Settings{};
    std::strcpy(g_settings.data_dir, ".");
    read_config_file(false);
    // Whatever the record held, the settings stay usable.
    if (!terminated(g_settings.data_dir, sizeof g_settings.data_dir) ||
        !terminated(g_settings.install_dir, sizeof g_settings.install_dir) ||
        !terminated(g_settings.companion_dir, sizeof g_settings.companion_dir))
        std::abort();
    if (g_settings.colour_mode > 1 || g_settings.port > 1 || g_settings.config_trunked > 1) std::abort();
    return 0;
}
