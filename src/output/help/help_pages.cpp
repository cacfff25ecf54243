/*
 * Builds the index pages of help from message numbers and works out where each entry leads. A
 * page's chapter number drives both jobs: build_page tries the pages put together in code, then
 * the table of message runs, while help_entry_target turns the same chapter and an entry's
 * position into a topic or a deeper page. The two sides are tied mainly by the order of entries,
 * so an entry added, dropped or moved on one side has to be matched on the other. The way up is
 * found by searching the parent page for the entry that leads back.
 */
#include "output/help/help_pages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/image.h"
#include "data/model.h"
#include "text/language.h"

namespace vrd {
namespace {

constexpr uint16_t kModelPage = 11;
constexpr uint16_t kEditPage = 12;
constexpr uint16_t kKeyPage = 121;
constexpr uint16_t kAlignmentPage = 132;
constexpr uint16_t kSerialTopic = 399;
constexpr int kEntryCut = 32;  // entries of the short pages

// Indices of kModels.
constexpr uint8_t kQm616 = 0, kQm617 = 1, kQm216 = 6, kQm217 = 7;

// Both the flag and the bytes count: a serial of nothing but 0xFF is taken as absent even when the
// flag is 1. The root page and help_entry_target have to agree on this, since it decides what
// stands at entry 5.
bool serial_valid() {
    if (g_edit.serial_valid != 1) return false;
    return std::any_of(std::begin(g_edit.serial), std::end(g_edit.serial), [](uint8_t b) { return b != 0xFF; });
}

// 1 when the edit menu has its eighth item, which moves the entries after
// it down by one.
int edit_extra() { return g_edit.edit_menu != 0 ? 1 : 0; }

bool vhf_uhf_model(uint8_t m) { return m >= 2 && m <= 5; }

// Page 121 on mobile models: its entries' messages and topics.
struct KeyEntry {
    int message;
    // trunked_topic takes the place of topic while g_edit.trunked is set; the two differ only for
    // messages 269 and 270.
    uint16_t topic, trunked_topic;
};

constexpr KeyEntry kMobileKeys[] = {
    {262, 114, 114}, {252, 104, 104}, {253, 105, 105}, {254, 106, 106}, {263, 115, 115},
    {255, 107, 107}, {264, 116, 116}, {265, 117, 117}, {269, 121, 118}, {270, 122, 119},
    {268, 120, 120}, {259, 111, 111}, {274, 113, 113}, {276, 0, 0},
};
// The zero topics in the last row go unread, because key_page_target answers this position with
// the page before it looks at the table.
constexpr int kMobileKeyPageEntry = 13;  // leads to page 1212
constexpr int kPortableKeyMessages[] = {251, 252, 253, 254, 255, 256, 257, 258, 259, 271, 274, 276};
constexpr int kPortableKeyPageEntry = 11;

// The candidates of the alignment page, listed by the image's model.
struct Candidate {
    int message;
    uint16_t topic;
};

// Fills out with the entries that apply and returns how many there are. The page and
// alignment_target both call it, so the message and the topic at one position stay paired
// whichever entries the model or band leaves out.
int candidates(Candidate* out) {
    const uint8_t m = image_model_index(program_view());
    const uint8_t band = band_type(g_image);
    const bool qm616_617 = m == kQm616 || m == kQm617;
    const bool qm216_217 = m == kQm216 || m == kQm217;
    const bool vhf_band = band == 4 || band == 5;
    int n = 0;
    auto add = [&](bool listed, int message, uint16_t topic) {
        if (listed) out[n++] = {message, topic};
    };
    add(true, 566, 363);
    add(vhf_band, 567, 364);
    add(vhf_band, 568, 365);
    add(true, qm616_617 ? 3 : 569, qm616_617 ? 384 : 366);
    add(true, qm616_617 ? 585 : 570, qm616_617 ? 385 : 367);
    add(qm216_217, 586, 368);
    add(qm216_217, 587, 369);
    add(true, vhf_uhf_model(m) ? 571 : 572, vhf_uhf_model(m) ? 370 : 386);
    add(m == kQm616 || m == kQm216, 573, 371);
    add(qm216_217, 588, 372);
    for (int i = 0; i < 7; ++i) add(true, 574 + i, uint16_t(373 + i));
    add(vhf_uhf_model(m), 581, 380);
    add(true, 582, 381);
    add(!mobile(), 583, 382);
    add(true, 584, 383);
    return n;
}
// One place for each entry that candidates can add, so the array cannot overflow; a new add there
// needs this raised.
constexpr int kCandidateMax = 21;
constexpr int kAlignmentFixed = 3;  // entries before the candidates

// Messages first, first + 1, ..., last.
struct Run {
    // A first of 0 marks an unused run, which add_run skips.
    int first, last;
};

struct PageRow {
    uint16_t chapter;
    int title;
    Run runs[2];
};

// The pages whose entries are runs of messages; the others are built in
// help_build_page.
constexpr PageRow kPages[] = {
    {10, 839, {{840, 847}}},          {13, 861, {{862, 867}}},   {14, 868, {{869, 872}}},
    {16, 873, {{874, 875}}},          {122, 889, {{325, 333}}},  {123, 890, {{339, 356}}},
    {124, 893, {{437, 446}}},         {125, 894, {{366, 390}}},  {128, 902, {{458, 474}, {476, 482}}},
    {141, 912, {{913, 914}}},         {1200, 879, {{189, 193}}}, {1201, 880, {{195, 199}}},
    {1203, 878, {{202, 206}}},        {1204, 882, {{208, 212}}}, {1205, 883, {{214, 229}}},
    {1207, 881, {{247, 249}}},        {1212, 888, {{278, 323}}}, {1230, 892, {{362, 362}}},
    {1251, 896, {{410, 410}}},        {1252, 897, {{414, 414}}}, {1253, 898, {{395, 402}}},
    {1254, 899, {{419, 429}}},        {1410, 915, {{916, 923}}},
};

constexpr uint16_t kShortPages[] = {10, 11, 12, 13, 14, 16, 132, 141, 1410};

// A null text becomes an empty entry, and entries beyond kPageEntryMax are dropped. The longest
// page, 1212 with messages 278 to 323, has exactly 46.
void add_text(HelpPage& p, const char* text) {
    if (p.count >= kPageEntryMax) return;
    const bool cut = std::find(std::begin(kShortPages), std::end(kShortPages), p.chapter) != std::end(kShortPages);
    // The size includes the terminator, so the short pages keep 32 characters and the others 39.
    std::snprintf(p.entries[p.count], size_t(cut ? kEntryCut + 1 : kEntrySlot), "%s", text ? text : "");
    ++p.count;
}

void add_message(HelpPage& p, int n) { add_text(p, msg(n)); }

void add_run(HelpPage& p, Run r) {
    for (int n = r.first; r.first && n <= r.last; ++n) add_message(p, n);
}

// Handles the pages that vary with the data or do not fit the table of runs. On false nothing has
// been added to p, so build_page can go on to the table.
bool build_special(HelpPage& p) {
    switch (p.chapter) {
    case kRootChapter:
        p.title = 832;
        add_run(p, {833, 837});
        // With a valid serial the ESN takes position 5 and message 838 moves from 5 to 6.
        if (serial_valid()) add_text(p, "ESN");
        add_message(p, 838);
        return true;
    case kModelPage:
        p.title = 848;
        for (int m : {2, 3, 4, 5}) add_text(p, kModels[m].name);
        if (g_edit.v100_mode == 0)
            for (int m : {kQm616, kQm617, kQm216, kQm217}) add_text(p, kModels[m].name);
        return true;
    case kEditPage:
        p.title = 849;
        add_run(p, {850, 854});
        if (edit_extra()) add_message(p, 855);
        add_run(p, {856, 858});
        return true;
    case 120:
        p.title = 876;
        // On models that are not mobile, entries 13 and 14 show messages 175 and 176 instead of
        // 157 and 158; the other positions are common to both.
        for (int i = 0; i < 31; ++i) add_message(p, !mobile() && (i == 13 || i == 14) ? 162 + i : 144 + i);
        return true;
    case kKeyPage:
        p.title = 885;
        if (mobile())
            for (const KeyEntry& k : kMobileKeys) add_message(p, k.message);
        else
            for (int n : kPortableKeyMessages) add_message(p, n);
        return true;
    case 126:
        p.title = 901;
        add_text(p, "");
        return true;
    case kAlignmentPage: {
        p.title = 903;
        add_run(p, {563, 565});
        Candidate c[kCandidateMax];
        const int n = candidates(c);
        for (int i = 0; i < n; ++i) add_message(p, c[i].message);
        return true;
    }
    case 1206:
        p.title = 884;
        for (int n : {236, 237, 238, 460, 461}) add_message(p, n);
        return true;
    default:
        return false;
    }
}

bool build_page(uint16_t chapter, HelpPage& p) {
    // Clears what an earlier page left, as callers reuse the same HelpPage and add_text appends at
    // count.
    p = HelpPage{};
    p.chapter = chapter;
    if (build_special(p)) return true;
    for (const PageRow& row : kPages) {
        if (row.chapter != chapter) continue;
        p.title = row.title;
        for (const Run& r : row.runs) add_run(p, r);
        // Trunked data replaces the text of one entry in place, once the run has been added; the
        // count and the targets do not change.
        if (g_edit.trunked && chapter == 1205) std::snprintf(p.entries[0], kEntrySlot, "%s", msg(231));
        if (g_edit.trunked && chapter == 1254) std::snprintf(p.entries[5], kEntrySlot, "%s", msg(430));
        return true;
    }
    return false;
}

HelpTarget topic(int n) { return {false, uint16_t(n)}; }
HelpTarget page(int n) { return {true, uint16_t(n)}; }

HelpTarget key_page_target(int a) {
    if (mobile()) {
        if (a == kMobileKeyPageEntry) return page(1212);
        // A position out of range lands on the nearest row that has a topic, 0 to 12.
        const KeyEntry& k = kMobileKeys[std::clamp(a, 0, kMobileKeyPageEntry - 1)];
        return topic(g_edit.trunked ? k.trunked_topic : k.topic);
    }
    return a == kPortableKeyPageEntry ? page(1212) : topic(a + 103);
}

// Entries 0 to 2 lead to topics 360 to 362. From there on, entry a is candidate a - 3, so entry 3
// gives topic 363. The list always has some entries, which keeps the clamp's upper limit from
// falling below 0.
HelpTarget alignment_target(int a) {
    if (a < kAlignmentFixed) return topic(360 + a);
    Candidate c[kCandidateMax];
    const int n = candidates(c);
    return topic(c[std::clamp(a - kAlignmentFixed, 0, n - 1)].topic);
}

// Pages 1200 to 1207 in the order the common options page lists them.
constexpr uint16_t kSubPages[] = {1200, 1201, 1203, 1204, 1205, 1206, 1207};
// Entries 24 to 30 of page 120 lead to the pages above, so entry 26 leads to 1203.
constexpr int kFirstSubEntry = 24;

struct Offset {
    uint16_t chapter;
    int offset;
};

// Pages whose entry a leads to topic a + offset.
constexpr Offset kTopicOffsets[] = {
    {10, 2},      {11, 10},     {16, 0},      {122, 169},   {124, 199},   {128, 260},
    {1200, 54},   {1201, 59},   {1203, 68},   {1204, 73},   {1205, 78},   {1206, 95},
    {1207, 100},  {1212, 123},  {1253, 235},  {1254, 246},  {1410, 389},
};

}  // namespace

// The root page can always be built, so the second call does not fail. page.chapter then differs
// from the chapter asked for, and callers have to go by page.chapter.
void help_build_page(uint16_t chapter, HelpPage& page) {
    if (!build_page(chapter, page)) build_page(kRootChapter, page);
}

// The offset table is searched first, so a chapter listed there never reaches the switch. Chapters
// in neither place follow the numbering rule: the parent's number times ten plus the entry.
HelpTarget help_entry_target(uint16_t c, int a) {
    for (const Offset& o : kTopicOffsets)
        if (o.chapter == c) return topic(a + o.offset);
    switch (c) {
    case kEditPage: {
        const int k = edit_extra();
        // k moves these positions along with the optional item. Without it, entry 5 is topic 258;
        // with it, entry 5 is page 125 and entry 6 is topic 258.
        if (a == k + 5) return topic(258);
        if (a == k + 6) return topic(259);
        if (a == k + 7) return page(128);
        return page(a + 120);
    }
    case 126: return topic(258);
    case 13:
        if (a <= 3) return topic(355 + a);
        if (a == 4) return page(kAlignmentPage);
        return topic(a == 5 ? 359 : a + 355);
    case 14:
        if (a == 1) return page(141);
        return topic(a == 0 ? 387 : a == 2 ? 397 : 398);
    case 120:
        if (a >= kFirstSubEntry && a < kFirstSubEntry + int(std::size(kSubPages)))
            return page(kSubPages[a - kFirstSubEntry]);
        if (!mobile() && (a == 13 || a == 14)) return topic(a + 38);
        return topic(a + 18);
    case kKeyPage: return key_page_target(a);
    case 123: return a == 17 ? page(1230) : topic(a + 181);
    case 125: return a >= 21 && a <= 24 ? page(1251 + a - 21) : topic(a + 209);
    case kAlignmentPage: return alignment_target(a);
    case 141: return a == 1 ? topic(388) : page(1410);
    case 1230: return topic(198);
    case 1251: return topic(233);
    case 1252: return topic(234);
    default: {
        const int p = c * 10 + a;
        // Root entries 0 to 4 give pages 10 to 14. Number 15 is the ESN when that is listed;
        // otherwise message 838 stands there and has to lead to page 16, which it reaches by the
        // plain sum when it is entry 6.
        if (p == 15) return serial_valid() ? topic(kSerialTopic) : page(16);
        return page(p);
    }
    }
}

int help_entry_leading_to(uint16_t chapter, HelpTarget target) {
    HelpPage p;
    help_build_page(chapter, p);
    for (int a = 0; a < p.count; ++a) {
        // Uses p.chapter because an unknown chapter has been replaced by the root page, whose
        // targets differ.
        const HelpTarget t = help_entry_target(p.chapter, a);
        if (t.page == target.page && t.number == target.number) return a;
    }
    return -1;
}

HelpPlace help_parent_page(uint16_t chapter) {
    if (chapter == kRootChapter) return {kRootChapter, 0};
    HelpPage p;
    if (!build_page(chapter, p)) return {kRootChapter, 0};
    // Dropping the last digit gives the parent, so 1212 belongs to 121.
    const uint16_t parent = uint16_t(chapter / 10);
    const int entry = help_entry_leading_to(parent, page(chapter));
    if (entry >= 0) return {parent, entry};
    // The parent may have no entry that leads here: page 12 has none for 125 while the edit menu
    // lacks its extra item. The last digit, here 5, then serves as the entry, kept within the
    // parent's list.
    help_build_page(parent, p);
    return {p.chapter, std::clamp(chapter % 10, 0, std::max(0, p.count - 1))};
}

}  // namespace vrd
