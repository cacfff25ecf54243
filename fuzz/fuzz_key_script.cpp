#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

// A key script is either taken whole or refused with a message that names
// its line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd::plat;
    std::vector<KeyEvent> events;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = script::parse(text, events, error);
    if (ok != error.empty()) std::abort();
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    return 0;
}
