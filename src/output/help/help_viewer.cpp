/*
 * Shows help over the current screen and handles its keys until the user leaves. The position is
 * kept in two parts: g_keys holds the chapter and topic, with kIndexTopic meaning that an index
 * page is up, while View holds the built page, the selection and the scroll positions. run_viewer
 * draws, reads one command and hands it to the index or topic side, which move through the tree by
 * way of show_page. help_page_viewer has a loop of its own and tells its callers how it ended
 * through g_keys.cmd. help_open saves the help words and puts them back.
 */
#include "output/help/help_viewer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "output/help/help_file.h"
#include "output/help/help_pages.h"
#include "output/print/print_topic.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {


constexpr uint8_t kUpMark = 0x1E;
constexpr uint8_t kDownMark = 0x1F;

// The index page box.
constexpr int kIndexX = 22, kIndexY = 8;
constexpr int kIndexRows = 8;
constexpr int kEntryX = 24, kEntryWidth = 37;
constexpr int kIndexMarkX = 62;

// The topic box.
constexpr int kTopicX = 3, kTopicY = 8;
constexpr int kTopicRows = 6;
constexpr int kTopicWidth = 70;
constexpr int kTopicMarkX = 75;

// The page viewer's text area.
constexpr int kPagerX = 2, kPagerY = 2, kPagerWidth = 76;

// A box row: left corner or side, width - 4 times the filler, then the
// scroll-mark column between its two sides.
void box_row(int n, int x, int y, int inner, char left, char fill, char mid, char right) {
    // The row takes inner + 4 characters and a terminator, so inner must not exceed 91. The topic
    // box's 70 makes 74, the width its shadow is given.
    char row[96];
    int i = 0;
    row[i++] = left;
    for (int j = 0; j < inner; ++j) row[i++] = fill;
    row[i++] = mid;
    row[i++] = fill == ' ' ? ' ' : fill;
    row[i++] = right;
    row[i] = 0;
    win_text_attr(n, x, y, colour_help, row);
}

// rows counts the text rows only. The borders add two, so the index box's 8 rows match its
// shadow's height of 10.
void frame_box(int n, int x, int y, int inner, int rows) {
    box_row(n, x, y, inner, '\xC9', '\xCD', '\xD1', '\xBB');
    for (int r = 1; r <= rows; ++r) box_row(n, x, y + r, inner, '\xBA', ' ', '\xB3', '\xBA');
    box_row(n, x, y + rows + 1, inner, '\xC8', '\xCD', '\xCF', '\xBC');
}

void scroll_marks(int n, int x, int top_row, int bottom_row, bool above, bool below) {
    win_put_cell(n, x, top_row, colour_help, above ? kUpMark : ' ');
    win_put_cell(n, x, bottom_row, colour_help, below ? kDownMark : ' ');
}

// Where the viewer stands.
struct View {
    // Stays empty when help opens straight on a topic, until navigate_up builds the page.
    HelpPage page;
    int entry = 0;
    int top = 0;   // first entry shown
    int line = 0;  // first text line of the topic box
};

// This value in help_topic is the only sign that an index page is up, so code that tries or
// finishes a topic has to put it back.
bool on_index() { return g_keys.help_topic == kIndexTopic; }

void draw_index(int n, const View& v) {
    frame_box(n, kIndexX, kIndexY, 38, kIndexRows);
    win_shadow(n, kIndexX, kIndexY, 42, 10);
    win_text(n, kIndexX + 2, kIndexY, msg(v.page.title));
    for (int r = 0; r < kIndexRows; ++r) {
        const int e = v.top + r;
        win_text_fixed(n, kEntryX, kIndexY + 1 + r, kEntryWidth, e < v.page.count ? v.page.entries[e] : "");
        win_attr_run(n, kEntryX, kIndexY + 1 + r, e == v.entry ? colour_field : colour_help, kEntryWidth);
    }
    scroll_marks(n, kIndexMarkX, kIndexY + 1, kIndexY + kIndexRows, v.top > 0, v.top + kIndexRows < v.page.count);
}

void draw_topic(int n, const View& v) {
    // A topic that is not found gives a box with an empty title and blank rows.
    const HelpTopic* t = help_topic_of(g_keys.help_topic);
    frame_box(n, kTopicX, kTopicY, kTopicWidth, kTopicRows);
    win_shadow(n, kTopicX, kTopicY, 74, 8);
    char title[kHelpTitleMax + 8];
    std::snprintf(title, sizeof title, "< %s >", t ? t->title : "");
    win_text(n, kTopicX + 2, kTopicY, title);
    const int count = t ? t->lines : 0;
    for (int r = 0; r < kTopicRows; ++r) {
        const int line = v.line + r;
        const char* text = t && line < count ? help_text_line(*t, line) : nullptr;
        win_text_fixed(n, kTopicX + 1, kTopicY + 1 + r, kTopicWidth, text ? text : "");
    }
    scroll_marks(n, kTopicMarkX, kTopicY + 1, kTopicY + kTopicRows, v.line > 0, v.line < count - kTopicRows);
}

void draw(const View& v) {
    const int n = on_index() ? win_help_index : win_help_topic;
    // help_open must have opened win_help_save by now, since each redraw passes it to win_copy
    // before the box is drawn.
    win_open(n);
    win_copy(n, win_help_save);
    if (on_index())
        draw_index(n, v);
    else
        draw_topic(n, v);
    const uint16_t c = g_keys.help_chapter;
    show_legend(n, c == kRootChapter || c == 90 ? legend_help_root : on_index() ? legend_help_index : legend_help_topic,
                shift_move);
    win_close(n);
}

int topic_lines() {
    const HelpTopic* t = help_topic_of(g_keys.help_topic);
    return t ? t->lines : 0;
}

// The pages that, on the way up from a topic, show the group of eight
// entries that holds the selection rather than the last eight.
struct Group {
    int first;
    // Shorter lists are filled up with zeros, which match nothing because no page is built with
    // chapter 0.
    uint16_t pages[8];
};

constexpr Group kTopicGroups[] = {
    {8, {120, 123, 125, 128, 132, 1212, 12921, 12931}},
    {16, {120, 123, 125, 1212, 12921, 12931}},
    {24, {120, 1212}},
    {32, {1212}},
    {40, {1212}},
};

// Chooses the eight rows on show from v.entry, which has to be set already. Entry 9 of the 14 on
// the mobile page 121 gets the last eight, top 6. Page 1212 has 46 entries, so on the way back
// from its entry 20 the last eight would start at 38 and hide the selection; the group table gives
// 20 / 8 * 8 = 16 instead.
void place_view(View& v, bool from_topic) {
    v.top = v.entry < kIndexRows ? 0 : std::max(0, v.page.count - kIndexRows);
    const int group = v.entry / kIndexRows * kIndexRows;
    const uint16_t c = v.page.chapter;
    if (from_topic) {
        for (const Group& g : kTopicGroups)
            if (g.first == group && std::find(std::begin(g.pages), std::end(g.pages), c) != std::end(g.pages))
                v.top = group;
    } else if (group == kIndexRows && (c == 123 || c == 125)) {
        v.top = group;
    }
}

// Every change of index page goes through here. The chapter stored in g_keys is the one that was
// built, which is the root page if the one asked for does not exist. The entry is clamped to the
// list, or to 0 on an empty page, before place_view uses it.
void show_page(View& v, uint16_t chapter, int entry, bool from_topic) {
    help_build_page(chapter, v.page);
    g_keys.help_chapter = v.page.chapter;
    g_keys.help_topic = kIndexTopic;
    v.entry = std::clamp(entry, 0, std::max(0, v.page.count - 1));
    place_view(v, from_topic);
}

// Enter on an index entry: down to its page or topic. A topic whose file
// cannot be read leaves the index page as it was.
void navigate_down(View& v) {
    const HelpTarget t = help_entry_target(v.page.chapter, v.entry);
    if (t.page) {
        show_page(v, t.number, 0, false);
        v.top = 0;
        return;
    }
    // help_load takes no argument, so the topic is put in g_keys before the call. On failure it is
    // withdrawn, which makes on_index true again, and v has not been touched, so the same page is
    // drawn as before.
    g_keys.help_topic = t.number;
    if (help_load() != 0) {
        g_keys.help_topic = kIndexTopic;
        return;
    }
    v.line = 0;
}

// F1 inside help: up one level; the root page stays as it is.
void navigate_up(View& v) {
    if (!on_index()) {
        // Goes by g_keys.help_chapter, because v.page is not built yet when help was opened on a
        // topic. If no entry leads to the topic, the first one is selected.
        const int entry = help_entry_leading_to(g_keys.help_chapter, {false, g_keys.help_topic});
        show_page(v, g_keys.help_chapter, std::max(entry, 0), true);
        return;
    }
    if (v.page.chapter == kRootChapter) return;
    const HelpPlace up = help_parent_page(v.page.chapter);
    show_page(v, up.chapter, up.entry, false);
}

void index_key(View& v) {
    const int last = std::max(0, v.page.count - 1);
    switch (g_keys.cmd) {
    case CMD_UP:
    case CMD_SHIFT_F2:
        if (v.entry > 0) --v.entry;
        v.top = std::min(v.top, v.entry);
        break;
    case CMD_DOWN:
    case CMD_F2:
        if (v.entry < last) ++v.entry;
        // The list scrolls only as far as the selection needs. From top 0, moving to entry 8 gives
        // top 8 - 7 = 1; moves within the eight rows leave top alone.
        v.top = std::max(v.top, v.entry - (kIndexRows - 1));
        break;
    case CMD_HOME:
        v.entry = 0;
        v.top = 0;
        break;
    case CMD_END:
        v.entry = last;
        v.top = std::max(0, v.page.count - kIndexRows);
        break;
    case CMD_DONE: navigate_up(v); break;
    default: break;
    }
}

void topic_key(View& v) {
    const int lines = topic_lines();
    switch (g_keys.cmd) {
    case CMD_UP:
    case CMD_SHIFT_F2:
        if (v.line > 0) --v.line;
        break;
    case CMD_DOWN:
    case CMD_F2:
        // The last starting line is lines - 6, so a topic of 10 lines stops at 4. With six lines
        // or fewer the limit is 0 or less and nothing scrolls.
        if (v.line < lines - kTopicRows) ++v.line;
        break;
    case CMD_HOME: v.line = 0; break;
    case CMD_END: v.line = std::max(0, lines - kTopicRows); break;
    case CMD_DONE: navigate_up(v); break;
    default: break;
    }
}

bool leaves(int16_t cmd) { return cmd == CMD_ESC || cmd == CMD_MENU; }

// Enter on the help menu's page: the entry's topic in the page viewer,
// then back on this page with it selected; false when the viewer was left
// with Esc or Alt, which leaves help.
bool help_menu_enter(View& v) {
    g_keys.help_topic = uint16_t(v.entry);
    // If the load fails, the viewer is not run and g_keys.cmd is still Enter, so the result is
    // true and the menu page stays up.
    if (help_load() == 0) help_page_viewer(uint16_t(v.entry));
    // Left as it was, the entry number would make run_viewer show a topic box instead of this
    // page.
    g_keys.help_topic = kIndexTopic;
    g_help_memory.help_menu_entry = v.entry;
    return !leaves(g_keys.cmd);
}

void run_viewer(View& v) {
    for (;;) {
        draw(v);
        read_command();
        // Tested ahead of everything else, so Esc and Alt leave from pages and topics alike. Enter
        // in a topic box goes on to topic_key, which ignores it.
        if (leaves(g_keys.cmd)) return;
        if (!on_index()) {
            topic_key(v);
        } else if (g_keys.cmd == CMD_ENTER) {
            if (v.page.chapter == kHelpMenuChapter) {
                if (!help_menu_enter(v)) return;
            } else if (v.page.count > 0) {
                navigate_down(v);
            }
        } else {
            index_key(v);
        }
    }
}

// The page viewer's display line: every 21st is a page separator.
void pager_line(int n, int row, int line, const HelpTopic& t) {
    char separator[96];
    const char* text = "";
    if (line % kPageLines == kPageLines - 1) {
        std::snprintf(separator, sizeof separator,
                      "----------------------------------< %d >--------------------------------------",
                      line / kPageLines + 1);
        text = separator;
    } else if (line < t.lines) {
        const char* l = help_text_line(t, line - line / kPageLines);
        if (l) text = l;
    }
    win_text_fixed(n, kPagerX, kPagerY + row, kPagerWidth, text);
}

// The text rows are written on each call, the frame and title only when frame is set.
void draw_pager(int top, int last_start, const HelpTopic& t, bool frame) {
    win_open(win_help_pager);
    if (frame) {
        win_frame_row_attr(win_help_pager, 0, 1, colour_help, 80, kFrameTop);
        for (int r = 2; r <= 22; ++r) win_frame_row_attr(win_help_pager, 0, r, colour_help, 80, kFrameInner);
        win_frame_row_attr(win_help_pager, 0, 23, colour_help, 80, kFrameBottom);
        char title[kHelpTitleMax + 8];
        std::snprintf(title, sizeof title, "< %s >", t.title);
        win_text(win_help_pager, 4, 1, title);
    }
    for (int r = 0; r < kPageLines; ++r) pager_line(win_help_pager, r, top + r, t);
    // The order of the tests matters: with a single page top is 0 too, and the second test would
    // take it for the first of several.
    const int set = last_start == 0    ? legend_pager_one
                    : top < kPageLines ? legend_pager_first
                    : top >= last_start ? legend_pager_last
                                        : legend_pager_middle;
    show_legend(win_help_pager, set, shift_none);
    win_close(win_help_pager);
}

}  // namespace

// The command that ended the loop stays in g_keys.cmd, and callers read it to tell a return to the
// menu page (CMD_DONE) from leaving help. If the load fails or the topic is not found, no key is
// read and the command is still the one the caller had.
void help_page_viewer(uint16_t topic) {
    win_open(win_help_pager_save);
    const HelpTopic* t = help_load() == 0 ? help_topic_of(topic) : nullptr;
    if (!t) {
        win_close(win_help_pager_save);
        return;
    }
    // The greatest page start not above the line count: 50 lines at 21 to a page give 42.
    const int last_start = t->lines / kPageLines * kPageLines;
    int top = 0;
    bool frame = true;
    for (;;) {
        draw_pager(top, last_start, *t, frame);
        frame = false;
        read_command();
        switch (g_keys.cmd) {
        case CMD_UP:
            if (top > 0) --top;
            break;
        case CMD_DOWN:
            if (top < last_start) ++top;
            break;
        case CMD_PGUP:
            // Goes to the start of the current page, or from a start to the page before: at 21
            // lines to a page, 30 gives 21 and 21 gives 0.
            if (top > 0) top = (top - 1) / kPageLines * kPageLines;
            break;
        case CMD_PGDN:
            if (top < last_start) top = std::min(last_start, (top / kPageLines + 1) * kPageLines);
            break;
        case CMD_HOME: top = 0; break;
        case CMD_END: top = last_start; break;
        case CMD_F5: {
            const PrintTopic p{t->title, help_text_line(*t, 0), t->lines};
            print_topic_dialog(win_help_print, p);
            // Esc in the print dialog ends the viewer too, and as the command is still Esc, the
            // callers then leave help altogether.
            if (g_keys.cmd == CMD_ESC) {
                win_discard(win_help_pager_save);
                return;
            }
            // The frame is otherwise drawn only on the first pass, so it has to be asked for again
            // after the dialog.
            frame = true;
            break;
        }
        case CMD_ESC: win_discard(win_help_pager_save); return;
        case CMD_DONE:
        case CMD_MENU: win_close(win_help_pager_save); return;
        default: break;
        }
    }
}

// There are three ways in: the help menu's chapter runs the page viewer first, an index topic has
// its page built, and any other topic goes straight to its box. Without a buffer or a successful
// load it returns before it changes the help words itself.
void help_open() {
    Keys& k = g_keys;
    if (!g_help.buffer) return;
    const uint16_t old_chapter = k.help_chapter;
    const uint16_t old_topic = k.help_topic;
    if (help_load() != 0) return;
    View v;
    if (k.help_chapter == kHelpMenuChapter) {
        // Enter with no topic named takes up the menu entry chosen last time.
        if (k.cmd == CMD_ENTER && k.help_topic == kIndexTopic) k.help_topic = uint16_t(g_help_memory.help_menu_entry);
        const uint16_t topic = k.help_topic;
        help_page_viewer(topic);
        // This exit keeps Esc or Alt in k.cmd, unlike the end of the function, and win_help_save
        // is not open yet, so only the help words need restoring.
        if (leaves(k.cmd)) {
            k.help_chapter = old_chapter;
            k.help_topic = old_topic;
            return;
        }
        g_help_memory.help_menu_entry = topic;
        show_page(v, kHelpMenuChapter, topic, true);
    } else if (on_index()) {
        show_page(v, k.help_chapter, 0, false);
    }
    win_open(win_help_save);
    run_viewer(v);
    k.help_chapter = old_chapter;
    k.help_topic = old_topic;
    win_close(win_help_save);
    // The screen under help is back as it was: the key that left help is
    // not the screen's, which goes on where it was (a field edit included).
    k.cmd = CMD_DONE;
}

void help_reset() {
    help_file_reset();
    g_help_memory = HelpMemory{};
}

}  // namespace vrd
