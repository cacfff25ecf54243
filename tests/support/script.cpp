/*
 * Runs the platform layer on a key script with a fixed clock, so that repeated runs see the same
 * time, and resets the script state before the start and after the stop.
 */
#include "support/script.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace vrd {

void start_script(const std::string& script) {
    plat::script::reset();
    plat::script::use_text(script);
    plat::Options options;
    options.clock_fixed = true;
    options.clock = {2026, 2, 3, 9, 5, 7};
    std::string error;
    ASSERT_TRUE(plat::start(options, error)) << error;
}

void stop_script() {
    plat::stop();
    plat::script::reset();
}

}  // namespace vrd
