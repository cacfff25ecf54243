// A fresh image and editing state per test, a temporary data directory,
// and the messages the file readers would have shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/dialogs.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"

namespace vrd::data_test {

struct Shown {
    int message = -1;
    int lines_first = -1;
    int lines_count = 0;
    int crit = 0;
    int calls = 0;
};

// Kept at namespace level because the hook lambdas capture nothing and so cannot reach the
// fixture.
inline Shown g_shown;

class ImageFixture : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/vrd_data_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        reset_core();
        std::strcpy(g_settings.data_dir, dir.c_str());
        g_shown = Shown{};
        g_dialogs.message = [](int m) {
            g_shown.message = m;
            ++g_shown.calls;
        };
        g_dialogs.message_lines = [](int first, int count) {
            g_shown.lines_first = first;
            g_shown.lines_count = count;
            ++g_shown.calls;
        };
        g_dialogs.critical_error = [](uint8_t c) {
            g_shown.crit = c;
            ++g_shown.calls;
        };
    }

    void TearDown() override {
        reset_core();
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // A file that cannot be opened gives an empty vector, just like an empty file; check existence
    // separately where that matters.
    std::vector<uint8_t> file_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Replaces a file that already exists. The binary mode keeps the bytes exactly as given.
    void put_file(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

}  // namespace vrd::data_test
