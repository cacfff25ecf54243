#include "tool/check.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "radio/setting_codec.h"
#include "data/derived.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/decimal.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {

std::string mhz(double v) {
    char t[24];
    std::snprintf(t, sizeof t, "%.5f", v);
    return t;
}

// A set frequency that is no frequency, or lies outside the band.
void check_frequency_field(const RadioView& r, std::vector<Finding>& out, const std::string& place, const char* what, const uint8_t* field) {
    if (frequency_unset(field)) return;
    char text[kFrequencyText + 1];
    if (frequency_units(field) < 0 || !format_frequency(field, text)) {
        out.push_back({place, std::string(what) + " is no frequency (its digits are damaged)"});
        return;
    }
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    const double v = decimal_value(text);
    if (v < b.low || v > b.high)
        out.push_back({place, std::string(what) + " " + mhz(v) + " MHz is outside the band's bounds (" + mhz(b.low) + " to " + mhz(b.high) + " MHz)"});
}

bool name_of(const uint8_t* p, std::string& name) {
    name.clear();
    for (int i = 0; i < kNameSize && p[i] != kUnset; ++i) name += char(p[i]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return !name.empty();
}

std::string place_of(int g, int c) { return "group " + std::to_string(g) + " channel " + std::to_string(c); }

void check_channels(const RadioView& r, std::vector<Finding>& out) {
    for (int g = 0; g < kMaxGroups; ++g) {
        if (!group_exists(r.image, uint8_t(g))) continue;
        std::map<std::string, int> names;
        for (int c = 0; c < kMaxChannels; ++c) {
            const uint16_t at = channel_record_offset(r.image, uint8_t(g), uint8_t(c));
            if (!at) continue;
            const uint8_t* rec = r.image.bytes + at;
            const std::string place = place_of(g + 1, c + 1);
            check_frequency_field(r, out, place, "receive", rec + channel_rx_freq);
            check_frequency_field(r, out, place, "transmit", rec + channel_tx_freq);
            if (const std::string why = number_not_offered(r, rec[channel_number_byte]); !why.empty())
                out.push_back({place, "number " + std::to_string(rec[channel_number_byte]) + " is " + why + " on " + model_label(r)});
            const uint16_t tx_tone = uint16_t(rec[channel_tx_tone] | rec[channel_tx_tone + 1] << 8);
            if (frequency_unset(rec + channel_tx_freq) && tx_tone != kToneNone && tx_tone != kToneNoneAlt)
                out.push_back({place, "transmit tone without transmit frequency"});
            std::string name;
            if (!name_of(rec + channel_name, name)) continue;
            auto [it, fresh] = names.emplace(name, c + 1);
            if (!fresh)
                out.push_back({place, "name \"" + name + "\" is also the name of channel " + std::to_string(it->second)});
        }
        if (group_reference(r.image, uint8_t(g)) == reference_missing) {
            const uint8_t* gr = r.image.bytes + group_record_offset(r.image, uint8_t(g));
            out.push_back({"group " + std::to_string(g + 1), "reference to group " + std::to_string(gr[group_ref_group]) + " channel " +
                                                                 std::to_string(gr[group_ref_channel]) + ", which does not exist"});
        }
    }
}

void check_marks(const RadioView& r, std::vector<Finding>& out) {
    struct Mark {
        const char* name;
        ImageByte g, c;
        uint8_t (*counts)(const Image&);
    };
    const Mark marks[] = {{"first mark", kFirstMarkGroup, kFirstMarkChannel, first_mark_counts},
                          {"second mark", kSecondMarkGroup, kSecondMarkChannel, second_mark_counts}};
    for (const Mark& m : marks) {
        const uint8_t g = r.image.byte(m.g), c = r.image.byte(m.c);
        if (g == kUnset && c == kUnset) continue;
        if (!m.counts(r.image)) out.push_back({"marks", std::string(m.name) + " is set but does not count"});
        else if (g >= kMaxGroups || c >= kMaxChannels || !channel_exists(r.image, g, c))
            out.push_back({"marks", std::string(m.name) + " names group " + std::to_string(g + 1) + " channel " +
                                        std::to_string(c + 1) + ", which does not exist"});
    }
    const uint8_t dg = r.image.byte(kDefaultGroup), dc = r.image.byte(kDefaultChannel);
    if (dg != kUnset && dc != kUnset && (dg < 1 || dg > kMaxGroups || dc < 1 || dc > kMaxChannels ||
                                         !channel_exists(r.image, uint8_t(dg - 1), uint8_t(dc - 1))))
        out.push_back({"marks", "default channel group " + std::to_string(dg) + " channel " + std::to_string(dc) + " does not exist"});
}

void check_test_table(const RadioView& r, std::vector<Finding>& out) {
    const bool name_in_use = r.image.bit(kModeRow9);
    for (int e = 0; e < kTestEntries; ++e) {
        const uint16_t at = uint16_t(kTestTable + kPairSize * e);
        const bool overlaps = at < kModeRow10.at + kModeRow10.size && kModeRow10.at < at + kPairSize;
        const std::string place = "test frequency " + std::to_string(e + 1);
        if (overlaps && name_in_use) {
            // Of the entry's frequencies, those outside the name still tell
            // whether the entry was meant to be in use.
            for (int f : {int(pair_rx), int(pair_tx)}) {
                const uint16_t fa = uint16_t(at + f);
                const bool under_name = fa < kModeRow10.at + kModeRow10.size && kModeRow10.at < fa + kFrequencySize;
                if (!under_name && !frequency_unset(r.image.bytes + fa)) {
                    out.push_back({place, "is in use, but the mode sub-screen's name (row 10) lies over it"});
                    break;
                }
            }
            continue;
        }
        check_frequency_field(r, out, place, "receive", r.image.bytes + at + pair_rx);
        check_frequency_field(r, out, place, "transmit", r.image.bytes + at + pair_tx);
    }
}

// The radio reads tone set 1 from the header's copy, which the screens
// keep in step with the set. The tone bits are left out: a first tone that
// pushes the second one aside changes the set but not its copy.
void check_tone_set_copy(const RadioView& r, std::vector<Finding>& out) {
    uint8_t derived[kToneCopyBytes];
    first_tone_set_copy(r.image, derived);
    struct Part {
        const char* what;
        int at, size;
    };
    static constexpr Part kParts[] = {{"tone A", kHeaderToneANominal.at, 6}, {"tone B", kHeaderToneBNominal.at, 6},
                                      {"time", kHeaderToneTime.at, 2}};
    // The offset into the copy is taken first: derived + p.at alone
    // would point past the array.
    for (const Part& p : kParts)
        if (std::memcmp(derived + (p.at - kToneCopyFirst), r.image.bytes + p.at, size_t(p.size)) != 0)
            out.push_back({"header options", std::string("the header's copy of tone set 1 (") + p.what + ") differs from the set"});
}

}  // namespace

std::vector<Finding> check_image(const RadioView& r) {
    std::vector<Finding> out;
    derive_model_flags(r);
    if (image_model_index(r) == kNoModel) out.push_back({"model", "the model block names no model"});
    const uint8_t channels = r.image.byte(kChannelCounter);
    if (channels != kUnset && channels > kMaxChannels)
        out.push_back({"tables", "the channel counter says " + std::to_string(channels) + ": the radio holds at most 250 channels"});
    std::string reason;
    if (!tables_sound(r.image, &reason)) {
        out.push_back({"tables", "damaged: " + reason});
    } else {
        check_channels(r, out);
    }
    check_marks(r, out);
    check_test_table(r, out);
    check_tone_set_copy(r, out);
    for (const OfferFinding& f : offer_findings(r)) out.push_back({f.where, f.what});
    return out;
}

int check_command(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& f : files) {
        DataFile file;
        if (const std::string e = read_data(f, file); !e.empty()) {
            std::printf("%s: file: %s\n", f.c_str(), e.c_str());
            status = 2;
            continue;
        }
        for (const Finding& x : check_image(file.view())) {
            std::printf("%s: %s: %s\n", f.c_str(), x.place.c_str(), x.rule.c_str());
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace vrd::tool
