#include "support/toolkit.h"

#include "support/script.h"
#include "ui/colour.h"
#include "ui/toolkit.h"

namespace vrd {

void start_toolkit(const std::string& script) {
    start_script(script);
    reset_toolkit();
    colours_default();
}

}  // namespace vrd
