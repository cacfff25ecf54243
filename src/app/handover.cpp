#include "app/handover.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/config_file.h"
#include "data/data_file.h"
#include "data/defaults.h"
#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "output/help/help_file.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "screens/files/file_dialogs.h"
#include "screens/list/list_screen.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgChangesKept = 114;
constexpr int kMsgExchangeNotice1 = 615;
constexpr int kMsgExchangeNotice2 = 616;
constexpr const char* kExchangeCheck = "fldr.exe";

// The companion of each type, 1 to 9.
const char* companion_of(int type) {
    if (type == 3) return "SYSED.EXE";
    if (type == 4 || type == 5) return "XCHG.EXE";
    return "ADJST.EXE";
}

void delete_state(const char* name) {
    delete_data_file(name, true);
    delete_data_file(kCompanionStateFile, true);
    delete_history_file();
}

// The data handed back continues the user's work: the history before the
// hand-over comes back, and what the companion changed is one more step.
void take_back_history(const char* state_name) {
    if (g_edit.handover_return != 0 && read_history_file(state_name)) history_checkpoint();
}

// The exchange companion works on the folder program of the companion
// directory; without it there is nothing to exchange.
bool exchange_folder_present() {
    char dir[kDirSize];
    std::snprintf(dir, sizeof dir, "%s", g_settings.companion_dir);
    const int found = path_check(dir, kExchangeCheck);
    if (found == path_no_file) message_in_window(kMsgFileNotFound, win_not_found_save);
    return found == path_found;
}

void not_found_box() {
    constexpr int x = 25, w = 28;
    const int n = win_not_found;
    beep(1);
    win_open(win_not_found_save);
    win_open(n);
    win_frame_row_attr(n, x, 9, colour_error, w, kFrameTop);
    win_frame_row_attr(n, x, 10, colour_error, w, kFrameInner);
    win_text_attr(n, x, 11, colour_error, "\xBA      File not found.     \xBA");
    win_frame_row_attr(n, x, 12, colour_error, w, kFrameInner);
    win_text_attr(n, x, 13, colour_error, "\xBA       Press any key.     \xBA");
    win_frame_row_attr(n, x, 14, colour_error, w, kFrameInner);
    win_frame_row_attr(n, x, 15, colour_error, w, kFrameBottom);
    win_shadow(n, x, 9, w, 7);
    draw_legend(n, "", "");
    win_close(n);
    wait_any_key();
    win_close(win_not_found_save);
}

void clear_legend_line() {
    win_open(win_hand_over_blank);
    draw_legend(win_hand_over_blank, "", "");
    win_close(win_hand_over_blank);
}

// What the program gives up before another program takes its place, kept
// so that it can be taken back when that program does not start.
struct Released {
    uint8_t* windows[kWindowCount] = {};
    uint8_t screen[plat::kScreenBytes] = {};
};

void release(Released& r) {
    // The configuration file is written while the texts are there, so that
    // a critical error writing it is shown with its message.
    write_config_file();
    help_buffer_release();
    release_pool();
    win_hand_over(r.windows);
    std::memcpy(r.screen, plat::screen(), sizeof r.screen);
    cur_restore_shape();
    cur_goto(0, 0);
}

// The windows, the texts and the help buffer come back. Without the
// texts the program cannot go on: it ends as when the user quits.
void take_back(Released& r) {
    win_take_back(r.windows);
    cur_hide();
    if (memory_check() != 0 || load_language(g_settings.install_dir, false) != load_ok || !help_buffer_reserve()) {
        g_keys.quit = 1;
        g_keys.cmd = CMD_ESC;
        return;
    }
    build_menu_tables();
}

void blank_screen() {
    win_open(win_hand_over_blank);
    win_fill_chars(win_hand_over_blank, ' ');
    win_fill_attrs(win_hand_over_blank, 7);
    win_close(win_hand_over_blank);
}

// Changes that no file has go to a rescue file when the state file that
// should carry them could not be written, and the user is told its name.
// False when even that failed: the program then stays, with the changes.
bool keep_unsaved_changes() {
    if (!image_unsaved()) return true;
    char path[kDirSize + 16] = {};
    if (!write_rescue_file(path, sizeof path)) return false;
    // A long data directory would be cut in the box: the name alone then.
    constexpr size_t kShown = 38;
    const char* slash = std::strrchr(path, '/');
    const char* shown = std::strlen(path) <= kShown || !slash ? path : slash + 1;
    win_open(win_hand_over_notice);
    box_pause(msg(kMsgChangesKept), shown);
    win_close(win_hand_over_notice);
    return true;
}

void start_failed(Released& r, const char* companion, int err) {
    blank_screen();
    take_back(r);
    if (g_keys.quit) return;
    const int16_t cmd = g_keys.cmd;
    char text[80];
    std::snprintf(text, sizeof text, "%s: %s", companion, std::strerror(err));
    box_error(text);
    wait_any_key();
    std::memcpy(plat::screen(), r.screen, sizeof r.screen);
    plat::present();
    g_keys.cmd = cmd;
}

}  // namespace

void hand_over(int type, int kind) {
    if (type < 1 || type > 9) return;
    const char* companion = companion_of(type);
    if (type == 5 && !exchange_folder_present()) return;
    const std::string program = plat::find_program(".", companion);
    if (program.empty()) {
        not_found_box();
        return;
    }
    win_open(win_hand_over_save);
    if (free_space_check(".", kHandOverSpace) != 0) {
        win_close(win_hand_over_save);
        g_settings.crit = 0;
        return;
    }
    // The current directory is drive C here, so only the exchange companion
    // announces itself.
    if (type == 5) box_notice(msg(kMsgExchangeNotice1), msg(kMsgExchangeNotice2));
    clear_legend_line();

    g_edit.handover_return = uint8_t(type == 3 ? kind : 1);
    g_edit.type3 = type == 3 ? 1 : 0;
    // A state file that cannot be written is no reason to stay: the
    // companion then finds no state, and the program starts afresh.
    const char* state = type == 3 ? kSystemStateFile : kStateFile;
    const bool written = write_data_file(state, type) == file_done;
    if (!written && !keep_unsaved_changes()) {
        win_close(win_hand_over_save);
        return;
    }
    if (written)
        write_history_file(state);
    else
        delete_history_file();

    win_discard(win_hand_over_save);
    Released released;
    release(released);
    const int err = plat::replace_process(program);
    // The program goes on with its state in memory: a state file left now
    // would bring this moment back at the next start.
    delete_data_file(state, true);
    delete_history_file();
    start_failed(released, companion, err);
}

void restore_from_state_file() {
    default_data(true);
    const int read = read_data_file(kStateFile, true);
    if (read == file_done) {
        g_keys.cmd = CMD_ESC;
        take_back_history(kStateFile);
    }
    // A read that failed (a disk error) has read nothing: the state stays
    // for another start.
    if (read != file_reported) delete_state(kStateFile);
    if (g_edit.handover_return == 0) {
        default_data(false);
        g_edit.main_mode = 0;
        g_edit.menu_bar_pos = 0;
        std::memset(g_edit.menu_pos, 0, sizeof g_edit.menu_pos);
        g_edit.option1 = g_edit.option2 = g_edit.trunked = 0;
        reset_list_position();
        name_default_data_file();
        derive_flags(program_view());
        mark_image_saved();
    }
    show_base_screen(menu_bar_line);
    update_clock(0);
    // Under the menu bar the list is what the user left.
    if (g_edit.main_mode == 1) {
        win_open(win_base);
        draw_list_part(win_base);
        win_close(win_base);
    }
}

void restore_from_system_state_file() {
    const int read = read_data_file(kSystemStateFile, true);
    if (read == file_done) {
        g_keys.cmd = CMD_ESC;
        take_back_history(kSystemStateFile);
    }
    if (read != file_reported) delete_state(kSystemStateFile);
    if (g_edit.handover_return != 0) {
        g_edit.handover_return = 0;
    } else {
        name_default_data_file();
        clear_image(g_image);
        default_data(true);
        std::memcpy(g_image.run(kModelBlock), g_settings.remembered_model, kModelBlockSize);
        g_image.set_bit(kSecondDigitsEmpty, true);
        band_default_table(program_view());
        mark_image_saved();
    }
    reset_list_position();
    show_base_screen(menu_bar_line);
}

}  // namespace vrd
