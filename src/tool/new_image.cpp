/*
 * Builds a model's first image in a fixed order: facts are zeroed so that none of the caller's
 * reach the defaults, and the defaults go in before the model change, which reads its answer and
 * system type from them.
 */
#include "tool/new_image.h"

#include <cstring>

#include "data/defaults.h"
#include "data/model.h"
#include "data/tables.h"

namespace vrd::tool {

void new_image(const RadioView& r, uint8_t model) {
    std::memset(r.image.bytes, kUnset, kImageSize);
    r.trunked = r.mobile = r.option1 = r.option2 = 0;
    clear_image(r.image);
    clear_all_tables(r.image);
    default_data(r, true);
    derive_model_facts(r);
    ModelChange sel;
    sel.model = model;
    sel.band_row = 0;
    sel.signalling = 0;
    sel.answer = uint8_t(answer_of_image(r.image));
    sel.system_type = uint8_t(system_type_of_image(r.image));
    apply_model_change(r, sel);
    derive_model_facts(r);
}

}  // namespace vrd::tool
