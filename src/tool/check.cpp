/*
 * Checks radio data images against a set of rules and reports what breaks them. check_command
 * reads each file, passes its view to check_image and prints the findings that come back, as text
 * lines or as one JSON array. check_image derives the model flags first and then runs separate
 * checks, which all append to one list of findings. The walk over the channels runs only when the
 * channel tables show no faults, because it follows their entries without range tests of its own.
 */
#include "tool/check.h"

#include <bitset>
#include <cstdio>
#include <cstring>
#include <map>

#include "radio/setting_codec.h"
#include "data/derived.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {

// Five decimals show a frequency to 10 Hz, the unit frequency_units counts in, so nothing is
// rounded away.
std::string mhz(double v) {
    char t[24];
    std::snprintf(t, sizeof t, "%.5f", v);
    return t;
}

// The band's bounds, which the screens keep typed frequencies within, and
// its nominal range, outside which a frequency is likely a mistake (an
// import of another band's list) though the radio takes it.
struct Band {
    BandBounds bounds;
    std::string label;  // "QM-612 (146 to 174 MHz)"
};

// Needs the model as well as the band type, since both decide the bounds. %g drops trailing zeros,
// so the label reads 146 and not 146.000000.
Band image_band(const RadioView& r) {
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    char range[64];
    std::snprintf(range, sizeof range, " (%g to %g MHz)", b.low_to, b.high_to);
    return {b, model_label(r) + range};
}

// A set frequency that is no frequency, lies outside the band's bounds,
// or (a warning) outside its nominal range.
template <typename Place>
void check_frequency_field(std::vector<Finding>& out, const Band& band, const Place& place, const char* what, const uint8_t* field) {
    // An unset field is allowed and gives no finding. It has to be told apart first, so that the
    // negative result below is left to mean damaged digits.
    if (frequency_unset(field)) return;
    const long units = frequency_units(field);
    if (units < 0) {
        out.push_back({place(), std::string(what) + " is no frequency (its digits are damaged)"});
        return;
    }
    const BandBounds& b = band.bounds;
    // 100000 units make one MHz: 14550000 units become 145.5, printed as 145.50000.
    const double v = double(units) / 100000.0;
    // The bounds come before the nominal range, so a field gives one finding at most, and the
    // error wins over the warning. A frequency exactly on a limit passes.
    if (v < b.low || v > b.high)
        out.push_back({place(), std::string(what) + " " + mhz(v) + " MHz is outside the band's bounds (" + mhz(b.low) + " to " + mhz(b.high) + " MHz)"});
    else if (v < b.low_to || v > b.high_to)
        out.push_back({place(), std::string(what) + " " + mhz(v) + " MHz lies outside the band of " + band.label, true});
}

// The name ends at the first unset byte or after kNameSize bytes, and trailing blanks are cut, so
// "TAC" and "TAC  " compare as equal. False means nothing is left, which keeps nameless channels
// out of the search for duplicates.
bool name_of(const uint8_t* p, std::string& name) {
    name.clear();
    for (int i = 0; i < kNameSize && p[i] != kUnset; ++i) name += char(p[i]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return !name.empty();
}

std::string place_of(int g, int c) { return "group " + std::to_string(g) + " channel " + std::to_string(c); }

// The place is only named when there is a finding: most channels have none.
void check_channel(const RadioView& radio, std::vector<Finding>& out, const Band& band, const uint8_t* r, int g, int c) {
    const auto place = [g, c] { return place_of(g, c); };
    check_frequency_field(out, band, place, "receive", r + channel_rx_freq);
    check_frequency_field(out, band, place, "transmit", r + channel_tx_freq);
    if (const std::string why = number_not_offered(radio, r[channel_number_byte]); !why.empty())
        out.push_back({place(), "number " + std::to_string(r[channel_number_byte]) + " is " + why + " on " + model_label(radio)});
    // The tone word is stored low byte first: bytes 0x34 0x12 read as 0x1234. Two different values
    // stand for no tone, so both are tested below.
    const uint16_t tx_tone = uint16_t(r[channel_tx_tone] | r[channel_tx_tone + 1] << 8);
    if (frequency_unset(r + channel_tx_freq) && tx_tone != kToneNone && tx_tone != kToneNoneAlt)
        out.push_back({place(), "transmit tone without transmit frequency"});
}

// The channels in entry order, once each: the tables are sound here, so
// the entries are sorted by group and channel and name their records.
void check_channels(const RadioView& r, std::vector<Finding>& out) {
    const Band band = image_band(r);
    // One bit for each possible channel, at (group - 1) * kMaxChannels + channel - 1: with 250
    // channels to a group, group 2 channel 5 is bit 254. The references are tested after the loop,
    // when all bits are set, because a group may refer to a channel that comes later.
    std::bitset<kMaxGroups * kMaxChannels> exists;
    std::vector<std::pair<int, const uint8_t*>> groups;  // number (1-based) and record
    std::map<std::string, int> names;
    const int n = total_channels(r.image);
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = r.image.bytes + kEntryTable + kEntrySize * i;
        const int g = e[entry_group], c = e[entry_channel];
        // Entries of one group follow each other, so a changed number starts a new group. Clearing
        // the names here limits the search for duplicates to one group; the same name in two
        // groups is no finding.
        if (groups.empty() || groups.back().first != g) {
            groups.emplace_back(g, r.image.bytes + kGroupTable + kGroupRecordSize * e[entry_group_record]);
            names.clear();
        }
        exists.set(size_t((g - 1) * kMaxChannels + c - 1));
        const uint8_t* rec = r.image.bytes + kChannelTable + kChannelRecordSize * e[entry_channel_record];
        check_channel(r, out, band, rec, g, c);
        std::string name;
        if (!name_of(rec + channel_name, name)) continue;
        // emplace keeps the first channel that had the name, so a third channel with it is also
        // reported against the first.
        auto [it, fresh] = names.emplace(name, c);
        if (!fresh) out.push_back({place_of(g, c), "name \"" + name + "\" is also the name of channel " + std::to_string(it->second)});
    }
    for (const auto& [g, gr] : groups) {
        const int rg = gr[group_ref_group], rc = gr[group_ref_channel];
        // Only a reference with both halves unset counts as absent; one with a single half unset
        // goes on to the tests below.
        if (rg == kUnset && rc == kUnset) continue;
        // The range tests must come before exists.test: a zero or too large number would give a
        // wrong bit or a position past the end, on which test throws.
        if (rg >= 1 && rg <= kMaxGroups && rc >= 1 && rc <= kMaxChannels && exists.test(size_t((rg - 1) * kMaxChannels + rc - 1)))
            continue;
        out.push_back({"group " + std::to_string(g),
                       "reference to group " + std::to_string(rg) + " channel " + std::to_string(rc) + ", which does not exist"});
    }
}

void check_marks(const RadioView& r, std::vector<Finding>& out) {
    struct Mark {
        const char* name;
        ImageByte g, c;
        uint8_t (*counts)(const Image&);
    };
    // The marks hold group and channel counted from 0, hence the + 1 in their messages, while the
    // default channel further down is counted from 1.
    const Mark marks[] = {{"first mark", kFirstMarkGroup, kFirstMarkChannel, first_mark_counts},
                          {"second mark", kSecondMarkGroup, kSecondMarkChannel, second_mark_counts}};
    for (const Mark& m : marks) {
        const uint8_t g = r.image.byte(m.g), c = r.image.byte(m.c);
        if (g == kUnset && c == kUnset) continue;
        // A mark that does not count is reported for that alone; whether its channel exists is
        // then not looked at.
        if (!m.counts(r.image)) out.push_back({"marks", std::string(m.name) + " is set but does not count"});
        else if (g >= kMaxGroups || c >= kMaxChannels || !channel_exists(r.image, g, c))
            out.push_back({"marks", std::string(m.name) + " names group " + std::to_string(g + 1) + " channel " +
                                        std::to_string(c + 1) + ", which does not exist"});
    }
    const uint8_t dg = r.image.byte(kDefaultGroup), dc = r.image.byte(kDefaultChannel);
    // Here one unset half is enough to skip the check, unlike for the marks. The tests for 1 come
    // before the subtraction, which would turn 0 into 255 in a uint8_t.
    if (dg != kUnset && dc != kUnset && (dg < 1 || dg > kMaxGroups || dc < 1 || dc > kMaxChannels ||
                                         !channel_exists(r.image, uint8_t(dg - 1), uint8_t(dc - 1))))
        out.push_back({"marks", "default channel group " + std::to_string(dg) + " channel " + std::to_string(dc) + " does not exist"});
}

void check_test_table(const RadioView& r, std::vector<Finding>& out) {
    const Band band = image_band(r);
    const bool name_in_use = r.image.bit(kModeRow9);
    for (int e = 0; e < kTestEntries; ++e) {
        const uint16_t at = uint16_t(kTestTable + kPairSize * e);
        // Both ranges exclude their end, so neighbours do not overlap: with a name in bytes 100 to
        // 109, an entry starting at 110 fails 110 < 110.
        const bool overlaps = at < kModeRow10.at + kModeRow10.size && kModeRow10.at < at + kPairSize;
        const std::string place = "test frequency " + std::to_string(e + 1);
        if (overlaps && name_in_use) {
            // Of the entry's frequencies, those outside the name still tell
            // whether the entry was meant to be in use.
            for (int f : {int(pair_rx), int(pair_tx)}) {
                const uint16_t fa = uint16_t(at + f);
                // A frequency even partly under the name is passed over, since its bytes may be
                // letters of the name and say nothing about the entry.
                const bool under_name = fa < kModeRow10.at + kModeRow10.size && kModeRow10.at < fa + kFrequencySize;
                if (!under_name && !frequency_unset(r.image.bytes + fa)) {
                    out.push_back({place, "is in use, but the mode sub-screen's name (row 10) lies over it"});
                    // One frequency in use is proof enough, so the entry is reported once.
                    break;
                }
            }
            // While the name is in use, the entry's bytes are not checked as frequencies, which
            // would report letters as damaged digits.
            continue;
        }
        const auto named = [&place] { return place; };
        check_frequency_field(out, band, named, "receive", r.image.bytes + at + pair_rx);
        check_frequency_field(out, band, named, "transmit", r.image.bytes + at + pair_tx);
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
    // Each part is compared by itself so that the finding can name it. The positions are image
    // offsets; subtracting kToneCopyFirst turns them into offsets in the derived copy.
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
    // An unset counter is accepted; only a set one above the limit is reported.
    const uint8_t channels = r.image.byte(kChannelCounter);
    if (channels != kUnset && channels > kMaxChannels)
        out.push_back({"tables", "the channel counter says " + std::to_string(channels) + ": the radio holds at most 250 channels"});
    const std::vector<std::string> faults = table_faults(r.image);
    for (const std::string& f : faults) out.push_back({"tables", "damaged: " + f});
    // A damaged entry could name a group or channel outside the bitset, whose set throws, or lead
    // to a wrong record.
    if (faults.empty()) check_channels(r, out);
    check_marks(r, out);
    check_test_table(r, out);
    check_tone_set_copy(r, out);
    // These carry no warning flag, so they count as errors.
    for (const OfferFinding& f : offer_findings(r)) out.push_back({f.where, f.what});
    return out;
}

namespace {

// One finding as a line, or as an element of the JSON array.
void print_finding(const std::string& file, const char* severity, const std::string& place, const std::string& message, bool json,
                   bool& first) {
    if (!json) {
        const bool warning = std::strcmp(severity, "warning") == 0;
        std::printf("%s: %s: %s%s\n", file.c_str(), place.c_str(), warning ? "warning: " : "", message.c_str());
        return;
    }
    // The comma goes before each element but the first, so no element needs to know whether
    // another follows. The caller keeps `first` across all files, which makes their findings one
    // array.
    std::printf("%s\n  {\"file\": %s, \"severity\": \"%s\", \"place\": %s, \"message\": %s}", first ? "" : ",",
                json_string(file).c_str(), severity, json_string(place).c_str(), json_string(message).c_str());
    first = false;
}

}  // namespace

int check_command(const std::vector<std::string>& files, bool json) {
    int status = 0;
    bool first = true;
    if (json) std::fputs("[", stdout);
    for (const std::string& f : files) {
        DataFile file;
        if (const std::string e = read_data(f, file); !e.empty()) {
            print_finding(f, "error", "file", e, json, first);
            // An unreadable file does not stop the run. Its 2 stays to the end, because findings
            // only raise a status of 0: a file with errors, an unreadable one and another with
            // errors give 1, 2, 2. Warnings alone leave 0.
            status = 2;
            continue;
        }
        for (const Finding& x : check_image(file.view())) {
            print_finding(f, x.warning ? "warning" : "error", x.place, x.rule, json, first);
            if (status == 0 && !x.warning) status = 1;
        }
    }
    // With no element printed the bracket closes at once, giving []; otherwise it goes on a line
    // of its own.
    if (json) std::fputs(first ? "]\n" : "\n]\n", stdout);
    return status;
}

}  // namespace vrd::tool
