// The help files: which of the eight files holds a topic, the buffer they
// are read into, and the topic table built from the loaded one. A file
// is a run of topics, each started by a NUL byte, its title on the first
// line and its text on the lines after it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrd {

constexpr int kHelpBufferSize = 64000;
constexpr int kHelpFileCount = 8;
constexpr int kHelpTopicMax = 150;   // topics taken from one file
constexpr int kHelpTitleMax = 40;
constexpr int kHelpLineLimit = 200;  // line count of a topic of the box
constexpr int kPageLines = 21;       // display lines of a page of the page viewer
constexpr uint16_t kIndexTopic = 1000;  // the topic word of an index page
constexpr uint16_t kHelpMenuChapter = 16;

struct HelpTopic {
    char title[kHelpTitleMax + 1];
    size_t text;  // where the text begins in the buffer
    int lines;    // its line count, page separators included for topics 0 and 1
};

struct HelpFile {
    uint8_t* buffer = nullptr;  // kHelpBufferSize bytes and a NUL, or none
    size_t size = 0;            // bytes of the loaded file in the buffer
    HelpTopic topics[kHelpTopicMax] = {};
    int topic_count = 0;
    int loaded = -1;     // file index in the buffer
    int wanted = 0;      // file index of the current topic
    uint8_t reload = 1;  // read the file again even when it is the loaded one
};

inline HelpFile g_help;

// Reserves the buffer at start-up; false when there is no memory for it.
// Without a buffer help is not available and F1 does nothing visible.
bool help_buffer_reserve();
void help_buffer_release();

// The file index for the help words, and the first topic number of a file.
int help_file_index(uint16_t topic, uint16_t chapter);
int help_first_topic(int file_index);

// Builds the topic table from the bytes in the buffer.
void help_build_topics(HelpFile& file);

// Brings the file of the current help words into the buffer (reading it
// under a wait notice when it is not there yet); 0 when it is there.
// Failures have been shown, each with a wait for a key.
int help_load();

// The entry of topic number n in the loaded file; nullptr when the file
// has no such topic.
const HelpTopic* help_topic_of(uint16_t n);

// Text line `line` of a topic (ending at LF or NUL); nullptr past its text.
const char* help_text_line(const HelpTopic& topic, int line);

// The state of the help files as at start-up, the buffer kept.
void help_file_reset();

}  // namespace vrd
