#include "menu/menu_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "data/model.h"
#include "menu/menu_commands.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {


// The titles on the bar; the items are in the menu table of the commands.
constexpr uint16_t kMenuTitles[kMenuCount] = {80, 129, 132, 498, 618, 647};

constexpr uint16_t kEditHandoverItem = 138;
constexpr uint16_t kMemoryMapItem = 617;

// The hot key is looked up once here and kept beside the message number, so the entry is out of
// date after a change of language until the tables are built again.
MenuItem item_of(uint16_t message) {
    HotKey h = hot_key(msg(message));
    return {message, h.pos, h.ch};
}

// Items that depend on the edit-menu flag and the memory-map option.
bool item_present(uint16_t message) {
    if (message == kEditHandoverItem) return g_edit.edit_menu != 0;
    if (message == kMemoryMapItem) return g_edit.memmap_option != 0;
    return true;
}

int longest_item(const Menu& m) {
    int w = 0;
    for (int i = 0; i < m.count; ++i) w = std::max(w, int(std::strlen(msg(m.items[i].message))));
    return w;
}

// Two columns wider than the other menus, which add 4 to their longest text. In v100 mode the
// lines of index 0 and 1 are not measured.
int model_menu_width() {
    int w = 0;
    char line[80];
    for (int index = g_edit.v100_mode ? 2 : 0; index <= 5; ++index) {
        menu_line(line, sizeof line, index);
        w = std::max(w, int(std::strlen(line)));
    }
    return w + 6;
}

// The limit bounds how far a long title pushes the columns to its right: with limit 12, a title of
// 20 characters counts as 12.
int title_length(int menu, int limit) {
    int len = int(std::strlen(msg(kMenuTitles[menu])));
    return std::min(len, limit);
}

// ---- Drawing --------------------------------------------------------------

// Single-line box characters by the directions a cell connects to.
uint8_t line_char(bool up, bool down, bool left, bool right) {
    struct Join {
        bool up, down, left, right;
        uint8_t ch;
    };
    static constexpr Join kJoins[] = {
        {true, true, false, false, 0xB3},  {false, false, true, true, 0xC4}, {false, true, false, true, 0xDA},
        {false, true, true, false, 0xBF},  {true, false, false, true, 0xC0},  {true, false, true, false, 0xD9},
        {true, true, false, true, 0xC3},   {true, true, true, false, 0xB4},   {false, true, true, true, 0xC2},
        {true, false, true, true, 0xC1},   {true, true, true, true, 0xC5},
    };
    for (const Join& j : kJoins)
        if (j.up == up && j.down == down && j.left == left && j.right == right) return j.ch;
    // The table holds the eleven combinations of two or more directions, so a cell with one
    // connection or none stays blank.
    return ' ';
}

// Row 1 joins the title tab of row 0 to the box below it: the box's top
// line is open where the tab and the box overlap, and the corners follow
// from where the tab's sides and the box's sides meet that line.
void draw_join_row(int n, int tab_x, int tab_w, int box_x, int box_w) {
    // The right ends are inclusive, hence the - 1; the tests for sides below compare against them
    // directly.
    const int t0 = tab_x, t1 = tab_x + tab_w - 1;
    const int b0 = box_x, b1 = box_x + box_w - 1;
    const int from = std::min(t0, b0), to = std::max(t1, b1);
    const int open_from = std::max(t0, b0), open_to = std::min(t1, b1);
    // Only cells strictly inside the overlap are open, so its two end cells still get a corner or
    // a side. For a tab in columns 0 to 7 over a box in 0 to 19, cells 1 to 6 are blank, 0 is a
    // plain side, 7 a lower left corner and 19 an upper right corner.
    auto line_at = [&](int x) { return x >= from && x <= to && !(x > open_from && x < open_to); };
    for (int x = from; x <= to; ++x) {
        char cell[2] = {' ', 0};
        if (line_at(x))
            cell[0] = char(line_char(x == t0 || x == t1, x == b0 || x == b1, line_at(x - 1), line_at(x + 1)));
        win_text_attr(n, x, 1, colour_menu, cell);
    }
}

void draw_menu_legend(int n) {
    static constexpr uint16_t kPairs[][2] = {{34, 35}, {39, 47}, {44, 49}, {45, 50}};
    char line[kLegendBytes] = "";
    for (const auto& p : kPairs) {
        char item[160];
        std::snprintf(item, sizeof item, "%s%s:%s", line[0] ? "  " : "", msg(p[0]), msg(p[1]));
        append_with_limit(line, item);
    }
    draw_legend(n, line, "");
}

// Row of item i in its box: the file menu has separators after items 4 and 5.
int item_row(int menu, int i) {
    // In the file menu items 0 to 4 stand on rows 2 to 6, item 5 on row 8, and items 6 and 7 on
    // rows 10 and 11, which leaves rows 7 and 9 for the separators.
    if (menu != 0) return 2 + i;
    return i <= 4 ? 2 + i : i == 5 ? 8 : 4 + i;
}

// This is the row of the bottom line, not a number of rows inside. The fixed 12 fits eight file
// items and two separators, so it changes together with item_row and the separator rows in
// compose_box.
int box_height(int menu, int count) { return menu == 0 ? 12 : 2 + count; }

}  // namespace

void build_menu_tables() {
    for (int m = 0; m < kMenuCount; ++m) {
        Menu& menu = g_menus.menus[m];
        menu.title = kMenuTitles[m];
        menu.count = 0;
        for (const MenuEntry& e : menu_entries())
            if (e.menu == m && item_present(e.message) && menu.count < kMaxItems)
                menu.items[menu.count++] = item_of(e.message);
        menu.width = longest_item(menu) + 4;
    }
    Menu* menus = g_menus.menus;
    menus[menu_model].count = model_menu_rows(program_view());
    menus[menu_model].width = model_menu_width();

    menus[menu_file].column = 0;
    menus[menu_model].column = title_length(menu_file, 80) + 2;
    menus[menu_edit].column = menus[menu_model].column + title_length(menu_model, 80) + 2;
    menus[menu_transfer].column = menus[menu_edit].column + title_length(menu_edit, 12) + 2;
    menus[menu_setup].column = menus[menu_transfer].column + title_length(menu_transfer, 15) + 2;
    menus[menu_help].column = 79 - menus[menu_help].width;
    // The tab stays under its title; a box that long texts would carry
    // past the right edge moves left so that it ends in column 79.
    for (Menu& m : g_menus.menus) {
        m.width = std::min(m.width, 80);
        m.tab = m.column;
        if (m.column + m.width > 80) m.column = 80 - m.width;
    }

    g_menus.answer_yes = item_of(84);
    g_menus.answer_no = item_of(85);
}

void menu_bar_line(int n) {
    char line[160];
    int len = std::snprintf(line, sizeof line, "  %s ", msg(kMenuTitles[menu_file]));
    for (int m = menu_model; m <= menu_setup; ++m)
        len += std::snprintf(line + len, sizeof line - size_t(len), " %s ", msg(kMenuTitles[m]));
    const uint8_t* s = g_edit.serial;
    // Four bytes of 0xFF stand for no serial number, even when the valid flag is set.
    const bool unset = s[0] == 0xFF && s[1] == 0xFF && s[2] == 0xFF && s[3] == 0xFF;
    if (g_edit.serial_valid == 1 && !unset && len < int(sizeof line)) {
        // The first byte is the highest: 00 00 01 02 is shown as 258. Ten places hold the largest
        // 32-bit value.
        unsigned long serial = (unsigned long)s[0] << 24 | (unsigned long)s[1] << 16 | (unsigned long)s[2] << 8 | s[3];
        std::snprintf(line + len, sizeof line - size_t(len), " ESN=%-10lu", serial);
    }
    // Cuts the text to the 80 columns of the row, which also keeps the copy into row within its
    // bounds.
    line[80] = 0;

    char help[96];
    std::snprintf(help, sizeof help, "  F1=%s  ", msg(647));
    const int help_len = std::min(int(std::strlen(help)), 80);

    char row[81];
    std::memset(row, ' ', 80);
    row[80] = 0;
    std::memcpy(row, line, std::strlen(line));
    // Copied after the titles, so the F1 text stays whole at the right edge and covers whatever
    // reaches under it.
    std::memcpy(row + 80 - help_len, help, size_t(help_len));
    win_text_attr(n, 0, 0, colour_bar, row);
}

namespace {

void compose_box(int n, int menu, int selected, void (*draw_items)(int n, int menu, int selected)) {
    const Menu& m = g_menus.menus[menu];
    win_copy(n, win_base);

    char tab[96];
    if (menu == menu_help)
        std::snprintf(tab, sizeof tab, "\xB3 F1=%s \xB3", msg(m.title));
    else
        std::snprintf(tab, sizeof tab, "\xB3 %s \xB3", msg(m.title));
    const int tab_w = int(std::strlen(tab));
    // The help menu's tab stands at the right edge of its box.
    const int tab_x = menu == menu_help ? m.column + m.width - tab_w : m.tab;
    menu_bar_line(n);
    win_text_attr(n, tab_x, 0, colour_menu, tab);

    const int h = box_height(menu, m.count);
    for (int r = 2; r < h; ++r) win_frame_row_attr(n, m.column, r, colour_menu, m.width, "\xB3 \xB3");
    win_frame_row_attr(n, m.column, h, colour_menu, m.width, "\xC0\xC4\xD9");
    if (menu == menu_file)
        for (int r : {7, 9}) win_frame_row_attr(n, m.column, r, colour_menu, m.width, "\xC3\xC4\xB4");
    draw_join_row(n, tab_x, tab_w, m.column, m.width);
    win_shadow(n, m.column, 1, m.width, h);
    draw_items(n, menu, selected);
    draw_menu_legend(n);
}

void draw_plain_items(int n, int menu, int selected);

}  // namespace

void draw_menu_box(int menu, int selected, void (*draw_items)(int n, int menu, int selected)) {
    win_open(win_menu);
    compose_box(win_menu, menu, selected, draw_items);
    win_close(win_menu);
}

void compose_menu_box(int n, int menu, int selected) { compose_box(n, menu, selected, draw_plain_items); }

namespace {

void draw_plain_items(int n, int menu, int selected) {
    const Menu& m = g_menus.menus[menu];
    for (int i = 0; i < m.count; ++i) {
        const int y = item_row(menu, i);
        const char* text = msg(m.items[i].message);
        win_text(n, m.column + 2, y, text);
        // Written over the text, to give the hot letter the menu colour. An empty text has no
        // letter to mark, and the test keeps a stray cell off its row.
        if (text[0]) win_put_cell(n, m.column + 2 + m.items[i].hot_pos, y, colour_menu, uint8_t(m.items[i].hot));
        // Done last, so the bar of the selected item also covers the hot letter; width - 4 leaves
        // the frame and a blank free on both sides.
        if (i == selected) win_attr_run(n, m.column + 2, y, colour_field, m.width - 4);
    }
}

// The help words while a menu is open: the first rule for the menu that
// names the item (counted from the end where negative) or any item; each
// word is its base plus the item position times its step.
struct HelpRule {
    int menu;
    int item;  // kAnyItem, a position, or -1 for the last item, -2 the one before
    uint16_t chapter;
    uint16_t chapter_step;
    uint16_t topic;
    uint16_t topic_step;
};

constexpr int kAnyItem = 99;

// The first match wins, so rows for single items stand ahead of the kAnyItem row of their menu.
// Edit counts its last two items from the end because the hand-over item moves them: -2 is
// position 6 of eight items and 5 of seven. Item 3 of edit gives chapter 123 and topic 1000.
constexpr HelpRule kHelpRules[] = {
    {menu_file, kAnyItem, 10, 0, 2, 1},
    {menu_edit, -1, 12, 0, 259, 0},
    {menu_edit, -2, 12, 0, 258, 0},
    {menu_edit, kAnyItem, 120, 1, 1000, 0},
    {menu_transfer, 4, 132, 0, 1000, 0},
    {menu_transfer, 5, 13, 0, 359, 0},
    {menu_transfer, 6, 13, 0, 1000, 0},
    {menu_transfer, kAnyItem, 13, 0, 355, 1},
    {menu_setup, 0, 14, 0, 387, 0},
    {menu_setup, 1, 141, 0, 1000, 0},
    {menu_setup, 2, 14, 0, 397, 0},
    {menu_setup, 3, 14, 0, 398, 0},
    {menu_help, kAnyItem, 16, 0, 0, 1},
};

// When no rule fits, the help words stay as they were; the model menu has no rules and sets its
// own words in draw_model_menu.
void set_help_context(int menu, int item) {
    const int count = g_menus.menus[menu].count;
    for (const HelpRule& r : kHelpRules) {
        if (r.menu != menu) continue;
        if (r.item != kAnyItem && r.item != item && !(r.item < 0 && count + r.item == item)) continue;
        g_keys.help_chapter = uint16_t(r.chapter + r.chapter_step * item);
        g_keys.help_topic = uint16_t(r.topic + r.topic_step * item);
        return;
    }
}

// The menu a pull-down list shows.
int shown_menu(const PickList& list) { return *static_cast<const int*>(list.context); }

// Setting the help words with each drawing keeps them in step with the selected row.
void draw_pull_down(const PickList& list, const PickList*) {
    draw_menu_box(shown_menu(list), list.row, draw_plain_items);
    set_help_context(shown_menu(list), list.row);
}

// The menu whose title, as the bar shows it, begins with the letter that
// stood for Alt tapped alone (Alt-E, the edit menu), or -1: terminals
// that cannot report Alt alone open the menu the user names.
int menu_named(uint8_t letter) {
    if (letter == 0) return -1;
    for (int m = 0; m < kMenuCount; ++m) {
        const char* title = msg(kMenuTitles[m]);
        while (*title == ' ') ++title;
        if (upper_key(uint8_t(*title)) == letter) return m;
    }
    return -1;
}

bool run_item(PickList& list) {
    const int menu = shown_menu(list);
    draw_pull_down(list, nullptr);
    run_menu_command(menu, g_menus.menus[menu].items[list.row].message);
    // A screen left by naming another menu ends this one too.
    if (g_keys.cmd == CMD_MENU && menu_named(g_keys.alt_letter) >= 0) return true;
    if (g_keys.cmd != CMD_ESC) return false;
    if (menu == menu_file) menu_bar_line(0);
    return true;
}

char item_hot_key(const PickList& list, int row) { return g_menus.menus[shown_menu(list)].items[row].hot; }

// The common loop of a pull-down menu; returns the code that ended it.
int16_t run_pull_down(int menu) {
    Menu& m = g_menus.menus[menu];
    uint8_t& pos = g_edit.menu_pos[menu];
    if (m.count == 0) return CMD_ESC;
    if (pos >= m.count) pos = uint8_t(m.count - 1);
    PickList list{m.count, pos, 0, 0, &menu};
    PickRules rules{draw_pull_down, run_item};
    rules.hot_key_of = item_hot_key;
    rules.sides_leave = true;
    rules.remembered = &pos;
    const int16_t end = run_pick_list(list, rules);
    if (end != CMD_DONE) return end;
    return g_keys.cmd == CMD_MENU ? int16_t(CMD_MENU) : int16_t(CMD_ESC);
}

}  // namespace

void run_menu_bar() {
    uint8_t& pos = g_edit.menu_bar_pos;
    if (const int named = menu_named(g_keys.alt_letter); named >= 0) pos = uint8_t(named);
    for (;;) {
        if (pos >= kMenuCount) pos = 0;
        win_open(win_menu_bar);
        win_copy(win_menu_bar, win_base);
        menu_bar_line(2);
        win_close(win_menu_bar);
        const int16_t c = pos == menu_model ? run_model_menu() : run_pull_down(pos);
        g_keys.cmd = c;
        const int named = c == CMD_MENU ? menu_named(g_keys.alt_letter) : -1;
        if (named >= 0) {
            pos = uint8_t(named);
            continue;
        }
        if (c == CMD_ESC || c == CMD_MENU) return;
        if (c == CMD_LEFT) pos = uint8_t(wrap_step(pos, kMenuCount, -1));
        if (c == CMD_RIGHT) pos = uint8_t(wrap_step(pos, kMenuCount, 1));
    }
}

}  // namespace vrd
