#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

// The first byte chooses the protocol; a 0xFF byte splits the rest into the
// reads a terminal would deliver, with a pause (the Esc timeout) after each
// 0xFE, so that sequences broken across reads and timeouts are covered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd::plat;
    if (size == 0) return 0;
    KeyDecoder d;
    d.mode = data[0] & 1 ? KeyMode::kitty : KeyMode::legacy;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t start = 0;
    const size_t n = size - 1;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && data[1 + i] != 0xFF && data[1 + i] != 0xFE) continue;
        key_decoder_feed(d, std::string_view(bytes + start, i - start));
        if (i < n && data[1 + i] == 0xFE) key_decoder_timeout(d);
        // An unfinished sequence never grows without bound.
        if (d.pending.size() > 4096) std::abort();
        start = i + 1;
    }
    key_decoder_timeout(d);
    if (!d.pending.empty()) std::abort();
    return 0;
}
