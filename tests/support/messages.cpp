/*
 * Writes a language file into a temporary install directory and loads it as the message table,
 * once the LanguageDir member has reserved the pool and set the install directory.
 */
#include "support/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "data/settings.h"
#include "text/language.h"

namespace vrd {

LanguageDir::LanguageDir() {
    release_pool();
    EXPECT_EQ(memory_check(), 0);
    std::snprintf(g_settings.install_dir, sizeof g_settings.install_dir, "%s", dir.path.c_str());
}

LanguageDir::~LanguageDir() { release_pool(); }

TestMessages::TestMessages(std::initializer_list<std::pair<int, const char*>> texts) {
    std::map<int, std::string> by_number(texts.begin(), texts.end());
    std::string file;
    // The reader gets no numbers, only order, so unused ones need an empty record too: text 84
    // must be the 85th record.
    for (int n = 0; n < kMessageCount; ++n) {
        file += '\0';
        auto it = by_number.find(n);
        if (it != by_number.end()) file += it->second;
        file += "\r\n";
    }
    std::ofstream(language.dir.path / "VRD72M.LNG", std::ios::binary) << file;
    EXPECT_EQ(load_language(g_settings.install_dir, false), load_ok);
}

}  // namespace vrd
