#include <cstdio>
#include <cstring>

#include "data/settings.h"
#include "screens/files/file_dialogs.h"
#include "screens/list/list_screen.h"
#include "setup/setup.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgLabel = 87;
constexpr int kHelpFilesChecked = 7;  // VRD72M_1.HLP to VRD72M_7.HLP
constexpr int kMostTyped = kDirTextWidth;

// One dialog of the two: the directory it sets and how Enter checks it.
struct DirectoryDialog {
    char* directory;
    uint16_t help_chapter;
    int (*accept)(char* text);  // nonzero: edit again
    int label_length = 0;
    bool reloaded = false;  // the reload took window 67 with it
    char typed[kMostTyped + 1] = {};  // offered again after a failed check
};

// Set only while run_form runs and null otherwise, so the callbacks may use it without a check,
// but one dialog cannot open another.
DirectoryDialog* g_open_dialog = nullptr;

void draw_box(const Form&, const PickList&) {
    const DirectoryDialog& d = *g_open_dialog;
    const int n = win_setup_dir_box;
    char label[40];
    std::snprintf(label, sizeof label, "%s : ", msg(kMsgLabel));
    win_open(n);
    box_plain(n, 12, 7, 36 + d.label_length, 5, colour_window);
    win_text(n, 14, 9, label);
    show_legend(n, legend_store_only, shift_none);
    win_close(n);
}

void current_text(const Form&, int, ValueText& out) { std::snprintf(out, kMostTyped + 1, "%s", g_open_dialog->typed); }

int store_directory(const Form&, int, char* text, int) {
    // Kept before the check, so that a refused directory comes back through current_text to be
    // corrected.
    std::snprintf(g_open_dialog->typed, sizeof g_open_dialog->typed, "%s", text);
    return g_open_dialog->accept(text);
}

// A file the directory lacks, or one that cannot be used, is said over
// the dialog, which is then put back as it was.
void missing_file(int message) { message_in_window(message, win_file_message); }

// The language and help files must all be there before the directory is
// taken; the texts are then loaded from it and everything is drawn again.
// A language file that cannot be loaded leaves the directory and the
// texts in use as they were, so that the next start finds them too.
int accept_install_dir(char* text) {
    for (int i = 0; i < kHelpFilesChecked; ++i) {
        const int found = path_check(text, g_settings.help_files[i]);
        if (found == path_no_file) missing_file(kMsgNoHelpOrLanguage);
        if (found != path_found) return 1;
    }
    const int found = path_check(text, kLanguageFile);
    if (found == path_no_file) missing_file(kMsgNoHelpOrLanguage);
    if (found != path_found) return 1;
    uint8_t crit = 0;
    if (load_language(text, true, &crit) != load_ok) {
        if (crit)
            show_critical_error(crit);
        else
            missing_file(kMsgNoHelpOrLanguage);
        return 1;
    }
    std::snprintf(g_settings.install_dir, sizeof g_settings.install_dir, "%s", text);
    g_keys.cmd = CMD_ESC;
    g_open_dialog->reloaded = true;
    win_discard(win_setup_dir_save);
    win_close(win_base);
    win_release_all();
    if (g_setup_hooks.rebuild_menus) g_setup_hooks.rebuild_menus();
    win_open(win_base);
    draw_base_screen(win_base);
    if (g_setup_hooks.bar_line) g_setup_hooks.bar_line(win_base);
    draw_list_part(win_base);
    return 0;
}

int accept_companion_dir(char* text) {
    const int found = path_check(text, g_settings.companion_check);
    if (found == path_no_file) missing_file(kMsgFileNotFound);
    if (found != path_found) return 1;
    std::snprintf(g_settings.companion_dir, sizeof g_settings.companion_dir, "%s", text);
    g_keys.cmd = CMD_ESC;
    return 0;
}

void run_directory_dialog(DirectoryDialog& d) {
    // The 3 stands for the " : " that draw_box adds. A label of 9 characters gives 12: it fills
    // columns 14 to 25, the field starts at 29 and the box is 48 wide.
    d.label_length = int(std::strlen(msg(kMsgLabel))) + 3;
    // The field starts with the directory as typed, or empty for a
    // built-in one too long to be typed.
    if (std::strlen(d.directory) <= size_t(kMostTyped)) std::snprintf(d.typed, sizeof d.typed, "%s", d.directory);
    g_open_dialog = &d;
    FormRow row;
    row.kind = row_typed;
    row.x = d.label_length + 17;
    row.y = 9;
    row.type = field_path;
    row.width = kMostTyped;
    row.help_chapter = d.help_chapter;
    row.help_topic = g_keys.help_topic;
    row.unchanged = unchanged_stored;
    row.text = current_text;
    row.store = store_directory;
    const FormRow rows[] = {row};
    Form form{};
    form.rows = rows;
    form.window = win_setup_dir_box;
    form.attr = colour_window;
    form.draw = draw_box;
    win_open(win_setup_dir_save);
    PickList at{1, 0};
    const int16_t end = run_form(form, at);
    g_open_dialog = nullptr;
    if (d.reloaded) return;
    if (end == CMD_ESC)
        win_discard(win_setup_dir_save);
    else
        win_close(win_setup_dir_save);
}

}  // namespace

void setup_install_dir() {
    DirectoryDialog d{g_settings.install_dir, 14, accept_install_dir};
    run_directory_dialog(d);
}

void setup_companion_dir() {
    DirectoryDialog d{g_settings.companion_dir, g_keys.help_chapter, accept_companion_dir};
    run_directory_dialog(d);
}

}  // namespace vrd
