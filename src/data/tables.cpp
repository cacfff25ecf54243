/*
 * Keeps the image's sorted table of channel entries, the group and channel records the entries
 * point to, the two counters, the flag bitmaps and the page directory. A lookup goes from a group
 * and channel to an entry, and from there to its records. It sees no more entries than the
 * directory admits, so adding, deleting and clearing recompute the directory once their writes are
 * done. Functions take group and channel as indices from 0, while entries and records store
 * numbers from 1, with 0xFF for none. The lookups share one cached index, and table_faults checks
 * the same rules over a whole image.
 */
#include "data/tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "data/dialogs.h"
#include "data/image.h"
#include "text/language.h"

namespace vrd {

namespace {

constexpr uint8_t kMarkFunction = '5';
constexpr int kMsgFreeMemory = 753;
// The directory and both counters, the head of the image an add changes.
constexpr int kTablesHeadSize = kChannelCounter.at + 1;

// The bytes of an image, const for a const image.
template <class I>
auto at(I& image, int offset) {
    return image.bytes + offset;
}
template <class I>
auto entry(I& image, int i) {
    return at(image, kEntryTable + kEntrySize * i);
}
template <class I>
auto group_record(I& image, int i) {
    return at(image, kGroupTable + kGroupRecordSize * i);
}
template <class I>
auto channel_record(I& image, int i) {
    return at(image, kChannelTable + kChannelRecordSize * i);
}

// Serves groups, channels and record indices alike, and refuses 0xFF as well. Valid group indices
// go straight into arrays of kMaxGroups elements, so kMaxGroups must not become smaller than
// kMaxChannels.
bool valid(uint8_t index) { return index < kMaxChannels; }

bool four_ff(const uint8_t* p) { return p[0] == kUnset && p[1] == kUnset && p[2] == kUnset && p[3] == kUnset; }

// Counters hold 0xFF for none; anything above 250 only comes from a
// damaged file and is read as a full table so that nothing is added.
int counter_value(const Image& image, uint16_t offset) {
    uint8_t v = image.bytes[offset];
    if (v == kUnset) return 0;
    return v > kMaxChannels ? kMaxChannels : v;
}

// An unset counter has to become 1 by its own case, since adding 1 to 0xFF would wrap to 0, which
// is not a stored count.
void count_up(Image& image, uint16_t offset) {
    uint8_t& v = image.bytes[offset];
    v = v == kUnset ? 1 : uint8_t(v + 1);
}

// The step down from 1 writes 0xFF, not 0, so that an empty table reads as unset; 0 and 0xFF end
// there too instead of wrapping.
void count_down(Image& image, uint16_t offset) {
    uint8_t& v = image.bytes[offset];
    v = v <= 1 || v == kUnset ? kUnset : uint8_t(v - 1);
}


// Entries in use, however the directory reads: the packed front of the
// table up to its first empty entry.
int packed_entries(const Image& image) {
    int n = 0;
    while (n < kMaxChannels && entry(image, n)[entry_group] != kUnset) ++n;
    return n;
}

// The entries the existence tests look at, indexed for the lookups and
// kept while those entries and their count stay the same: every drawn row
// and cell looks channels up, and a scan of 250 entries each time made a
// key's cost grow with the channels held. The answers are the scan's: the
// first entry naming a channel, the first naming a group, whether any
// entry names a channel of the group at or above a number.
struct EntryIndex {
    // -1 is no result of existence_scan_limit, so the first lookup finds a mismatch and builds the
    // index.
    int limit = -1;
    // A copy of the indexed bytes. Comparing against it replaces any explicit invalidation: code
    // that writes entries does not have to tell the index.
    uint8_t entries[kMaxChannels * kEntrySize];
    int16_t group_first[kMaxGroups];    // first entry naming the group, -1 none
    uint8_t group_top[kMaxGroups];      // highest channel (1..250) named in the group, 0 none
    uint8_t group_row[kMaxGroups];      // 1 + the row of first_entry kept for the group, 0 none
    // Rows are handed out only to groups that name a channel, so a rebuild clears the rows it
    // needs and not the whole square table.
    int rows = 0;
    uint8_t first_entry[kMaxGroups][kMaxChannels];  // 1 + the first entry naming the channel, 0 none
};

// One index serves every image. Lookups that alternate between two images with different entries
// rebuild it each time, and a reference to it describes an image only until the next rebuild.
EntryIndex g_index;

void build_index(const Image& image, EntryIndex& x, int limit) {
    x.limit = limit;
    std::memcpy(x.entries, entry(image, 0), size_t(kEntrySize * limit));
    for (int16_t& f : x.group_first) f = -1;
    std::memset(x.group_top, 0, sizeof x.group_top);
    std::memset(x.group_row, 0, sizeof x.group_row);
    x.rows = 0;
    for (int i = 0; i < limit; ++i) {
        const uint8_t* e = x.entries + kEntrySize * i;
        const int g = e[entry_group], c = e[entry_channel];
        if (g < 1 || g > kMaxGroups) continue;
        // The group is noted before the channel is checked, so an entry with a channel out of
        // range still makes its group exist, though no channel of it is found through that entry.
        if (x.group_first[g - 1] < 0) x.group_first[g - 1] = int16_t(i);
        if (c < 1 || c > kMaxChannels) continue;
        if (c > x.group_top[g - 1]) x.group_top[g - 1] = uint8_t(c);
        // The row is kept plus 1 so that 0 can mean none. The first group to need one gets 1 here
        // and uses first_entry[0].
        if (x.group_row[g - 1] == 0) {
            std::memset(x.first_entry[x.rows], 0, kMaxChannels);
            x.group_row[g - 1] = uint8_t(++x.rows);
        }
        uint8_t& first = x.first_entry[x.group_row[g - 1] - 1][c - 1];
        // Entries are visited in ascending order and the slot is filled once, so of two entries
        // naming the same channel the earlier one wins, as in a forward scan. The largest value,
        // 250, still fits the byte.
        if (first == 0) first = uint8_t(i + 1);
    }
}

const EntryIndex& entry_index(const Image& image) {
    const int limit = existence_scan_limit(image);
    // The limits are compared first because the length of the byte comparison depends on them;
    // with equal limits both sides cover the same entries.
    if (g_index.limit != limit || std::memcmp(g_index.entries, entry(image, 0), size_t(kEntrySize * limit)) != 0)
        build_index(image, g_index, limit);
    return g_index;
}

// Group and channel are valid indices here.
int find_in_index(const EntryIndex& x, uint8_t g, uint8_t c) {
    const int row = x.group_row[g];
    // An absent channel is stored as 0, so taking 1 off gives the -1 that callers test for.
    return row == 0 ? -1 : x.first_entry[row - 1][c] - 1;
}

int find_entry(const Image& image, uint8_t g, uint8_t c) {
    // This check must come before the index is used, since g and c select array elements there
    // without any further test.
    if (!valid(g) || !valid(c)) return -1;
    return find_in_index(entry_index(image), g, c);
}

int find_group_entry(const Image& image, uint8_t g) {
    if (!valid(g)) return -1;
    return entry_index(image).group_first[g];
}

// Record indices are read from the image; an index outside the table
// (a damaged file) is treated as no record, so nothing is written
// beyond it.
int group_record_of_entry(const Image& image, int i) {
    uint8_t r = entry(image, i)[entry_group_record];
    return valid(r) ? r : -1;
}

int channel_record_of_entry(const Image& image, int i) {
    uint8_t r = entry(image, i)[entry_channel_record];
    return valid(r) ? r : -1;
}

// Searches the records themselves rather than the entries, so it also finds a record that no entry
// leads to. add_channel_in relies on this to avoid giving a group a second record.
int find_group_record(const Image& image, uint8_t g) {
    for (int i = 0; i < kMaxGroups; ++i)
        if (group_record(image, i)[group_number] == g + 1) return i;
    return -1;
}

uint8_t bitmap_bit(const Image& image, uint16_t bitmap, int index) { return (image.bytes[bitmap + index / 8] >> (index % 8)) & 1; }

// The index is a record index, not a channel or group number, and bits count from the lowest:
// record 10 is bit 2 of byte 1, mask 0x04. The result is the bit's state after the operation.
uint8_t bitmap_op(Image& image, uint16_t bitmap, int index, FlagOp op) {
    uint8_t& byte = image.bytes[bitmap + index / 8];
    uint8_t mask = uint8_t(1u << (index % 8));
    switch (op) {
    case flag_read: break;
    case flag_set: byte = uint8_t(byte | mask); break;
    case flag_clear: byte = uint8_t(byte & ~mask); break;
    case flag_toggle: byte = uint8_t(byte ^ mask); break;
    }
    return (byte & mask) ? 1 : 0;
}

// Marks hold indices from 0, so they are compared with g and c directly, without the 1 that
// entries and records need.
bool mark_names(const Image& image, uint16_t group_at, uint16_t channel_at, uint8_t g, uint8_t c) {
    return image.bytes[group_at] == g && image.bytes[channel_at] == c;
}

void clear_mark(Image& image, uint16_t group_at, uint16_t channel_at) {
    image.bytes[group_at] = kUnset;
    image.bytes[channel_at] = kUnset;
}

int highest_used(const Image& image, int (*is_free)(const Image&, int)) {
    for (int i = kMaxChannels - 1; i >= 0; --i)
        if (!is_free(image, i)) return i;
    return -1;
}

// Four leading 0xFF bytes make a record free, whatever follows them. table_faults compares the
// full record for that reason when it looks for remains in unused ones.
int group_record_free(const Image& image, int i) { return four_ff(group_record(image, i)); }
int channel_record_free(const Image& image, int i) { return four_ff(channel_record(image, i)); }

// Moves every channel of group g numbered from `from` (1-based) upwards
// by delta, clearing the marks of each under its old number first.
void renumber_from(Image& image, uint8_t g, int from, int delta) {
    int limit = existence_scan_limit(image);
    for (int i = 0; i < limit; ++i) {
        uint8_t* e = entry(image, i);
        // Both sides are stored numbers here, hence g + 1. All matching channels of the group move
        // by the same amount, so the order of the entries holds as long as the caller has made
        // room.
        if (e[entry_group] != g + 1 || e[entry_channel] < from) continue;
        // The mark has to be looked for under the old number; after the next line it would no
        // longer match and would point to whichever channel takes that number.
        clear_marks(image, g, uint8_t(e[entry_channel] - 1), false);
        e[entry_channel] = uint8_t(e[entry_channel] + delta);
        int r = channel_record_of_entry(image, i);
        // The number is stored in the record as well as in the entry, and table_faults reports the
        // two when they differ.
        if (r >= 0) channel_record(image, r)[channel_number] = e[entry_channel];
    }
}

// The six directory words the counters and the records give.
void directory_words(const Image& image, uint16_t (&words)[kDirectoryWords]) {
    if (image.bytes[kGroupCounter] == kUnset) {
        std::fill(std::begin(words), std::end(words), uint16_t(0xFFFF));
        return;
    }
    const int channels = image.bytes[kChannelCounter];
    // Records stay where they are when others are freed, so the highest one in use bounds the
    // table, not their count. Entries are packed, so for them the counter is enough.
    const int last_group = highest_used(image, group_record_free);
    const int last_channel = highest_used(image, channel_record_free);
    words[0] = kEntryTable >> 8;
    // The product less 1 is the offset of the last used byte, and the shift turns it into a
    // 256-byte page: offset 279 lies in the table's second page and adds 1 to the first page's
    // number. Adding the pages this way counts on the tables starting at multiples of 256.
    words[1] = uint16_t(((kEntrySize * channels - 1) >> 8) + (kEntryTable >> 8));
    words[2] = kGroupTable >> 8;
    words[3] = uint16_t(((kGroupRecordSize * (last_group + 1) - 1) >> 8) + (kGroupTable >> 8));
    words[4] = kChannelTable >> 8;
    words[5] = uint16_t(((kChannelRecordSize * (last_channel + 1) - 1) >> 8) + (kChannelTable >> 8));
}

// What an add changes, kept so that an add whose channel the lookups
// would not find (damaged tables) can be taken back whole.
struct AddUndo {
    // A reference, so the undo must not outlive the image it was made for.
    Image& image;
    // The copies cover what add_channel_in writes: the head, the entries, one group record and one
    // channel record. A new write to any other place there needs a copy here, or restore leaves it
    // behind.
    uint8_t head[kTablesHeadSize];
    uint8_t entries[kEntrySize * kMaxChannels];
    uint8_t group[kGroupRecordSize];
    uint8_t channel[kChannelRecordSize];
    int group_rec, channel_rec;

    // Both indices must already name real records, as their bytes are copied without a check.
    AddUndo(Image& im, int group_record_index, int channel_record_index)
        : image(im), group_rec(group_record_index), channel_rec(channel_record_index) {
        std::memcpy(head, at(image, 0), sizeof head);
        std::memcpy(entries, entry(image, 0), sizeof entries);
        std::memcpy(group, group_record(image, group_rec), sizeof group);
        std::memcpy(channel, channel_record(image, channel_rec), sizeof channel);
    }
    void restore() const {
        std::memcpy(at(image, 0), head, sizeof head);
        std::memcpy(entry(image, 0), entries, sizeof entries);
        std::memcpy(group_record(image, group_rec), group, sizeof group);
        std::memcpy(channel_record(image, channel_rec), channel, sizeof channel);
    }
};

}  // namespace

// The directory's second word is the page where the entries end, and each page holds 64 of them.
// Word 3 gives 64, word 4 gives 128, and word 6 gives 256, which is cut to the table's 250; words
// below 3 and an unset directory give 0. The limit is therefore rounded up to a page and can take
// in empty entries, which the index skips.
int existence_scan_limit(const Image& image) {
    uint16_t pages = image.word(kDirectory + 2);
    if (pages == 0xFFFF) return 0;
    int limit = int(pages) * 64 - 128;
    if (limit > 192) return kMaxChannels;
    return limit < 0 ? 0 : limit;
}

uint8_t channel_exists(const Image& image, uint8_t g, uint8_t c) { return find_entry(image, g, c) >= 0 ? 1 : 0; }

uint8_t group_exists(const Image& image, uint8_t g) { return find_group_entry(image, g) >= 0 ? 1 : 0; }

int entry_position(const Image& image, uint8_t g, uint8_t c) { return find_entry(image, g, c); }

// Goes by the packed entries, not the directory's limit, so the place is right even when the
// directory hides some. With channels 1 and 5 of group 1 and channel 1 of group 2 in the table,
// channel 3 of group 1 gets position 1.
int insertion_position(const Image& image, uint8_t g, uint8_t c) {
    int n = packed_entries(image);
    int p = 0;
    while (p < n) {
        const uint8_t* e = entry(image, p);
        bool after = e[entry_group] > g + 1 || (e[entry_group] == g + 1 && e[entry_channel] > c + 1);
        if (after) break;
        ++p;
    }
    return p;
}

// 0 can stand for none here and in the record offsets, because the head of the image lies at
// offset 0 and no entry or record can.
uint16_t entry_offset(const Image& image, uint8_t g, uint8_t c) {
    int i = find_entry(image, g, c);
    return i < 0 ? 0 : uint16_t(kEntryTable + kEntrySize * i);
}

uint16_t channel_record_offset(const Image& image, uint8_t g, uint8_t c) {
    int i = find_entry(image, g, c);
    int r = i < 0 ? -1 : channel_record_of_entry(image, i);
    return r < 0 ? 0 : uint16_t(kChannelTable + kChannelRecordSize * r);
}

// Follows the first entry that names the group, so a group record without an entry is not found,
// unlike in find_group_record.
uint16_t group_record_offset(const Image& image, uint8_t g) {
    int i = find_group_entry(image, g);
    int r = i < 0 ? -1 : group_record_of_entry(image, i);
    return r < 0 ? 0 : uint16_t(kGroupTable + kGroupRecordSize * r);
}

int channel_record_index(const Image& image, uint8_t g, uint8_t c) {
    uint16_t off = channel_record_offset(image, g, c);
    return off == 0 ? -1 : (off - kChannelTable) / kChannelRecordSize;
}

// Takes the count kept in the group record and does not count entries; a group that is missing or
// has an unset count gives 0.
uint8_t channel_count(const Image& image, uint8_t g) {
    uint16_t off = group_record_offset(image, g);
    if (off == 0) return 0;
    uint8_t n = image.bytes[off + group_count];
    return n == kUnset ? 0 : n;
}

// The sum of channel_count over every group in one pass: each group
// counts by the first entry that names it, as the lookups find it.
int total_channels(const Image& image) {
    bool seen[kMaxGroups] = {};
    int sum = 0;
    int limit = existence_scan_limit(image);
    for (int i = 0; i < limit; ++i) {
        int g = entry(image, i)[entry_group] - 1;
        if (g < 0 || g >= kMaxGroups || !valid(uint8_t(g)) || seen[g]) continue;
        // Set before the record is checked: a group whose first entry has a bad record counts as 0
        // and is not retried through a later entry, which matches channel_count.
        seen[g] = true;
        int r = group_record_of_entry(image, i);
        if (r < 0) continue;
        uint8_t n = group_record(image, r)[group_count];
        sum += n == kUnset ? 0 : n;
    }
    return sum;
}

void channel_record_offsets(const Image& image, uint8_t g, int first, int n, uint16_t* out) {
    // Cleared first, so every early way out below leaves a 0 for a channel without a record.
    for (int k = 0; k < n; ++k) out[k] = 0;
    if (!valid(g)) return;
    // Fetched once for the whole run, which saves comparing the entries again for each channel.
    const EntryIndex& x = entry_index(image);
    for (int k = 0; k < n; ++k) {
        const int c = first + k;
        // The run may start below 0 or reach past the last channel; those places keep their 0.
        if (c < 0 || c >= kMaxChannels) continue;
        const int i = find_in_index(x, g, uint8_t(c));
        const int r = i < 0 ? -1 : channel_record_of_entry(image, i);
        if (r >= 0) out[k] = uint16_t(kChannelTable + kChannelRecordSize * r);
    }
}

bool channel_at_or_above(const Image& image, uint8_t g, uint8_t c) {
    if (!valid(g) || !valid(c)) return false;
    // group_top is a number from 1 and c an index from 0, so "greater" includes c itself: with
    // channel 5 the highest, c = 4 gives true and c = 5 false.
    return entry_index(image).group_top[g] > c;
}

// The offset must be that of a real channel record. The 0 that the lookups return for none has to
// be ruled out by the caller, as it would give a negative index.
uint8_t record_channel_flag(const Image& image, uint16_t record_offset) {
    return bitmap_bit(image, kChannelFlags, (record_offset - kChannelTable) / kChannelRecordSize);
}

int free_bytes(const Image& image) { return (kMaxChannels - counter_value(image, kChannelCounter)) * kChannelRecordSize; }

void free_memory_text(const Image& image, char* out, size_t size) {
    char bytes[24];
    std::snprintf(bytes, sizeof bytes, "%d bytes", free_bytes(image));
    std::snprintf(out, size, "%20s : %-13s", msg(kMsgFreeMemory), bytes);
}

// A channel without a record and one whose receive frequency is still all 0xFF both count as
// empty, so an added channel stays an empty row until a frequency is written.
uint8_t row_is_empty(const Image& image, uint8_t g, uint8_t c) {
    uint16_t off = channel_record_offset(image, g, c);
    return off == 0 || four_ff(at(image, off + channel_rx_freq)) ? 1 : 0;
}

// Entries are sorted by group and channel, so the first one naming the group holds its lowest
// channel.
int first_channel_of_group(const Image& image, uint8_t g) {
    int i = find_group_entry(image, g);
    return i < 0 ? -1 : entry(image, i)[entry_channel] - 1;
}

uint8_t group_flag(Image& image, uint8_t g, FlagOp op) {
    uint16_t off = group_record_offset(image, g);
    if (off == 0) return 0;
    return bitmap_op(image, kGroupFlags, (off - kGroupTable) / kGroupRecordSize, op);
}

uint8_t channel_flag(Image& image, uint8_t g, uint8_t c, FlagOp op) {
    int r = channel_record_index(image, g, c);
    return r < 0 ? 0 : bitmap_op(image, kChannelFlags, r, op);
}

uint8_t add_channel(Image& image, uint8_t g, uint8_t c) { return add_channel_in(image, g, c, -1, -1); }

// A negative record index lets the function pick the first free record; any other must name a free
// one, or the group's own record when the group has one. All refusals up to the undo copy happen
// before the image is touched. Returns 0 when added and 2 when refused.
uint8_t add_channel_in(Image& image, uint8_t g, uint8_t c, int group_rec, int channel_rec) {
    if (!valid(g) || !valid(c) || channel_exists(image, g, c)) return 2;
    int used = packed_entries(image);
    // Entries and counter are both tested because a damaged image may have them disagree, and
    // either one at its limit leaves no room.
    if (used >= kMaxChannels || counter_value(image, kChannelCounter) >= kMaxChannels) return 2;
    if (channel_rec < 0) channel_rec = first_free_record(image, 1);
    else if (channel_rec >= kMaxChannels || !channel_record_free(image, channel_rec)) return 2;
    // An existing group keeps its record, so a caller asking for a different one is refused
    // instead of splitting the group over two records.
    const int existing = find_group_record(image, g);
    bool new_group = existing < 0;
    if (!new_group && group_rec >= 0 && group_rec != existing) return 2;
    if (!new_group) group_rec = existing;
    else if (group_rec < 0) group_rec = first_free_record(image, 0);
    else if (group_rec >= kMaxGroups || !group_record_free(image, group_rec)) return 2;
    if (channel_rec < 0 || group_rec < 0) return 2;

    // Taken once the record indices are settled and before the first write; earlier it could not
    // know which records to copy.
    const AddUndo undo(image, group_rec, channel_rec);
    if (new_group) count_up(image, kGroupCounter);
    int p = insertion_position(image, g, c);
    // Opens a hole at p by moving the rest up one place. The entry pushed off the end is an empty
    // one, since used was below the maximum; at the last position the length is 0.
    std::memmove(entry(image, p + 1), entry(image, p), size_t(kEntrySize * (kMaxChannels - 1 - p)));
    count_up(image, kChannelCounter);
    uint8_t* e = entry(image, p);
    e[entry_group] = uint8_t(g + 1);
    e[entry_channel] = uint8_t(c + 1);
    e[entry_group_record] = uint8_t(group_rec);
    e[entry_channel_record] = uint8_t(channel_rec);

    uint8_t* gr = group_record(image, group_rec);
    gr[group_number] = uint8_t(g + 1);
    // A fresh record is all 0xFF, so its count starts at 1 instead of wrapping to 0.
    gr[group_count] = gr[group_count] == kUnset ? 1 : uint8_t(gr[group_count] + 1);

    uint8_t* cr = channel_record(image, channel_rec);
    cr[channel_number] = uint8_t(c + 1);
    cr[channel_group] = uint8_t(g + 1);
    // Must come before the test below: the lookups stop at the directory's limit, and an entry
    // that opens a new page would otherwise not be found.
    recompute_directory(image);
    // In damaged tables (counters below the entries, an entry before this
    // one naming the same group with another record) the lookups may miss
    // what was just made, and a caller would write through a record it
    // cannot find.
    const bool found = channel_record_offset(image, g, c) == uint16_t(kChannelTable + kChannelRecordSize * channel_rec) &&
                       group_record_offset(image, g) == uint16_t(kGroupTable + kGroupRecordSize * group_rec);
    if (!found) {
        undo.restore();
        return 2;
    }
    return 0;
}

namespace {

// Copies exactly kNameSize bytes and no terminator, so the format has to fill the whole field; a
// shorter text would bring along bytes of the buffer that were not set.
void write_name(uint8_t* to, const char* format, int number) {
    char name[kNameSize + 1];
    std::snprintf(name, sizeof name, format, number);
    std::memcpy(to, name, kNameSize);
}

}  // namespace

// Meant to follow a successful add, as it writes through the records the lookups find and does
// nothing when either is missing. The group's name is written for a new group only, so an existing
// name survives further channels.
void new_channel_defaults(Image& image, uint8_t g, uint8_t c, bool new_group) {
    const uint16_t group_at = group_record_offset(image, g), channel_at = channel_record_offset(image, g, c);
    if (!group_at || !channel_at) return;
    if (new_group) write_name(image.bytes + group_at + group_name, "%3d       ", g + 1);
    write_name(image.bytes + channel_at + channel_name, "  CH %3d  ", c + 1);
    channel_flag(image, g, c, flag_set);
}

// Replaces group tg with a copy of sg, within one image or between two. Returns 0 when done, 1
// when the channels would not fit, 2 for a missing source or a group copied onto itself, and 3
// when a step failed and the target was put back.
uint8_t copy_group(const Image& from, uint8_t sg, Image& to, uint8_t tg) {
    if ((&from == &to && sg == tg) || sg >= kMaxGroups || tg >= kMaxGroups || !group_exists(from, sg)) return 2;
    // The channels of the target group are about to go, so they count as room: 245 held, 10 to
    // copy and 5 replaced make exactly 250 and pass, while 3 replaced make 252 and are refused.
    if (total_channels(to) + channel_count(from, sg) - channel_count(to, tg) > kMaxChannels) return 1;
    const uint16_t source_group = group_record_offset(from, sg);
    if (!source_group) return 2;
    // The source is read before the target changes, which may be its image.
    uint8_t group[kGroupRecordSize];
    std::memcpy(group, from.bytes + source_group, sizeof group);
    const uint8_t group_bit = bitmap_bit(from, kGroupFlags, (source_group - kGroupTable) / kGroupRecordSize);
    // Either every channel of the source arrives, or nothing changes.
    const auto before = std::make_unique<Image>(to);
    const auto refuse = [&] {
        to = *before;
        return uint8_t(3);
    };
    // Deleting the last channel also frees the target's group record, so the first add below
    // starts the group anew. The count in left ends the search early once all have been found.
    for (int c = 0, left = channel_count(to, tg); c < kMaxChannels && left > 0; ++c)
        if (channel_exists(to, tg, uint8_t(c))) {
            delete_channel(to, tg, uint8_t(c));
            --left;
        }
    for (int c = 0; c < kMaxChannels; ++c) {
        // Looked up again in every round, because within a single image each add shifts entries.
        // The records themselves stay in place.
        const uint16_t source = channel_record_offset(from, sg, uint8_t(c));
        if (!source) continue;
        uint8_t record[kChannelRecordSize];
        std::memcpy(record, from.bytes + source, sizeof record);
        const uint8_t bit = record_channel_flag(from, source);
        if (add_channel(to, tg, uint8_t(c)) != 0) return refuse();
        const uint16_t target = channel_record_offset(to, tg, uint8_t(c));
        if (!target) return refuse();
        std::memcpy(to.bytes + target, record, sizeof record);
        // The copied record still names the source group. Its channel number needs no change, as
        // channels keep their numbers.
        to.bytes[target + channel_group] = uint8_t(tg + 1);
        channel_flag(to, tg, uint8_t(c), bit ? flag_set : flag_clear);
    }
    const uint16_t target_group = group_record_offset(to, tg);
    if (!target_group) return refuse();
    group_flag(to, tg, group_bit ? flag_set : flag_clear);
    // Copies from the count onwards, which leaves the target's own group number in front of it
    // untouched.
    std::memcpy(to.bytes + target_group + group_count, group + group_count, kGroupRecordSize - group_count);
    return 0;
}

// In sound tables these four tests agree. In damaged ones any of them may be the first to run out,
// and one is enough to call the table full.
bool channels_full(const Image& image) {
    return counter_value(image, kChannelCounter) >= kMaxChannels || total_channels(image) >= kMaxChannels ||
           packed_entries(image) >= kMaxChannels || first_free_record(image, 1) < 0;
}

// Removes the entry and its channel record, and the group's record with the last channel. Returns
// 2 when there is no such channel, before anything has changed.
uint8_t delete_channel(Image& image, uint8_t g, uint8_t c) {
    int p = find_entry(image, g, c);
    if (p < 0) return 2;
    // The group's record is found through its first entry, which may be
    // the one removed below: take both record indices first.
    int channel_rec = channel_record_of_entry(image, p);
    int group_rec = group_record_of_entry(image, find_group_entry(image, g));
    // Read now, because the lookup behind it depends on the entry that is removed below.
    bool last_of_group = channel_count(image, g) <= 1;

    // A set bit is the resting state of an unused record, the same as the 0xFF fill in
    // clear_all_tables. It must be set while the record index is still known.
    if (channel_rec >= 0) bitmap_op(image, kChannelFlags, channel_rec, flag_set);
    if (last_of_group && group_rec >= 0) bitmap_op(image, kGroupFlags, group_rec, flag_set);

    // Closes the hole, keeping the entries packed and sorted. The last place then holds a
    // duplicate or an old empty entry, so it is cleared next.
    std::memmove(entry(image, p), entry(image, p + 1), size_t(kEntrySize * (kMaxChannels - 1 - p)));
    std::memset(entry(image, kMaxChannels - 1), kUnset, kEntrySize);
    if (channel_rec >= 0) std::memset(channel_record(image, channel_rec), kUnset, kChannelRecordSize);
    count_down(image, kChannelCounter);

    if (group_rec >= 0) {
        uint8_t* gr = group_record(image, group_rec);
        if (last_of_group) {
            std::memset(gr, kUnset, kGroupRecordSize);
            count_down(image, kGroupCounter);
        } else {
            // The count is at least 2 here, as lower ones went the other way, so it cannot reach
            // 0.
            gr[group_count] = uint8_t(gr[group_count] - 1);
        }
    }
    clear_marks(image, g, c, false);
    recompute_directory(image);
    return 0;
}

// Frees number c by moving it and all higher channels of the group up by one; it adds no channel
// itself. With c = 4, channels 5 and 7 become 6 and 8. Returns 1 with a beep when the highest
// channel is taken and could not move, 2 for a bad index or a group without channels.
uint8_t open_gap(Image& image, uint8_t g, uint8_t c) {
    if (!valid(c) || channel_count(image, g) == 0) return 2;
    if (channel_exists(image, g, kMaxChannels - 1)) {
        dialog_beep(1);
        return 1;
    }
    renumber_from(image, g, c + 1, +1);
    return 0;
}

uint8_t close_gap(Image& image, uint8_t g, uint8_t c) {
    if (!valid(c) || channel_count(image, g) == 0) return 2;
    // The result is ignored on purpose of the flow: when the number is already unused, there is
    // nothing to delete and the higher channels still move down.
    delete_channel(image, g, c);
    // c + 2 is the number after the deleted one: with c = 2, channel 3 is deleted and channel 4
    // becomes 3. Deleting first is what keeps two channels from sharing a number.
    renumber_from(image, g, c + 2, -1);
    return 0;
}

// With all set, g and c are not looked at and both marks go. Otherwise each mark is cleared only
// if it names this very channel.
void clear_marks(Image& image, uint8_t g, uint8_t c, bool all) {
    if (all || mark_names(image, kSecondMarkGroup, kSecondMarkChannel, g, c)) clear_mark(image, kSecondMarkGroup, kSecondMarkChannel);
    if (all || mark_names(image, kFirstMarkGroup, kFirstMarkChannel, g, c)) clear_mark(image, kFirstMarkGroup, kFirstMarkChannel);
}

uint8_t first_mark_counts(const Image& image) { return image.bytes[kModeByte] == '0' ? 1 : 0; }

// The second mark matters while some key has the mark function. A key in the keypad list counts
// only as long as the keypad is in use; the other key functions count regardless.
uint8_t second_mark_counts(const Image& image) {
    if (std::memchr(at(image, kKeyFunctions), kMarkFunction, kKeyFunctionsSize)) return 1;
    bool keypad_in_use = !image.bit(kKeypadNotInUse);
    return keypad_in_use && std::memchr(at(image, kKeypadList), kMarkFunction, kKeypadListSize) ? 1 : 0;
}

void clear_marks_not_counting(Image& image) {
    if (!first_mark_counts(image)) clear_mark(image, kFirstMarkGroup, kFirstMarkChannel);
    if (!second_mark_counts(image)) clear_mark(image, kSecondMarkGroup, kSecondMarkChannel);
}

// Kind 0 looks through the group records, anything else through the channel records. The lowest
// free index is taken, so after deletions record order need not follow entry order.
int first_free_record(const Image& image, int kind) {
    int (*is_free)(const Image&, int) = kind == 0 ? group_record_free : channel_record_free;
    for (int i = 0; i < kMaxChannels; ++i)
        if (is_free(image, i)) return i;
    return -1;
}

// Fills in what is unset of the default group and channel. A group already set is kept, and if it
// does not exist nothing is written, not even an unset channel.
void set_default_channel(Image& image) {
    uint8_t& dg = image.bytes[kDefaultGroup];
    uint8_t& dc = image.bytes[kDefaultChannel];
    int g = -1;
    if (dg == kUnset) {
        for (int i = 0; i < kMaxGroups && g < 0; ++i)
            if (group_exists(image, uint8_t(i))) g = i;
    } else if (dg >= 1 && dg <= kMaxGroups && group_exists(image, uint8_t(dg - 1))) {
        g = dg - 1;
    }
    if (g < 0) return;
    // Filled before the group, from the group found above; the lookup returns an index, so 1 is
    // added for the stored number. A channel already set is left as it is, without a check that it
    // exists.
    if (dc == kUnset) dc = uint8_t(first_channel_of_group(image, uint8_t(g)) + 1);
    if (dg == kUnset) dg = uint8_t(g + 1);
}

void clear_all_tables(Image& image) {
    image.fill(kEntryRegion, kUnset);
    image.fill(kGroupRegion, kUnset);
    image.fill(kChannelRegion, kUnset);
    image.fill(kFlagBitmaps, kUnset);
    // Both counters must be unset before the directory is recomputed: the unset group counter is
    // what makes all its words 0xFFFF.
    image.bytes[kGroupCounter] = kUnset;
    image.bytes[kChannelCounter] = kUnset;
    clear_marks(image, 0, 0, true);
    recompute_directory(image);
}

// Only a pair with both bytes 0xFF is unset. One byte alone at 0xFF, or a pair out of range, is
// reported as missing, the same as a reference to a channel that does not exist.
GroupReference group_reference(const Image& image, uint8_t g) {
    const uint16_t off = group_record_offset(image, g);
    if (off == 0) return reference_unset;
    const uint8_t rg = image.bytes[off + group_ref_group];
    const uint8_t rc = image.bytes[off + group_ref_channel];
    if (rg == kUnset && rc == kUnset) return reference_unset;
    const bool in_range = rg >= 1 && rg <= kMaxGroups && rc >= 1 && rc <= kMaxChannels;
    return in_range && channel_exists(image, uint8_t(rg - 1), uint8_t(rc - 1)) ? reference_valid : reference_missing;
}

// Looks at groups that the lookups can find, so remains in a record without an entry do not count
// as a reference.
bool channel_referenced(const Image& image, uint8_t g, uint8_t c) {
    for (int k = 0; k < kMaxGroups; ++k) {
        const uint16_t off = group_record_offset(image, uint8_t(k));
        if (off && image.bytes[off + group_ref_group] == g + 1 && image.bytes[off + group_ref_channel] == c + 1) return true;
    }
    return false;
}

void recompute_directory(Image& image) {
    uint16_t words[kDirectoryWords];
    directory_words(image, words);
    for (int w = 0; w < kDirectoryWords; ++w) image.set_word(uint16_t(kDirectory + 2 * w), words[w]);
}

namespace {

// "records 3, 5 and 7": the numbers a fault of many records names, the
// first few of them and how many more.
std::string numbers_text(const std::vector<int>& n) {
    constexpr size_t kShown = 8;
    std::string s;
    for (size_t i = 0; i < n.size() && i < kShown; ++i) {
        // The "and" comes before the last number only when the list is shown whole; a list cut at
        // 8 keeps its commas and gets "and 2 more" at the end for 10 numbers.
        if (i > 0) s += i + 1 == n.size() ? " and " : ", ";
        s += std::to_string(n[i]);
    }
    if (n.size() > kShown) s += " and " + std::to_string(n.size() - kShown) + " more";
    return s;
}

}  // namespace

// One pass over the entry table and one over the records, going on past
// each fault, so that a check of many files costs what their tables hold.
std::vector<std::string> table_faults(const Image& image) {
    std::vector<std::string> faults;
    const auto fault = [&](std::string why) { faults.push_back(std::move(why)); };
    const auto group_at = [](int g) { return "group " + std::to_string(g); };
    const auto channel_at = [&](int g, int c) { return group_at(g) + " channel " + std::to_string(c); };
    const uint8_t groups_counter = image.bytes[kGroupCounter];
    const uint8_t channels_counter = image.bytes[kChannelCounter];
    // 0 is out of range as well, since an empty table is marked by 0xFF.
    const bool groups_in_range = groups_counter == kUnset || (groups_counter != 0 && groups_counter <= kMaxGroups);
    const bool channels_in_range = channels_counter == kUnset || (channels_counter != 0 && channels_counter <= kMaxChannels);
    if (!groups_in_range || !channels_in_range) fault("a counter is out of range");
    const int n = packed_entries(image);
    // Compared only when the counter is in range, so that one bad counter is not reported twice.
    if (channels_in_range && n != (channels_counter == kUnset ? 0 : channels_counter))
        fault("the channel counter does not match the entries");
    std::vector<int> dangling;
    for (int i = n; i < kMaxChannels; ++i)
        if (!four_ff(entry(image, i))) dangling.push_back(i + 1);
    if (!dangling.empty()) fault("entries follow an empty entry (entry " + numbers_text(dangling) + ")");
    // Indexed by the stored group number, which starts at 1, hence the extra element.
    int group_rec_of[kMaxGroups + 1];
    std::fill(std::begin(group_rec_of), std::end(group_rec_of), -1);
    int count_of[kMaxGroups + 1] = {};
    bool group_rec_used[kMaxGroups] = {};
    bool channel_rec_used[kMaxChannels] = {};
    int groups = 0;
    int last = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = entry(image, i);
        const int g = e[entry_group], c = e[entry_channel], gr = e[entry_group_record], cr = e[entry_channel_record];
        if (g < 1 || g > kMaxGroups || c < 1 || c > kMaxChannels || gr >= kMaxGroups || cr >= kMaxChannels) {
            fault("entry " + std::to_string(i + 1) + " is out of range");
            // The values of such an entry would index past the arrays below. Leaving it out also
            // keeps it from the group counts, so further faults may follow from it.
            continue;
        }
        // Channels stay below 256, so the key sorts by group first: group 1 channel 250 gives 506,
        // group 2 channel 1 gives 513. Equal keys are faults too, which catches a channel entered
        // twice.
        if (g * 256 + c <= last) fault("entry " + std::to_string(i + 1) + " is out of order");
        last = std::max(last, g * 256 + c);
        if (channel_rec_used[cr]) fault("two entries share channel record " + std::to_string(cr));
        channel_rec_used[cr] = true;
        // The first entry of a group settles its record; later entries are held against that one.
        if (group_rec_of[g] < 0) {
            if (group_rec_used[gr]) fault("two groups share group record " + std::to_string(gr));
            group_rec_used[gr] = true;
            group_rec_of[g] = gr;
            ++groups;
        } else if (group_rec_of[g] != gr) {
            fault(group_at(g) + " has two group records");
        }
        ++count_of[g];
        const uint8_t* cp = channel_record(image, cr);
        if (cp[channel_number] != c || cp[channel_group] != g) fault(channel_at(g, c) + ": its record names another channel");
    }
    // Runs after the entries because a group's count is complete only then.
    for (int g = 1; g <= kMaxGroups; ++g) {
        if (group_rec_of[g] < 0) continue;
        const uint8_t* gp = group_record(image, group_rec_of[g]);
        if (gp[group_number] != g || gp[group_count] != count_of[g]) fault(group_at(g) + ": its record does not match its channels");
    }
    if (groups_in_range && groups != (groups_counter == kUnset ? 0 : groups_counter))
        fault("the group counter does not match the groups");
    std::vector<int> loose_groups, loose_channels;
    const auto all_ff = [](const uint8_t* p, int size) { return std::all_of(p, p + size, [](uint8_t b) { return b == kUnset; }); };
    for (int r = 0; r < kMaxChannels; ++r) {
        // The whole record is compared here, so remains behind four leading 0xFF bytes show up
        // although the record would be taken as free.
        if (!group_rec_used[r] && !all_ff(group_record(image, r), kGroupRecordSize)) loose_groups.push_back(r);
        if (!channel_rec_used[r] && !all_ff(channel_record(image, r), kChannelRecordSize)) loose_channels.push_back(r);
    }
    const auto loose = [&](const char* kind, const std::vector<int>& r) {
        if (r.empty()) return;
        const bool one = r.size() == 1;
        fault(std::string(kind) + (one ? " record " : " records ") + numbers_text(r) + (one ? " is" : " are") +
              " in no entry but not empty");
    };
    loose("group", loose_groups);
    loose("channel", loose_channels);
    uint16_t words[kDirectoryWords];
    // Uses the same calculation as recompute_directory, so tables left by a successful add or
    // delete are measured by the rule that wrote them.
    directory_words(image, words);
    for (int w = 0; w < kDirectoryWords; ++w)
        if (image.word(uint16_t(kDirectory + 2 * w)) != words[w]) {
            fault("the table directory does not match the tables");
            break;
        }
    // Tested apart from the words: they follow the channel counter, so with a counter that is too
    // low they can match and still end before the last entry.
    if (existence_scan_limit(image) < n) fault("the table directory hides entries");
    return faults;
}

// Gives the first fault as the reason, and only if the caller passed a string; when the tables are
// sound the string is left unchanged.
bool tables_sound(const Image& image, std::string* reason) {
    const std::vector<std::string> faults = table_faults(image);
    if (faults.empty()) return true;
    if (reason) *reason = faults.front();
    return false;
}

}  // namespace vrd
