#include "screens/files/file_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/files.h"
#include "text/language.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kSaveWindow = 22;
constexpr int kListWindow = 23;
constexpr int kNoFilesMessage = 90;
constexpr int kTitleMessage = 53;

// The list box: column 57, rows 6 to 19, ten names from row 9.
constexpr int kBoxX = 57;
constexpr int kBoxY = 6;
constexpr int kBoxW = 18;
constexpr int kBoxH = 14;
constexpr int kFirstRow = 9;
constexpr int kRows = 10;
constexpr int kNameX = 59;
constexpr int kNameW = 12;
constexpr int kMarkX = 73;
constexpr char kRule[] = "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xB6";
constexpr char kBottom[] = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xBC";
constexpr char kDivider[] = "\xB3";
constexpr char kUpMark[] = "\x1E";
constexpr char kDownMark[] = "\x1F";

struct Name {
    char text[kChosenSize];
};

struct FileList {
    Name names[kFileListMost];
    int count;
    int selected;  // index of the highlighted name
    int top;       // index of the name on the first row
};

FileList g_list;

bool same_letter(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    return lower(a) == lower(b);
}

// A DOS name with the extension ext (".DAT"): a base of 1 to 8 characters
// without a dot. Longer native names could not be kept in the name fields.
bool dos_name_with(const std::string& name, const char* ext) {
    const size_t ext_len = std::strlen(ext);
    if (name.size() <= ext_len || name.size() > size_t(kChosenSize - 1)) return false;
    const size_t base = name.size() - ext_len;
    if (base > 8 || name.find('.') != base) return false;
    for (size_t i = 0; i < ext_len; ++i)
        if (!same_letter(name[base + i], ext[i])) return false;
    return true;
}

// The names of the data directory, ".DAT" files first, at most 400; the
// directory's own order is no order, so each extension is taken in name
// order and the first 400 are always the same ones. False after a
// directory that could not be read has shown its critical error.
bool collect() {
    const std::string dir = plat::native_dir(g_settings.data_dir[0] ? g_settings.data_dir : ".");
    plat::FileResult read;
    std::vector<std::string> entries = plat::list_dir(dir, &read);
    g_list.count = 0;
    if (read.crit) {
        show_critical_error(read.crit);
        return false;
    }
    std::sort(entries.begin(), entries.end());
    for (const char* ext : {g_settings.ext_data, g_settings.ext_system}) {
        for (const std::string& e : entries) {
            if (g_list.count == kFileListMost) break;
            if (!dos_name_with(e, ext) || !plat::file_exists(plat::find_file(dir, e))) continue;
            std::snprintf(g_list.names[g_list.count++].text, kChosenSize, "%s", e.c_str());
        }
    }
    std::sort(std::begin(g_list.names), std::begin(g_list.names) + g_list.count,
              [](const Name& a, const Name& b) { return std::strcmp(a.text, b.text) < 0; });
    return true;
}

int last_top() { return std::max(g_list.count - kRows, 0); }

void keep_in_range() {
    g_list.selected = std::clamp(g_list.selected, 0, std::max(g_list.count - 1, 0));
    g_list.top = std::clamp(g_list.top, std::max(g_list.selected - (kRows - 1), 0), std::min(g_list.selected, last_top()));
}

// ---- Navigation

void next_name() {
    if (g_list.selected + 1 >= g_list.count) return;
    if (++g_list.selected - g_list.top >= kRows) ++g_list.top;
}

void previous_name() {
    if (g_list.selected == 0) return;
    if (--g_list.selected < g_list.top) --g_list.top;
}

void page_up() {
    if (g_list.top >= kRows) {
        g_list.top -= kRows;
        g_list.selected -= kRows;
    } else {
        g_list.selected -= g_list.top;
        g_list.top = 0;
    }
}

void page_down() {
    if (g_list.count < kRows) return;
    const int row = g_list.selected - g_list.top;
    g_list.top = std::min(g_list.top + kRows, last_top());
    g_list.selected = g_list.top + row;
}

void first_name() {
    g_list.selected = 0;
    g_list.top = 0;
}

void last_name() {
    if (g_list.count < kRows) return;
    g_list.selected = g_list.count - 1;
    g_list.top = last_top();
}

struct ListKey {
    int16_t cmd;
    void (*move)();
};

constexpr ListKey kListKeys[] = {
    {CMD_DOWN, next_name}, {CMD_F2, next_name},  {CMD_UP, previous_name}, {CMD_SHIFT_F2, previous_name},
    {CMD_PGUP, page_up},   {CMD_PGDN, page_down}, {CMD_HOME, first_name},  {CMD_END, last_name},
};

// ---- Drawing

void append_item(char* line, const char* format, int key, int function) {
    char item[kLegendBytes * 2];
    std::snprintf(item, sizeof item, format, msg(key), msg(function));
    append_with_limit(line, item);
}

void draw_legend_of_list(int n) {
    char legend[kLegendBytes] = "";
    char shift[kLegendBytes] = "";
    if (g_list.count > 1) {
        append_item(legend, "%s,F2:%s  ", 38, 35);
        append_item(shift, "%s,F2:%s", 38, 35);
    }
    append_item(legend, "%s:%s  ", 39, 47);
    append_item(legend, "%s:%s  ", 44, 49);
    append_item(legend, "%s:%s", 45, 50);
    draw_legend(n, legend, shift);
}

void draw_list() {
    const int n = kListWindow;
    win_open(n);
    win_copy(n, kSaveWindow);
    box_plain(n, kBoxX, kBoxY, kBoxW, kBoxH, colour_window);
    char title[kChosenSize + 1];
    std::snprintf(title, sizeof title, "%s", msg(kTitleMessage));
    char centred[20];
    center_text(title, centred, 16);
    win_text(n, kBoxX + 1, kBoxY + 1, centred);
    win_text(n, kBoxX, kFirstRow - 1, kRule);
    for (int r = 0; r < kRows; ++r) {
        const int i = g_list.top + r;
        win_text_fixed(n, kNameX, kFirstRow + r, kNameW, i < g_list.count ? g_list.names[i].text : "");
        win_text(n, kMarkX - 1, kFirstRow + r, kDivider);
        win_text(n, kMarkX, kFirstRow + r, " ");
    }
    if (g_list.top > 0) win_text(n, kMarkX, kFirstRow, kUpMark);
    if (g_list.top + kRows < g_list.count) win_text(n, kMarkX, kFirstRow + kRows - 1, kDownMark);
    win_text(n, kBoxX, kFirstRow + kRows, kBottom);
    win_attr_run(n, kBoxX + 1, kFirstRow + g_list.selected - g_list.top, colour_field, kMarkX - 2 - kBoxX);
    draw_legend_of_list(n);
    win_close(n);
}

// After a deletion: the list again, or its end when the last name went.
bool rebuilt_after_delete(int names_before) {
    if (g_keys.cmd == CMD_ESC) return false;
    if (names_before < 2) {
        g_keys.cmd = CMD_ESC;
        return false;
    }
    if (!collect() || g_list.count == 0) {
        g_keys.cmd = CMD_ESC;
        return false;
    }
    keep_in_range();
    return true;
}

}  // namespace

int file_list(int kind) {
    if (!collect()) return 0;
    if (g_list.count == 0) {
        message_in_window(kNoFilesMessage, kSaveWindow);
        return -10;
    }
    g_list.selected = 0;
    g_list.top = 0;
    win_open(kSaveWindow);
    int result = 0;
    for (;;) {
        draw_list();
        read_command();
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ESC) {
            result = -1;
            break;
        }
        if (cmd == CMD_MENU) {
            result = -2;
            break;
        }
        for (const ListKey& k : kListKeys)
            if (k.cmd == cmd) k.move();
        if (cmd != CMD_ENTER) continue;

        std::snprintf(g_chosen_name, sizeof g_chosen_name, "%s", g_list.names[g_list.selected].text);
        if (kind == command_save_as) break;
        const int names_before = g_list.count;
        if (file_action(kind == command_open ? action_open : action_delete) != 0) continue;
        if (kind == command_open || !rebuilt_after_delete(names_before)) break;
    }
    win_close(kSaveWindow);
    return result;
}

}  // namespace vrd
