// A language file written for a test: chosen texts at chosen numbers, the
// rest empty, loaded as the message table from a temporary install
// directory. The table is released when the object goes.
#pragma once

#include <initializer_list>
#include <utility>

#include "support/temp_dir.h"

namespace vrd {

// A temporary install directory for a language file, with the message pool
// reserved and empty; the pool is released when the object goes.
struct LanguageDir {
    TempDir dir;
    LanguageDir();
    ~LanguageDir();
    LanguageDir(const LanguageDir&) = delete;
    LanguageDir& operator=(const LanguageDir&) = delete;
};

struct TestMessages {
    LanguageDir language;
    explicit TestMessages(std::initializer_list<std::pair<int, const char*>> texts);
    TestMessages(const TestMessages&) = delete;
    TestMessages& operator=(const TestMessages&) = delete;
};

}  // namespace vrd
