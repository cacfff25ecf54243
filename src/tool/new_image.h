// A new image for a model: the defaults the program installs, then the
// model change to the chosen model, as the model menu makes it.
#pragma once

#include <cstdint>

namespace vrd::tool {

void new_image(uint8_t model);

}  // namespace vrd::tool
