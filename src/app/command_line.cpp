#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include <strings.h>

#include "data/data_file.h"
#include "data/settings.h"
#include "platform/files.h"
#include "screens/files/file_dialogs.h"

namespace vrd {
namespace {

bool option_word(const std::string& w) {
    return strcasecmp(w.c_str(), "memmap") == 0 || strcasecmp(w.c_str(), "step") == 0;
}

// The names the file list offers: a base of 1 to 8 characters without a
// dot and ".DAT" or ".SDT" in any case; the current name field holds no
// other.
bool listed_name(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == 0 || dot > 8 || name.size() != dot + 4) return false;
    const char* ext = name.c_str() + dot + 1;
    return strcasecmp(ext, "DAT") == 0 || strcasecmp(ext, "SDT") == 0;
}

// The directory of a path as a directory text the file dialogs accept:
// one that begins with "/", "." or "~".
std::string dir_text_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    std::string dir = path.substr(0, slash);
    if (dir[0] != '/' && dir[0] != '.' && dir[0] != '~') dir = "./" + dir;
    return dir;
}

}  // namespace

StartFile read_start_words(const std::vector<std::string>& args, std::vector<std::string>& told) {
    StartFile file;
    const auto ignore = [&](const std::string& word, const std::string& why) {
        told.push_back("ignored \"" + word + "\": " + why);
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        // The options count among the first two words only, as they always have.
        if (option_word(w)) {
            if (i > 2) ignore(w, "memmap and step count only as the first two words");
            continue;
        }
        if (!plat::file_exists(w)) {
            ignore(w, plat::dir_exists(w) ? "a directory, not a data file" : "no such file, and no option (see --help)");
            continue;
        }
        const size_t slash = w.rfind('/');
        const std::string name = slash == std::string::npos ? w : w.substr(slash + 1);
        const std::string dir = dir_text_of(w);
        if (!listed_name(name)) {
            ignore(w, "a data file is named with 1 to 8 characters and .DAT (.SDT for system data)");
        } else if (dir.size() >= size_t(kDirSize)) {
            ignore(w, "its directory's name is too long");
        } else if (!file.name.empty()) {
            ignore(w, "only one data file is opened, and " + file.name + " came first");
        } else {
            file.dir = dir;
            file.name = name;
        }
    }
    if (file.name.empty()) return file;
    for (const char* state : {kStateFile, kSystemStateFile}) {
        if (!plat::file_exists(plat::find_file(".", state))) continue;
        told.push_back("\"" + file.name + "\" is not opened: the run goes on from " + state +
                       ", which a companion program left");
        return {};
    }
    return file;
}

void open_start_file(const StartFile& file) {
    if (file.name.empty()) return;
    std::snprintf(g_settings.data_dir, sizeof g_settings.data_dir, "%s", file.dir.c_str());
    open_named_file(file.name.c_str());
}

}  // namespace vrd
