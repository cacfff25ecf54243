// Data files whose group and channel tables are damaged, opened with File,
// Open and then edited from the list and the channel detail screen: the
// file opens with one notice, every operation either works or changes
// nothing, and no write lands outside the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/image.h"
#include "data/tables.h"
#include "support/program_run.h"
#include "support/program_run_state.h"

namespace vrd {
namespace {

constexpr const char* kOpenFirstFile = "Enter Alt \"o\" Enter Enter \"y\" ";
constexpr const char* kNotice = "The group and channel tables of this file";

// The bytes the list operations may change: the directory and counters,
// the marks, the flag bitmaps, the default channel and the three tables.
bool owned_by_the_tables(int at) {
    const int owned[][2] = {{0x0000, 0x000F}, {0x002B, 0x002C}, {0x0040, 0x007F}, {0x0088, 0x0089},
                            {0x01EE, 0x01EF}, {0x0300, 0x06FF}, {0x1000, 0x4FFF}};
    for (const auto& r : owned)
        if (at >= r[0] && at <= r[1]) return true;
    return false;
}

struct Damage {
    const char* what;
    void (*apply)();
};

// Seventy channels in group 1 and three in group 5, then the damage.
void write_damaged_file(const Damage& d) {
    begin_start_image();
    for (int c = 0; c < 70; ++c) ASSERT_TRUE(add_start_channel(0, uint8_t(c)));
    for (int c = 0; c < 3; ++c) ASSERT_TRUE(add_start_channel(4, uint8_t(c)));
    d.apply();
    ASSERT_EQ(write_data_file("DAMAGED.DAT", 0), file_done);
}

const Damage kDamages[] = {
    {"channel counter 1 under 73 entries", [] { g_image.bytes[kChannelCounter] = 1; }},
    {"group table byte 0x1000 from 1 to 0x15", [] { g_image.bytes[kGroupTable + group_number] = 0x15; }},
    {"group counter 0", [] { g_image.bytes[kGroupCounter] = 0; }},
    {"entry of group 5 pointing at group 1's record",
     [] { g_image.bytes[kEntryTable + kEntrySize * 70 + entry_group_record] = 0; }},
};

// The keys after the open: a first frequency on channel 250, a channel
// copy to group 2, a group copy to group 2 and to group 9, the same from
// the detail screen, a first frequency in a new group, the gaps, copies
// within the group.
const char* const kOperations[] = {
    "End \"150\" Enter",
    "S-F3 Left \"2\" Enter Enter Esc",
    "S-F8 \"2\" Enter \"9\" Enter Esc",
    "F10 S-F3 Left \"2\" Enter Enter Esc S-F8 \"3\" Enter Esc Esc",
    "F7 F7 \"146.52\" Enter",
    "F8 \"146.52\" Enter Up S-F3 Enter Enter Esc",
    "S-F9 Down S-F10 End S-F9",
    "S-F3 \"80\" Enter Esc Down Down S-F3 \"1\" Enter Esc",
};

struct DamagedTables : ProgramRun {
    DamagedTables() { leftovers = leaves_windows_open; }
};

TEST_F(DamagedTables, OpenWithOneNoticeAndOperationsThatWriteOnlyTheTables) {
    for (const Damage& d : kDamages) {
        for (const char* keys : kOperations) {
            SCOPED_TRACE(std::string(d.what) + ": " + keys);
            write_damaged_file(d);
            const std::vector<uint8_t> file = [] {
                const std::string f = read_file_bytes("DAMAGED.DAT");
                return std::vector<uint8_t>(f.begin() + kHeaderSize, f.end());
            }();
            run(std::string(kOpenFirstFile) + "snap Enter snap " + keys);
            ASSERT_EQ(status, 0);
            bool noticed = false;
            for (const std::string& line : snap(1)) noticed = noticed || line.find(kNotice) != std::string::npos;
            EXPECT_TRUE(noticed) << "the notice after the open";
            for (const std::string& line : snap(2)) EXPECT_EQ(line.find(kNotice), std::string::npos) << "one notice only";
            for (int at = 0; at < kImageSize; ++at) {
                if (owned_by_the_tables(at)) continue;
                ASSERT_EQ(g_image.bytes[at], file[size_t(at)]) << "image byte " << at;
            }
        }
    }
}

// With the lookups unable to find a new channel, the first frequency and
// the copies refuse with a beep and leave the tables as the file had them.
TEST_F(DamagedTables, AnAddThatCannotBeFoundAgainChangesNothing) {
    write_damaged_file(kDamages[0]);
    const std::string file = read_file_bytes("DAMAGED.DAT");
    run(std::string(kOpenFirstFile) + "Enter End \"150\" Enter Home S-F8 \"9\" Enter Esc S-F3 Left \"9\" Enter Enter Esc");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(std::memcmp(g_image.bytes, file.data() + kHeaderSize, kImageSize), 0);
}

}  // namespace
}  // namespace vrd
