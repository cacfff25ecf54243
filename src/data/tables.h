// The group and channel tables of the image: the table directory, the
// sorted entry table, the group and channel records, their flag bitmaps,
// the two marked channels and the default channel reference. Every other
// module reaches groups and channels only through these operations.
// Groups and channels are 0-based here (0..249) and 1-based in the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {

// Lookups. Offsets are image offsets, 0 when the channel or group does not
// exist; positions and indices are -1 then.
uint8_t channel_exists(const Image& image, uint8_t g, uint8_t c);
uint8_t group_exists(const Image& image, uint8_t g);
int entry_position(const Image& image, uint8_t g, uint8_t c);
int insertion_position(const Image& image, uint8_t g, uint8_t c);
uint16_t entry_offset(const Image& image, uint8_t g, uint8_t c);
uint16_t channel_record_offset(const Image& image, uint8_t g, uint8_t c);
uint16_t group_record_offset(const Image& image, uint8_t g);
int channel_record_index(const Image& image, uint8_t g, uint8_t c);
uint8_t channel_count(const Image& image, uint8_t g);
int total_channels(const Image& image);

// channel_record_offset of the channels first .. first + n - 1 of group g,
// found in one pass over the entry table, for drawing a page of rows.
void channel_record_offsets(const Image& image, uint8_t g, int first, int n, uint16_t* out);

// Whether group g has a channel numbered c or above (0-based, up to 249).
bool channel_at_or_above(const Image& image, uint8_t g, uint8_t c);

// The channel flag bitmap bit of the channel record at an image offset
// from channel_record_offset (not 0).
uint8_t record_channel_flag(const Image& image, uint16_t record_offset);
int free_bytes(const Image& image);

// The free memory line of the list and channel detail screens: message
// 753 and "%d bytes" of the free bytes, as "%20s : %-13s".
void free_memory_text(const Image& image, char* out, size_t size);

// How many entries the existence tests look at, from word 1 of the
// directory.
int existence_scan_limit(const Image& image);

// 1 when the channel does not exist or its receive frequency is unset:
// such a row shows empty on the screens.
uint8_t row_is_empty(const Image& image, uint8_t g, uint8_t c);

// The lowest channel of group g, or -1 when it has none.
int first_channel_of_group(const Image& image, uint8_t g);

// Flag bitmap bits of existing records; the result is the bit after the
// operation, 0 when the record does not exist (and nothing changes).
enum FlagOp : uint8_t { flag_read, flag_set, flag_clear, flag_toggle };
uint8_t group_flag(Image& image, uint8_t g, FlagOp op = flag_read);
uint8_t channel_flag(Image& image, uint8_t g, uint8_t c, FlagOp op = flag_read);

// Creates channel c of group g: 0 created, and then channel_record_offset
// and group_record_offset find the records it wrote; 2 refused because it
// exists already, the image holds 250 channels, an index is above 249, no
// free record is left, or the tables are damaged so that the lookups would
// not find the new channel (the image is then unchanged).
uint8_t add_channel(Image& image, uint8_t g, uint8_t c);

// What the screens give a channel that a first frequency creates: the
// name "  CH   5  " for channel 5 and its bit in the channel flag bitmap,
// and the name "  2       " for group 2 when the group is new with it.
void new_channel_defaults(Image& image, uint8_t g, uint8_t c, bool new_group);

// Whether a new channel is refused for want of room: the counter or the
// groups' channel counts say 250, or the entry or channel table is full.
bool channels_full(const Image& image);

// add_channel into the given group and channel records (-1: the first
// free one, as add_channel takes), so that a text of the tables can be
// built back into the records it came from; a record in use, or a group
// record other than the group's own, is refused with 2.
uint8_t add_channel_in(Image& image, uint8_t g, uint8_t c, int group_record, int channel_record);

// Copies group sg of `from` onto group tg of `to` (the same image or
// another): the target group's channels are deleted, then every channel of
// the source is added with its whole record (the group byte the target's)
// and its channel flag bit, and the group's flag bit and its record from
// the channel count on follow. 0 done; 1 refused because the image would
// hold more than 250 channels; 2 nothing to copy (the same group, an index
// above 249, a source without channels); 3 a channel the tables would not
// take. On 1, 2 and 3 `to` is as it was.
uint8_t copy_group(const Image& from, uint8_t sg, Image& to, uint8_t tg);

// Deletes channel c of group g: 0 deleted, 2 when it does not exist.
uint8_t delete_channel(Image& image, uint8_t g, uint8_t c);

// Renumbers the channels c and above of group g up by one: 0 done, 1
// refused with a beep because channel 250 is in use, 2 when the group has
// no channels.
uint8_t open_gap(Image& image, uint8_t g, uint8_t c);

// Deletes channel c of group g if it exists and renumbers the channels
// above it down by one: 0 done, 2 when the group has no channels.
uint8_t close_gap(Image& image, uint8_t g, uint8_t c);

// Clears each mark that names (g, c), or both marks with all set.
void clear_marks(Image& image, uint8_t g, uint8_t c, bool all);

// Whether a mark counts: the first while the mode byte holds "0", the
// second while function "5" is assigned to a key.
uint8_t first_mark_counts(const Image& image);
uint8_t second_mark_counts(const Image& image);

// Clears the marks that do not count, as every screen does that shows them.
void clear_marks_not_counting(Image& image);

// Index of the first free group (kind 0) or channel (kind 1) record, or -1.
int first_free_record(const Image& image, int kind);

// Fills the default channel reference when unset, from the existing groups.
void set_default_channel(Image& image);

// Empties every table, both bitmaps and both marks.
void clear_all_tables(Image& image);

// A group's reference channel: unset (both bytes 0xFF), naming a channel
// that exists, or naming none (out of range, half set, or gone).
enum GroupReference : uint8_t { reference_unset, reference_valid, reference_missing };
GroupReference group_reference(const Image& image, uint8_t g);

// Whether the reference of any group names channel c of group g.
bool channel_referenced(const Image& image, uint8_t g, uint8_t c);

// Recomputes the six directory words from the counters and the records.
void recompute_directory(Image& image);

// Whether the tables are whole and agree with each other: counters within
// range and equal to the entries and the used group records, entries packed,
// sorted and in range, no record shared by two entries, every record's
// copies of its numbers and channel count agreeing with its entries, free
// records empty, and the directory the one the tables give. Otherwise the
// first fault found, with its place, in reason.
bool tables_sound(const Image& image, std::string* reason = nullptr);

// Every fault tables_sound looks for, each once with its place (the
// records or entries it concerns); empty when the tables are sound.
std::vector<std::string> table_faults(const Image& image);

}  // namespace vrd
