#include <algorithm>
#include <vector>

#include "output/help/help_file.h"
#include "platform/files.h"
#include "reader_fuzz.h"

// The help file as the viewer takes it: read in text mode, cut at the DOS
// end-of-file byte and at the buffer's size, the topic table built, and
// every line of every topic walked as the viewer draws them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    static const bool ready = help_buffer_reserve();
    if (!ready) std::abort();
    const std::string path = fuzz::put_input("VRD72M_1.HLP", data, size);
    std::vector<uint8_t> bytes;
    if (!plat::read_file(path, bytes, true).ok) std::abort();
    bytes.erase(std::find(bytes.begin(), bytes.end(), uint8_t(0x1A)), bytes.end());
    HelpFile& h = g_help;
    h.size = std::min(bytes.size(), size_t(kHelpBufferSize));
    if (h.size) std::memcpy(h.buffer, bytes.data(), h.size);
    h.buffer[h.size] = 0;
    help_build_topics(h);
    h.loaded = 2;
    if (h.topic_count < 0 || h.topic_count > kHelpTopicMax) std::abort();
    for (int i = 0; i < h.topic_count; ++i) {
        const HelpTopic& t = h.topics[i];
        if (std::strlen(t.title) > size_t(kHelpTitleMax) || t.text > h.size) std::abort();
        if (help_topic_of(uint16_t(help_first_topic(2) + i)) != &t) std::abort();
        for (int line = 0; line <= t.lines; ++line) {
            const char* l = help_text_line(t, line);
            if (!l) break;
            if (l < reinterpret_cast<const char*>(h.buffer) ||
                l >= reinterpret_cast<const char*>(h.buffer + h.size))
                std::abort();
        }
    }
    return 0;
}
