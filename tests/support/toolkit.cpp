#include "support/toolkit.h"

#include "app/program.h"
#include "support/script.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {

void start_toolkit(const std::string& script) {
    start_script(script);
    screen_reset();
    keyboard_reset();
    colours_default();
    g_program.quit = 0;
}

}  // namespace vrd
