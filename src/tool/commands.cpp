#include "tool/commands.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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
        // Recorded before the index keys are dropped, so that a place holding nothing but its own
        // number is still known to exist.
        f.places.insert(it.where);
        if (it.item && index_keys.count(it.key)) continue;
        std::string name = it.key;
        for (char& ch : name)
            if (ch == '_') ch = ' ';
        const std::string path = it.where + ": " + name;
        // A raw value is told as bytes, unless its name says so already.
        const bool told_as_bytes = it.raw && it.key != "bytes";
        // emplace keeps the first value of a path met twice, and the path then enters the order
        // only once.
        if (f.values.emplace(path, told_as_bytes ? "bytes " + it.value : it.value).second) f.order.push_back(path);
    }
    return f;
}

// One difference of two outlines: a field whose value differs (a side
// without the field holds nothing), or a place only one of them has.
struct Difference {
    std::string place, field;  // field empty: the whole place
    std::optional<std::string> from, to;
};

std::vector<Difference> differences(const Flat& fa, const Flat& fb) {
    std::vector<Difference> out;
    std::set<std::string> told;
    const auto place_of = [](const std::string& path) { return path.substr(0, path.find(": ")); };
    const auto field_of = [](const std::string& path) { return path.substr(path.find(": ") + 2); };
    for (const std::string& p : fa.order) {
        const std::string place = place_of(p);
        if (!fb.places.count(place)) {
            if (told.insert(place).second) out.push_back({place, "", "present", std::nullopt});
            continue;
        }
        auto it = fb.values.find(p);
        const std::optional<std::string> other = it == fb.values.end() ? std::nullopt : std::optional(it->second);
        if (other != fa.values.at(p)) out.push_back({place, field_of(p), fa.values.at(p), other});
    }
    for (const std::string& p : fb.order) {
        const std::string place = place_of(p);
        if (fa.values.count(p)) continue;
        if (!fa.places.count(place)) {
            if (told.insert(place).second) out.push_back({place, "", std::nullopt, "present"});
        } else {
            out.push_back({place, field_of(p), std::nullopt, fb.values.at(p)});
        }
    }
    return out;
}

// "group 2 channel 5: name TAC -> FIRE", "group 7: only in the first".
std::string text_of(const Difference& d) {
    if (d.field.empty()) return d.place + (d.from ? ": only in the first" : ": only in the second");
    return d.place + ": " + d.field + " " + d.from.value_or("(none)") + " -> " + d.to.value_or("(none)");
}

std::string json_value(const std::optional<std::string>& v) { return v ? json_string(*v) : "null"; }

// {"place": ..., "field": ..., "from": ..., "to": ...}; a whole place has
// a null field and "present" on the side that has it.
std::string json_of(const Difference& d, const std::string* file) {
    std::string s = "{";
    if (file) s += "\"file\": " + json_string(*file) + ", ";
    s += "\"place\": " + json_string(d.place) + ", \"field\": " + (d.field.empty() ? "null" : json_string(d.field));
    return s + ", \"from\": " + json_value(d.from) + ", \"to\": " + json_value(d.to) + "}";
}

}  // namespace

// One file's text as it is; several follow each other as documents of
// one stream, each opened by a line with its file name.
int dump_command(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& f : files) {
        DataFile file;
        if (const std::string e = read_data(f, file); !e.empty()) {
            status = fail(f, e);
            continue;
        }
        if (files.size() > 1) std::printf("--- # %s\n", f.c_str());
        std::fputs(yaml_of(outline(file.view(), file.extras)).c_str(), stdout);
    }
    return status;
}

int apply_command(const std::string& text_path, const std::string& data, bool finest_step) {
    std::string text;
    const std::string shown = text_path == "-" ? "standard input" : text_path;
    if (const std::string e = read_text(text_path, text); !e.empty()) return fail(shown, e);
    DataFile file;
    const std::vector<TextError> errors = apply_text(file.view(), text, file.extras, finest_step);
    for (const TextError& e : errors)
        std::fprintf(stderr, "%s:%d:%d: %s\n", shown.c_str(), e.line, e.column, e.message.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "vrdtool: %s not written: %zu error%s\n", data.c_str(), errors.size(), errors.size() == 1 ? "" : "s");
        return 2;
    }
    if (const std::string e = write_data(data, file); !e.empty()) return fail(data, e);
    return 0;
}

int new_command(const std::string& model, const std::string& data) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        if (model != kModels[m].name) continue;
        DataFile file;
        new_image(file.view(), m);
        standard_header(file.image, file.extras.header);
        if (const std::string e = write_data(data, file); !e.empty()) return fail(data, e);
        return 0;
    }
    return fail(model, "no such model (" + model_names() + ")");
}

std::string model_names() {
    std::string names;
    for (int row = 0; row < kModelCount; ++row) names += std::string(row ? ", " : "") + kModels[model_of_row(row)].name;
    return names;
}

int diff_command(const std::string& base, const std::vector<std::string>& files, bool json) {
    // Both images are held at once, each with its own model facts, so
    // that every field reads as its own model shows it.
    const auto a = std::make_unique<DataFile>();
    if (const std::string e = read_data(base, *a); !e.empty()) return fail(base, e);
    const Flat fa = flat_of(outline(a->view(), a->extras));
    const bool many = files.size() > 1;
    int status = 0;
    std::string listed;
    for (const std::string& name : files) {
        const auto b = std::make_unique<DataFile>();
        if (const std::string e = read_data(name, *b); !e.empty()) {
            fail(name, e);
            status = 2;
            continue;
        }
        const std::vector<Difference> found = differences(fa, flat_of(outline(b->view(), b->extras)));
        if (!found.empty() && status == 0) status = 1;
        if (json) {
            for (const Difference& d : found) listed += std::string(listed.empty() ? "\n" : ",\n") + "  " + json_of(d, many ? &name : nullptr);
            continue;
        }
        if (many) std::printf("%s== %s ==\n", &name == &files.front() ? "" : "\n", name.c_str());
        for (const Difference& d : found) std::printf("%s\n", text_of(d).c_str());
    }
    if (json) std::fputs(listed.empty() ? "[]\n" : ("[" + listed + "\n]\n").c_str(), stdout);
    return status;
}

}  // namespace vrd::tool
