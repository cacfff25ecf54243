// The image built back from its text: the base (every byte unset, or a
// model's defaults), the loose bytes, the fields of each section, then
// the groups and channels through the core's table operations and the
// frequencies and tones through its rules, so that the text can hold
// nothing that the screens would not have stored.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "data/derived.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "radio/setting_codec.h"
#include "radio/tone.h"
#include "tool/image_text.h"
#include "tool/new_image.h"

namespace vrd::tool {
namespace {

// Carried through the whole build. Errors pile up in the caller's list, and the view, though
// const, refers to image bytes that the functions below write through it, so a value stored early
// can be read back by a later check.
struct Ctx {
    std::vector<TextError>& errors;
    // A long value is told by its start, wherever the message echoes it.
    const RadioView& r;  // the image being built
    void fail(const YAML::Node& at, const std::string& message) {
        const YAML::Mark m = at.Mark();
        errors.push_back({m.line + 1, m.column + 1, at.IsScalar() ? value_cut_in(message, at.Scalar()) : cut_text(message, kMessageShown)});
    }
};

// A quoted value that has no closing quote on its line: the parser would
// run it on over the lines below.
bool quote_unclosed(const std::string_view line, size_t at) {
    // at must be the index of the opening quote; whichever sign stands there is the one that has
    // to close.
    const char q = line[at];
    for (size_t i = at + 1; i < line.size(); ++i) {
        // Steps over an escaped character so that it does not count as the closing quote: a
        // backslash pair between double quotes, a doubled quote between single ones. In 'it'' the
        // last two signs are such a pair, so the value is still open at the end of the line.
        if (q == '"' && line[i] == '\\') ++i;
        else if (q == '\'' && line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'') ++i;
        else if (line[i] == q) return false;
    }
    // A value that YAML would allow to close on a later line is refused too.
    return true;
}

// Looks at the source line itself, since the parsed scalar no longer shows whether it was quoted.
void check_quote(Ctx& ctx, const YAML::Node& n, const std::vector<std::string_view>& lines) {
    const YAML::Mark m = n.Mark();
    // Negative marks are turned away before the casts to size_t, which would make them huge
    // indexes.
    if (!n.IsScalar() || m.line < 0 || size_t(m.line) >= lines.size() || m.column < 0) return;
    const std::string_view line = lines[size_t(m.line)];
    const size_t at = size_t(m.column);
    // The column can lie at the end of the line for an empty value. A plain scalar starts with
    // another character and is passed over.
    if (at < line.size() && (line[at] == '"' || line[at] == '\'') && quote_unclosed(line, at))
        ctx.fail(n, std::string("unterminated quote: the value has no closing ") + line[at] + " on its line");
}

// What the parser lets pass: a key given twice in one map (it would keep
// the first silently) and a quote left open.
void check_structure(Ctx& ctx, const YAML::Node& n, const std::vector<std::string_view>& lines) {
    // Goes down the whole tree; keys are checked for quotes as well as values. Iterating a map
    // yields both pairs of a doubled key, where a lookup by key would stop at the first.
    if (n.IsMap()) {
        // One per map, so that the same key in two channels is no double.
        std::map<std::string, int> seen;
        for (const auto& kv : n) {
            check_quote(ctx, kv.first, lines);
            if (kv.first.IsScalar()) {
                const auto [it, fresh] = seen.emplace(kv.first.Scalar(), kv.first.Mark().line + 1);
                if (!fresh)
                    ctx.fail(kv.first, "\"" + kv.first.Scalar() + "\" is given twice (first on line " + std::to_string(it->second) + ")");
            }
            check_structure(ctx, kv.second, lines);
        }
    } else if (n.IsSequence()) {
        for (const YAML::Node& e : n) check_structure(ctx, e, lines);
    } else {
        check_quote(ctx, n, lines);
    }
}

// The lines are views into text, which must outlive them. A final line break yields one more,
// empty line ("a\n" gives "a" and ""), and an empty text gives one empty line, so that parser line
// numbers serve as indexes.
std::vector<std::string_view> lines_of(const std::string& text) {
    std::vector<std::string_view> lines;
    size_t from = 0;
    while (from <= text.size()) {
        // Without a further line break find gives npos, which min turns into the end of the text;
        // from then passes the size and the loop ends.
        const size_t end = std::min(text.find('\n', from), text.size());
        lines.emplace_back(text.data() + from, end - from);
        from = end + 1;
    }
    return lines;
}

// The tag marks a value given as hex bytes instead of in its readable form. Several checks below
// apply to readable values alone and ask this first.
bool is_raw(const YAML::Node& n) { return n.Tag() == "!raw"; }

// The scalar of a node, or false with an error.
bool scalar(Ctx& ctx, const YAML::Node& n, const std::string& key, std::string& out) {
    // A key with nothing after it is null to the parser, not a scalar, and is refused here; out is
    // then left as it was.
    if (!n.IsScalar()) {
        ctx.fail(n, key + ": expects a single value");
        return false;
    }
    out = n.Scalar();
    return true;
}

// Bounds are inclusive. On false v may already hold the refused number, so it counts only after
// true.
bool number_in(Ctx& ctx, const YAML::Node& n, const std::string& key, long low, long high, long& v) {
    std::string s;
    if (!scalar(ctx, n, key, s)) return false;
    // The order matters: v is compared only once parse_number has filled it.
    if (is_raw(n) || !parse_number(s, v) || v < low || v > high) {
        ctx.fail(n, key + ": \"" + s + "\" is no number from " + std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    return true;
}

// Unlike expect_list, this refuses a key with nothing after it.
bool expect_map(Ctx& ctx, const YAML::Node& n, const std::string& key) {
    if (n.IsMap()) return true;
    ctx.fail(n, key + ": expects fields (key: value)");
    return false;
}

// An empty list reads as no value at all.
bool expect_list(Ctx& ctx, const YAML::Node& n, const std::string& key) {
    if (n.IsSequence()) return true;
    // False without an error: the caller just skips the key, as if the text did not have it.
    if (n.IsNull()) return false;
    ctx.fail(n, key + ": expects a list (- ...)");
    return false;
}

// Every key of a map is one of the known ones.
void known_keys(Ctx& ctx, const YAML::Node& map, const std::set<std::string>& known, const std::string& where) {
    // Each unknown key gets an error of its own and the caller goes on, so that one run tells them
    // together.
    for (const auto& kv : map) {
        const std::string k = kv.first.Scalar();
        if (!known.count(k)) ctx.fail(kv.first, "unknown field \"" + k + "\" in " + where);
    }
}

// The result is dereferenced as it is: name must be one that channel_settings holds.
const Setting& channel_field(const char* name) { return *find_setting(channel_settings(), name); }

// f.at counts from base: callers pass a record's offset for a field of a record, and 0 for a
// section, whose fields then lie at their place in the image itself.
void store(Ctx& ctx, const Setting& f, uint16_t base, const YAML::Node& n) {
    std::string s;
    if (!scalar(ctx, n, f.name, s)) return;
    const std::string err = store_setting(ctx.r, f, ctx.r.image.bytes + base + f.at, s, is_raw(n));
    if (!err.empty()) ctx.fail(n, std::string(f.name) + ": " + err);
}

// Stores in the order of the settings table, not that of the text, and leaves a field the map
// lacks at what the image already holds. also names keys that are accepted here but stored by the
// caller.
void store_fields(Ctx& ctx, const YAML::Node& map, std::span<const Setting> fields, uint16_t base, const std::string& where,
                  std::set<std::string> also = {}) {
    for (const Setting& f : fields) also.insert(f.name);
    known_keys(ctx, map, also, where);
    for (const Setting& f : fields)
        if (map[f.name]) store(ctx, f, base, map[f.name]);
}

// For bytes that have no readable form: a value without the !raw tag is refused even if it looks
// like hex. There must be room for size bytes at the target.
void store_raw(Ctx& ctx, const YAML::Node& n, const std::string& key, uint8_t* at, int size) {
    std::string s;
    if (!scalar(ctx, n, key, s)) return;
    if (!is_raw(n) || !parse_hex(s, at, size))
        ctx.fail(n, key + ": expects " + std::to_string(size) + " hex bytes (!raw 41 42 ...)");
}

// Five decimals, the 10 Hz that the radio's field resolves: 146.52 becomes 146.52000.
std::string mhz(double v) {
    char t[24];
    std::snprintf(t, sizeof t, "%.5f", v);
    return t;
}

// One frequency and its step code, as the screens store them.
void store_frequency_part(Ctx& ctx, const YAML::Node& map, const char* key, const char* step_key, uint8_t* field, uint8_t* step,
                          uint8_t set, bool receive_set) {
    // The map is const, so looking up a missing key gives a node that tests false and adds nothing
    // to the map.
    const YAML::Node f = map[key];
    const YAML::Node st = map[step_key];
    std::string text, step_text;
    // Read before anything is written: a step of the wrong shape leaves both the frequency and the
    // step byte alone.
    if (st && !scalar(ctx, st, step_key, step_text)) return;
    // A raw step is stored even without a frequency, and the branches below then leave it in place
    // of the code they would set.
    if (st && is_raw(st)) store_raw(ctx, st, step_key, step, 1);
    if (!f) return;
    if (!scalar(ctx, f, key, text)) return;
    // Raw bytes go in without the band and step checks, and no step code is worked out from them.
    if (is_raw(f)) {
        store_raw(ctx, f, key, field, kFrequencySize);
        return;
    }
    // Clears the field, and the step byte with it unless that was given raw. A readable step
    // beside it may only be "none".
    if (text == "none") {
        std::memset(field, kUnset, kFrequencySize);
        if (!st) *step = kUnset;
        else if (!is_raw(st) && step_text != "none") ctx.fail(st, std::string(step_key) + ": a step code needs a frequency");
        else if (!is_raw(st)) *step = kUnset;
        return;
    }
    // Tested after raw and "none", which a channel without a receive frequency may still have.
    if (!receive_set) {
        ctx.fail(f, std::string(key) + ": a transmit frequency needs a receive frequency");
        return;
    }
    // A step code of the finest step asks for it, as the step word would.
    const bool finest = ctx.r.step_option || (st && !is_raw(st) && step_text.size() == 1 && step_text[0] == kSteps[0].code);
    uint8_t code = 0;
    // Writes field only on success; code comes back as the step code that belongs to the
    // frequency.
    const std::string err = store_typed_frequency(ctx.r, text, set, field, code, finest);
    if (!err.empty()) {
        ctx.fail(f, std::string(key) + ": " + err);
        return;
    }
    // A readable step code is a check, not a choice: it must equal the code just worked out. With
    // no step given that code is stored, and a raw one stays as written above.
    if (st && !is_raw(st)) {
        if (step_text.size() != 1 || step_text[0] != char(code))
            ctx.fail(st, std::string(step_key) + ": step code \"" + step_text + "\" does not fit " + text +
                             " MHz (the screens store \"" + std::string(1, char(code)) + "\")");
        else *step = code;
    } else if (!st) {
        *step = code;
    }
}

// The step sets are the channel's own, or those of the test table.
void store_pair(Ctx& ctx, const YAML::Node& map, uint8_t* rx, uint8_t* tx, uint8_t* rx_step, uint8_t* tx_step, uint8_t rx_set = step_set_rx,
                uint8_t tx_set = step_set_tx) {
    // The count of errors before the receive half, to tell afterwards whether that half added one.
    const size_t told = ctx.errors.size();
    store_frequency_part(ctx, map, "receive", "receive_step", rx, rx_step, rx_set, true);
    // A refused receive frequency is told once; its transmit frequency is
    // not also refused for the want of it.
    const bool rx_refused = ctx.errors.size() > told && map["receive"];
    // Must follow the receive half, whose stored bytes frequency_unset reads. When the text gives
    // no receive frequency, what the field held before decides.
    store_frequency_part(ctx, map, "transmit", "transmit_step", tx, tx_step, tx_set, rx_refused || !frequency_unset(rx));
}

// "G/C" or none into two bytes; zero_based marks hold 0-based numbers.
// Called once every channel is in place: a readable reference names a
// channel that exists.
void store_reference(Ctx& ctx, const YAML::Node& n, const std::string& key, uint8_t* g, uint8_t* c, bool zero_based) {
    // On an error both bytes keep what they held.
    std::string s;
    if (!scalar(ctx, n, key, s)) return;
    // Raw bytes are taken as they stand: neither shifted nor checked against the channels that
    // exist.
    if (is_raw(n)) {
        uint8_t both[2];
        if (!parse_hex(s, both, 2)) return ctx.fail(n, key + ": expects 2 hex bytes");
        *g = both[0];
        *c = both[1];
        return;
    }
    if (s == "none") {
        *g = *c = kUnset;
        return;
    }
    // The missing slash is tested first below: npos + 1 wraps to 0, and the second substr would
    // then read the whole string as the channel.
    const size_t slash = s.find('/');
    long gv = 0, cv = 0;
    if (slash == std::string::npos || !parse_number(s.substr(0, slash), gv) || gv < 1 || gv > kMaxGroups ||
        !parse_number(s.substr(slash + 1), cv) || cv < 1 || cv > kMaxChannels)
        return ctx.fail(n, key + ": \"" + s + "\" is no group/channel (\"2/5\", none)");
    // The table functions count groups and channels from 0, the text from 1.
    if (!channel_exists(ctx.r.image, uint8_t(gv - 1), uint8_t(cv - 1)))
        return ctx.fail(n, key + ": group " + std::to_string(gv) + " channel " + std::to_string(cv) + " does not exist");
    // "2/5" is stored as the bytes 1 and 4 for a zero-based mark, and as 2 and 5 otherwise.
    const int shift = zero_based ? 1 : 0;
    *g = uint8_t(gv - shift);
    *c = uint8_t(cv - shift);
}

// One hex string fills two separate stretches of a record: the first a_size bytes go to a, the
// rest to b, which is null where there is only one stretch. The two sizes together must fit the 64
// bytes of the buffer.
void store_extra(Ctx& ctx, const YAML::Node& n, uint8_t* a, int a_size, uint8_t* b, int b_size) {
    uint8_t bytes[64];
    store_raw(ctx, n, "extra", bytes, a_size + b_size);
    std::memcpy(a, bytes, size_t(a_size));
    if (b) std::memcpy(b, bytes + a_size, size_t(b_size));
}

// A bit of the flag bitmaps by its screen name, or as the number 0 or 1
// that an earlier text gave as "flag"; false when neither is given.
bool flag_of(Ctx& ctx, const YAML::Node& map, const Setting& f, long& bit) {
    // "flag" wins when both forms are given. With neither, bit is not touched, so the caller's
    // starting value is the default.
    if (map["flag"]) return number_in(ctx, map["flag"], "flag", 0, 1, bit);
    if (!map[f.name]) return false;
    std::string s;
    if (!scalar(ctx, map[f.name], f.name, s)) return false;
    // The setting is decoded into a local byte because the flag has no place in the record; the
    // caller puts the bit into the bitmaps through channel_flag or group_flag.
    uint8_t byte = 0;
    if (const std::string err = store_setting(ctx.r, f, &byte, s, is_raw(map[f.name])); !err.empty()) {
        ctx.fail(map[f.name], std::string(f.name) + ": " + err);
        return false;
    }
    bit = byte & 1;
    return true;
}

// The records the text names, each by the first line that names it; a
// channel or group without a record takes the lowest free one that no
// line names, as the screens would give it.
struct Claims {
    std::map<long, int> group_records, channel_records;  // record -> line
};

// Says nothing about a record it cannot read and gives -1: the storing functions check the same
// node again and tell the error there.
long record_of(const YAML::Node& n) {
    long v = -1;
    if (n["record"] && n["record"].IsScalar() && !is_raw(n["record"]) && parse_number(n["record"].Scalar(), v)) return v;
    return -1;
}

// Runs before anything is stored, so that a record picked automatically avoids those named further
// down. With an empty table, a first group without a record and a second naming record 0, the
// first takes record 1.
Claims claims_of(const YAML::Node& groups) {
    Claims k;
    if (!groups.IsSequence()) return k;
    for (const YAML::Node& gn : groups) {
        if (!gn.IsMap()) continue;
        // emplace keeps the first line that names a record, which record_claimed_elsewhere relies
        // on.
        if (const long r = record_of(gn); r >= 0) k.group_records.emplace(r, gn["record"].Mark().line + 1);
        if (!gn["channels"] || !gn["channels"].IsSequence()) continue;
        for (const YAML::Node& ch : gn["channels"])
            if (ch.IsMap())
                if (const long r = record_of(ch); r >= 0) k.channel_records.emplace(r, ch["record"].Mark().line + 1);
    }
    return k;
}

// Gives -1 when no record is left. A claimed record is skipped even while it is still free, as the
// line that names it may come later.
int lowest_unclaimed(const Image& image, uint16_t table, int size, const std::map<long, int>& claimed) {
    for (int r = 0; r < kMaxChannels; ++r) {
        // A record counts as free when its first four bytes are all unset.
        const uint8_t* p = image.bytes + table + size * r;
        if (p[0] == kUnset && p[1] == kUnset && p[2] == kUnset && p[3] == kUnset && !claimed.count(r)) return r;
    }
    return -1;
}

// A record the text names on another line than its first is in use there.
bool record_claimed_elsewhere(Ctx& ctx, const YAML::Node& n, const std::map<long, int>& claimed, long rec, const std::string& here) {
    // Finding its own line means that this node is the claimant. It reads n["record"], so call it
    // only for a record that the text gave.
    const auto it = claimed.find(rec);
    const int line = n["record"].Mark().line + 1;
    if (it == claimed.end() || it->second == line) return false;
    ctx.fail(n["record"], here + ": record " + std::to_string(rec) + " is given on line " + std::to_string(it->second) + " already");
    return true;
}


// Checks the numbers, links the channel to a record, fills in the defaults and then lays the
// text's values over them. A return before the link leaves the channel out; an error after it
// leaves the channel in place and goes on, so that its other fields are checked too.
void store_channel(Ctx& ctx, const YAML::Node& ch, int g, int group_rec, const Claims& claims, const std::string& where) {
    if (!expect_map(ctx, ch, where)) return;
    std::set<std::string> known = {"channel", "record", "receive", "receive_step", "transmit", "transmit_step", "flag", "extra",
                                   scan_list_flag().name};
    for (const Setting& f : channel_settings()) known.insert(f.name);
    known_keys(ctx, ch, known, where);
    // -1 stands for a record that the text does not give.
    long c = 0, rec = -1;
    if (!ch["channel"]) return ctx.fail(ch, where + ": a channel needs its number (channel: N)");
    if (!number_in(ctx, ch["channel"], "channel", 1, kMaxChannels, c)) return;
    if (ch["record"] && !number_in(ctx, ch["record"], "record", 0, kMaxChannels - 1, rec)) return;
    const std::string here = "group " + std::to_string(g) + " channel " + std::to_string(c);
    if (channel_exists(ctx.r.image, uint8_t(g - 1), uint8_t(c - 1))) return ctx.fail(ch["channel"], here + " is given twice");
    if (total_channels(ctx.r.image) >= kMaxChannels) return ctx.fail(ch["channel"], here + ": the radio holds at most 250 channels");
    if (rec >= 0 && record_claimed_elsewhere(ctx, ch, claims.channel_records, rec, here)) return;
    // Comes after the check of a named record, and may give -1 when the table is full.
    if (rec < 0) rec = lowest_unclaimed(ctx.r.image, kChannelTable, kChannelRecordSize, claims.channel_records);
    // Any result but 0 leaves the channel out. The error points at the record if the text names
    // one, else at the channel's number.
    if (add_channel_in(ctx.r.image, uint8_t(g - 1), uint8_t(c - 1), group_rec, int(rec)) != 0)
        return ctx.fail(ch["record"] ? ch["record"] : ch["channel"], here + ": no free record is left for it");
    // Looked up only now, as the channel has its record since add_channel_in. r serves for direct
    // access to the bytes and at, the same place as an offset, for store.
    uint8_t* r = ctx.r.image.bytes + channel_record_offset(ctx.r.image, uint8_t(g - 1), uint8_t(c - 1));
    const uint16_t at = uint16_t(r - ctx.r.image.bytes);
    // The screens' names, which the text's own replace.
    new_channel_defaults(ctx.r.image, uint8_t(g - 1), uint8_t(c - 1), true);
    if (ch["name"]) store(ctx, channel_field("name"), at, ch["name"]);
    // Before the tones: the check of the transmit tone below reads the transmit frequency stored
    // here.
    store_pair(ctx, ch, r + channel_rx_freq, r + channel_tx_freq, r + channel_rx_step, r + channel_tx_step);
    if (ch["receive_tone"]) store(ctx, channel_field("receive_tone"), at, ch["receive_tone"]);
    if (const YAML::Node tone = ch["transmit_tone"]) {
        store(ctx, channel_field("transmit_tone"), at, tone);
        // The word lies low byte first: the bytes 34 12 (hex) make 1234. It is read back from the
        // record, so the check sees the value as stored; two different words both mean no tone.
        const uint16_t word = uint16_t(r[channel_tx_tone] | r[channel_tx_tone + 1] << 8);
        if (!is_raw(tone) && frequency_unset(r + channel_tx_freq) && word != kToneNone && word != kToneNoneAlt)
            ctx.fail(tone, "transmit_tone: a transmit tone needs a transmit frequency, as on the list screen");
    }
    if (const YAML::Node number = ch["number"]) {
        // A raw value always goes through store, so that its bytes are kept as given.
        const bool typed = !is_raw(number) && number.IsScalar();
        // As the detail screen takes it, 0 is no number.
        if (typed && (number.Scalar() == "none" || number.Scalar() == "0")) r[channel_number_byte] = kUnset;
        else store(ctx, channel_field("number"), at, number);
        // Asks about the byte now in the record, whichever branch above wrote it. A raw number is
        // let through even if the model does not offer it.
        if (const std::string why = number_not_offered(ctx.r, r[channel_number_byte]); !why.empty() && !is_raw(number))
            ctx.fail(number, "number: " + std::to_string(r[channel_number_byte]) + " is " + why + " (" + model_label(ctx.r) + ")");
    }
    // The whole bytes an earlier text gave, then the options by name.
    for (const Setting& f : earlier_channel_bytes())
        if (ch[f.name]) store(ctx, f, at, ch[f.name]);
    for (const Setting& f : channel_options())
        if (ch[f.name]) store(ctx, f, at, ch[f.name]);
    long flag = 1;  // a new channel's bit, as the screens set it
    // The result is not needed: without a flag in the text the 1 above stands.
    flag_of(ctx, ch, scan_list_flag(), flag);
    // Written for each channel, given or not, so it replaces the bit that flag_bitmaps may have
    // brought in for it.
    channel_flag(ctx.r.image, uint8_t(g - 1), uint8_t(c - 1), flag ? flag_set : flag_clear);
    const int a = 4;  // the bytes between the tones and the number byte
    // The string covers the four bytes after the two of the transmit tone and then all that
    // follows the sub value up to the record's end; the bytes between have fields of their own.
    if (ch["extra"])
        store_extra(ctx, ch["extra"], r + channel_tx_tone + 2, a, r + channel_sub_value + 1, kChannelRecordSize - channel_sub_value - 1);
}

// Works in two passes after collecting the claims: groups with their channels first, references
// last. A group that is refused is skipped with its channels, and the others are still stored.
void store_groups(Ctx& ctx, const YAML::Node& groups) {
    if (!expect_list(ctx, groups, "groups")) return;
    const Claims claims = claims_of(groups);
    // References may name channels of later groups.
    std::vector<std::pair<long, YAML::Node>> references;
    for (const YAML::Node& gn : groups) {
        if (!expect_map(ctx, gn, "groups")) continue;
        known_keys(ctx, gn, {"group", "record", "name", "flag", group_scan_flag().name, "reference", "extra", "channels"}, "a group");
        long g = 0, rec = -1;
        if (!gn["group"]) {
            ctx.fail(gn, "a group needs its number (group: N)");
            continue;
        }
        if (!number_in(ctx, gn["group"], "group", 1, kMaxGroups, g)) continue;
        if (gn["record"] && !number_in(ctx, gn["record"], "record", 0, kMaxGroups - 1, rec)) continue;
        const std::string where = "group " + std::to_string(g);
        if (group_exists(ctx.r.image, uint8_t(g - 1))) {
            ctx.fail(gn["group"], where + " is given twice");
            continue;
        }
        const YAML::Node chans = gn["channels"];
        // Refused before any record is picked, as a group comes into being only through a channel
        // added to it.
        if (!chans || !chans.IsSequence() || chans.size() == 0) {
            ctx.fail(gn["group"], where + " has no channels: a group exists only with one at least");
            continue;
        }
        if (rec >= 0 && record_claimed_elsewhere(ctx, gn, claims.group_records, rec, where)) continue;
        // Picked once per group and handed to each of its channels.
        if (rec < 0) rec = lowest_unclaimed(ctx.r.image, kGroupTable, kGroupRecordSize, claims.group_records);
        for (const YAML::Node& ch : chans) store_channel(ctx, ch, int(g), int(rec), claims, where);
        // Only now can the group have a record. The offset is 0 when none of its channels was
        // accepted; those errors are told already, so its other fields are skipped without
        // another.
        const uint16_t at = group_record_offset(ctx.r.image, uint8_t(g - 1));
        if (at == 0) continue;
        uint8_t* r = ctx.r.image.bytes + at;
        if (gn["name"]) store(ctx, *find_setting(group_settings(), "name"), at, gn["name"]);
        long flag = 0;
        // Unlike a channel's bit, the group's is written only when the text gives it; otherwise
        // the one from the base or flag_bitmaps stays.
        if (flag_of(ctx, gn, group_scan_flag(), flag)) group_flag(ctx.r.image, uint8_t(g - 1), flag ? flag_set : flag_clear);
        if (gn["reference"]) references.emplace_back(g, gn["reference"]);
        if (gn["extra"])
            store_extra(ctx, gn["extra"], r + group_ref_channel + 1, kGroupRecordSize - group_ref_channel - 1, nullptr, 0);
    }
    // By now the channels of each group are in the tables, so group 1 may refer to one in group 3.
    // The reference is stored counting from 1.
    for (const auto& [g, node] : references) {
        const uint16_t at = group_record_offset(ctx.r.image, uint8_t(g - 1));
        if (at == 0) continue;
        uint8_t* r = ctx.r.image.bytes + at;
        store_reference(ctx, node, "reference", r + group_ref_group, r + group_ref_channel, false);
    }
}

// Elements may come in any order and leave gaps: each names its entry, and entries that are not
// named keep what the image holds.
void store_record_list(Ctx& ctx, const RecordList& l, const YAML::Node& list) {
    if (!expect_list(ctx, list, l.key)) return;
    for (const YAML::Node& e : list) {
        if (!expect_map(ctx, e, l.key)) continue;
        long n = 0;
        if (!e["entry"]) {
            ctx.fail(e, std::string(l.key) + ": each element needs its number (entry: N)");
            continue;
        }
        if (!number_in(ctx, e["entry"], "entry", 1, l.count, n)) continue;
        // Entry 1 lies at the list's base, entry 3 two record sizes after it.
        store_fields(ctx, e, l.settings, uint16_t(l.base + l.size * (n - 1)), std::string(l.where) + " " + std::to_string(n),
                     {"entry"});
        // What the screens set along with these values, as they set it.
        if (std::strcmp(l.key, "dial_memory") == 0 && !e["used"]) mark_dial_used(ctx.r.image, int(n - 1));
        // Tone set 1 has copies elsewhere in the image. Only the parts whose fields the text gives
        // are copied: fields with copies 1 and 4 make parts 5. It runs after store_fields, so that
        // the new values are the ones copied.
        if (std::strcmp(l.key, "tone_sets") == 0 && n == 1) {
            unsigned parts = 0;
            for (const Setting& f : l.settings)
                if (e[f.name]) parts |= f.copies;
            copy_first_tone_set(ctx.r.image, parts);
        }
    }
}

void store_test_table(Ctx& ctx, const YAML::Node& list) {
    if (!expect_list(ctx, list, "test_frequencies")) return;
    for (const YAML::Node& e : list) {
        if (!expect_map(ctx, e, "test_frequencies")) continue;
        known_keys(ctx, e, {"entry", "receive", "receive_step", "transmit", "transmit_step"}, "a test frequency");
        long n = 0;
        if (!e["entry"]) {
            ctx.fail(e, "test_frequencies: each element needs its number (entry: N)");
            continue;
        }
        if (!number_in(ctx, e["entry"], "entry", 1, kTestEntries, n)) continue;
        // Entries count from 1, so entry 1 is the first pair of the table. The step sets come from
        // test_step_set instead of the channel's defaults.
        uint8_t* p = ctx.r.image.bytes + kTestTable + kPairSize * (n - 1);
        store_pair(ctx, e, p + pair_rx, p + pair_tx, p + pair_rx_step, p + pair_tx_step, test_step_set(ctx.r, step_set_rx),
                   test_step_set(ctx.r, step_set_tx));
    }
}

// Loose bytes at any offset of the image. They are stored before the named fields, which therefore
// win where both touch a byte.
void store_rest(Ctx& ctx, const YAML::Node& list) {
    if (!expect_list(ctx, list, "rest")) return;
    for (const YAML::Node& e : list) {
        if (!expect_map(ctx, e, "rest")) continue;
        known_keys(ctx, e, {"at", "bytes"}, "rest");
        long at = 0;
        std::string s, bytes;
        if (!e["at"] || !e["bytes"]) {
            ctx.fail(e, "rest: each element needs at and bytes");
            continue;
        }
        if (!number_in(ctx, e["at"], "at", 0, kImageSize - 1, at) || !scalar(ctx, e["bytes"], "bytes", s)) continue;
        // A run may end exactly on the image's last byte: at plus the length may equal kImageSize
        // but not pass it.
        if (!is_raw(e["bytes"]) || !parse_hex_any(s, bytes) || at + long(bytes.size()) > kImageSize) {
            ctx.fail(e["bytes"], "bytes: expects hex bytes (!raw 41 42 ...) that end inside the image");
            continue;
        }
        std::memcpy(ctx.r.image.bytes + at, bytes.data(), bytes.size());
    }
}

// Overwrites the whole image, so it has to run before anything else is stored. Without a base key
// the defaults are taken.
void store_base(Ctx& ctx, const YAML::Node& root) {
    std::string base = "defaults";
    if (root["base"] && !scalar(ctx, root["base"], "base", base)) return;
    if (base == "blank") {
        std::memset(ctx.r.image.bytes, kUnset, kImageSize);
        // The view's model flags are cleared along with the bytes they go with; apply_text derives
        // them again after the sections.
        ctx.r.trunked = ctx.r.mobile = ctx.r.option1 = ctx.r.option2 = 0;
        return;
    }
    if (base != "defaults") return ctx.fail(root["base"], "base: \"" + base + "\" is neither blank nor defaults");
    // The defaults depend on the model, so its name is looked up ahead of the sections. A name
    // that matches none leaves kDefaultModel, without an error here.
    uint8_t model = kDefaultModel;
    const YAML::Node m = root["model"];
    if (m && m.IsMap() && m["model"] && m["model"].IsScalar())
        for (uint8_t i = 0; i < kModelCount; ++i)
            if (m["model"].Scalar() == kModels[i].name) model = i;
    new_image(ctx.r, model);
}

}  // namespace

// Returns an empty string on success, else the reason for the refusal. field is written only at
// the very end, while code may have changed even when the text is refused, so use it only after
// success.
std::string store_typed_frequency(const RadioView& r, const std::string& text, uint8_t set, uint8_t* field, uint8_t& code, bool finest) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod alone would also take signs, exponents and leading blanks, so the characters are
    // checked too; its end pointer catches a second point, as in "146.5.2".
    if (text.empty() || *end != '\0' || text.find_first_not_of("0123456789.") != std::string::npos)
        return "\"" + text + "\" is no frequency in MHz (\"146.52000\", none)";
    // The field holds eight digits: three before the point, five after.
    const size_t point = std::min(text.find('.'), text.size());
    // Leading zeros are not counted: "0146.52000" has its point at 4, lead 1 and last 6, which
    // makes 2 decimals and 5 digits. "146.520125" has 6 decimals and 9 digits and is refused.
    const size_t lead = std::min(text.find_first_not_of('0'), point);
    const size_t last = text.find_last_not_of('0');
    const size_t decimals = point < text.size() && last > point ? last - point : 0;  // trailing zeros are no digits
    // Too many before the point is a frequency outside the band, told so below.
    const size_t digits = point - lead + decimals;
    if (decimals > 5)
        return text + " MHz has " + std::to_string(digits) + " digits: the radio stores eight, three before the point and five after (10 Hz)";
    const BandBounds b = band_bounds(image_model_index(r), band_type(r.image));
    // Both bounds belong to the band.
    if (v < b.low || v > b.high) return text + " MHz is outside the band's bounds (" + mhz(b.low) + " to " + mhz(b.high) + " MHz)";
    uint8_t packed[kFrequencySize];
    code = encode_frequency(r.image, text.c_str(), set, packed, finest);
    char back[kFrequencyText + 1];
    // The packed value is read back and compared to half a hertz, far below the field's 10 Hz. A
    // frequency that the encoder moved to a neighbouring step is thus refused instead of being
    // stored as something the text did not say.
    if (code == 0 || !format_frequency(packed, back) || std::fabs(std::strtod(back, nullptr) - v) > 0.0000005) {
        const BandEntry* band = band_entry(band_type(r.image));
        // Counted in whole hertz. The 0.1 makes up for a product that falls just short of a whole
        // number, which the cast to long would cut to the hertz below.
        const bool on_finest = band && band->kind == band_vhf && !finest && long(v * 1000000.0 + 0.1) % kSteps[0].hz == 0;
        return text + " MHz lies on no channel step of the band" +
               (on_finest ? std::string(" (the finest step needs --step, or its step code \"/\")") : "");
    }
    std::memcpy(field, packed, kFrequencySize);
    return "";
}

// A text that does not parse, is no map or has a faulty structure stops before the image is
// touched. After that, errors are gathered while storing goes on, so with errors returned the
// image may be partly built and is not the one the text describes.
std::vector<TextError> apply_text(const RadioView& r, const std::string& text, FileExtras& extras, bool finest_step) {
    std::vector<TextError> errors;
    Ctx ctx{errors, r};
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::Exception& e) {
        // The parser stops at its first error, so this list holds just one.
        errors.push_back({e.mark.line + 1, e.mark.column + 1, e.msg});
        return errors;
    }
    // An empty text parses to null and ends here as well.
    if (!root.IsMap()) {
        errors.push_back({1, 1, "the text is no map of sections (model:, groups:, ...)"});
        return errors;
    }
    check_structure(ctx, root, lines_of(text));
    // Must come before any lookup by key, which would silently take the first of two equal keys.
    if (!errors.empty()) return errors;
    std::set<std::string> known = {"base", "header", "trailer", "marks", "tables_damaged", "flag_bitmaps", "groups",
                                   "test_frequencies", "rest"};
    for (const Section& s : catalogue_sections()) known.insert(s.key);
    for (const RecordList& l : catalogue_record_lists()) known.insert(l.key);
    known_keys(ctx, root, known, "the text");

    // The order from here on matters: the base fills the image, loose bytes come next, and the
    // named fields go over both.
    store_base(ctx, root);
    // store_frequency_part reads this from the view when it decides whether the finest step is
    // allowed.
    r.step_option = finest_step ? 1 : 0;
    if (root["rest"]) store_rest(ctx, root["rest"]);
    std::set<std::string> copy_keys;
    // These keys are accepted in header_options during the first loop but not stored yet: storing
    // tone set 1 would copy over them.
    for (const Setting& f : tone_set_copies()) copy_keys.insert(f.name);
    for (const Section& s : catalogue_sections())
        if (std::strcmp(s.key, "mode_name") != 0 && root[s.key] && expect_map(ctx, root[s.key], s.key))
            store_fields(ctx, root[s.key], s.settings, 0, s.key,
                         std::strcmp(s.key, "header_options") == 0 ? copy_keys : std::set<std::string>{});
    // After the sections have set their bytes and before the channels and test frequencies, whose
    // checks are handed the same view.
    derive_model_flags(r);
    for (const RecordList& l : catalogue_record_lists())
        if (root[l.key]) store_record_list(ctx, l, root[l.key]);
    // A copy the text gives differs from tone set 1 and wins over it.
    if (const YAML::Node h = root["header_options"]; h && h.IsMap())
        for (const Setting& f : tone_set_copies())
            if (h[f.name]) store(ctx, f, 0, h[f.name]);
    // Ahead of the groups, so that a flag given with a channel or group changes its single bit in
    // the bitmaps stored here.
    if (root["flag_bitmaps"]) store_raw(ctx, root["flag_bitmaps"], "flag_bitmaps", r.image.run(kFlagBitmaps), kFlagBitmaps.size);
    // Ahead of the marks, which may only name channels that exist.
    if (root["groups"]) store_groups(ctx, root["groups"]);
    // The first and second mark are stored counting from 0, the default channel from 1; hence the
    // differing last argument.
    if (const YAML::Node marks = root["marks"]; marks && expect_map(ctx, marks, "marks")) {
        known_keys(ctx, marks, {"first_mark", "second_mark", "default_channel"}, "marks");
        if (marks["first_mark"])
            store_reference(ctx, marks["first_mark"], "first_mark", &r.image.byte(kFirstMarkGroup), &r.image.byte(kFirstMarkChannel), true);
        if (marks["second_mark"])
            store_reference(ctx, marks["second_mark"], "second_mark", &r.image.byte(kSecondMarkGroup),
                            &r.image.byte(kSecondMarkChannel), true);
        if (marks["default_channel"])
            store_reference(ctx, marks["default_channel"], "default_channel", &r.image.byte(kDefaultGroup),
                            &r.image.byte(kDefaultChannel), false);
    }
    // The screens name a default channel along with the first one.
    if (!(root["marks"] && root["marks"].IsMap() && root["marks"]["default_channel"])) set_default_channel(r.image);
    if (root["test_frequencies"]) store_test_table(ctx, root["test_frequencies"]);
    // mode_name was passed over in the first loop and is stored here, after the groups, the marks
    // and the default channel.
    for (const Section& s : catalogue_sections())
        if (std::strcmp(s.key, "mode_name") == 0 && root[s.key] && expect_map(ctx, root[s.key], s.key))
            store_fields(ctx, root[s.key], s.settings, 0, s.key);

    // A readable value is one the screens could have stored: the model
    // must offer the field as the whole text leaves it.
    for (const Section& s : catalogue_sections()) {
        // A separate pass at the end, because whether a field is offered can depend on values that
        // were stored after it. Raw values are exempt.
        const YAML::Node section = root[s.key];
        if (!section || !section.IsMap()) continue;
        for (const Setting& f : s.settings)
            if (const YAML::Node n = section[f.name]; n && !is_raw(n) && !f.offer.named_earlier)
                if (const std::string why = not_offered(r, f); !why.empty())
                    ctx.fail(n, std::string(f.name) + ": " + why + " (" + model_label(r) + ")");
    }

    // Written first, so that a missing header or the word "standard" needs nothing more; anything
    // else must be raw bytes of the full header size.
    standard_header(r.image, extras.header);
    if (root["header"]) {
        const YAML::Node h = root["header"];
        if (!(h.IsScalar() && !is_raw(h) && h.Scalar() == "standard")) store_raw(ctx, h, "header", extras.header, kHeaderSize);
    }
    // extras belongs to the caller and may hold an older trailer; without one in the text it ends
    // up empty.
    extras.trailer.clear();
    if (const YAML::Node t = root["trailer"]) {
        std::string s, bytes;
        if (scalar(ctx, t, "trailer", s) && is_raw(t) && parse_hex_any(s, bytes)) extras.trailer.assign(bytes.begin(), bytes.end());
        else ctx.fail(t, "trailer: expects hex bytes (!raw 41 42 ...)");
    }
    // Errors were gathered in the order of storing, not that of the text. The stable sort puts
    // them in reading order and keeps several at one place in the order they were found.
    std::stable_sort(errors.begin(), errors.end(), [](const TextError& a, const TextError& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return errors;
}

}  // namespace vrd::tool
