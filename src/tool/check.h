// The checks of a data file before it is programmed: each finding names
// its place and the rule it breaks.
#pragma once

#include <string>
#include <vector>

#include "data/image.h"

namespace vrd::tool {

struct Finding {
    std::string place;  // "group 2 channel 5", "tables", "marks"
    std::string rule;
    bool warning = false;  // the radio takes it, but it is likely a mistake
};

// The findings of an image.
std::vector<Finding> check_image(const RadioView& r);

}  // namespace vrd::tool
