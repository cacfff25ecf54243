// The undo history as the bytes that carry it across a hand-over: taken
// back whole with the image as last saved, cut to its newest steps when
// too large, and refused, with the history as it was, when damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/history.h"
#include "data/image.h"

namespace vrd {
namespace {

std::vector<uint8_t> image_now() { return {g_image.bytes, g_image.bytes + kImageSize}; }

struct HistoryBytes : ::testing::Test {
    std::vector<uint8_t> start, first, second;  // the image before and after each step

    // Two steps, the second undone.
    void SetUp() override {
        reset_image_and_state();
        history_clear();
        history_checkpoint();
        start = image_now();
        g_image.bytes[0x2000] = 1;
        history_checkpoint();
        first = image_now();
        std::memset(g_image.bytes + 0x3000, 0x42, 4);
        g_edit.mobile = 1;
        history_checkpoint();
        second = image_now();
        ASSERT_TRUE(history_undo());
    }
};

TEST_F(HistoryBytes, ComeBackWholeWithTheImageAsLastSaved) {
    Image saved;
    std::memcpy(saved.bytes, second.data(), kImageSize);
    const std::vector<uint8_t> bytes = history_to_bytes(saved.bytes, 1 << 20);

    history_clear();
    Image taken;
    ASSERT_TRUE(history_from_bytes(bytes.data(), bytes.size(), taken.bytes));
    EXPECT_EQ(0, std::memcmp(taken.bytes, saved.bytes, kImageSize));
    EXPECT_EQ(history_undo_steps(), 1);
    EXPECT_EQ(history_redo_steps(), 1);
    ASSERT_TRUE(history_redo());
    EXPECT_TRUE(image_now() == second);
    EXPECT_EQ(g_edit.mobile, 1) << "the step's flags came too";
    ASSERT_TRUE(history_undo());
    ASSERT_TRUE(history_undo());
    EXPECT_TRUE(image_now() == start);
    EXPECT_EQ(g_edit.mobile, 0);

    // An image that differs from the history's last by the next checkpoint
    // is one more step.
    ASSERT_TRUE(history_from_bytes(bytes.data(), bytes.size(), taken.bytes));
    g_image.bytes[0x4000] = 7;
    history_checkpoint();
    EXPECT_EQ(history_undo_steps(), 2);
    EXPECT_EQ(history_redo_steps(), 0);
    ASSERT_TRUE(history_undo());
    EXPECT_TRUE(image_now() == first);
}

TEST_F(HistoryBytes, TooLargeLosesTheOldestStepFirst) {
    const std::vector<uint8_t> whole = history_to_bytes(g_image.bytes, 1 << 20);
    const std::vector<uint8_t> cut = history_to_bytes(g_image.bytes, whole.size() - 1);
    history_clear();
    Image taken;
    ASSERT_TRUE(history_from_bytes(cut.data(), cut.size(), taken.bytes));
    EXPECT_EQ(history_undo_steps(), 0);
    EXPECT_EQ(history_redo_steps(), 1);
}

TEST_F(HistoryBytes, DamagedBytesAreRefusedAndTheHistoryStaysAsItWas) {
    // Saved as the last image, so that no saved runs stand between the
    // image with its flags and the counts: done steps, steps, then the
    // first step's flags, its runs' length and its first run.
    const std::vector<uint8_t> good = history_to_bytes(g_image.bytes, 1 << 20);
    constexpr size_t kApplied = kImageSize + 8, kCount = kApplied + 4, kFirstRun = kCount + 4 + 8 + 4;
    struct Case {
        const char* what;
        size_t at;      // a byte to change, or the length to cut to
        uint8_t value;  // with cut: ignored
        bool cut;
    } const kCases[] = {
        {"empty", 0, 0, true},
        {"only the image", kImageSize, 0, true},
        {"the last byte missing", good.size() - 1, 0, true},
        {"more done steps than steps", kApplied, 9, false},
        {"more steps than a history holds", kCount + 2, 1, false},
        {"a run past the image", kFirstRun + 1, 0xFF, false},
        {"a run of no bytes", kFirstRun + 2, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        if (c.cut)
            bad.resize(c.at);
        else
            bad[c.at] = c.value;
        Image taken;
        std::memset(taken.bytes, 0x55, kImageSize);
        EXPECT_FALSE(history_from_bytes(bad.data(), bad.size(), taken.bytes));
        EXPECT_EQ(taken.bytes[0], 0x55);
        EXPECT_EQ(history_undo_steps(), 1);
        EXPECT_EQ(history_redo_steps(), 1);
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    Image taken;
    EXPECT_FALSE(history_from_bytes(longer.data(), longer.size(), taken.bytes)) << "a byte beyond the history";
}

}  // namespace
}  // namespace vrd
