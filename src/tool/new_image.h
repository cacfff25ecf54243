// A new image for a model: the defaults the program installs, then the
// model change to the chosen model, as the model menu makes it.
#pragma once

#include <cstdint>

#include "data/image.h"

namespace vrd::tool {

void new_image(const RadioView& r, uint8_t model);

}  // namespace vrd::tool
