#include "data/settings.h"

#include "data/data_file.h"
#include "data/dialogs.h"
#include "data/image.h"

namespace vrd {

void reset_core() {
    forget_rescue_file();
    g_settings = Settings{};
    reset_image_and_state();
    g_file_cmd = FileCommandState{};
    g_dialogs = DialogHooks{};
}

}  // namespace vrd
