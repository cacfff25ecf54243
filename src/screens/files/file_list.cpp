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
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kTitleMessage = 53;

// The list box: column 57, rows 6 to 19, ten names from row 9.
constexpr ListBoxPlace kBox{.x = 57, .y = 6, .width = 18, .height = 14, .first_row = 9, .rows = 10};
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

// The names of the data directory; the pick list keeps the highlighted
// name and the name on the first row.
struct FileList {
    Name names[kFileListMost];
    int count;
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

int last_top(const PickList& l) { return std::max(l.count - kBox.rows, 0); }

void keep_in_range(PickList& l) {
    l.row = std::clamp(l.row, 0, std::max(l.count - 1, 0));
    l.top = std::clamp(l.top, std::max(l.row - (kBox.rows - 1), 0), std::min(l.row, last_top(l)));
}

// ---- Navigation

void next_name(PickList& l) {
    if (l.row + 1 >= l.count) return;
    if (++l.row - l.top >= kBox.rows) ++l.top;
}

void previous_name(PickList& l) {
    if (l.row == 0) return;
    if (--l.row < l.top) --l.top;
}

void page_up(PickList& l) {
    if (l.top >= kBox.rows) {
        l.top -= kBox.rows;
        l.row -= kBox.rows;
    } else {
        l.row -= l.top;
        l.top = 0;
    }
}

void page_down(PickList& l) {
    if (l.count < kBox.rows) return;
    const int row = l.row - l.top;
    l.top = std::min(l.top + kBox.rows, last_top(l));
    l.row = l.top + row;
}

void first_name(PickList& l) {
    l.row = 0;
    l.top = 0;
}

void last_name(PickList& l) {
    if (l.count < kBox.rows) return;
    l.row = l.count - 1;
    l.top = last_top(l);
}

constexpr PickMove kListKeys[] = {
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

void draw_list(const PickList& l, const PickList*) {
    const int n = win_file_list;
    win_open(n);
    win_copy(n, win_file_list_save);
    box_plain(n, kBox.x, kBox.y, kBox.width, kBox.height, colour_window);
    char title[kChosenSize + 1];
    std::snprintf(title, sizeof title, "%s", msg(kTitleMessage));
    char centred[20];
    center_text(title, centred, 16);
    win_text(n, kBox.x + 1, kBox.y + 1, centred);
    win_text(n, kBox.x, kBox.first_row - 1, kRule);
    for (int r = 0; r < kBox.rows; ++r) {
        const int i = l.top + r;
        win_text_fixed(n, kNameX, kBox.first_row + r, kNameW, i < g_list.count ? g_list.names[i].text : "");
        win_text(n, kMarkX - 1, kBox.first_row + r, kDivider);
        win_text(n, kMarkX, kBox.first_row + r, " ");
    }
    if (l.top > 0) win_text(n, kMarkX, kBox.first_row, kUpMark);
    if (l.top + kBox.rows < g_list.count) win_text(n, kMarkX, kBox.first_row + kBox.rows - 1, kDownMark);
    win_text(n, kBox.x, kBox.first_row + kBox.rows, kBottom);
    win_attr_run(n, kBox.x + 1, kBox.first_row + l.row - l.top, colour_field, kMarkX - 2 - kBox.x);
    draw_legend_of_list(n);
    win_close(n);
}

// After a deletion: the list again, or its end when the last name went.
bool rebuilt_after_delete(PickList& l, int names_before) {
    if (g_keys.cmd == CMD_ESC) return false;
    if (names_before < 2) {
        g_keys.cmd = CMD_ESC;
        return false;
    }
    if (!collect() || g_list.count == 0) {
        g_keys.cmd = CMD_ESC;
        return false;
    }
    l.count = g_list.count;
    keep_in_range(l);
    return true;
}

// Enter on a name: the save command only takes it; open and delete carry
// out their action, and delete lists the names again.
bool enter_name(PickList& l) {
    const int kind = *static_cast<const int*>(l.context);
    std::snprintf(g_chosen_name, sizeof g_chosen_name, "%s", g_list.names[l.row].text);
    if (kind == command_save_as) return true;
    const int names_before = g_list.count;
    if (file_action(kind == command_open ? action_open : action_delete) != 0) return false;
    return kind == command_open || !rebuilt_after_delete(l, names_before);
}

}  // namespace

int file_list(int kind) {
    if (!collect()) return 0;
    if (g_list.count == 0) {
        message_in_window(kMsgFileNotFound, win_file_list_save);
        return -10;
    }
    PickList list{g_list.count, 0, 0, 0, &kind};
    win_open(win_file_list_save);
    const int16_t end = run_pick_list(list, {draw_list, enter_name, kListKeys});
    win_close(win_file_list_save);
    return end == CMD_ESC ? -1 : end == CMD_MENU ? -2 : 0;
}

}  // namespace vrd
