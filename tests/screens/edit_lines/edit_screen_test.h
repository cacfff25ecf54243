// Runs a detail edit screen in-process on a key script over default data
// (the VHF mobile), and reads back its cells and the beeps it sounded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/reset.h"
#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/script.h"
#include "support/toolkit.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd::test {

struct EditScreenTest : ::testing::Test {
    void SetUp() override {
        reset_all();
        reset_image_and_state();
        g_edit.mobile = 1;
        clear_image(g_image);
        default_data(true);
        g_dialogs.beep = beep;  // as the program connects it: the data core's beeps sound too
    }
    void TearDown() override {
        screen_reset();
        stop_script();
    }
    // Runs screen on script; a script that ends while the screen waits
    // leaves it open. Returns whether the screen returned by itself.
    static bool run(void (*screen)(), const std::string& script) {
        stop_script();
        start_toolkit(script);
        try {
            screen();
        } catch (const plat::InputEnded&) {
            return false;
        }
        return true;
    }
    static int bells() { return plat::script::bells(); }
    static std::string text_at(int x, int y, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += char(plat::script::cell_char(x + i, y));
        return t;
    }
    static std::string line(int y) { return plat::script::screen_lines()[size_t(y)]; }
    static bool shows(int y, const std::string& text) { return line(y).find(text) != std::string::npos; }
    static uint16_t word(uint16_t at) { return g_image.word(at); }
    // The first column of line y in the colour of the current row's label,
    // or -1: where a screen marks the row it stands on.
    static int marked_x(int y) {
        for (int x = 0; x < 80; ++x)
            if (plat::script::cell_attr(x, y) == colour_field) return x;
        return -1;
    }
    // The first line marked at column x, or -1.
    static int marked_line(int x) {
        for (int y = 0; y < 24; ++y)
            if (plat::script::cell_attr(x, y) == colour_field) return y;
        return -1;
    }
};

}  // namespace vrd::test
