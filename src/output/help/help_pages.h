// The index pages of help: what each page lists (built from language
// messages when it is shown, since several depend on the model and the
// data), and where each entry leads. A page is named by its chapter
// number; the root page is chapter 1.
#pragma once

#include <cstdint>

namespace vrd {

constexpr uint16_t kRootChapter = 1;
constexpr int kPageEntryMax = 46;
constexpr int kEntrySlot = 40;  // 39 characters and a terminator

struct HelpPage {
    uint16_t chapter = kRootChapter;
    int title = 0;  // message number
    int count = 0;
    char entries[kPageEntryMax][kEntrySlot] = {};
};

// The contents of page `chapter` as the data stands; a chapter that has
// no index page gives the root page.
void help_build_page(uint16_t chapter, HelpPage& page);

// Where an entry of an index page leads: another page or a topic.
struct HelpTarget {
    bool page;
    uint16_t number;
};

HelpTarget help_entry_target(uint16_t chapter, int entry);

// The entry of page `chapter` that leads to the topic or page; -1 when
// none does.
int help_entry_leading_to(uint16_t chapter, HelpTarget target);

// The page one level up from page `chapter`, and its entry that leads
// there.
struct HelpPlace {
    uint16_t chapter;
    int entry;
};

HelpPlace help_parent_page(uint16_t chapter);

}  // namespace vrd
