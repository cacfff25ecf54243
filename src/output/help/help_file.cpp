#include "output/help/help_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/files.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgLoading1 = 649;
constexpr int kMsgLoading2 = 650;
constexpr uint8_t kEndOfFile = 0x1A;  // Ctrl-Z ends a file read in text mode

std::unique_ptr<uint8_t[]> g_buffer;

struct TopicRange {
    uint16_t first;
    int file_index;
};

// By first topic number; no topic leads to file index 1.
constexpr TopicRange kTopicRanges[] = {
    {355, 7}, {284, 6}, {181, 5}, {103, 4}, {42, 3}, {2, 2}, {0, 0},
};

// The install directory's file, or the current directory's when the
// install directory has none, as the language file is found.
plat::FileResult read_help_file(const char* name, std::vector<uint8_t>& bytes) {
    plat::FileResult r = plat::read_file(plat::find_file(plat::native_dir(g_settings.install_dir), name), bytes, true);
    // Only a missing file leads to the second place; any other failure is returned as it is.
    if (!r.ok && r.missing) r = plat::read_file(plat::find_file(".", name), bytes, true);
    return r;
}

// 0 when the wanted file is in the buffer; its failures shown.
int read_wanted_file() {
    HelpFile& h = g_help;
    if (!h.buffer) return 1;
    h.topic_count = 0;
    h.size = 0;
    std::vector<uint8_t> bytes;
    const plat::FileResult r = read_help_file(g_settings.help_files[h.wanted], bytes);
    if (!r.ok && r.crit) {
        show_critical_error(r.crit);
        return 1;
    }
    bytes.erase(std::find(bytes.begin(), bytes.end(), kEndOfFile), bytes.end());
    if (!r.ok || bytes.empty()) {
        error_box_message(kMsgNoHelpOrLanguage);
        wait_any_key();
        return 1;
    }
    h.size = std::min(bytes.size(), size_t(kHelpBufferSize));
    std::memcpy(h.buffer, bytes.data(), h.size);
    h.buffer[h.size] = 0;
    help_build_topics(h);
    return 0;
}

}  // namespace

bool help_buffer_reserve() {
    // With nothrow a lack of memory gives a null pointer, which the return value reports, instead
    // of an exception.
    g_buffer.reset(new (std::nothrow) uint8_t[kHelpBufferSize + 1]);
    g_help.buffer = g_buffer.get();
    g_help.loaded = -1;
    g_help.reload = 1;
    return g_buffer != nullptr;
}

void help_buffer_release() {
    g_buffer.reset();
    g_help.buffer = nullptr;
    g_help.size = 0;
    g_help.topic_count = 0;
    g_help.loaded = -1;
    g_help.reload = 1;
}

int help_file_index(uint16_t topic, uint16_t chapter) {
    // This chapter goes to file 0 whatever the topic word says.
    if (chapter == kHelpMenuChapter) return 0;
    // The ranges run downwards, so the first start not above the topic wins: topic 200 passes 355
    // and 284 and stops at 181, file 5.
    for (const TopicRange& r : kTopicRanges)
        if (topic >= r.first) return r.file_index;
    return 0;
}

int help_first_topic(int file_index) {
    for (const TopicRange& r : kTopicRanges)
        if (r.file_index == file_index) return r.first;
    return 0;
}

void help_build_topics(HelpFile& h) {
    h.topic_count = 0;
    const uint8_t* b = h.buffer;
    size_t at = 0;
    while (at < h.size && b[at] != 0) ++at;  // text before the first topic
    while (at < h.size && h.topic_count < kHelpTopicMax) {
        HelpTopic& t = h.topics[h.topic_count];
        // Two NULs in a row still make an entry, with an empty title, so the topics after it keep
        // their numbers.
        ++at;  // the NUL
        size_t title = 0;
        // Characters past kHelpTitleMax are dropped, but reading goes on to the end of the line so
        // that the text starts in the right place.
        for (; at < h.size && b[at] != '\n' && b[at] != 0; ++at)
            if (title < size_t(kHelpTitleMax)) t.title[title++] = char(b[at]);
        t.title[title] = 0;
        if (at < h.size && b[at] == '\n') ++at;
        t.text = at;
        int lines = 0;
        const bool paged = h.topic_count < 2;
        for (; at < h.size && b[at] != 0; ++at) {
            if (b[at] != '\n') continue;
            // The last of every 21 display lines is a separator and takes a count of its own: 20
            // text lines count as 20, but 21 count as 22.
            if (paged && lines % kPageLines == kPageLines - 1) ++lines;
            ++lines;
        }
        t.lines = paged ? lines : std::min(lines, kHelpLineLimit);
        ++h.topic_count;
    }
}

int help_load() {
    HelpFile& h = g_help;
    h.wanted = help_file_index(g_keys.help_topic, g_keys.help_chapter);
    if (h.wanted == h.loaded && h.reload == 0) return 0;
    win_open(win_help_load);
    box_wait(msg(kMsgLoading1), msg(kMsgLoading2));
    const int failed = read_wanted_file();
    win_close(win_help_load);
    if (failed) {
        h.loaded = -1;
        h.reload = 1;
        return 1;
    }
    h.reload = 0;
    h.loaded = h.wanted;
    return 0;
}

const HelpTopic* help_topic_of(uint16_t n) {
    const HelpFile& h = g_help;
    if (h.loaded < 0) return nullptr;
    // Topics are numbered across the files: topic 200 in file 5 is entry 200 - 181 = 19.
    const int i = int(n) - help_first_topic(h.loaded);
    if (i < 0 || i >= h.topic_count) return nullptr;
    return &h.topics[i];
}

// Walks from the start of the topic on each call. An empty line gives a pointer to its line feed;
// only the end of the text gives nullptr.
const char* help_text_line(const HelpTopic& topic, int line) {
    const HelpFile& h = g_help;
    size_t at = topic.text;
    for (int i = 0; i < line; ++i) {
        while (at < h.size && h.buffer[at] != '\n' && h.buffer[at] != 0) ++at;
        if (at >= h.size || h.buffer[at] == 0) return nullptr;
        ++at;
    }
    if (at >= h.size || h.buffer[at] == 0) return nullptr;
    return reinterpret_cast<const char*>(h.buffer + at);
}

void help_file_reset() {
    HelpFile& h = g_help;
    h.size = 0;
    h.topic_count = 0;
    h.loaded = -1;
    h.wanted = 0;
    h.reload = 1;
}

}  // namespace vrd
