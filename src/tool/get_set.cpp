// One field by its name: get prints it as dump writes it, set changes it
// in the file's text and builds the file again from that text, so that a
// value goes through the same codec and the same screens' rules as apply
// gives it, and nothing is written unless every value passes.
#include <cstdio>
#include <cstring>
#include <map>

#include "data/image.h"
#include "data/tables.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "vrdtool: %s: %s\n", file.c_str(), why.c_str());
    return 2;
}

// Keys that place a record rather than hold a field.
bool is_place_key(const std::string& key) {
    return key == "group" || key == "channel" || key == "entry" || key == "record" || key == "at";
}

// The name of each item of an outline: its keys from the top joined by
// dots, list elements by their number, groups and channels by theirs
// alone ("common_options.operation_mode", "dial_memory.3.number",
// "2.name", "2.5.receive"). Sections and places have none.
std::vector<std::string> names_of(const std::vector<Item>& items) {
    std::vector<std::string> names(items.size());
    std::vector<std::string> path;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        path.resize(size_t(it.depth));
        if (it.item) path.push_back(it.value);
        else if (it.section) path.push_back(it.key);
        if (it.section || (it.item && is_place_key(it.key)) || it.depth == 0) continue;
        std::string name;
        for (size_t k = 0; k < path.size(); ++k) {
            if (path[k] == "channels" && k == 2 && path[0] == "groups") continue;
            if (k == 0 && path[0] == "groups") continue;
            name += path[k] + ".";
        }
        names[i] = name + it.key;
    }
    return names;
}

// The value as dump writes it, after its key.
std::string written(Item it) {
    it.depth = 0;
    it.item = false;
    std::string line = yaml_of({it});
    line = line.substr(it.key.size() + 2);
    line.pop_back();
    return line;
}

int find_name(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

// A name of a group or channel that the file does not have is told so:
// get and set reach the fields of what is there, and add nothing.
std::string no_such_field(const Image& image, const std::string& name) {
    int g = 0, c = 0, used = 0;
    if (std::sscanf(name.c_str(), "%d.%d.%n", &g, &c, &used) == 2 && used > 0 && g >= 1 && g <= kMaxGroups && c >= 1 &&
        c <= kMaxChannels && !channel_exists(image, uint8_t(g - 1), uint8_t(c - 1)))
        return "no field \"" + cut_text(name) + "\": group " + std::to_string(g) + " has no channel " + std::to_string(c) +
               " (channels are added with apply or csv import)";
    if (std::sscanf(name.c_str(), "%d.%n", &g, &used) == 1 && used > 0 && g >= 1 && g <= kMaxGroups && !group_exists(image, uint8_t(g - 1)))
        return "no field \"" + cut_text(name) + "\": there is no group " + std::to_string(g) + " (groups are added with apply or csv import)";
    return "no field \"" + cut_text(name) + "\" (names as dump writes them: common_options.operation_mode, "
           "dial_memory.3.number, 2.name for group 2, 2.5.receive for its channel 5)";
}

// A channel's step code that the dump leaves out, being the one the
// screens store: put in after its frequency with the record's code, so
// that it can be told or set.
int step_item(const Image& image, std::vector<Item>& items, std::vector<std::string>& names, std::vector<std::string>& given, const std::string& name) {
    int g = 0, c = 0;
    if (std::sscanf(name.c_str(), "%d.%d.", &g, &c) != 2 || g < 1 || g > kMaxGroups || c < 1 || c > kMaxChannels) return -1;
    const uint16_t rec = channel_record_offset(image, uint8_t(g - 1), uint8_t(c - 1));
    for (const bool receive : {true, false}) {
        const std::string frequency = receive ? "receive" : "transmit";
        const std::string base = name.substr(0, name.rfind('.') + 1);
        if (!rec || name != base + frequency + "_step") continue;
        const int f = find_name(names, base + frequency);
        if (f < 0) return -1;
        const uint8_t code = image.bytes[rec + (receive ? channel_rx_step : channel_tx_step)];
        Item it = items[size_t(f)];
        it.key = frequency + "_step";
        it.raw = it.quote = false;
        it.value = code == 0xFF ? "none" : std::string(1, char(code));
        items.insert(items.begin() + f + 1, it);
        names.insert(names.begin() + f + 1, name);
        given.insert(given.begin() + f + 1, "");
        return f + 1;
    }
    return -1;
}

}  // namespace

int get_command(const std::string& data, const std::vector<std::string>& wanted) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    std::vector<Item> items = outline(file.view(), file.extras);
    std::vector<std::string> names = names_of(items), given(items.size());
    std::string out;
    for (const std::string& name : wanted) {
        int i = find_name(names, name);
        if (i < 0) i = step_item(file.image, items, names, given, name);
        if (i < 0) return fail(data, no_such_field(file.image, name));
        out += written(items[size_t(i)]) + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

int set_command(const std::string& data, const std::vector<std::string>& assignments) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    std::vector<Item> items = outline(file.view(), file.extras);
    std::vector<std::string> names = names_of(items);
    std::vector<std::string> given(items.size());  // the assignment that set each item
    {
        // set changes what it is told and nothing else: the file's own text
        // must give its bytes back first.
        DataFile again;
        if (!apply_text(again.view(), yaml_of(items), again.extras).empty() ||
            std::memcmp(again.image.bytes, file.image.bytes, kImageSize) != 0 ||
            std::memcmp(again.extras.header, file.extras.header, kHeaderSize) != 0)
            return fail(data, "its text does not give its bytes back whole; change it with dump and apply");
    }
    const auto erase = [&](int at) {
        items.erase(items.begin() + at);
        names.erase(names.begin() + at);
        given.erase(given.begin() + at);
    };
    for (const std::string& a : assignments) {
        const size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) return fail(data, "\"" + cut_text(a) + "\" is no NAME=VALUE");
        const std::string name = a.substr(0, eq), value = a.substr(eq + 1);
        if (value.find_first_of("\r\n") != std::string::npos) return fail(data, cut_text(name) + ": a value is one line");
        int i = find_name(names, name);
        if (i < 0) i = step_item(file.image, items, names, given, name);
        if (i < 0) return fail(data, no_such_field(file.image, name));
        // As a key given twice in a text: which value was meant is unknown.
        if (!given[size_t(i)].empty()) return fail(data, cut_text(name) + " is given twice (" + given[size_t(i)] + ", " + cut_text(a) + ")");
        Item& it = items[size_t(i)];
        const bool raw = value.rfind("!raw ", 0) == 0;
        it.raw = raw;
        it.value = raw ? value.substr(5) : value;
        given[size_t(i)] = cut_text(a);
        // What the screens set along with a frequency: its own step code,
        // and with the transmit frequency cleared, no transmit tone.
        const std::string base = name.substr(0, name.rfind('.') + 1);
        if (base.empty() || (it.key != "receive" && it.key != "transmit")) continue;
        const std::string key = it.key;
        if (const int step = find_name(names, base + key + "_step"); step >= 0 && given[size_t(step)].empty()) erase(step);
        if (key == "transmit" && !raw && value == "none")
            if (const int tone = find_name(names, base + "transmit_tone"); tone >= 0 && given[size_t(tone)].empty()) {
                items[size_t(tone)].raw = false;
                items[size_t(tone)].value = "none";
            }
    }
    DataFile changed;
    const std::vector<TextError> errors = apply_text(changed.view(), yaml_of(items), changed.extras);
    if (errors.empty()) {
        if (const std::string e = write_data(data, changed); !e.empty()) return fail(data, e);
        return 0;
    }
    // Each error by the assignment of its line, or by the field it lies on.
    for (const TextError& e : errors) {
        const size_t i = size_t(e.line - 1);
        const std::string who = i < given.size() && !given[i].empty() ? given[i] : i < names.size() && !names[i].empty() ? names[i] : "the file";
        std::fprintf(stderr, "vrdtool: %s: %s: %s\n", data.c_str(), who.c_str(), e.message.c_str());
    }
    std::fprintf(stderr, "vrdtool: %s not written\n", data.c_str());
    return 2;
}

}  // namespace vrd::tool
