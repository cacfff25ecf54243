#include "data/history.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/model.h"

namespace vrd {
namespace {

// What of the editing state follows the model block; a step that changes
// the model carries it on both sides.
struct Flags {
    uint8_t mobile = 0, trunked = 0, option1 = 0, option2 = 0;
    bool operator==(const Flags&) const = default;
};

Flags flags_now() { return {g_edit.mobile, g_edit.trunked, g_edit.option1, g_edit.option2}; }

void set_flags(const Flags& f) {
    g_edit.mobile = f.mobile;
    g_edit.trunked = f.trunked;
    g_edit.option1 = f.option1;
    g_edit.option2 = f.option2;
}

// A step's runs, one after another: the offset and length (two bytes each,
// little-endian), then the bytes before and the bytes after.
struct Step {
    std::vector<uint8_t> runs;
    Flags before, after;
};

constexpr size_t kRunHead = 4;
// Two changed bytes this close share a run: a run head costs more than
// the unchanged bytes between them.
constexpr int kJoinGap = 4;

struct History {
    std::deque<Step> steps;
    size_t applied = 0;  // steps[0 .. applied) are done; the rest can be redone
    size_t step_bytes = 0;
    std::unique_ptr<Image> last;  // the image at the last checkpoint
    Flags last_flags;
    bool start_due = true;
    bool moved = false;  // an undo or redo since the last checkpoint
    unsigned generation = 0;
    unsigned starts = 0;
};

History g;

size_t cost(const Step& s) { return sizeof(Step) + s.runs.capacity(); }

void drop_first() {
    g.step_bytes -= cost(g.steps.front());
    g.steps.pop_front();
    if (g.applied > 0) --g.applied;
}

void drop_redo() {
    while (g.steps.size() > g.applied) {
        g.step_bytes -= cost(g.steps.back());
        g.steps.pop_back();
    }
}

void put16(std::vector<uint8_t>& v, unsigned x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

unsigned get16(const uint8_t* p) { return unsigned(p[0] | p[1] << 8); }

// The changed runs from `before` to `after`, skipping equal words fast.
std::vector<uint8_t> runs_of(const uint8_t* before, const uint8_t* after) {
    std::vector<uint8_t> out;
    int i = 0;
    while (i < kImageSize) {
        if (i % 8 == 0 && i + 8 <= kImageSize && std::memcmp(before + i, after + i, 8) == 0) {
            i += 8;
            continue;
        }
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        // One past the last changed byte of the run, which goes on while
        // the next changed byte is at most kJoinGap unchanged bytes away.
        int end = i + 1;
        for (int j = end; j < kImageSize && j <= end + kJoinGap; ++j)
            if (before[j] != after[j]) end = j + 1;
        const int n = end - i;
        put16(out, unsigned(i));
        put16(out, unsigned(n));
        out.insert(out.end(), before + i, before + end);
        out.insert(out.end(), after + i, after + end);
        i = end;
    }
    return out;
}

// Writes one side of a step's runs into the image.
void apply_runs(const Step& s, bool after, uint8_t* image) {
    // By index: an empty step's runs have no storage to point into.
    for (size_t i = 0; i + kRunHead <= s.runs.size();) {
        const uint8_t* p = s.runs.data() + i;
        const unsigned at = get16(p), n = get16(p + 2);
        std::memcpy(image + at, p + kRunHead + (after ? n : 0), n);
        i += kRunHead + 2 * size_t(n);
    }
}

void take_checkpoint() {
    if (!g.last) g.last = std::make_unique<Image>();
    *g.last = g_image;
    g.last_flags = flags_now();
}

bool move(bool redo, std::string* what) {
    history_checkpoint();
    if (redo ? g.applied >= g.steps.size() : g.applied == 0) return false;
    const Step& s = g.steps[redo ? g.applied : g.applied - 1];
    const std::unique_ptr<Image> before = std::make_unique<Image>(g_image);
    apply_runs(s, redo, g_image.bytes);
    set_flags(redo ? s.after : s.before);
    if (redo)
        ++g.applied;
    else
        --g.applied;
    // Named from the step's own sides, so that undo and redo name it alike.
    if (what) *what = redo ? describe_change(before->bytes, g_image.bytes) : describe_change(g_image.bytes, before->bytes);
    take_checkpoint();
    g.moved = true;
    ++g.generation;
    return true;
}

// ---- naming a change -------------------------------------------------------

std::string spaced(const char* name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// Whether a setting of a record or section at `base` owns the changed byte
// at `at`, with the bits that changed in it.
bool owns(const Setting& s, unsigned base, unsigned at, uint8_t changed) {
    const unsigned first = base + s.at;
    if (at < first || at >= first + s.size) return false;
    const unsigned i = at - first;
    if (s.kind == kind_pair) return (changed & uint8_t(i == 0 ? s.mask : s.mask << 4)) != 0;
    if (s.kind == kind_mode) return (changed & (i == 0 ? s.mask : 0x0C)) != 0;
    if (s.size == 1) return (changed & s.mask) != 0;
    return true;
}

const Setting* owner(std::span<const Setting> list, unsigned base, unsigned at, uint8_t changed) {
    for (const Setting& s : list)
        if (owns(s, base, at, changed)) return &s;
    return nullptr;
}

const char* channel_byte_name(unsigned i) {
    if (i >= channel_rx_freq && i < channel_rx_freq + kFrequencySize) return "receive frequency";
    if (i >= channel_tx_freq && i < channel_tx_freq + kFrequencySize) return "transmit frequency";
    if (i == channel_rx_step) return "receive frequency";
    if (i == channel_tx_step) return "transmit frequency";
    return nullptr;
}

// "group G channel C" of a channel record, by its numbers after the change
// or, for a record freed, before it.
std::string record_where(const uint8_t* before, const uint8_t* after, unsigned rec) {
    const uint8_t* r = after[rec + channel_number] != kUnset ? after + rec : before + rec;
    return "group " + std::to_string(r[channel_group]) + " channel " + std::to_string(r[channel_number]);
}

// "where name", or where alone when no setting owns the byte; built by
// appending, as g++ 12 warns falsely of a literal added before a string.
std::string named(std::string where, const Setting* s) {
    if (s) {
        where += ' ';
        where += spaced(s->name);
    }
    return where;
}

// The name of one changed byte; empty for a byte of the tables' own
// bookkeeping, which the change of the tables names as a whole.
std::string byte_name(const uint8_t* before, const uint8_t* after, unsigned at) {
    const uint8_t changed = uint8_t(before[at] ^ after[at]);
    const auto number = [&](unsigned i) { return unsigned(after[i] != kUnset ? after[i] : before[i]); };
    if (at >= kChannelTable && at < kChannelTable + kMaxChannels * kChannelRecordSize) {
        const unsigned rec = kChannelTable + (at - kChannelTable) / kChannelRecordSize * kChannelRecordSize;
        const unsigned i = at - rec;
        const std::string where = record_where(before, after, rec);
        if (i == channel_number || i == channel_group) return "";
        if (const char* n = channel_byte_name(i)) return where + " " + n;
        const Setting* s = owner(channel_options(), rec, at, changed);
        if (!s) s = owner(channel_settings(), rec, at, changed);
        return named(where, s);
    }
    if (at >= kGroupTable && at < kGroupTable + kMaxGroups * kGroupRecordSize) {
        const unsigned rec = kGroupTable + (at - kGroupTable) / kGroupRecordSize * kGroupRecordSize;
        const std::string where = "group " + std::to_string(number(rec + group_number));
        const unsigned i = at - rec;
        if (i == group_number || i == group_count) return "";
        if (i == group_ref_group || i == group_ref_channel) return where + " reference channel";
        const Setting* s = owner(group_settings(), rec, at, changed);
        return named(where, s);
    }
    if (at >= kTestTable && at < kTestTable + kTestTableRun.size) {
        const unsigned e = (at - kTestTable) / kPairSize, i = (at - kTestTable) % kPairSize;
        const bool rx = i < pair_tx || i == pair_rx_step;
        return "test frequency " + std::to_string(e + 1) + (rx ? " receive frequency" : " transmit frequency");
    }
    for (const RecordList& l : catalogue_record_lists()) {
        if (at < l.base || at >= unsigned(l.base + l.count * l.size)) continue;
        const unsigned n = (at - l.base) / unsigned(l.size);
        const Setting* s = owner(l.settings, l.base + n * unsigned(l.size), at, changed);
        return named(std::string(l.where) + " " + std::to_string(n + 1), s);
    }
    for (const Section& sec : catalogue_sections())
        if (const Setting* s = owner(sec.settings, 0, at, changed))
            return sec.key == std::string("model") ? std::string("model") : std::string(sec.where) + " " + spaced(s->name);
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte %04X", at);
    return hex;
}

bool in_tables_bookkeeping(unsigned at) {
    return at < kDirectory.at + kDirectory.size || at == kGroupCounter || at == kChannelCounter ||
           (at >= kFlagBitmaps.at && at < kFlagBitmaps.at + kFlagBitmaps.size) ||
           (at >= kEntryRegion.at && at < kEntryRegion.at + kEntryRegion.size) ||
           at == kFirstMarkGroup || at == kFirstMarkChannel || at == kSecondMarkGroup || at == kSecondMarkChannel;
}

}  // namespace

std::string describe_change(const uint8_t* before, const uint8_t* after) {
    if (std::memcmp(before + kModelCode.at, after + kModelCode.at, kModelCode.size) != 0) {
        char now[40] = "";
        const Image saved = g_image;
        std::memcpy(g_image.bytes, after, kImageSize);
        model_name(program_view(), now);
        g_image = saved;
        return std::string("model") + (now[0] ? std::string(" ") + now : std::string());
    }
    // Channels made, cleared, renumbered or copied: named by the channel
    // records they changed.
    const bool entries_changed = std::memcmp(before + kEntryRegion.at, after + kEntryRegion.at, kEntryRegion.size) != 0;
    std::vector<std::string> names;
    std::vector<unsigned> record_at;   // each channel record changed
    std::vector<std::string> records;  // and its "group G channel C"
    for (unsigned at = 0; at < unsigned(kImageSize); ++at) {
        if (before[at] == after[at] || in_tables_bookkeeping(at)) continue;
        if (entries_changed && (at == kDefaultGroup || at == kDefaultChannel)) continue;
        if (at >= kChannelTable && at < kChannelTable + kMaxChannels * kChannelRecordSize) {
            const unsigned rec = kChannelTable + (at - kChannelTable) / kChannelRecordSize * kChannelRecordSize;
            if (std::find(record_at.begin(), record_at.end(), rec) == record_at.end()) {
                record_at.push_back(rec);
                records.push_back(record_where(before, after, rec));
            }
        }
        std::string n = byte_name(before, after, at);
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    }
    if (entries_changed) {
        if (records.size() == 1) return names.size() == 1 && names[0].rfind(records[0], 0) == 0 ? names[0] : records[0];
        std::vector<std::string> groups;
        for (const std::string& record : records) {
            const std::string group = record.substr(0, record.find(" channel"));
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
        }
        if (groups.size() == 1) return "channels of " + groups[0];
        return "groups and channels";
    }
    if (names.empty()) return "groups and channels";
    if (names.size() == 1) return names[0];
    if (names.size() == 2) return names[0] + ", " + names[1];
    return names[0] + " and " + std::to_string(names.size() - 1) + " more";
}

void history_clear() {
    g.steps.clear();
    g.applied = 0;
    g.step_bytes = 0;
    g.start_due = true;
    g.moved = false;
    ++g.generation;
    ++g.starts;
}

void history_checkpoint() {
    if (g.start_due || !g.last) {
        take_checkpoint();
        g.start_due = false;
        g.moved = false;
        return;
    }
    const bool moved = g.moved;
    g.moved = false;
    if (std::memcmp(g.last->bytes, g_image.bytes, kImageSize) == 0 && g.last_flags == flags_now()) return;
    if (moved) {
        take_checkpoint();
        return;
    }
    drop_redo();
    Step s;
    s.runs = runs_of(g.last->bytes, g_image.bytes);
    s.runs.shrink_to_fit();
    s.before = g.last_flags;
    s.after = flags_now();
    g.step_bytes += cost(s);
    g.steps.push_back(std::move(s));
    ++g.applied;
    while (g.steps.size() > 1 && (g.steps.size() > size_t(kHistoryMostSteps) || g.step_bytes > kHistoryBudget))
        drop_first();
    take_checkpoint();
}

bool history_undo(std::string* what) { return move(false, what); }

bool history_redo(std::string* what) { return move(true, what); }

int history_undo_steps() { return int(g.applied); }

int history_redo_steps() { return int(g.steps.size() - g.applied); }

unsigned history_generation() { return g.generation; }

unsigned history_starts() { return g.starts; }

size_t history_bytes() {
    return g.step_bytes + (g.last ? sizeof(Image) : 0) + sizeof g;
}

// ---- the history as bytes --------------------------------------------------

namespace {

constexpr size_t kFlagsSize = 4;

void put32(std::vector<uint8_t>& v, size_t x) {
    put16(v, unsigned(x & 0xFFFF));
    put16(v, unsigned(x >> 16));
}

void put_flags(std::vector<uint8_t>& v, const Flags& f) {
    for (uint8_t b : {f.mobile, f.trunked, f.option1, f.option2}) v.push_back(b);
}

void put_runs(std::vector<uint8_t>& v, const std::vector<uint8_t>& runs) {
    put32(v, runs.size());
    v.insert(v.end(), runs.begin(), runs.end());
}

size_t stored_size(const Step& s) { return 2 * kFlagsSize + 4 + s.runs.size(); }

// Reads the bytes in order; any read past the end, or a value out of its
// range, spoils the whole.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    const uint8_t* take(size_t n) {
        if (!ok || size_t(end - p) < n) {
            ok = false;
            return nullptr;
        }
        const uint8_t* at = p;
        p += n;
        return at;
    }
    size_t u32() {
        const uint8_t* at = take(4);
        return at ? size_t(get16(at)) | size_t(get16(at + 2)) << 16 : 0;
    }
    Flags flags() {
        const uint8_t* at = take(kFlagsSize);
        return at ? Flags{at[0], at[1], at[2], at[3]} : Flags{};
    }
    // Runs that stay inside the image, each of at least one byte.
    std::vector<uint8_t> runs() {
        const size_t n = u32();
        const uint8_t* at = take(n);
        if (!at) return {};
        for (const uint8_t* q = at; q < at + n;) {
            if (size_t(at + n - q) < kRunHead) {
                ok = false;
                break;
            }
            const unsigned where = get16(q), len = get16(q + 2);
            q += kRunHead;
            if (len == 0 || where + len > unsigned(kImageSize) || size_t(at + n - q) < 2 * size_t(len)) {
                ok = false;
                break;
            }
            q += 2 * size_t(len);
        }
        return ok ? std::vector<uint8_t>(at, at + n) : std::vector<uint8_t>{};
    }
};

}  // namespace

std::vector<uint8_t> history_to_bytes(const uint8_t* saved, size_t most) {
    history_checkpoint();
    std::vector<uint8_t> out(g.last->bytes, g.last->bytes + kImageSize);
    put_flags(out, g.last_flags);
    put_runs(out, runs_of(g.last->bytes, saved));
    size_t from = 0, to = g.steps.size(), total = out.size() + 8;
    for (size_t i = from; i < to; ++i) total += stored_size(g.steps[i]);
    while (total > most && from < g.applied) total -= stored_size(g.steps[from++]);
    while (total > most && to > from) total -= stored_size(g.steps[--to]);
    put32(out, std::min(g.applied, to) - from);
    put32(out, to - from);
    for (size_t i = from; i < to; ++i) {
        put_flags(out, g.steps[i].before);
        put_flags(out, g.steps[i].after);
        put_runs(out, g.steps[i].runs);
    }
    return out;
}

bool history_from_bytes(const uint8_t* bytes, size_t size, uint8_t* saved) {
    Reader r{bytes, bytes + size};
    const uint8_t* last = r.take(kImageSize);
    const Flags last_flags = r.flags();
    Step saved_runs;
    saved_runs.runs = r.runs();
    const size_t applied = r.u32(), count = r.u32();
    if (!r.ok || count > size_t(kHistoryMostSteps) || applied > count) return false;
    std::deque<Step> steps;
    size_t step_bytes = 0;
    for (size_t i = 0; i < count && r.ok; ++i) {
        Step s;
        s.before = r.flags();
        s.after = r.flags();
        s.runs = r.runs();
        step_bytes += cost(s);
        steps.push_back(std::move(s));
    }
    if (!r.ok || r.p != r.end) return false;

    g.steps = std::move(steps);
    g.applied = applied;
    g.step_bytes = step_bytes;
    if (!g.last) g.last = std::make_unique<Image>();
    std::memcpy(g.last->bytes, last, kImageSize);
    g.last_flags = last_flags;
    g.start_due = false;
    g.moved = false;
    ++g.generation;
    std::memcpy(saved, last, kImageSize);
    apply_runs(saved_runs, true, saved);
    return true;
}

}  // namespace vrd
