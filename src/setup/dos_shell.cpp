#include <cstring>

#include "platform/process.h"
#include "setup/setup.h"
#include "text/language.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgReturnHint = 724;
constexpr int kBannerRows = 5;

void draw_banner() {
    const int n = win_shell;
    const char* hint = msg(kMsgReturnHint);
    const int length = int(std::strlen(hint));
    win_open(n);
    win_fill_chars(n, 0);
    win_fill_attrs(n, 7);
    win_frame_row(n, 20, 0, length + 6, kFrameTop);
    for (int y = 1; y <= 3; ++y) win_frame_row(n, 20, y, length + 6, kFrameInner);
    win_frame_row(n, 20, 4, length + 6, kFrameBottom);
    char line[60];
    center_text(hint, line, length + 4);
    win_text(n, 21, 2, line);
    win_close(n);
}

}  // namespace

// The shell is a child of this program, so the program's own current
// directory is the one it had before, whatever the user does there.
void shell_to_dos() {
    draw_banner();
    cur_goto(0, kBannerRows);
    cur_restore_shape();
    const bool ran = plat::run_shell(kBannerRows);
    cur_hide();
    if (!ran) {
        box_error("The shell could not be started.");
        wait_any_key();
    }
}

}  // namespace vrd
