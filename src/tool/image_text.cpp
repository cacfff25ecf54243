/*
 * Turns a radio image and the extras of its file into an ordered list of Items, and that list into
 * YAML text. outline() walks the header, the setting sections, the record lists, the marks, the
 * group and channel tables and the test table. The put_ helpers append items and mark in g_covered
 * the bits they answer for, and put_rest then carries what no one claimed as raw bytes, so it has
 * to run last. Values that the screens could not have stored go out as raw hex instead of readable
 * text. The remaining functions quote or shorten text for output and messages, and build the
 * standard header.
 */
#include "tool/image_text.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/defaults.h"
#include "data/derived.h"
#include "data/image.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/decimal.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "radio/setting_codec.h"
#include "tool/new_image.h"

namespace vrd::tool {
namespace {

constexpr uint8_t kSignature[10] = {'V', 'R', 'D', '7', '2', 'm', 0xFF, 0xFF, 0xFF, 0xFF};
constexpr int kVersionAt = 10;
constexpr int kModelFieldAt = 15;

// Bytes of the records that no field of the screens shows, kept per
// record so that they travel with it.
constexpr int kGroupExtraAt = group_ref_channel + 1;
constexpr int kChannelExtraA = channel_tx_tone + 2;  // up to the number byte
constexpr int kChannelExtraB = channel_sub_value + 1;

// Which bits of each image byte the fields of the outline set.
uint8_t g_covered[kImageSize];

// The mask is added to what is already marked, so several fields can share a byte: masks 0x03 and
// 0x0C leave 0x0F covered, and put_rest then looks at the upper four bits alone. Covering a byte
// twice does no harm, but covering one without writing its value, or being able to derive it,
// loses it from the text.
void cover(int at, int size, uint8_t mask = 0xFF) {
    for (int i = 0; i < size; ++i) g_covered[at + i] = uint8_t(g_covered[at + i] | mask);
}

// Items are appended in the order of the text, and callers amend the one just written through
// items.back(). Such a reference holds only until the next section() or value(), which may move
// the vector's storage.
struct Out {
    std::vector<Item>& items;
    const RadioView& radio;
    void section(int depth, const std::string& key, const std::string& where, bool item = false) {
        items.push_back({depth, item, true, false, false, key, "", where});
    }
    void value(int depth, const std::string& key, const std::string& value, const std::string& where, bool raw = false,
               bool item = false) {
        items.push_back({depth, item, false, raw, false, key, value, where});
    }
};

// The result of find_setting is used unchecked, so the name must be one that channel_settings()
// holds.
const Setting& channel_field(const char* name) { return *find_setting(channel_settings(), name); }

// A bit of the flag bitmaps by its screen name; the bitmaps are covered whole.
void put_flag(Out& out, int depth, const Setting& f, uint8_t bit, const std::string& where) {
    bool raw = false;
    out.value(depth, f.name, setting_text(out.radio, f, &bit, raw), where, raw);
}

// base is 0 for settings with a fixed place and the record's image offset for those in a record;
// f.at is added to it. The item is written first and its bits covered after, whether the value
// came out readable or raw.
void put_field(Out& out, int depth, const Setting& f, uint16_t base, const std::string& where, bool item = false) {
    bool raw = false;
    const std::string text = setting_text(out.radio, f, out.radio.image.bytes + base + f.at, raw);
    out.value(depth, f.name, text, where, raw, item);
    // These kinds hold free characters, so a value such as "none" or "12" would pass needs_quotes
    // and lose its quotes. A raw value is hex behind a !raw tag and takes none.
    out.items.back().quote = (f.kind == kind_text || f.kind == kind_keys || f.kind == kind_keypad || f.kind == kind_dial) && !raw;
    if (f.kind == kind_keypad) {
        // Just the bytes at keypad_byte(r) are claimed, not f.size bytes from f.at; any other byte
        // near them is left to put_rest.
        for (int r = 0; r < kKeypadRows; ++r) cover(base + f.at + keypad_byte(r), 1);
    } else if (f.kind == kind_pair) {
        // The two bits lie in neighbouring bytes: a mask of 0x04 covers bit 2 of the first and,
        // shifted to 0x40, bit 6 of the next.
        cover(base + f.at, 1, f.mask);
        cover(base + f.at + 1, 1, uint8_t(f.mask << 4));
    } else {
        cover(base + f.at, f.size, f.mask);
    }
    // The symbol count lies outside the field's own run but is part of its value; left uncovered,
    // it would turn up a second time under "rest".
    if (f.kind == kind_dial) cover(base + f.at - kDialCountBefore, 1);
}

bool all_unset(const uint8_t* p, int n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == kUnset; });
}

// "G/C" of two bytes (1-based numbers, or 0-based ones shown 1-based)
// naming a channel that exists, or none for both unset; anything else,
// which no screen would have stored, is raw.
bool pair_readable(const Image& image, const uint8_t* g, const uint8_t* c, bool zero_based, std::string& text) {
    if (*g == kUnset && *c == kUnset) {
        text = "none";
        return true;
    }
    // Both forms are brought to 0-based here, so stored 0 and 4 with zero_based, or 1 and 5
    // without, both read "1/5". A 1-based 0 becomes -1 and must be refused before the casts to
    // uint8_t, which would wrap it to 255.
    const int gi = zero_based ? *g : *g - 1, ci = zero_based ? *c : *c - 1;
    if (gi < 0 || gi >= kMaxGroups || ci < 0 || ci >= kMaxChannels || !channel_exists(image, uint8_t(gi), uint8_t(ci))) return false;
    text = std::to_string(gi + 1) + "/" + std::to_string(ci + 1);
    return true;
}

void put_pair(Out& out, int depth, const char* key, uint16_t g_at, uint16_t c_at, bool zero_based, const std::string& where) {
    std::string text;
    const uint8_t* g = out.radio.image.bytes + g_at;
    const uint8_t* c = out.radio.image.bytes + c_at;
    if (pair_readable(out.radio.image, g, c, zero_based, text)) {
        out.value(depth, key, text, where);
    } else {
        // The two bytes need not be neighbours in the image, so the raw form joins them, group
        // first: group 0 and channel 5 give "00 05".
        const uint8_t both[2] = {*g, *c};
        out.value(depth, key, hex_text(both, 2), where, true);
    }
    cover(g_at, 1);
    cover(c_at, 1);
}

// A frequency pair (receive, transmit, their step codes) as the screens
// store it, each part raw where the screens could not have stored it.
// The step sets are the channel's own, or those of the test table.
// A channel's step codes are given only where they differ from what the
// screens store for its frequencies, so that a frequency changed in the
// text takes its own; the test table gives them all.
void put_pair_frequencies(Out& out, int depth, uint8_t* pair_rx_at, uint8_t* pair_tx_at, uint8_t* rx_step, uint8_t* tx_step,
                          const std::string& where, bool every_step, uint8_t rx_set = step_set_rx, uint8_t tx_set = step_set_tx) {
    struct Part {
        const char* key;
        const char* step_key;
        uint8_t* field;
        uint8_t* step;
        uint8_t set;
    };
    const Part parts[2] = {{"receive", "receive_step", pair_rx_at, rx_step, rx_set},
                           {"transmit", "transmit_step", pair_tx_at, tx_step, tx_set}};
    for (const Part& p : parts) {
        char text[kFrequencyText + 1];
        const bool unset = frequency_unset(p.field) != 0;
        // No screen stores a transmit frequency without a receive one.
        const bool alone = p.field == pair_tx_at && frequency_unset(pair_rx_at);
        // A set frequency is readable only if encoding its text again gives the same bytes and the
        // same step code, so the step takes part in the decision as well. An unset frequency
        // always counts as readable and is written as "none".
        const bool readable =
            unset || (!alone && format_frequency(p.field, text) && frequency_as_screens_store(out.radio, p.field, *p.step, p.set));
        if (unset) out.value(depth, p.key, "none", where);
        else if (readable) out.value(depth, p.key, text, where);
        else out.value(depth, p.key, hex_text(p.field, kFrequencySize), where, true);
        // The step can be left out where the frequency alone brings it back. That does not hold
        // for kSteps[0].code: frequency_as_screens_store has to tell the encoder that this code is
        // wanted, so the text must name it.
        const bool as_stored = (unset && *p.step == kUnset) || (readable && !unset && *p.step != kSteps[0].code);
        if (every_step || !as_stored) {
            // A step code is shown as its character only beside a readable, set frequency. Next to
            // an unset or raw one it goes out as hex, since there is no frequency to judge it by.
            if (*p.step == kUnset) out.value(depth, p.step_key, "none", where);
            else if (readable && !unset) out.value(depth, p.step_key, std::string(1, char(*p.step)), where);
            else out.value(depth, p.step_key, hex_text(p.step, 1), where, true);
        }
        cover(int(p.field - out.radio.image.bytes), kFrequencySize);
        cover(int(p.step - out.radio.image.bytes), 1);
    }
}

std::string group_where(int g) { return "group " + std::to_string(g); }
std::string channel_where(int g, int c) { return group_where(g) + " channel " + std::to_string(c); }

// Nothing is covered here because put_tables claims the tables whole. put_rest will therefore not
// pick these bytes up, and a missing "extra" has to mean that all n of them are unset.
void put_extra(Out& out, int depth, const uint8_t* p, int n, const std::string& where) {
    if (!all_unset(p, n)) out.value(depth, "extra", hex_text(p, n), where, true);
}

void put_tables(Out& out) {
    Image& image = out.radio.image;
    std::string reason;
    // With damaged tables the function returns before covering anything, so put_rest carries their
    // set bytes raw instead of the walk below following bad record numbers.
    if (!tables_sound(image, &reason)) {
        out.value(0, "tables_damaged", reason, "tables");
        return;
    }
    cover(kDirectory, kDirectory.size);
    cover(kGroupCounter, 1);
    cover(kChannelCounter, 1);
    cover(kEntryTable, kEntrySize * kMaxChannels);
    cover(kGroupTable, kGroupRecordSize * kMaxGroups);
    cover(kChannelTable, kChannelRecordSize * kMaxChannels);
    cover(kFlagBitmaps, kFlagBitmaps.size);

    // The bitmap bits of free records are left by deletions; when any is
    // clear the bitmaps are carried whole, the records' own bits on top.
    bool free_bits_set = true;
    for (int r = 0; r < kMaxChannels; ++r) {
        const bool group_free = all_unset(image.bytes + kGroupTable + kGroupRecordSize * r, 4);
        const bool channel_free = all_unset(image.bytes + kChannelTable + kChannelRecordSize * r, 4);
        // Record r has bit r % 8 of byte r / 8: record 13 is bit 5 of the bitmap's second byte.
        const auto bit = [&](uint16_t bitmap) { return (image.bytes[bitmap + r / 8] >> (r % 8)) & 1; };
        if ((group_free && !bit(kGroupFlags)) || (channel_free && !bit(kChannelFlags))) free_bits_set = false;
    }
    if (!free_bits_set) out.value(0, "flag_bitmaps", hex_text(image.run(kFlagBitmaps), kFlagBitmaps.size), "tables", true);

    out.section(0, "groups", "groups");
    int last_group = -1;
    const int n = existence_scan_limit(image);
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = image.bytes + kEntryTable + kEntrySize * i;
        if (e[entry_group] == kUnset) break;
        const int g = e[entry_group];
        const int c = e[entry_channel];
        // A group's heading is written when the number changes from the entry before, which counts
        // on the entries of one group standing together; scattered ones would open the same group
        // twice.
        if (g != last_group) {
            last_group = g;
            const std::string where = group_where(g);
            uint8_t* rec = image.bytes + kGroupTable + kGroupRecordSize * e[entry_group_record];
            out.value(1, "group", std::to_string(g), where, false, true);
            // The record's place comes from the entry and not from the group's number, so group 3
            // may lie in record 0. It is written out because the number does not tell it.
            out.value(2, "record", std::to_string(e[entry_group_record]), where);
            put_field(out, 2, *find_setting(group_settings(), "name"), uint16_t(rec - image.bytes), where);
            put_flag(out, 2, group_scan_flag(), group_flag(image, uint8_t(g - 1)), where);
            put_pair(out, 2, "reference", uint16_t(rec - image.bytes + group_ref_group),
                     uint16_t(rec - image.bytes + group_ref_channel), false, where);
            put_extra(out, 2, rec + kGroupExtraAt, kGroupRecordSize - kGroupExtraAt, where);
            out.section(2, "channels", where);
        }
        const std::string where = channel_where(g, c);
        uint8_t* rec = image.bytes + kChannelTable + kChannelRecordSize * e[entry_channel_record];
        const uint16_t at = uint16_t(rec - image.bytes);
        out.value(3, "channel", std::to_string(c), where, false, true);
        out.value(4, "record", std::to_string(e[entry_channel_record]), where);
        put_field(out, 4, channel_field("name"), at, where);
        put_pair_frequencies(out, 4, rec + channel_rx_freq, rec + channel_tx_freq, rec + channel_rx_step, rec + channel_tx_step,
                             where, false);
        put_field(out, 4, channel_field("receive_tone"), at, where);
        put_field(out, 4, channel_field("transmit_tone"), at, where);
        // No screen stores a transmit tone without a transmit frequency.
        if (Item& tone = out.items.back(); !tone.raw && frequency_unset(rec + channel_tx_freq) && tone.value != "none") {
            // This rewrites the item that put_field has just appended, so nothing may be added
            // between the transmit tone and this check. The bytes are covered already; only the
            // text changes.
            tone.raw = true;
            tone.quote = false;
            tone.value = raw_setting_text(channel_field("transmit_tone"), rec + channel_tx_tone);
        }
        const Setting& number = channel_field("number");
        // number_not_offered gives back a reason, so an empty string means that the number may be
        // shown by its setting. An unset byte is dealt with first and never reaches that check.
        if (rec[channel_number_byte] == kUnset) out.value(4, "number", "none", where);
        else if (number_not_offered(out.radio, rec[channel_number_byte]).empty()) put_field(out, 4, number, at, where);
        else out.value(4, "number", raw_setting_text(number, rec + channel_number_byte), where, true);
        for (const Setting& option : channel_options()) put_field(out, 4, option, at, where);
        put_flag(out, 4, scan_list_flag(), channel_flag(image, uint8_t(g - 1), uint8_t(c - 1)), where);
        uint8_t extra[kChannelRecordSize];
        // Two separate runs are joined into one hex string: a bytes from kChannelExtraA, then
        // everything from kChannelExtraB to the record's end. The four bytes before
        // kChannelExtraB, the sub value last among them, are not included, so whoever reads the
        // text back must split it at a.
        const int a = kChannelExtraB - kChannelExtraA - 4;  // bytes 26..29
        std::memcpy(extra, rec + kChannelExtraA, size_t(a));
        std::memcpy(extra + a, rec + kChannelExtraB, size_t(kChannelRecordSize - kChannelExtraB));
        put_extra(out, 4, extra, a + kChannelRecordSize - kChannelExtraB, where);
    }
}

// Each entry is listed, empty ones with "none", and always with its step codes, so an entry's
// number is also its position in the table.
void put_test_table(Out& out) {
    out.section(0, "test_frequencies", "test frequencies");
    for (int e = 0; e < kTestEntries; ++e) {
        uint8_t* p = out.radio.image.bytes + kTestTable + kPairSize * e;
        const std::string where = "test frequency " + std::to_string(e + 1);
        out.value(1, "entry", std::to_string(e + 1), where, false, true);
        put_pair_frequencies(out, 2, p + pair_rx, p + pair_tx, p + pair_rx_step, p + pair_tx_step, where, true, test_step_set(out.radio, step_set_rx),
                             test_step_set(out.radio, step_set_tx));
    }
}

// The header's copies of tone set 1 that differ from what the set gives.
void put_tone_set_copies(Out& out, const std::string& where) {
    uint8_t derived[kToneCopyBytes];
    first_tone_set_copy(out.radio.image, derived);
    const uint8_t* held = out.radio.image.bytes + kToneCopyFirst;
    for (const Setting& f : tone_set_copies()) {
        bool differs = false;
        // Only the bits under the mask count. With mask 0x0F, held 0x3A and derived 0x5A differ in
        // 0x60, which belongs to other fields, so this copy is taken as equal.
        for (int i = 0; i < f.size; ++i)
            differs = differs || ((held[f.at - kToneCopyFirst + i] ^ derived[f.at - kToneCopyFirst + i]) & f.mask) != 0;
        // An equal copy gets no item but must still be covered, or put_rest would write its bytes
        // out.
        if (differs) put_field(out, 1, f, 0, where);
        else cover(f.at, f.size, f.mask);
    }
}

// Bits no field owns that are not unset; a byte that fields own in part is
// carried with their bits set, so that only its own bits ever differ.
void put_rest(Out& out) {
    bool opened = false;
    uint8_t loose_bytes[kImageSize];
    // Copied first, so that the loop runs over two arrays the compiler
    // knows apart and takes whole words at a time.
    std::memcpy(loose_bytes, out.radio.image.bytes, kImageSize);
    // Covered bits are forced to one, which works because an unset byte is all ones. With 0x0F
    // covered, 0xF2 becomes 0xFF and is dropped, while 0x12 becomes 0x1F and is carried.
    for (int k = 0; k < kImageSize; ++k) loose_bytes[k] = uint8_t(loose_bytes[k] | g_covered[k]);
    for (int i = 0; i < kImageSize;) {
        const auto loose = [&](int k) { return loose_bytes[k] != kUnset; };
        if (!loose(i)) {
            ++i;
            continue;
        }
        // The run is extended as far as loose bytes follow each other, so each stretch becomes one
        // entry with its start address and its bytes.
        int j = i;
        while (j < kImageSize && loose(j)) ++j;
        if (!opened) out.section(0, "rest", "rest");
        opened = true;
        char at[16];
        std::snprintf(at, sizeof at, "0x%04X", i);
        out.value(1, "at", at, "rest", false, true);
        out.value(2, "bytes", hex_text(loose_bytes + i, j - i), std::string("rest at ") + at, true);
        i = j;
    }
}

std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') q += '\\';
        q += ch;
    }
    return q + "\"";
}

// Scalars that YAML would read as something other than the plain text.
bool needs_quotes(const std::string& s) {
    // A bare empty value would be read as null, not as an empty string.
    if (s.empty()) return true;
    if (s.find_first_of(":#'\"{}[],&*!|>%@`") != std::string::npos) return true;
    // Spaces at the ends would be trimmed from a plain scalar, and a leading dash or question mark
    // can start a list element or a mapping key.
    return s.front() == ' ' || s.back() == ' ' || s.front() == '-' || s.front() == '?';
}

}  // namespace

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string cut_text(const std::string& text, size_t shown) {
    const size_t n = character_count(text);
    // Text up to half as long again as the limit is left whole: with shown at 40, 60 characters
    // stay and 61 are cut to 40.
    if (n <= shown + shown / 2) return text;
    size_t at = 0;
    // Stops at the first byte of character number shown + 1. UTF-8 continuation bytes are passed
    // over uncounted, so a character of several bytes is never split.
    for (size_t counted = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && counted++ == shown) break;
    return text.substr(0, at) + "... (" + std::to_string(n) + " characters)";
}

std::string value_cut_in(std::string message, const std::string& value) {
    const std::string cut = cut_text(value);
    // An empty or short value comes back from cut_text unchanged and skips the loop; searching for
    // an empty string would otherwise match at every position. The search goes on behind each
    // replacement, so text just put in is not searched again.
    if (cut.size() != value.size())
        for (size_t at = message.find(value); at != std::string::npos; at = message.find(value, at + cut.size()))
            message.replace(at, value.size(), cut);
    return cut_text(message, kMessageShown);
}

// out must have room for kHeaderSize bytes. The signature fills bytes 0 to 9, the version 10 to 14
// without its terminating zero, and the image's own model block starts at 15; the rest is unset. A
// header naming another model than the image is thus not standard.
void standard_header(const Image& image, uint8_t* out) {
    std::memset(out, kUnset, kHeaderSize);
    std::memcpy(out, kSignature, sizeof kSignature);
    std::memcpy(out + kVersionAt, "V0301", 5);
    std::memcpy(out + kModelFieldAt, image.run(kModelBlock), kModelBlockSize);
}

bool frequency_as_screens_store(const RadioView& r, const uint8_t* field, uint8_t step, uint8_t step_set) {
    char text[kFrequencyText + 1];
    if (!format_frequency(field, text)) return false;
    const double mhz = decimal_value(text);
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    if (mhz < b.low || mhz > b.high) return false;
    uint8_t again[kFrequencySize];
    const uint8_t code = encode_frequency(r.image, text, step_set, again, step == kSteps[0].code);
    // A code of 0 counts as failure. Comparing the bytes too catches fields that decode to a valid
    // frequency but are not the form the encoder writes.
    return code != 0 && code == step && std::memcmp(again, field, kFrequencySize) == 0;
}

std::vector<Item> outline(const RadioView& r, const FileExtras& extras) {
    std::vector<Item> items;
    items.reserve(2048);
    Out out{items, r};
    derive_model_flags(r);
    // The map outlives the call, so marks left by an earlier outline would hide loose bytes of
    // this image. Being shared, it also allows only one outline at a time.
    std::memset(g_covered, 0, sizeof g_covered);
    out.value(0, "base", "blank", "file");
    uint8_t header[kHeaderSize];
    standard_header(r.image, header);
    if (std::memcmp(header, extras.header, kHeaderSize) == 0) out.value(0, "header", "standard", "file");
    else out.value(0, "header", hex_text(extras.header, kHeaderSize), "file", true);
    if (!extras.trailer.empty()) out.value(0, "trailer", hex_text(extras.trailer.data(), int(extras.trailer.size())), "file", true);

    for (const Section& s : catalogue_sections()) {
        // This section is held back until after the test table. The loop near the end picks it by
        // the same key, so both tests must change together or it is written twice or not at all.
        if (std::strcmp(s.key, "mode_name") == 0) continue;
        out.section(0, s.key, s.where);
        for (const Setting& f : s.settings) {
            put_field(out, 1, f, 0, s.where);
            // What the model does not offer goes out as it is stored.
            Item& it = out.items.back();
            // put_field has already covered the bits, so only the item's form changes here, from
            // readable to stored.
            if (!it.raw && !not_offered(r, f).empty()) {
                it.raw = true;
                it.quote = false;
                it.value = raw_setting_text(f, r.image.bytes + f.at);
            }
        }
        // The copies are written at depth 1 and so belong to the section opened last; they have to
        // follow the header options before another section starts.
        if (std::strcmp(s.key, "header_options") == 0) put_tone_set_copies(out, s.where);
    }
    for (const RecordList& l : catalogue_record_lists()) {
        out.section(0, l.key, l.where);
        const bool dial = std::strcmp(l.key, "dial_memory") == 0;
        for (int n = 0; n < l.count; ++n) {
            const std::string where = std::string(l.where) + " " + std::to_string(n + 1);
            const uint16_t base = uint16_t(l.base + l.size * n);
            out.value(1, "entry", std::to_string(n + 1), where, false, true);
            for (const Setting& f : l.settings) {
                // The used byte follows the name and number unless damaged.
                if (dial && f.at == dial_used && r.image.bytes[base + dial_used] == dial_used_value(r.image, n)) cover(base + f.at, 1);
                else put_field(out, 2, f, base, where);
            }
        }
    }
    out.section(0, "marks", "marks");
    // The two marks store 0-based numbers and the default channel 1-based ones, hence the
    // differing flag; the text is 1-based for all three.
    put_pair(out, 1, "first_mark", kFirstMarkGroup, kFirstMarkChannel, true, "marks");
    put_pair(out, 1, "second_mark", kSecondMarkGroup, kSecondMarkChannel, true, "marks");
    put_pair(out, 1, "default_channel", kDefaultGroup, kDefaultChannel, false, "marks");
    put_tables(out);
    put_test_table(out);
    for (const Section& s : catalogue_sections()) {
        if (std::strcmp(s.key, "mode_name") != 0) continue;
        out.section(0, s.key, s.where);
        for (const Setting& f : s.settings) put_field(out, 1, f, 0, s.where);
    }
    put_rest(out);
    return items;
}

// Each item gives exactly one line, so item k stands on line k + 1. set_command relies on this to
// trace an error's line back to its assignment, and a value must therefore never contain a line
// break.
std::string yaml_of(const std::vector<Item>& items) {
    std::string s;
    s.reserve(items.size() * 32);
    for (const Item& it : items) {
        // Two spaces a level match the width of "- ", so the keys one level below a list element
        // line up with its first key, as YAML requires of one mapping.
        s.append(size_t(2 * it.depth), ' ');
        if (it.item) s += "- ";
        s += it.key;
        s += ':';
        if (!it.section) {
            s += ' ';
            // raw is tested before quote, so the !raw tag always stands outside any quotes.
            if (it.raw) s += "!raw " + it.value;
            else if (it.quote || needs_quotes(it.value)) s += quoted(it.value);
            else s += it.value;
        }
        s += '\n';
    }
    return s;
}

}  // namespace vrd::tool
