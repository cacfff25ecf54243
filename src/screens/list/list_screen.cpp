#include "screens/list/list_screen.h"

#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kListWindow = 10;
constexpr int kFirstListRow = 7;
constexpr int kListRows = 16;

struct Title {
    int x;
    uint16_t message;
};

// Column titles of rows 5 and 6.
constexpr Title kGroupTitles[] = {{7, 718}, {45, 718}, {15, 19}, {35, 239}, {69, 28}};
constexpr Title kColumnTitles[] = {{7, 18},  {11, 20}, {23, 21}, {33, 22}, {39, 23}, {45, 24},
                                   {56, 30}, {61, 26}, {65, 27}, {69, 29}};

// The name shown is the current data file name up to its first "." within
// the first 12 characters, with ".DAT".
void normalise_file_name() {
    char* name = g_edit.data_file;
    for (int i = 0; i < 12 && name[i]; ++i)
        if (name[i] == '.') {
            name[i] = 0;
            break;
        }
    std::strncat(name, ".DAT", sizeof g_edit.data_file - std::strlen(name) - 1);
}

void draw_header(int n) {
    char text[128];
    char name[40];
    char band[40] = "";
    model_name(name);
    band_text(band);
    win_text(n, 3, 2, "                                             ");
    std::snprintf(text, sizeof text, "%s   %s", name, band);
    win_text(n, 3, 2, text);

    std::snprintf(text, sizeof text, "\xBA %s", msg(80));
    int x = 62 - int(std::strlen(text));
    win_text(n, x, 2, text);
    win_text(n, x, 1, "\xCB");
    win_text(n, x, 3, "\xCA");
    win_text(n, 62, 2, "                 ");
    std::snprintf(text, sizeof text, " : %s", g_edit.data_file);
    win_text(n, 62, 2, text);

    std::snprintf(text, sizeof text, "%s : %-3d", msg(721), g_edit.group_index + 1);
    win_text(n, 3, 4, text);
    char bytes[24];
    std::snprintf(bytes, sizeof bytes, "%d bytes", free_bytes());
    std::snprintf(text, sizeof text, "%20s : %-13s", msg(753), bytes);
    win_text(n, 42, 4, text);
}

void draw_numbers(int n) {
    const int first = g_edit.channel_index - g_edit.list_row;
    for (int r = 0; r < kListRows; ++r) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d", first + r + 1);
        const uint8_t attr = r == g_edit.list_row ? colour_field : colour_screen;
        win_text_attr(n, 7, kFirstListRow + r, attr, number);
    }
}

}  // namespace

void draw_base_screen(int n) {
    win_fill_chars(n, 0);
    win_fill_attrs(n, colour_screen);
    win_attr_run(n, 0, 0, colour_bar, 80);
    win_frame_row(n, 0, 1, 80, kFrameTop);
    win_frame_row(n, 0, 2, 80, kFrameInner);
    win_frame_row(n, 0, 3, 80, "\xCC\xCD\xB9");
    for (int r = 4; r <= 22; ++r) win_frame_row(n, 0, r, 80, kFrameInner);
    win_frame_row(n, 0, 23, 80, kFrameBottom);
    draw_header(n);
    for (const Title& t : kGroupTitles) win_text(n, t.x, 5, msg(t.message));
    char both[100];
    std::snprintf(both, sizeof both, "%s %s", msg(16), msg(17));
    win_text(n, 2, 6, both);
    for (const Title& t : kColumnTitles) win_text(n, t.x, 6, msg(t.message));
    draw_numbers(n);
    draw_legend(n, "", "");
}

void show_base_screen() {
    normalise_file_name();
    win_open(0);
    draw_base_screen(0);
    win_close(0);
}

void run_list_screen() {
    normalise_file_name();
    win_open(kListWindow);
    draw_base_screen(kListWindow);
    win_close(kListWindow);
    for (;;) {
        read_command();
        if (g_keys.cmd == CMD_MENU || g_program.quit) return;
    }
}

}  // namespace vrd
