#include "screens/files/file_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// The screen under the path box and the free space message is kept here.
constexpr int kNoSpaceMessage = 100;

void show_path_error(const char* path) {
    win_open(win_file_message);
    box_error_path(path);
    wait_any_key();
    win_close(win_file_message);
}

// The native directory a checked text (with "/" separators) names.
std::string native_of(const std::string& text) { return plat::native_dir(text.empty() ? "." : text); }

std::string joined(const std::string& prefix, const std::string& part) {
    if (prefix.empty()) return part;
    if (prefix.back() == '/') return prefix + part;
    return prefix + "/" + part;
}

// Each directory of the text that does not exist as written takes the
// name of the entry that matches it case-insensitively, if there is one.
std::string with_disk_case(const std::string& text) {
    std::string out;
    size_t at = 0;
    if (text[0] == '/') {
        out = "/";
        at = 1;
    } else if (text == "~" || text.rfind("~/", 0) == 0) {
        out = "~";
        at = 2;
    }
    while (at < text.size()) {
        size_t end = text.find('/', at);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        if (part != "." && part != ".." && !plat::dir_exists(native_of(joined(out, part)))) {
            const std::string found = plat::find_file(native_of(out), part);
            part = found.substr(found.rfind('/') + 1);
        }
        out = joined(out, part);
    }
    return out;
}

}  // namespace

int path_check(char* dir, const char* name) {
    std::string text = dir;
    text = text.substr(0, text.find(' '));
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.empty() || !std::strchr("/.~", text[0])) {
        show_path_error(text.c_str());
        return path_no_root;
    }
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    text = with_disk_case(text);
    std::strcpy(dir, text.c_str());

    const plat::FileResult found = plat::dir_status(native_of(text));
    if (!found.ok) {
        if (found.crit)
            show_critical_error(found.crit);
        else
            show_path_error(dir);
        return path_no_dir;
    }
    if (name && name[0] && !plat::file_exists(plat::find_file(native_of(text), name))) return path_no_file;
    return path_found;
}

int free_space_check(const char* dir, uint64_t bytes) {
    if (plat::free_bytes(native_of(dir)) >= bytes) return 0;
    message_in_window(kNoSpaceMessage, win_file_message);
    return -1;
}

}  // namespace vrd
