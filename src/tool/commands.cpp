#include "tool/commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <set>

#include "data/image.h"
#include "data/model.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/new_image.h"

namespace vrd::tool {
namespace {

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "vrdtool: %s: %s\n", file.c_str(), why.c_str());
    return 2;
}

// The fields of an outline by their place, in outline order; the list
// numbers themselves only name the place.
struct Flat {
    std::vector<std::string> order;
    std::map<std::string, std::string> values;
    std::set<std::string> places;
};

Flat flat_of(const std::vector<Item>& items) {
    static const std::set<std::string> index_keys = {"group", "channel", "entry", "at"};
    Flat f;
    for (const Item& it : items) {
        if (it.section) continue;
        f.places.insert(it.where);
        if (it.item && index_keys.count(it.key)) continue;
        std::string name = it.key;
        for (char& ch : name)
            if (ch == '_') ch = ' ';
        const std::string path = it.where + ": " + name;
        // A raw value is told as bytes, unless its name says so already.
        const bool told_as_bytes = it.raw && it.key != "bytes";
        if (f.values.emplace(path, told_as_bytes ? "bytes " + it.value : it.value).second) f.order.push_back(path);
    }
    return f;
}

constexpr size_t kTextLimit = size_t(8) << 20;

// A text read whole up to the limit; empty on success, else why not.
std::string read_input(const std::string& path, std::string& text) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) return "cannot be read";
        in = &file;
    }
    text.resize(kTextLimit + 1);
    in->read(text.data(), std::streamsize(text.size()));
    if (in->bad()) return "cannot be read";
    text.resize(size_t(in->gcount()));
    if (text.size() > kTextLimit) return "is larger than the 8 MiB a text may have";
    return "";
}

}  // namespace

// One file's text as it is; several follow each other as documents of
// one stream, each opened by a line with its file name.
int dump_command(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& f : files) {
        FileExtras extras;
        if (const std::string e = read_data(f, extras); !e.empty()) {
            status = fail(f, e);
            continue;
        }
        if (files.size() > 1) std::printf("--- # %s\n", f.c_str());
        std::fputs(yaml_of(outline(extras)).c_str(), stdout);
    }
    return status;
}

int apply_command(const std::string& text_path, const std::string& data, bool finest_step) {
    std::string text;
    if (const std::string e = read_input(text_path, text); !e.empty()) return fail(text_path, e);
    FileExtras extras;
    const std::vector<TextError> errors = apply_text(text, extras, finest_step);
    for (const TextError& e : errors)
        std::fprintf(stderr, "%s:%d:%d: %s\n", text_path.c_str(), e.line, e.column, e.message.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "vrdtool: %s not written: %zu error%s\n", data.c_str(), errors.size(), errors.size() == 1 ? "" : "s");
        return 2;
    }
    if (const std::string e = write_data(data, extras); !e.empty()) return fail(data, e);
    return 0;
}

int new_command(const std::string& model, const std::string& data) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        if (model != kModels[m].name) continue;
        new_image(m);
        FileExtras extras;
        standard_header(extras.header);
        if (const std::string e = write_data(data, extras); !e.empty()) return fail(data, e);
        return 0;
    }
    return fail(model, "no such model (" + model_names() + ")");
}

std::string model_names() {
    std::string names;
    for (int row = 0; row < kModelCount; ++row) names += std::string(row ? ", " : "") + kModels[model_of_row(row)].name;
    return names;
}

int diff_command(const std::string& a, const std::string& b) {
    FileExtras ea, eb;
    if (const std::string e = read_data(a, ea); !e.empty()) return fail(a, e);
    const Flat fa = flat_of(outline(ea));
    if (const std::string e = read_data(b, eb); !e.empty()) return fail(b, e);
    const Flat fb = flat_of(outline(eb));
    int found = 0;
    std::set<std::string> told;
    const auto place_of = [](const std::string& path) { return path.substr(0, path.find(": ")); };
    for (const std::string& p : fa.order) {
        const std::string place = place_of(p);
        if (!fb.places.count(place)) {
            if (told.insert(place).second) std::printf("%s: only in the first\n", place.c_str());
            ++found;
            continue;
        }
        auto it = fb.values.find(p);
        const std::string other = it == fb.values.end() ? "(none)" : it->second;
        if (other != fa.values.at(p)) {
            std::printf("%s %s -> %s\n", p.c_str(), fa.values.at(p).c_str(), other.c_str());
            ++found;
        }
    }
    for (const std::string& p : fb.order) {
        const std::string place = place_of(p);
        if (fa.values.count(p)) continue;
        if (!fa.places.count(place)) {
            if (told.insert(place).second) std::printf("%s: only in the second\n", place.c_str());
        } else {
            std::printf("%s (none) -> %s\n", p.c_str(), fb.values.at(p).c_str());
        }
        ++found;
    }
    return found ? 1 : 0;
}

}  // namespace vrd::tool
