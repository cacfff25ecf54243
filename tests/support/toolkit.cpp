/*
 * Brings the toolkit up on a key script and checks at the end what the run left behind.
 * stop_toolkit gathers the snapshots, the last screen and the open windows before it resets the
 * toolkit, as the reset would wipe the evidence, and stops the layer last.
 */
#include "support/toolkit.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "support/script.h"
#include "ui/colour.h"
#include "ui/toolkit.h"
#include "ui/window.h"

namespace vrd {

void start_toolkit(const std::string& script) {
    start_script(script);
    reset_toolkit();
    colours_default();
}

std::vector<int> open_windows() {
    std::vector<int> open;
    for (int n = 0; n < kWindowCount; ++n)
        if (win_is_open(n)) open.push_back(n);
    return open;
}

void expect_no_leftovers(const std::string& shown, const std::vector<int>& open, unsigned leftovers) {
    // The toolkit reports its own misuse on the screen; no run may show it.
    const size_t error = shown.find("Error: ");
    // Each bit of leftovers excuses one check: 1 the error text, 2 the open windows, 3 both.
    if (!(leftovers & leaves_error_text) && error != std::string::npos)
        ADD_FAILURE() << "the toolkit reported an error: " << shown.substr(error, shown.find('\n', error) - error);
    if (!(leftovers & leaves_windows_open) && !open.empty())
        ADD_FAILURE() << "window " << ::testing::PrintToString(open) << " left open";
}

void stop_toolkit(unsigned leftovers) {
    std::string shown = plat::script::snapshots();
    for (const std::string& line : plat::script::screen_lines()) shown += line + "\n";
    expect_no_leftovers(shown, open_windows(), leftovers);
    reset_toolkit();
    stop_script();
}

}  // namespace vrd
