/*
 * Checks the channel and group tables kept inside one global memory image, by calling the table
 * functions and then reading the raw bytes they leave. The fixture resets that shared image before
 * each test, so no test depends on another. Tests of ordinary operations end in one invariant
 * check that compares entries, records and counters with each other. Tests of damage write bad
 * bytes straight into the image, then expect a refusal, a named fault, or the same answer that a
 * plain scan of the entries gives. Function arguments count groups and channels from 0, while the
 * entry and record bytes count from 1, so conversions by one appear throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "support/feedback_recorder.h"

namespace vrd {
namespace {

// Writes through this pointer change the live image without any call into the table code. The
// lookups therefore have to notice such changes by themselves, which the damage tests rely on.
uint8_t* img() { return g_image.bytes; }
// Addresses a position in the table, not a particular channel. Entries are kept sorted, so an add
// or a delete can put another channel at the same position.
const uint8_t* entry_at(int i) { return img() + kEntryTable + kEntrySize * i; }

// The directory is the first six words of the image, at byte offsets 0 to 10. Read as pairs, they
// give the first and last page used by the entries, the group records and the channel records, or
// 0xFFFF when the tables are empty.
std::vector<uint16_t> directory() {
    std::vector<uint16_t> w;
    for (int i = 0; i < 6; ++i) w.push_back(g_image.word(uint16_t(2 * i)));
    return w;
}

// Channel numbers (1-based) of group g in entry order.
std::vector<int> numbers_of(uint8_t g) {
    // Walks the whole table and does not stop at an empty entry, so a channel left behind a gap
    // would still show up in the result.
    std::vector<int> out;
    for (int i = 0; i < kMaxChannels; ++i)
        if (entry_at(i)[entry_group] == g + 1) out.push_back(entry_at(i)[entry_channel]);
    return out;
}

// Takes channel numbers counted from 1, but the group counted from 0. A failed ASSERT leaves only
// this helper, and the calling test carries on with the failure recorded.
void add_numbers(uint8_t g, const std::vector<int>& numbers) {
    for (int n : numbers) ASSERT_EQ(add_channel(g_image, g, uint8_t(n - 1)), 0) << n;
}

// The invariants every operation must keep.
void expect_consistent() {
    // Group numbers and group record indices read from the image are used as indices into the
    // local arrays below, so call this after ordinary operations and not on tables that a test has
    // damaged on purpose.
    int entries = 0;
    int groups_in_entries[kMaxGroups] = {};
    bool group_record_referenced[kMaxGroups] = {};
    for (int i = 0; i < kMaxChannels; ++i) {
        const uint8_t* e = entry_at(i);
        if (e[entry_group] == 0xFF) {
            // The first empty entry ends the table: everything behind it must be empty too, since
            // entries are packed without gaps.
            for (int j = i; j < kMaxChannels; ++j) EXPECT_EQ(entry_at(j)[entry_group], 0xFF) << "gap at " << j;
            break;
        }
        ++entries;
        if (i > 0) {
            const uint8_t* prev = entry_at(i - 1);
            // Group and channel form one 16-bit key, for example group 4 channel 2 gives 1026. The
            // comparison is strict, so it rejects duplicates as well as a wrong order.
            EXPECT_LT(prev[0] * 256 + prev[1], e[0] * 256 + e[1]) << "unsorted at " << i;
        }
        // Entry and record must name the same channel, so an entry that was moved without its
        // record index is caught here.
        const uint8_t* cr = img() + kChannelTable + kChannelRecordSize * e[entry_channel_record];
        EXPECT_EQ(cr[channel_number], e[entry_channel]);
        EXPECT_EQ(cr[channel_group], e[entry_group]);
        const uint8_t* gr = img() + kGroupTable + kGroupRecordSize * e[entry_group_record];
        EXPECT_EQ(gr[group_number], e[entry_group]);
        ++groups_in_entries[e[entry_group] - 1];
        group_record_referenced[e[entry_group_record]] = true;
    }
    uint8_t counter = img()[kChannelCounter];
    // An empty table has the counter 0xFF, not 0, so 0xFF has to be read as no entries. The group
    // counter below follows the same rule.
    EXPECT_EQ(counter == 0xFF ? 0 : counter, entries);
    int used_groups = 0;
    for (int r = 0; r < kMaxGroups; ++r) {
        const uint8_t* gr = img() + kGroupTable + kGroupRecordSize * r;
        // A first byte of 0xFF marks a free group record. Each record in use must be reached from
        // some entry, which catches a group that outlived its last channel.
        if (gr[0] == 0xFF) continue;
        ++used_groups;
        EXPECT_TRUE(group_record_referenced[r]) << "record " << r;
        EXPECT_EQ(gr[group_count], groups_in_entries[gr[group_number] - 1]);
    }
    uint8_t gcounter = img()[kGroupCounter];
    EXPECT_EQ(gcounter == 0xFF ? 0 : gcounter, used_groups);
}

// The test framework builds a new fixture object for each test, but the image is global and would
// keep its contents, hence the reset in SetUp.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { reset_image_and_state(); }
    test::FeedbackRecorder feedback;
};

TEST_F(Tables, FirstChannelAndLastDeletion) {
    // The flags start at zero here so that the bits seen after the deletion must have been set by
    // it.
    std::memset(img() + kGroupFlags, 0, 0x40);
    ASSERT_EQ(add_channel(g_image, 4, 9), 0);
    EXPECT_EQ(img()[kGroupCounter], 1);
    EXPECT_EQ(img()[kChannelCounter], 1);
    // With a single channel each table fills one page, so first and last page are equal: 3 for
    // entries, 16 for group records, 32 for channel records.
    EXPECT_EQ(directory(), (std::vector<uint16_t>{3, 3, 16, 16, 32, 32}));
    // Group 4 and channel 9 are stored as 5 and 10, followed by the two record indices, both 0
    // because the first free records were taken.
    const uint8_t want_entry[4] = {5, 10, 0, 0};
    EXPECT_EQ(std::memcmp(entry_at(0), want_entry, 4), 0);
    EXPECT_EQ(img()[kGroupTable + group_count], 1);
    EXPECT_EQ(img()[kChannelTable + channel_rx_freq], 0xFF) << "the rest of the record stays as found";
    EXPECT_EQ(channel_record_offset(g_image, 4, 9), kChannelTable);
    EXPECT_EQ(group_record_offset(g_image, 4), kGroupTable);
    EXPECT_EQ(free_bytes(g_image), 249 * 48);
    expect_consistent();

    ASSERT_EQ(delete_channel(g_image, 4, 9), 0);
    EXPECT_EQ(img()[kGroupCounter], 0xFF);
    EXPECT_EQ(img()[kChannelCounter], 0xFF);
    // Deleting the last channel brings back the empty state exactly: both counters return to 0xFF
    // and all six directory words to 0xFFFF, not to zero or to an empty page range.
    EXPECT_EQ(directory(), (std::vector<uint16_t>(6, 0xFFFF)));
    EXPECT_EQ(img()[kChannelFlags] & 1, 1) << "a deleted record carries the fresh flag";
    EXPECT_EQ(img()[kGroupFlags] & 1, 1) << "the group went with its only channel";
    for (int i = 0; i < kGroupRecordSize; ++i) EXPECT_EQ(img()[kGroupTable + i], 0xFF);
    EXPECT_FALSE(group_exists(g_image, 4));
    EXPECT_EQ(free_bytes(g_image), 250 * 48);
}

TEST_F(Tables, EntriesStaySortedAndPointAtTheirRecords) {
    // Added out of order on purpose. Sorted, they become (0,0), (0,2), (3,1), (3,4), (3,7),
    // (249,249), while each keeps the record index it got when it was created.
    const int adds[][2] = {{3, 7}, {0, 2}, {3, 1}, {0, 0}, {249, 249}, {3, 4}};
    for (auto& a : adds) ASSERT_EQ(add_channel(g_image, uint8_t(a[0]), uint8_t(a[1])), 0);
    expect_consistent();
    EXPECT_EQ(numbers_of(3), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(channel_count(g_image, 3), 3);
    EXPECT_EQ(channel_count(g_image, 1), 0);
    EXPECT_EQ(total_channels(g_image), 6);
    EXPECT_EQ(insertion_position(g_image, 3, 4), 4) << "at or before (3, 4): two of group 0 and channels 2, 5 of group 3";
    // An entry equal to the one asked for counts as well, so the position for an existing channel
    // is the one just behind it.
    EXPECT_EQ(insertion_position(g_image, 0, 0), 1);
    // Records are taken in creation order: (3, 4) was the sixth channel.
    EXPECT_EQ(channel_record_index(g_image, 3, 4), 5);
    EXPECT_EQ(add_channel(g_image, 3, 4), 2) << "an existing channel is not added twice";
    // 249 is the highest valid group, so 250 is refused with the same code as a duplicate.
    EXPECT_EQ(add_channel(g_image, 250, 0), 2);
    EXPECT_EQ(first_channel_of_group(g_image, 3), 1);
}

TEST_F(Tables, FreedRecordsAreReusedLowestFirst) {
    add_numbers(0, {1});
    add_numbers(1, {1});
    add_numbers(2, {1});
    ASSERT_EQ(delete_channel(g_image, 0, 0), 0);
    EXPECT_EQ(first_free_record(g_image, 0), 0);
    EXPECT_EQ(first_free_record(g_image, 1), 0);

    // Group 7 is new, so it needs both a group record and a channel record, and takes the two that
    // the deletion freed at index 0.
    add_numbers(7, {4});
    EXPECT_EQ(group_record_offset(g_image, 7), kGroupTable);
    EXPECT_EQ(channel_record_offset(g_image, 7, 3), kChannelTable);
    // Groups whose records lie behind the freed one keep updating their own.
    add_numbers(2, {2});
    EXPECT_EQ(group_record_offset(g_image, 2), kGroupTable + 2 * kGroupRecordSize);
    EXPECT_EQ(channel_count(g_image, 2), 2);
    EXPECT_EQ(channel_count(g_image, 7), 1);
    // The argument 1 selects the channel records. Four channels occupy records 0 to 3, so 4 is the
    // next free one, although only three groups exist.
    EXPECT_EQ(first_free_record(g_image, 1), 4);
    expect_consistent();
}

TEST_F(Tables, DeletingOneOfSeveralKeepsTheGroup) {
    add_numbers(5, {1, 2, 3});
    // Removing the first entry makes channel 2 the group's first one. The group record must still
    // be found through it and its count lowered from 3 to 2.
    ASSERT_EQ(delete_channel(g_image, 5, 0), 0) << "the group's first entry, through which its record is found";
    EXPECT_EQ(channel_count(g_image, 5), 2);
    EXPECT_EQ(img()[kGroupCounter], 1);
    EXPECT_EQ(delete_channel(g_image, 5, 0), 2);
    expect_consistent();
}

// One renumbering of group 6: the channels before, the place where a gap is opened or closed, and
// the channels and result code expected afterwards. All channel numbers count from 1.
struct GapCase {
    const char* name;
    bool open;
    std::vector<int> before;
    int at;  // channel number (1-based)
    std::vector<int> after;
    uint8_t result;
};

// A case prints as its name, in ctest's list and in failure reports.
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class Gaps : public Tables, public ::testing::WithParamInterface<GapCase> {};

// The neighbour group 2 sorts before group 6, so a renumbering that ran past the group's own
// entries would show up there or in the invariant check.
TEST_P(Gaps, Renumber) {
    const GapCase& k = GetParam();
    add_numbers(6, k.before);
    add_numbers(2, {1, 3});  // a neighbour group that must not move
    uint8_t c = uint8_t(k.at - 1);
    uint8_t r = k.open ? open_gap(g_image, 6, c) : close_gap(g_image, 6, c);
    EXPECT_EQ(r, k.result);
    EXPECT_EQ(numbers_of(6), k.after);
    EXPECT_EQ(numbers_of(2), (std::vector<int>{1, 3}));
    expect_consistent();
}

// Opening at 3 turns 1, 2, 3, 5 into 1, 2, 4, 6. Closing at 2 drops channel 2 if it exists and
// moves the higher ones down, so 1, 2, 4 becomes 1, 3. With channel 250 present, opening gives 1
// and moves nothing, because there is no 251. An empty group gives 2 either way.
INSTANTIATE_TEST_SUITE_P(
    Tables, Gaps,
    ::testing::Values(GapCase{"OpenAt3", true, {1, 2, 3, 5}, 3, {1, 2, 4, 6}, 0},
                      GapCase{"OpenAboveAll", true, {1, 2}, 9, {1, 2}, 0},
                      GapCase{"OpenWith250", true, {1, 250}, 1, {1, 250}, 1},
                      GapCase{"OpenEmptyGroup", true, {}, 1, {}, 2},
                      GapCase{"CloseAt2", false, {1, 2, 4}, 2, {1, 3}, 0},
                      GapCase{"CloseAtMissing", false, {1, 3, 4}, 2, {1, 2, 3}, 0},
                      GapCase{"CloseAt250", false, {1, 250}, 250, {1}, 0},
                      GapCase{"CloseEmptyGroup", false, {}, 1, {}, 2}),
    [](const ::testing::TestParamInfo<GapCase>& c) { return std::string(c.param.name); });

// Every parameterised test of this program prints its parameter readably:
// a byte dump would carry pointer values into the test names, which then
// change from one build to the next.
TEST(TestNames, ParametersPrintReadably) {
    // Looks at the tests registered in the whole program, not just those here, so a new parameter
    // type without a printer fails this test wherever it was added.
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            // Tests without a parameter return null here, which must not reach the string
            // constructor.
            const std::string param = test.value_param() ? test.value_param() : "";
            // This is the wording the framework uses when it has no printer for a type and falls
            // back to dumping bytes.
            EXPECT_EQ(param.find("-byte object"), std::string::npos) << suite.name() << "." << test.name();
        }
    }
}

TEST_F(Tables, OpenGapRefusalBeepsAndRenumberingClearsMarks) {
    add_numbers(0, {1, 2, 3, 5});
    // The mark bytes count from 0, unlike the entry bytes, so the value 2 stands for channel 3.
    img()[kFirstMarkGroup] = 0;
    img()[kFirstMarkChannel] = 2;   // channel 3 moves: cleared
    img()[kSecondMarkGroup] = 0;
    img()[kSecondMarkChannel] = 0;  // channel 1 stays: kept
    ASSERT_EQ(open_gap(g_image, 0, 2), 0);
    EXPECT_EQ(img()[kFirstMarkGroup], 0xFF);
    EXPECT_EQ(img()[kFirstMarkChannel], 0xFF);
    EXPECT_EQ(img()[kSecondMarkChannel], 0);
    EXPECT_EQ(test::g_beeps, 0);

    // The group now holds 1, 2, 4, 6 and 250. The last one has nowhere to go, so the next opening
    // is refused and beeps once, while the successful one before it was silent.
    add_numbers(0, {250});
    EXPECT_EQ(open_gap(g_image, 0, 0), 1);
    EXPECT_EQ(test::g_beeps, 1);
}

TEST_F(Tables, TwoHundredFiftyChannelsFillTheTable) {
    // Ten groups with 25 channels each, added one channel number at a time across the groups, so
    // new entries keep landing in the middle of the table.
    for (int i = 0; i < kMaxChannels; ++i) ASSERT_EQ(add_channel(g_image, uint8_t(i % 10), uint8_t(i / 10)), 0) << i;
    EXPECT_EQ(free_bytes(g_image), 0);
    EXPECT_EQ(total_channels(g_image), 250);
    EXPECT_EQ(first_free_record(g_image, 1), -1);
    // 250 entries at 64 to a page need pages 3 to 6. The channel records take 250 * 48 = 12000
    // bytes, which is 47 pages of 256 bytes, 32 to 78. Ten group records still fit in page 16.
    EXPECT_EQ(directory(), (std::vector<uint16_t>{3, 6, 16, 16, 32, 78}));
    EXPECT_EQ(existence_scan_limit(g_image), 250);
    EXPECT_TRUE(channel_exists(g_image, 9, 24)) << "the last entry is inside the scan";

    // The whole image is compared, so a refused add may not leave even a counter or a directory
    // word changed.
    uint8_t before[kImageSize];
    std::memcpy(before, img(), kImageSize);
    EXPECT_EQ(add_channel(g_image, 100, 0), 2);
    EXPECT_EQ(std::memcmp(before, img(), kImageSize), 0);
    expect_consistent();
}

TEST_F(Tables, ExistenceScanFollowsDirectoryWordOne) {
    // The scan covers 64 entries for each page from 3 up to the directory word, capped at the
    // table size: 5 gives 3 * 64 = 192, and 6 gives 250 instead of 256. Words below 3 and the
    // empty mark 0xFFFF give nothing to scan.
    const struct {
        uint16_t word;
        int limit;
    } cases[] = {{0xFFFF, 0}, {0, 0}, {2, 0}, {3, 64}, {4, 128}, {5, 192}, {6, 250}, {0x1234, 250}};
    for (auto& k : cases) {
        g_image.set_word(2, k.word);
        EXPECT_EQ(existence_scan_limit(g_image), k.limit) << k.word;
    }
    // 65 channels take a second page: the 65th entry must be found.
    for (int i = 0; i < 65; ++i) add_numbers(uint8_t(i), {1});
    EXPECT_EQ(g_image.word(2), 4);
    EXPECT_TRUE(channel_exists(g_image, 64, 0));
    // A stale directory hides what lies beyond its pages.
    g_image.set_word(2, 3);
    EXPECT_FALSE(channel_exists(g_image, 64, 0));
    EXPECT_TRUE(channel_exists(g_image, 63, 0));
}

TEST_F(Tables, MarksCountOnlyWhileTheirSettingsAllowThem) {
    // In these cases the first mark counts when the mode byte is '0'. The second counts when '5'
    // is in the key-function list, or in the keypad list while the option byte is 0. The last row
    // shows option 0x40 switching the keypad list off.
    const struct {
        uint8_t mode;
        uint8_t key_function;   // written into the key-function list
        uint8_t keypad;         // written into the keypad list
        uint8_t option;         // byte 0x0090
        uint8_t first, second;
    } cases[] = {
        {'0', 'O', 'O', 0x00, 1, 0},
        {'1', '5', 'O', 0x00, 0, 1},
        {0xFF, 'O', '5', 0x00, 0, 1},
        {'0', 'O', '5', 0x40, 1, 0},
    };
    for (auto& k : cases) {
        // SetUp runs once for the test and not once per row, so each row needs its own reset to
        // lose the settings of the row before.
        reset_image_and_state();
        img()[kModeByte] = k.mode;
        img()[kKeyFunctions + 10] = k.key_function;
        img()[kKeypadList + 15] = k.keypad;
        img()[kKeypadOption] = k.option;
        EXPECT_EQ(first_mark_counts(g_image), k.first);
        EXPECT_EQ(second_mark_counts(g_image), k.second);
        // The two marks get different values so that a mix-up between them would be seen.
        img()[kFirstMarkGroup] = img()[kFirstMarkChannel] = 1;
        img()[kSecondMarkGroup] = img()[kSecondMarkChannel] = 2;
        clear_marks_not_counting(g_image);
        EXPECT_EQ(img()[kFirstMarkChannel], k.first ? 1 : 0xFF);
        EXPECT_EQ(img()[kFirstMarkGroup], k.first ? 1 : 0xFF);
        EXPECT_EQ(img()[kSecondMarkChannel], k.second ? 2 : 0xFF);
    }
}

TEST_F(Tables, ClearMarksByNameOrAll) {
    // The two marks are mirror images of each other, so code that compared group with channel
    // would clear the wrong one.
    img()[kFirstMarkGroup] = 3;
    img()[kFirstMarkChannel] = 4;
    img()[kSecondMarkGroup] = 4;
    img()[kSecondMarkChannel] = 3;
    clear_marks(g_image, 4, 3, false);
    EXPECT_EQ(img()[kSecondMarkGroup], 0xFF);
    EXPECT_EQ(img()[kFirstMarkGroup], 3) << "the group and channel bytes are not swapped";
    // With the last argument true the group and channel are ignored: the first mark is at 3, 4 and
    // is cleared although 0, 0 was passed.
    clear_marks(g_image, 0, 0, true);
    EXPECT_EQ(img()[kFirstMarkChannel], 0xFF);
}

TEST_F(Tables, DefaultChannelIsFilledOnlyWhenUnset) {
    add_numbers(3, {7, 2});
    add_numbers(8, {1});
    set_default_channel(g_image);
    // The default bytes count from 1, unlike the marks, so group index 3 is stored as 4.
    EXPECT_EQ(img()[kDefaultGroup], 4);
    EXPECT_EQ(img()[kDefaultChannel], 2) << "the lowest channel of the first group";

    // Here the group is set and only the channel is missing, so the group is kept and its lowest
    // channel is filled in, rather than starting again at the first group.
    img()[kDefaultGroup] = 9;
    img()[kDefaultChannel] = 0xFF;
    set_default_channel(g_image);
    EXPECT_EQ(img()[kDefaultChannel], 1);

    img()[kDefaultGroup] = 20;  // a group without channels
    img()[kDefaultChannel] = 0xFF;
    set_default_channel(g_image);
    EXPECT_EQ(img()[kDefaultGroup], 20);
    EXPECT_EQ(img()[kDefaultChannel], 0xFF);
}

TEST_F(Tables, FlagBitsOfExistingRecords) {
    add_numbers(1, {1, 2});
    std::memset(img() + kGroupFlags, 0, 0x40);
    EXPECT_EQ(channel_flag(g_image, 1, 1, flag_set), 1);
    // Flags are addressed by record index and not by channel number. Channel 2 was the second one
    // created and has record 1, hence bit 1 and the value 0x02.
    EXPECT_EQ(img()[kChannelFlags], 0x02);
    // The call returns the state after the change, so toggling a set flag gives 0.
    EXPECT_EQ(channel_flag(g_image, 1, 1, flag_toggle), 0);
    EXPECT_EQ(group_flag(g_image, 1, flag_toggle), 1);
    EXPECT_EQ(group_flag(g_image, 1, flag_clear), 0);
    EXPECT_EQ(channel_flag(g_image, 1, 5, flag_set), 0) << "no record, nothing written";
    for (int i = 0; i < 0x40; ++i) EXPECT_EQ(img()[kGroupFlags + i], 0) << i;
}

TEST_F(Tables, ClearAllEmptiesEveryTable) {
    add_numbers(0, {1, 2});
    add_numbers(9, {5});
    img()[kFirstMarkGroup] = img()[kFirstMarkChannel] = 0;
    img()[kModeByte] = '0';
    // Entries of four bytes fill 1000 of the 1024 bytes in their four pages. This byte is the last
    // of those pages, behind the final entry, and shows that whole pages are cleared.
    img()[0x06FF] = 0;
    clear_all_tables(g_image);
    EXPECT_EQ(directory(), (std::vector<uint16_t>(6, 0xFFFF)));
    EXPECT_EQ(img()[kGroupCounter], 0xFF);
    EXPECT_EQ(img()[kFirstMarkChannel], 0xFF);
    EXPECT_EQ(img()[0x06FF], 0xFF);
    EXPECT_EQ(img()[kModeByte], '0');
    EXPECT_FALSE(channel_exists(g_image, 0, 0));
    EXPECT_EQ(total_channels(g_image), 0);
}

TEST_F(Tables, DamagedRecordIndicesAreNotFollowed) {
    add_numbers(0, {1});
    // Record indices run from 0 to 249, so 0xFE and 0xFA both lie outside. An offset of 0 is the
    // lookups' answer for no usable record.
    img()[kEntryTable + entry_channel_record] = 0xFE;
    img()[kEntryTable + entry_group_record] = 0xFA;
    uint8_t before[kImageSize];
    std::memcpy(before, img(), kImageSize);
    // Existence is decided by the entry alone, so a channel with a bad record index still exists
    // and can still be deleted.
    EXPECT_TRUE(channel_exists(g_image, 0, 0));
    EXPECT_EQ(channel_record_offset(g_image, 0, 0), 0);
    EXPECT_EQ(group_record_offset(g_image, 0), 0);
    EXPECT_EQ(channel_flag(g_image, 0, 0, flag_toggle), 0);
    EXPECT_EQ(std::memcmp(before, img(), kImageSize), 0);
    ASSERT_EQ(delete_channel(g_image, 0, 0), 0);
    // Only the entry, the counter and the directory changed: nothing was
    // written through the bad indices.
    EXPECT_EQ(std::memcmp(before + kGroupTable, img() + kGroupTable, 0x4000), 0);
    EXPECT_EQ(std::memcmp(before + 0x5000, img() + 0x5000, kImageSize - 0x5000), 0);
}

// The lookups made in one pass find what the lookups one by one find,
// whatever a damaged file put in the entry table: duplicate entries,
// unsorted ones, numbers out of range and bad record indices, under every
// directory page count.
TEST_F(Tables, OnePassLookupsAgreeWithSingleLookupsOnDamagedTables) {
    // A fixed seed gives the same tables on each run, so a failure can be repeated. The generator
    // hands out bits 16 to 23, because the low bits of such a sequence repeat after very few
    // steps.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (int round = 0; round < 40; ++round) {
        reset_image_and_state();
        // Few groups and channels, so that duplicates are common.
        for (int i = 0; i < kMaxChannels; ++i) {
            uint8_t* e = img() + kEntryTable + kEntrySize * i;
            // When both limits apply there are only 4 * 24 = 96 possible pairs for 250 entries, so
            // duplicates are certain. The other rounds use full byte values, which brings in
            // numbers out of range.
            e[entry_group] = round % 2 ? uint8_t(next() % 4) : next();
            e[entry_channel] = round % 3 ? uint8_t(next() % 24) : next();
            e[entry_group_record] = next();
            e[entry_channel_record] = next();
        }
        for (int r = 0; r < kMaxGroups; ++r) img()[kGroupTable + kGroupRecordSize * r + group_count] = next();
        g_image.set_word(2, uint16_t(round % 8));

        int sum = 0;
        for (int g = 0; g < kMaxGroups; ++g) sum += channel_count(g_image, uint8_t(g));
        EXPECT_EQ(total_channels(g_image), sum) << round;

        for (uint8_t g : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(249)}) {
            // The window starting at 234 ends at 249, the last valid channel, so the upper edge of
            // the range is covered without passing it.
            for (int first : {0, 5, 234}) {
                uint16_t got[16];
                channel_record_offsets(g_image, g, first, 16, got);
                for (int k = 0; k < 16; ++k)
                    EXPECT_EQ(got[k], channel_record_offset(g_image, g, uint8_t(first + k))) << round << " " << first + k;
            }
            for (int c : {0, 3, 20, 23, 249}) {
                bool any = false;
                for (int k = c; k < kMaxChannels; ++k) any = any || channel_exists(g_image, g, uint8_t(k));
                EXPECT_EQ(channel_at_or_above(g_image, g, uint8_t(c)), any) << round << " " << c;
            }
        }
    }
}

// The entry table read the plain way: the first of the entries the
// existence tests look at that names the channel, or the group.
int scan_entry(uint8_t g, uint8_t c) {
    // The range test is needed for correct answers: group 254 plus one is 0xFF, the mark of an
    // empty entry, and would otherwise match each of those.
    if (g >= kMaxGroups || c >= kMaxChannels) return -1;
    for (int i = 0; i < existence_scan_limit(g_image); ++i)
        if (entry_at(i)[entry_group] == g + 1 && entry_at(i)[entry_channel] == c + 1) return i;
    return -1;
}

// Takes the group's first entry in table order. In unsorted tables this need not be its lowest
// channel, and the lookups are expected to give the same one.
int scan_group_entry(uint8_t g) {
    if (g >= kMaxGroups) return -1;
    for (int i = 0; i < existence_scan_limit(g_image); ++i)
        if (entry_at(i)[entry_group] == g + 1) return i;
    return -1;
}

// Every lookup of every group and channel against the plain scan.
void expect_lookups_match_scan(const std::string& what) {
    // Runs through all 256 byte values so that groups out of range are asked for too. The counter
    // is an int because an 8-bit one would wrap to 0 and never end the loop.
    for (int gi = 0; gi < 256; ++gi) {
        const uint8_t g = uint8_t(gi);
        const int ge = scan_group_entry(g);
        ASSERT_EQ(group_exists(g_image, g), ge >= 0 ? 1 : 0) << what << " group " << gi;
        ASSERT_EQ(first_channel_of_group(g_image, g), ge < 0 ? -1 : entry_at(ge)[entry_channel] - 1) << what << " group " << gi;
        const uint8_t gr = ge < 0 ? 0 : entry_at(ge)[entry_group_record];
        ASSERT_EQ(group_record_offset(g_image, g), ge < 0 || gr >= kMaxGroups ? 0 : kGroupTable + kGroupRecordSize * gr)
            << what << " group " << gi;
        uint16_t page[kMaxChannels];
        channel_record_offsets(g_image, g, 0, kMaxChannels, page);
        bool above = false;
        // Going downwards lets one running flag hold whether any channel at or above the current
        // one exists, without a second scan for each channel.
        for (int ci = 255; ci >= 0; --ci) {
            const uint8_t c = uint8_t(ci);
            const int e = scan_entry(g, c);
            above = above || e >= 0;
            const uint8_t cr = e < 0 ? 0 : entry_at(e)[entry_channel_record];
            const uint16_t record = e < 0 || cr >= kMaxChannels ? 0 : uint16_t(kChannelTable + kChannelRecordSize * cr);
            ASSERT_EQ(entry_position(g_image, g, c), e) << what << " " << gi << "/" << ci;
            ASSERT_EQ(channel_exists(g_image, g, c), e >= 0 ? 1 : 0) << what << " " << gi << "/" << ci;
            ASSERT_EQ(channel_record_offset(g_image, g, c), record) << what << " " << gi << "/" << ci;
            // The array holds just the valid channels, so the numbers 250 to 255 are checked only
            // against the single lookups above.
            if (ci < kMaxChannels) {
                ASSERT_EQ(channel_at_or_above(g_image, g, c), gi < kMaxGroups && above) << what << " " << gi << "/" << ci;
                ASSERT_EQ(page[ci], record) << what << " " << gi << "/" << ci;
            }
        }
    }
}

// The indexed lookups answer as the plain scan does on random entry
// tables, on sound ones, and on sound ones damaged a byte at a time, and
// they follow every change made to the entries or the directory between
// two lookups.
TEST_F(Tables, IndexedLookupsAnswerAsThePlainScan) {
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    // Twelve rounds go through these nine directory words, so empty, partial, full and oversized
    // page ranges all occur.
    const uint16_t pages[] = {0, 1, 2, 3, 4, 5, 8, 0x10, 0xFFFF};
    for (int round = 0; round < 12; ++round) {
        reset_image_and_state();
        for (int i = 0; i < kMaxChannels; ++i) {
            uint8_t* e = img() + kEntryTable + kEntrySize * i;
            e[entry_group] = round % 2 ? uint8_t(next() % 4 + 1) : next();
            e[entry_channel] = round % 3 ? uint8_t(next() % 24) : next();
            e[entry_group_record] = next();
            e[entry_channel_record] = next();
        }
        g_image.set_word(2, pages[round % 9]);
        expect_lookups_match_scan("random " + std::to_string(round));
    }

    reset_image_and_state();
    // Channel numbers fall in 0 to 39, 100 to 139 and 200 to 239, all valid. Repeated pairs are
    // refused, and the result is ignored because a smaller table serves just as well.
    for (int i = 0; i < 120; ++i) add_channel(g_image, uint8_t(next() % 6), uint8_t(next() % 40 + (i % 3) * 100));
    expect_lookups_match_scan("sound");
    // The damage piles up, since nothing is restored between steps. A step empties a byte, raises
    // it by one or replaces it, and each eighth step also changes the directory, so an index built
    // for the previous lookups must not be used again.
    for (int damage = 0; damage < 24; ++damage) {
        const int at = kEntryTable + next() % (kEntrySize * kMaxChannels / 2);
        img()[at] = damage % 4 == 0 ? 0xFF : damage % 4 == 1 ? uint8_t(img()[at] + 1) : next();
        if (damage % 8 == 7) g_image.set_word(2, uint16_t(next() % 6));
        expect_lookups_match_scan("damaged " + std::to_string(damage));
    }
}

TEST_F(Tables, FreeMemoryLine) {
    add_numbers(0, {1});
    char line[64];
    free_memory_text(g_image, line, sizeof line);
    std::string text = line;
    ASSERT_GE(text.size(), 36u) << "the message is right-aligned in 20";
    // One channel leaves 249 * 48 = 11952 bytes. The tail is 16 characters long, which with the 20
    // of the message gives the 36 asked for above.
    EXPECT_EQ(text.substr(text.size() - 16), " : 11952 bytes  ");
}

// Damaged tables on which a naive add would make a channel the lookups then
// miss: the add is refused and the image stays as it was, so no caller
// writes through a record it cannot find. Each damage is also one that
// tables_sound reports.
TEST_F(Tables, AddsTheLookupsWouldMissAreRefusedWithoutAChange) {
    struct Case {
        const char* what;
        void (*damage)();
        uint8_t g, c;
    };
    const Case cases[] = {
        {"channel counter below the entries", [] { img()[kChannelCounter] = 1; }, 0, 249},
        {"group table byte naming another group", [] { img()[kGroupTable + group_number] = 0x15; }, 0, 100},
        {"group counter of 0", [] { img()[kGroupCounter] = 0; }, 3, 0},
        {"entry before a new group's own pointing at its record",
         [] { img()[kEntryTable + kEntrySize * 69 + entry_group] = 2; }, 1, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_image_and_state();
        // Seventy entries reach into the second page of 64, and the last one, at position 69, is
        // the entry that the fourth case hands to group 2.
        for (int c = 0; c < 70; ++c) ASSERT_EQ(add_channel(g_image, 0, uint8_t(c)), 0);
        k.damage();
        EXPECT_FALSE(tables_sound(g_image));
        uint8_t before[kImageSize];
        std::memcpy(before, img(), kImageSize);
        const uint8_t result = add_channel(g_image, k.g, k.c);
        // Either outcome is accepted: the add succeeds and both records can be found, or it is
        // refused and the image is unchanged. A success that the lookups then miss is what must
        // not happen.
        if (result == 0) {
            EXPECT_NE(channel_record_offset(g_image, k.g, k.c), 0);
            EXPECT_NE(group_record_offset(g_image, k.g), 0);
        } else {
            EXPECT_EQ(std::memcmp(before, img(), kImageSize), 0);
            // The table has room left, so the refusal must not be mistaken for a full table.
            EXPECT_FALSE(channels_full(g_image));
        }
    }
}

TEST_F(Tables, SoundTablesAndTheFaultsNamed) {
    EXPECT_TRUE(tables_sound(g_image));
    add_numbers(0, {1, 2, 3});
    add_numbers(4, {7});
    std::string why;
    EXPECT_TRUE(tables_sound(g_image, &why)) << why;
    struct Case {
        void (*damage)();
        const char* reason;
    };
    // The sound state has group 1 with channels 1 to 3 in records 0 to 2 and group 5 with channel
    // 7 in record 3. Each row breaks one rule, and its text is the first fault reported.
    const Case cases[] = {
        {[] { img()[kChannelCounter] = 3; }, "the channel counter does not match the entries"},
        {[] { img()[kGroupCounter] = 0; }, "a counter is out of range"},
        {[] { img()[kGroupCounter] = 1; }, "the group counter does not match the groups"},
        {[] { img()[kEntryTable + kEntrySize * 1 + entry_channel_record] = 0; }, "two entries share channel record 0"},
        {[] { img()[kEntryTable + kEntrySize * 3 + entry_group_record] = 0; }, "two groups share group record 0"},
        {[] { img()[kEntryTable + kEntrySize * 1 + entry_channel] = 9; }, "group 1 channel 9: its record names another channel"},
        {[] { img()[kChannelTable + kChannelRecordSize * 200] = 1; }, "channel record 200 is in no entry but not empty"},
        {[] { img()[kGroupTable + group_count] = 2; }, "group 1: its record does not match its channels"},
        {[] { img()[kDirectory + 6] = 0x20; }, "the table directory does not match the tables"},
    };
    uint8_t sound[kImageSize];
    std::memcpy(sound, img(), kImageSize);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // Restoring the sound copy keeps the damages apart, otherwise an earlier one could be
        // reported in place of the one under test.
        std::memcpy(img(), sound, kImageSize);
        k.damage();
        EXPECT_FALSE(tables_sound(g_image, &why));
        EXPECT_EQ(why, k.reason);
    }
}

// Damage in several places at once is told in full, each fault once,
// however many records it touches.
TEST_F(Tables, EveryFaultIsToldAtOnce) {
    add_numbers(0, {1, 2, 3});
    add_numbers(4, {7});
    EXPECT_TRUE(table_faults(g_image).empty());
    // This has two further effects: the entry for channel 2 now leads to the record of channel 1,
    // and record 1 is left without an entry, so it heads the list of stray records below.
    img()[kEntryTable + kEntrySize * 1 + entry_channel_record] = 0;  // shared with the first entry
    // Twelve stray records and record 1 make 13. The message names the first eight and sums up the
    // remaining five.
    for (int r = 100; r < 112; ++r) img()[kChannelTable + kChannelRecordSize * r] = 1;
    img()[kEntryTable + kEntrySize * 10 + entry_group] = 3;  // after the empty entry
    img()[kGroupCounter] = 1;
    img()[kDirectory + 6] = 0x20;
    const std::vector<std::string> expected = {
        "entries follow an empty entry (entry 11)",
        "two entries share channel record 0",
        "group 1 channel 2: its record names another channel",
        "the group counter does not match the groups",
        "channel records 1, 100, 101, 102, 103, 104, 105, 106 and 5 more are in no entry but not empty",
        "the table directory does not match the tables",
    };
    EXPECT_EQ(table_faults(g_image), expected);
    std::string first;
    EXPECT_FALSE(tables_sound(g_image, &first));
    // The single reason is the first of the full list, so the order of the faults matters to
    // callers that show only one.
    EXPECT_EQ(first, expected.front());
}

TEST_F(Tables, DamagedCounterIsReadAsFull) {
    // 251 is above the 250 possible channels and is not the empty mark 0xFF. Reading it as full
    // makes adds stop instead of trusting the count.
    img()[kChannelCounter] = 251;
    EXPECT_EQ(free_bytes(g_image), 0);
    EXPECT_EQ(add_channel(g_image, 0, 0), 2);
}

}  // namespace
}  // namespace vrd
