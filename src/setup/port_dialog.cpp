/*
 * Asks which of two serial ports to use and stores 0 for COM1 or 1 for COM2 in g_settings.port.
 * The question is put only if the platform reports at least two ports; otherwise the setting falls
 * back to 0 and an error is shown. draw_port paints each state of the choice, port_key handles the
 * keys special to this box, and the setting changes only once an answer is given.
 */
#include <cstring>

#include "data/settings.h"
#include "platform/platform.h"
#include "setup/setup.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgSelectPort = 622;
constexpr uint16_t kHelpChapter = 14;
constexpr uint16_t kHelpTopic = 387;
constexpr int kChoiceX[] = {40, 52};  // " COM1 " and " COM2 "
constexpr int kHotX[] = {44, 56};

void draw_port(int choice, const void*) {
    const int n = win_port_box;
    g_keys.help_chapter = kHelpChapter;
    g_keys.help_topic = kHelpTopic;
    win_open(n);
    box_plain(n, 30, 4, 38, 7, colour_window);
    char line[40];
    center_text(msg(kMsgSelectPort), line, 36);
    win_text(n, 31, 6, line);
    win_text(n, 39, 8, "[ COM1 ]    [ COM2 ]");
    win_put_cell(n, kHotX[0], 8, colour_window, '1');
    win_put_cell(n, kHotX[1], 8, colour_window, '2');
    show_legend(n, legend_two_answers, shift_move);
    // The choice is used as an index and must be 0 or 1. The run comes after the digits, so it
    // covers the chosen one as well.
    win_attr_run(n, kChoiceX[choice], 8, colour_field, 6);
    win_close(n);
}

// 1 and 2 choose their port and accept it; F10 goes back to COM1.
bool port_key(int& choice) {
    const int16_t cmd = g_keys.cmd;
    if (cmd == CMD_F10) {
        choice = 0;
        // cmd stays CMD_F10 here, whereas a digit turns it into CMD_ENTER.
        return true;
    }
    if (g_keys.key_char == '1' || g_keys.key_char == '2') {
        choice = g_keys.key_char - '1';
        g_keys.cmd = CMD_ENTER;
        return true;
    }
    return false;
}

}  // namespace

void setup_port() {
    Settings& s = g_settings;
    if (plat::serial_ports() < 2) {
        s.port = 0;
        box_error_list();
        wait_any_key();
        return;
    }
    win_open(win_setup_save);
    int choice = s.port == 1 ? 1 : 0;
    // The message numbers are 0 because draw_port writes the answers as fixed text.
    TwoAnswers box{0, 0, false, true, draw_port, nullptr};
    box.own_key = port_key;
    if (ask_two_answers(box, choice) == answer_given) {
        s.port = uint8_t(choice);
        g_keys.cmd = CMD_ESC;
    }
    win_discard(win_setup_save);
}

}  // namespace vrd
