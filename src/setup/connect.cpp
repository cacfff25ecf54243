/*
 * Fills the hook pointers of the lower layers with the functions that show boxes, ask questions
 * and beep, so that those layers can report without calling the ui code themselves; two small
 * adapters fit the hooks whose parameters differ.
 */
#include "setup/connect.h"

#include <algorithm>

#include "data/config_file.h"
#include "data/feedback.h"
#include "data/file_messages.h"
#include "data/model.h"
#include "setup/end_of_work.h"
#include "text/language.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kModelConfirmWindow = win_question;

// The warning lines of a model change, asked in the pick colour under the
// warning title.
bool confirm_model_change(const int* lines, int count) {
    // Slots past count stay empty strings, so confirm gets three texts in every case: a count of 5
    // is cut to 3, and null lines give three empty ones.
    const char* texts[3] = {"", "", ""};
    for (int i = 0; lines && i < std::clamp(count, 0, 3); ++i) texts[i] = msg(lines[i]);
    beep(2);
    return confirm(kModelConfirmWindow, colour_pick, texts[0], texts[1], texts[2], title_warning) == 1;
}

void message_lines(int first, int count, int window) { box_error_messages(window, first, count); }

}  // namespace

void connect_dialogs() {
    g_language_critical_hook = show_critical_error;
    g_config_critical_hook = show_critical_error;
    g_file_messages.message_box = message_in_window;
    g_file_messages.message_lines = message_lines;
    g_file_messages.critical_error = show_critical_error;
    g_feedback.beep = beep;
    g_feedback.message = message_in_window;
    g_model_change_confirm = confirm_model_change;
    g_tasks.end_of_work = end_of_work;
}

}  // namespace vrd
