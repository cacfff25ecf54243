// The checks of a data file before it is programmed: each finding names
// its place and the rule it breaks.
#pragma once

#include <string>
#include <vector>

namespace vrd::tool {

struct Finding {
    std::string place;  // "group 2 channel 5", "tables", "marks"
    std::string rule;
    bool warning = false;  // the radio takes it, but it is likely a mistake
};

// The findings of g_image.
std::vector<Finding> check_image();

}  // namespace vrd::tool
