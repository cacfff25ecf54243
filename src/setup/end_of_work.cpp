#include "setup/end_of_work.h"

#include "data/data_file.h"
#include "data/image.h"
#include "data/settings.h"
#include "platform/files.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kEndMessage = 128;
// Topic 9 makes the question start on its first answer.
constexpr uint16_t kEndChapter = 10;
constexpr uint16_t kEndTopic = 9;

// A state file of an earlier hand-over must not be restored at the next
// start, nor its undo history. A missing file is no error.
void delete_state_file() {
    plat::critical_call(&g_settings.crit, show_critical_error,
                        [] { return plat::delete_file(plat::find_file(".", kStateFile)); });
    delete_history_file();
}

}  // namespace

void end_of_work() {
    Keys& k = g_keys;
    g_keys.quit = 0;
    k.help_chapter = kEndChapter;
    k.help_topic = kEndTopic;
    // With changes that no file has, the question says so and starts on No.
    const bool unsaved = image_unsaved();
    const int answer = confirm(win_end_of_work, colour_window, msg(kEndMessage), unsaved ? msg(kMsgUnsavedChanges) : nullptr,
                               nullptr, title_none, unsaved ? 1 : -1);
    const bool left_with_esc = k.cmd == CMD_ESC;
    g_keys.quit = uint8_t(answer);
    delete_state_file();
    if (answer == 1)
        k.cmd = CMD_ESC;
    else if (!left_with_esc)
        k.cmd = CMD_DONE;
}

}  // namespace vrd
