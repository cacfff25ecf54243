// Data files with damaged tables, each followed by seeded random list,
// detail and group operations through the whole program: whatever the
// damage, nothing crashes, and between the operations no byte changes
// outside the regions those operations own (the tables, the counters, the
// directory, the flag bitmaps, the marks and the default channel), and a
// directory that changed is the one the counters give. The seeds are fixed, so that a failure comes back the
// same. VRD_DAMAGED_TABLES_RUNS makes the run longer (the
// damaged_tables_long target runs 1,500 files).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/program_run_state.h"

namespace vrd {
namespace {

int from_env(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The bytes the list, detail and group operations may write.
bool owned(int at) {
    const auto in = [at](int first, int size) { return at >= first && at < first + size; };
    return in(kDirectory.at, kDirectory.size) || at == kGroupCounter || at == kChannelCounter ||
           in(kFlagBitmaps.at, kFlagBitmaps.size) || at == kFirstMarkGroup || at == kFirstMarkChannel ||
           at == kSecondMarkGroup || at == kSecondMarkChannel || at == kDefaultGroup || at == kDefaultChannel ||
           in(kEntryRegion.at, kEntryRegion.size) || in(kGroupRegion.at, kGroupRegion.size) ||
           in(kChannelRegion.at, kChannelRegion.size);
}

using Bytes = std::array<uint8_t, kImageSize>;

// What the snapshot hook compares; the hook is a plain function.
struct Watch {
    bool started = false;
    Bytes first{};  // the image as the run began, after start-up
    Bytes last{};   // at the snapshot before
    int op = 0;     // the operation that ended at this snapshot
    std::vector<std::string> ops;
    std::string fault;  // the first one of the run
};
Watch g_watch;

Bytes image_now() {
    Bytes b;
    std::memcpy(b.data(), g_image.bytes, kImageSize);
    return b;
}

// The directory words that follow from the counters alone: the entry
// table's first and last page and the first pages of the group and channel
// tables. (The last pages of those two follow from the records, which a
// renumbering through a damaged entry may change after the directory was
// recomputed.)
constexpr int kCounterWords[] = {0, 1, 2, 4};

bool directory_changed(const Bytes& before, const Bytes& after) {
    return std::memcmp(before.data() + kDirectory.at, after.data() + kDirectory.at, kDirectory.size) != 0;
}

void look() {
    Watch& w = g_watch;
    const Bytes now = image_now();
    if (!w.started) {
        w.started = true;
        w.first = w.last = now;
        return;
    }
    const std::string op = w.op < int(w.ops.size()) ? w.ops[w.op] : "(the end)";
    ++w.op;
    if (!w.fault.empty()) return;
    for (int at = 0; at < kImageSize; ++at)
        if (!owned(at) && now[at] != w.first[at]) {
            char t[96];
            std::snprintf(t, sizeof t, "byte 0x%04X changed from 0x%02X to 0x%02X", at, w.first[at], now[at]);
            w.fault = std::string(t) + " by operation " + std::to_string(w.op) + " (" + op + ")";
            return;
        }
    // Every add and delete recomputes the directory: a directory that
    // changed otherwise was written over.
    if (directory_changed(w.last, now)) {
        recompute_directory(g_image);
        const Bytes computed = image_now();
        std::memcpy(g_image.bytes + kDirectory.at, now.data() + kDirectory.at, kDirectory.size);
        for (int word : kCounterWords) {
            const int at = kDirectory.at + 2 * word;
            if (computed[at] != now[at] || computed[at + 1] != now[at + 1]) {
                w.fault = "directory word " + std::to_string(word) + " is not the one the counters give after operation " +
                          std::to_string(w.op) + " (" + op + "): a write landed on it";
                break;
            }
        }
    }
    w.last = now;
}

// A sound image: default data with a few groups of a few channels each,
// among the first channel numbers and now and then channel 250; or one or
// two groups of many channels, more than the existence scan covers when
// the counters understate them; or many groups of one or two channels.
void sound_image(std::mt19937& rng) {
    begin_start_image();
    const auto draw = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const int kind = draw(0, 2);
    const int groups = kind == 0 ? draw(1, 5) : kind == 1 ? draw(1, 2) : draw(6, 20);
    for (int n = groups; n > 0; --n) {
        const uint8_t g = uint8_t(draw(0, kind == 2 ? 24 : 11));
        const int channels = kind == 0 ? draw(1, 10) : kind == 1 ? draw(40, 110) : draw(1, 2);
        for (int k = channels; k > 0; --k)
            add_start_channel(g, uint8_t(draw(0, 9) == 0 ? 249 : draw(0, kind == 1 ? 119 : 39)));
    }
    set_default_channel(g_image);
}

// A few bytes of the counters and the directory's entry table word, the
// entry table, the group table and the channel table, mostly where the
// records in use are, set to values near the ones that count or at random.
void damage(std::mt19937& rng) {
    const int used = total_channels(g_image);
    std::uniform_int_distribution<int> bytes(1, 6), region(0, 9), any(0, 255), coin(0, 1);
    for (int n = bytes(rng); n > 0; --n) {
        const auto pick = [&rng](int first, int size) { return first + std::uniform_int_distribution<int>(0, size - 1)(rng); };
        int at;
        const int r = region(rng);
        if (r < 3) {
            const int places[] = {kGroupCounter, kChannelCounter, kChannelCounter, kDirectory.at + 2, kDirectory.at + 3,
                                  pick(kDirectory.at, kDirectory.size)};
            at = places[std::uniform_int_distribution<size_t>(0, std::size(places) - 1)(rng)];
        } else if (r < 6) {
            at = pick(kEntryTable, kEntrySize * (used + 2));
        } else if (r < 8) {
            at = pick(kGroupTable, kGroupRecordSize * 24);
            if (coin(rng)) at -= (at - kGroupTable) % kGroupRecordSize - coin(rng);  // its number or count
        } else {
            at = pick(kChannelTable, kChannelRecordSize * (used + 2));
            if (coin(rng)) at -= (at - kChannelTable) % kChannelRecordSize - coin(rng);
        }
        const uint8_t was = g_image.bytes[at];
        const uint8_t near[] = {0x00, 0x01, 0x02, 0xFF, uint8_t(was + 1), uint8_t(was - 1), uint8_t(used / 2)};
        g_image.bytes[at] = coin(rng) ? uint8_t(any(rng)) : near[std::uniform_int_distribution<size_t>(0, std::size(near) - 1)(rng)];
    }
}

std::string number(std::mt19937& rng, int high) {
    const int n = std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? high : std::uniform_int_distribution<int>(1, 12)(rng);
    std::string quoted = "\"";
    quoted += std::to_string(n);
    quoted += '"';
    return quoted;
}

// One operation of the list screen, which starts and ends on column 0 of
// the list when nothing goes astray.
std::string operation(std::mt19937& rng) {
    static const char* const kMoves[] = {"Down", "Down Down Down", "Up", "PgDn", "PgUp", "Home", "End", "F7", "F8"};
    static const char* const kDetail[] = {"Down", "Up", "F2", "S-F2", "PgUp", "PgDn", "F7", "F8", "\"150\" Enter",
                                          "S-F3 F2 Enter Esc", "S-F8 F2 Enter Esc", "S-F9", "S-F10", "S-F4 Enter", "Home"};
    static const char* const kGroup[] = {"\"AB\" Enter", "Down", "Up", "F2", "Down Down \"3\" Enter \"1\" Enter",
                                         "Down Down \"2\" Enter \"250\" Enter"};
    const auto one = [&rng](const auto& list) {
        return std::string(list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)]);
    };
    switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
    case 0:
    case 1: return one(kMoves);
    case 2: return "\"150\" Enter Left";  // a first frequency, or a new one
    case 3: return "End \"150\" Enter Left";
    case 4: return "S-F3 Left " + number(rng, 250) + " Enter " + number(rng, 250) + " Enter Esc";
    case 5: return "S-F3 F2 Enter F2 Enter Esc";
    case 6: return "S-F8 " + number(rng, 250) + " Enter Esc";
    case 7: return std::uniform_int_distribution<int>(0, 1)(rng) ? "S-F9" : "S-F10";
    case 8: {
        std::string s = "F10";
        for (int n = std::uniform_int_distribution<int>(1, 5)(rng); n > 0; --n) (s += ' ') += one(kDetail);
        return s + " Esc";
    }
    case 9: {
        std::string s = "F9";
        for (int n = std::uniform_int_distribution<int>(1, 3)(rng); n > 0; --n) (s += ' ') += one(kGroup);
        // The reference check's warning, if any, is left with Esc too.
        return s + " Esc Esc";
    }
    case 10: return "S-F4 \"151\" Enter";
    default: return "S-F5 Enter";
    }
}

struct RandomDamagedTables : ProgramRun {};

TEST_F(RandomDamagedTables, RandomOperationsNeitherCrashNorWriteOutsideTheirRegions) {
    const int files = from_env("VRD_DAMAGED_TABLES_RUNS", 150);
    int faults = 0;
    for (int seed = 1; seed <= files && faults < 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng{unsigned(seed)};
        sound_image(rng);
        damage(rng);
        std::uniform_int_distribution<int> group(0, 11), channel(0, 39);
        const uint8_t c = uint8_t(channel(rng));
        write_start_state({uint8_t(group(rng)), c, uint8_t(c < 15 ? c : 15), 0});

        g_watch = Watch{};
        std::string script = "snap ";
        for (int n = std::uniform_int_distribution<int>(4, 16)(rng); n > 0; --n) {
            g_watch.ops.push_back(operation(rng));
            script += g_watch.ops.back() + " snap ";
        }
        for (int i = 0; i < 12; ++i) script += "Esc ";
        // Set when the run starts: the layer's reset clears it.
        before_start = [] { plat::script::on_snap(look); };
        run(script);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(g_watch.op, int(g_watch.ops.size())) << "the run ended early";
        EXPECT_EQ(g_watch.fault, "");
        if (!g_watch.fault.empty() || status != 0) ++faults;
    }
}

}  // namespace
}  // namespace vrd
