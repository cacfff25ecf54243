// Groups of one data file copied into another: every channel through the
// table operations, so that the entries, counters, directory and flags
// stay as the screens leave them, and every value re-checked against the
// target's model as its screens would take it. Everything is checked on a
// copy of the target; the file is written only when nothing was refused.
#include <cstdio>
#include <memory>
#include <set>

#include "data/catalogue.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {

std::string group_place(int g) { return "group " + std::to_string(g); }
std::string channel_place(int g, int c) { return group_place(g) + " channel " + std::to_string(c); }

// The frequency field of a source channel as the target's screens would
// store it: within the target's band bounds and on one of its steps. The
// step code is the one the target gives it; empty, or the rule broken.
std::string refit_frequency(const RadioView& target, const char* what, const uint8_t* field, uint8_t sourcestep, uint8_t set,
                            uint8_t& step) {
    step = sourcestep;
    if (frequency_unset(field)) return "";
    char text[kFrequencyText + 1];
    if (!format_frequency(field, text)) return std::string(what) + " is no frequency (its digits are damaged)";
    std::string typed = text;
    typed.erase(0, typed.find_first_not_of(' '));
    uint8_t packed[kFrequencySize];
    const bool finest = target.step_option || sourcestep == uint8_t(kSteps[0].code);
    if (std::string why = store_typed_frequency(target, typed, set, packed, step, finest); !why.empty())
        return std::string(what) + " " + why + " on " + model_label(target);
    return "";
}

struct Move {
    int from, to;  // 1-based group numbers
};

// Refusals are collected, not stopped at, so that one run tells all.
struct Merge {
    DataFile& source;
    DataFile& target;
    std::vector<std::string> refusals;
    std::vector<std::string> notes;

    void refuse(const std::string& line) { refusals.push_back(line); }
};

// The step codes the target's rules give a channel's frequencies.
struct Steps {
    uint8_t c, rx, tx;
};

std::vector<Steps> check_group(Merge& mg, const Move& m);
void copy_group(Merge& mg, const Move& m, const std::vector<Steps>& steps);
void copy_reference(Merge& mg, const Move& m, const std::vector<Move>& moves);

void run_merge(Merge& mg, const std::vector<Move>& moves, bool replace) {
    const DataFile& source = mg.source;
    Image& target = mg.target.image;
    const auto refuse = [&](const std::string& line) { mg.refuse(line); };
    std::string reason;
    if (!tables_sound(source.image, &reason)) return refuse("the source's tables are damaged: " + reason + " (see vrdtool check)");
    if (!tables_sound(target, &reason)) return refuse("the target's tables are damaged: " + reason + " (see vrdtool check)");
    std::set<int> targets, sources;
    int adding = 0, removing = 0;
    for (const Move& m : moves) {
        const std::string place = group_place(m.from);
        if (!sources.insert(m.from).second) {
            refuse(place + ": is named twice in --groups");
            continue;
        }
        if (m.to < 1 || m.to > kMaxGroups) {
            refuse(place + ": would become group " + std::to_string(m.to) + ", beyond group " + std::to_string(kMaxGroups));
            continue;
        }
        if (!group_exists(source.image, uint8_t(m.from - 1))) {
            refuse(place + ": the source has no such group");
            continue;
        }
        if (!targets.insert(m.to).second) {
            refuse(place + ": group " + std::to_string(m.to) + " of the target is named twice");
            continue;
        }
        if (group_exists(target, uint8_t(m.to - 1))) {
            if (!replace) {
                refuse(place + ": the target has a group " + std::to_string(m.to) + " already (--replace replaces it)");
                continue;
            }
            removing += channel_count(target, uint8_t(m.to - 1));
        }
        adding += channel_count(source.image, uint8_t(m.from - 1));
    }
    const int held = total_channels(target) - removing + adding;
    if (held > kMaxChannels)
        refuse("the target would hold " + std::to_string(held) + " channels, and a radio holds at most " + std::to_string(kMaxChannels) +
               " (" + std::to_string(kMaxChannels - total_channels(target) + removing) + " left)");
    if (!mg.refusals.empty()) return;
    std::vector<std::vector<Steps>> steps;
    for (const Move& m : moves) steps.push_back(check_group(mg, m));
    if (!mg.refusals.empty()) return;

    // The replaced groups go first, so that the count never passes what
    // the whole merge leaves.
    for (const Move& m : moves) {
        if (!replace) continue;
        for (int c = kMaxChannels - 1; c >= 0; --c)
            if (channel_exists(target, uint8_t(m.to - 1), uint8_t(c))) delete_channel(target, uint8_t(m.to - 1), uint8_t(c));
    }
    for (size_t i = 0; i < moves.size(); ++i) copy_group(mg, moves[i], steps[i]);
    for (const Move& m : moves) copy_reference(mg, m, moves);

    // A default channel or a reference of another group that named a
    // replaced channel no longer holds.
    const uint8_t dg = target.byte(kDefaultGroup), dc = target.byte(kDefaultChannel);
    if (dg != kUnset && !(dg >= 1 && dg <= kMaxGroups && dc >= 1 && dc <= kMaxChannels && channel_exists(target, uint8_t(dg - 1), uint8_t(dc - 1)))) {
        mg.notes.push_back("the default channel (group " + std::to_string(dg) + " channel " + std::to_string(dc) +
                        ") is gone; it becomes the first channel held");
        target.byte(kDefaultGroup) = target.byte(kDefaultChannel) = kUnset;
    }
    set_default_channel(target);
    for (int g = 0; g < kMaxGroups; ++g)
        if (group_reference(target, uint8_t(g)) == reference_missing && !targets.count(g + 1))
            mg.notes.push_back(group_place(g + 1) + ": its reference names a channel the merge replaced");
    if (!tables_sound(target, &reason)) refuse("the merged tables would be damaged: " + reason);
}

std::vector<Steps> check_group(Merge& mg, const Move& m) {
    const Image& source = mg.source.image;
    const RadioView to = mg.target.view();
    std::vector<Steps> steps;
    for (int c = 0; c < kMaxChannels; ++c) {
        const uint16_t from_at = channel_record_offset(source, uint8_t(m.from - 1), uint8_t(c));
        if (!from_at) continue;
        const uint8_t* src = source.bytes + from_at;
        const std::string place = channel_place(m.from, c + 1) + (m.to != m.from ? " (to group " + std::to_string(m.to) + ")" : "");
        Steps s{uint8_t(c), 0, 0};
        std::string why = refit_frequency(to, "receive", src + channel_rx_freq, src[channel_rx_step], step_set_rx, s.rx);
        if (why.empty()) why = refit_frequency(to, "transmit", src + channel_tx_freq, src[channel_tx_step], step_set_tx, s.tx);
        if (why.empty()) {
            if (std::string n = number_not_offered(to, src[channel_number_byte]); !n.empty())
                why = "number " + std::to_string(src[channel_number_byte]) + " is " + n + " (" + model_label(to) + ")";
        }
        if (why.empty()) steps.push_back(s);
        else mg.refuse(place + ": " + why);
    }
    return steps;
}

// The group through the table operations' own group copy, then the step
// codes of the target's rules.
void copy_group(Merge& mg, const Move& m, const std::vector<Steps>& steps) {
    Image& target = mg.target.image;
    const uint8_t gt = uint8_t(m.to - 1);
    if (copy_group(mg.source.image, uint8_t(m.from - 1), target, gt) != 0) {
        mg.refuse(group_place(m.from) + ": the target's tables would not take its channels");
        return;
    }
    for (const Steps& s : steps)
        if (const uint16_t at = channel_record_offset(target, gt, s.c)) {
            target.bytes[at + channel_rx_step] = s.rx;
            target.bytes[at + channel_tx_step] = s.tx;
        }
}

// A reference to a channel of a group merged with it follows that group;
// one to any other channel does not hold in the target and is left unset.
void copy_reference(Merge& mg, const Move& m, const std::vector<Move>& moves) {
    DataFile& source = mg.source;
    Image& target = mg.target.image;
    const uint16_t from_group = group_record_offset(source.image, uint8_t(m.from - 1));
    const uint16_t to_group = group_record_offset(target, uint8_t(m.to - 1));
    if (!from_group || !to_group) return;
    uint8_t* ref = target.bytes + to_group + group_ref_group;
    ref[0] = ref[1] = kUnset;
    if (group_reference(source.image, uint8_t(m.from - 1)) != reference_valid) return;
    const uint8_t rg = source.image.bytes[from_group + group_ref_group], rc = source.image.bytes[from_group + group_ref_channel];
    for (const Move& other : moves)
        if (other.from == rg && channel_exists(target, uint8_t(other.to - 1), uint8_t(rc - 1))) {
            ref[0] = uint8_t(other.to);
            ref[1] = rc;
            return;
        }
    mg.notes.push_back(group_place(m.from) + ": its reference to group " + std::to_string(rg) + " channel " + std::to_string(rc) +
                    " is not merged with it and is left unset");
}

}  // namespace

int merge_command(const std::string& source_path, const std::string& target_path, const std::vector<int>& groups, int to,
                  bool replace) {
    const auto source = std::make_unique<DataFile>();
    const auto target = std::make_unique<DataFile>();
    if (const std::string e = read_data(source_path, *source); !e.empty()) {
        std::fprintf(stderr, "vrdtool: %s: %s\n", source_path.c_str(), e.c_str());
        return 2;
    }
    if (const std::string e = read_data(target_path, *target); !e.empty()) {
        std::fprintf(stderr, "vrdtool: %s: %s\n", target_path.c_str(), e.c_str());
        return 2;
    }
    std::vector<Move> moves;
    for (size_t i = 0; i < groups.size(); ++i) moves.push_back({groups[i], to ? to + int(i) : groups[i]});
    Merge merge{*source, *target, {}, {}};
    run_merge(merge, moves, replace);
    for (const std::string& r : merge.refusals) std::fprintf(stderr, "%s: %s\n", source_path.c_str(), r.c_str());
    if (!merge.refusals.empty()) {
        std::fprintf(stderr, "vrdtool: %s not written: %zu refusal%s\n", target_path.c_str(), merge.refusals.size(),
                     merge.refusals.size() == 1 ? "" : "s");
        return 2;
    }
    for (const std::string& n : merge.notes) std::fprintf(stderr, "%s: %s\n", target_path.c_str(), n.c_str());
    if (const std::string e = write_data(target_path, *target); !e.empty()) {
        std::fprintf(stderr, "vrdtool: %s: %s\n", target_path.c_str(), e.c_str());
        return 2;
    }
    return 0;
}

}  // namespace vrd::tool
