#include "screens/files/file_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <strings.h>

#include "data/data_file.h"
#include "data/defaults.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"
#include "text/language.h"
#include "text/messages.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

uint8_t g_directory_open = 0;  // set while the directory dialog runs

constexpr int kDirectoryLabel = 87;
constexpr int kSaveLabel = 97;
constexpr int kNameMissing = 104;
constexpr int kOldVersionText = 105;

constexpr int kBaseWidth = 8;
constexpr int kEntryX = 48;
constexpr int kEntryY = 8;
constexpr int kQuestionCut = 28;

bool is_save(int kind) { return kind == action_save_chosen || kind == action_save_current; }

// The base of a name: the characters before its dot, at most 8.
void base_of(char* out, const char* name) {
    // Stops at the first dot or after 8 characters, so STATION12.DAT gives STATION1; out needs
    // room for 9.
    const size_t len = std::min(std::strcspn(name, "."), size_t(kBaseWidth));
    std::memcpy(out, name, len);
    out[len] = 0;
}

void drop_extension(char* name) { name[std::strcspn(name, ".")] = 0; }

// Looks at the last dot and ignores case; ext is given without its dot, and a name with no dot
// never matches.
bool has_extension(const char* name, const char* ext) {
    const char* dot = std::strrchr(name, '.');
    return dot && strcasecmp(dot + 1, ext) == 0;
}

void show_message(int n) { message_in_window(n, win_file_message); }

// ---- The old-version question

void draw_old_version_box(int answer, const void*) {
    const int n = win_old_version_question + 1;
    win_open(n);
    box_plain(n, 20, 7, 40, 9, colour_error);
    char line[81];
    center_text(msg(kMsgWarning), line, 38);
    win_text(n, 21, 9, line);
    center_text(msg(kOldVersionText), line, 38);
    win_text(n, 21, 11, line);
    answer_button(n, 21, 13, 19, colour_error, msg(kMsgLeftAnswer), answer == 0, false);
    answer_button(n, 40, 13, 19, colour_error, msg(kMsgRightAnswer), answer == 1, false);
    show_legend(n, legend_two_answers, shift_move);
    win_close(n);
}

// Data of a version before 3 is saved as V3.01 only when the user agrees.
// The question takes no hot keys: a key typed ahead must not answer it.
bool old_version_agreed() {
    if (g_image.byte(kVersionDigit) > '2') return true;
    beep(2);
    win_open(win_old_version_question);
    g_keys.handover_disabled = 1;
    int answer = 0;
    const AnswerEnd end =
        ask_two_answers({kMsgLeftAnswer, kMsgRightAnswer, false, false, draw_old_version_box, nullptr}, answer);
    if (end == answer_escape) g_edit.main_mode = 0;
    const bool agreed = end == answer_given && answer == 0;
    g_keys.handover_disabled = 0;
    win_close(win_old_version_question);
    if (agreed) std::memcpy(g_image.bytes + kVersionText, "V3.01", 5);
    return agreed;
}

// ---- Carrying out an action

int open_chosen() {
    const bool system = has_extension(g_chosen_name, g_settings.ext_system + 1);
    const int r = system ? read_system_header(g_chosen_name, false) : read_data_file(g_chosen_name, false);
    if (r == file_done) g_keys.cmd = CMD_ESC;
    if (r == file_done && !system) g_file_cmd.open_kind = 1;
    // A file that went away after it was listed is reported like no file.
    if (r == file_invalid && path_check(g_settings.data_dir, g_chosen_name) == path_no_file) show_message(kMsgFileNotFound);
    return r;
}

// A file that cannot be created shows nothing: the action fails and its
// dialog stays.
int save_chosen() {
    const int r = write_data_file(g_chosen_name, 0);
    // The quick save reaches the screen it was started from as a global
    // key does; a save from the dialogs closes them, and the first save
    // while the directory dialog is open closes that too.
    if (r == file_done) {
        g_keys.cmd = g_keys.global_task == task_quick_save ? CMD_DONE : CMD_ESC;
        if (g_directory_open) {
            g_keys.cmd = CMD_ESC;
            g_directory_open = 0;
        }
    }
    return r;
}

int delete_chosen() {
    if (path_check(g_settings.data_dir, g_chosen_name) != path_found) {
        show_message(kMsgFileNotFound);
        return 1;
    }
    return delete_data_file(g_chosen_name, false);
}

// What each kind of file action asks, shows while it works and does.
struct ActionRow {
    int question;
    int notice1, notice2;
    int (*carry_out)();
};

// Indexed directly by the action kind, so the rows must keep the order of the action constants
// from action_open to action_save_current.
constexpr ActionRow kActions[] = {
    {92, 93, 94, open_chosen},     // open
    {97, 101, 102, save_chosen},   // save under the chosen name
    {110, 111, 112, delete_chosen},// delete
    {97, 101, 102, save_chosen},   // save under the current name
};

// ---- The dialogs' boxes

void draw_directory_box(const char* label, int field_x) {
    const int n = win_dir_box;
    win_open(n);
    win_copy(n, win_dir_save);
    box_plain(n, 10, 3, 36 + int(std::strlen(label)), 5, colour_window);
    win_text(n, 12, 5, label);
    char shown[kDirTextWidth + 1];
    std::snprintf(shown, sizeof shown, "%.28s", g_settings.data_dir);
    win_text(n, field_x, 5, shown);
    win_close(n);
}

void draw_entry_box(const char* label) {
    const int n = win_entry_box;
    const int label_x = kEntryX - int(std::strlen(label));
    win_open(n);
    win_copy(n, win_entry_save);
    box_plain(n, label_x - 3, kEntryY - 2, kEntryX + kBaseWidth + 3 - (label_x - 3), 5, colour_window);
    win_text(n, label_x, kEntryY, label);
    show_legend(n, legend_file_entry, shift_none);
    win_close(n);
}

void run_command_of(int kind) {
    if (kind == command_save_as)
        name_entry();
    else
        file_list(kind);
}

void run_file_command(int kind) {
    // The old value is put back instead of 0, so a dialog that was already marked as global stays
    // so.
    const uint8_t was = g_keys.global_dialog;
    g_keys.global_dialog = 1;
    directory_dialog(kind);
    g_keys.global_dialog = was;
}

// Message 104, cut to the 27 characters of its box, until a key is pressed.
void show_name_missing() {
    char cut[28];
    std::snprintf(cut, sizeof cut, "%s", msg(kNameMissing));
    win_open(win_file_message);
    box_error(cut);
    wait_any_key();
    win_close(win_file_message);
}

}  // namespace

void reset_file_dialogs() {
    g_chosen_name[0] = 0;
    g_directory_open = 0;
}

void directory_dialog(int kind) {
    g_directory_open = 1;
    char label[32];
    std::snprintf(label, sizeof label, "%.26s :", msg(kDirectoryLabel));
    const int field_x = 12 + int(std::strlen(label)) + 1;
    char text[kDirTextWidth + 12] = {};
    std::snprintf(text, kDirTextWidth + 1, "%.28s", g_settings.data_dir);

    win_open(win_dir_save);
    draw_directory_box(label, field_x);
    for (;;) {
        edit_line(field_x, 5, colour_window, kDirTextWidth, field_path, text);
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ESC || cmd == CMD_MENU) break;
        if (cmd != CMD_ENTER || path_check(text, "") < 0) continue;
        std::snprintf(g_settings.data_dir, sizeof g_settings.data_dir, "%s", text);
        refresh_rescue_file();
        draw_directory_box(label, field_x);
        run_command_of(kind);
        if (g_keys.cmd == CMD_ESC) break;
    }
    win_close(win_dir_save);
    g_directory_open = 0;
}

void name_entry() {
    char label[40];
    std::snprintf(label, sizeof label, "%.30s : ", msg(kSaveLabel));
    char text[kBaseWidth + 8] = {};
    base_of(text, g_edit.data_file);

    win_open(win_entry_save);
    for (;;) {
        draw_entry_box(label);
        edit_line(kEntryX, kEntryY, colour_window, kBaseWidth, field_file, text);
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ESC || cmd == CMD_MENU) break;
        if (cmd == CMD_F9) {
            if (file_list(command_save_as) == 0) base_of(text, g_chosen_name);
            continue;
        }
        if (cmd != CMD_ENTER) continue;
        if (!text[0]) {
            show_name_missing();
            continue;
        }
        std::snprintf(g_chosen_name, sizeof g_chosen_name, "%.8s%.4s", text, g_settings.ext_data);
        if (file_action(action_save_chosen) == 0) {
            g_keys.cmd = CMD_ESC;
            break;
        }
    }
    win_close(win_entry_save);
}

int file_action(int kind) {
    if (kind < action_open || kind > action_save_current) return 1;
    if (kind == action_save_current) {
        char base[kBaseWidth + 1];
        base_of(base, g_edit.data_file);
        // The current name may come from a companion's state file: one that
        // is empty or names another directory is refused, not written.
        if (!base[0] || std::strpbrk(base, "/\\")) {
            show_name_missing();
            return 1;
        }
        std::snprintf(g_chosen_name, sizeof g_chosen_name, "%.8s%.4s", base, g_settings.ext_data);
    }
    uint8_t attr = colour_window;
    int title = title_none;
    if (is_save(kind)) {
        const int found = path_check(g_settings.data_dir, g_chosen_name);
        if (found < 0) return 1;
        if (found == path_found) {
            beep(2);
            attr = colour_pick;
            title = title_file_exists;
        } else if (free_space_check(g_settings.data_dir, kNewFileSpace) != 0) {
            return 1;
        }
    }

    const ActionRow& t = kActions[kind];
    char question[80];
    std::snprintf(question, sizeof question, "%.*s : %s", kQuestionCut, msg(t.question), g_chosen_name);
    const int window = kind == action_save_current ? win_quick_question : win_question;
    const int answer = confirm(window, attr, question, nullptr, nullptr, title);
    if (g_keys.cmd == CMD_ESC) return 0;
    if (answer != 1) {
        drop_extension(g_chosen_name);
        return 1;
    }
    if (is_save(kind) && !old_version_agreed()) return 1;

    box_wait(msg(t.notice1), msg(t.notice2));
    return t.carry_out();
}

namespace {

// What follows an open that read a file.
void after_open() {
    if (g_file_cmd.open_kind == 0) return;
    derived_flags_after_change(true);
    if (g_edit.trunked && g_tasks.hand_over) g_tasks.hand_over(3, g_file_cmd.open_kind);
}

}  // namespace

void open_named_file(const char* name) {
    g_file_cmd.open_kind = 0;
    std::snprintf(g_chosen_name, sizeof g_chosen_name, "%s", name);
    // The notice goes with the screen under it; the read's own boxes wait
    // for their keys over it.
    win_open(win_dir_save);
    const ActionRow& t = kActions[action_open];
    box_wait(msg(t.notice1), msg(t.notice2));
    t.carry_out();
    win_close(win_dir_save);
    after_open();
}

void open_command() {
    g_file_cmd.open_kind = 0;
    run_file_command(command_open);
    after_open();
}

void save_as_command() { run_file_command(command_save_as); }

void delete_command() { run_file_command(command_delete); }

// Skips both dialogs, and drops the return value: the caller learns of a finished save from
// g_keys.cmd.
void quick_save() { file_action(action_save_current); }

}  // namespace vrd
