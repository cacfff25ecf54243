#include "tool/new_image.h"

#include "data/defaults.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"

namespace vrd::tool {

void new_image(uint8_t model) {
    reset_image_and_state();
    clear_image(g_image);
    clear_all_tables(g_image);
    default_data(true);
    derived_flags_after_change(false);
    ModelChange sel;
    sel.model = model;
    sel.band_row = 0;
    sel.signalling = 0;
    sel.answer = uint8_t(answer_of_image(g_image));
    sel.system_type = uint8_t(system_type_of_image(g_image));
    apply_model_change(program_view(), sel);
    derived_flags_after_change(false);
}

}  // namespace vrd::tool
