// Two images of different models held at once: each view answers for its
// own image and facts, and neither reaches the program's image or state.
#include <memory>

#include "data/catalogue.h"
#include "data/defaults.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "data/offers.h"
#include "data/tables.h"
#include "support/data_fixture.h"

namespace vrd::data_test {
namespace {

using ImageViews = ImageFixture;

constexpr uint8_t kQm612 = 2, kQm214 = 5;

// Keeps an image together with the facts derived from it. The view writes through to both members,
// so a Held must outlive the views taken from it.
struct Held {
    Image image;
    ModelFacts facts;
    RadioView view() { return view_of(image, facts); }
};

// Starts from unset bytes and the cold-start defaults, then changes the model: the answer and
// system type are read back from the image, since sel would otherwise carry its own initial
// values. The facts are derived last, from the finished image.
void make(Held& h, uint8_t model) {
    std::memset(h.image.bytes, kUnset, kImageSize);
    default_data(h.view(), true);
    ModelChange sel;
    sel.model = model;
    sel.answer = uint8_t(answer_of_image(h.image));
    sel.system_type = uint8_t(system_type_of_image(h.image));
    apply_model_change(h.view(), sel);
    derive_model_facts(h.view());
}

TEST_F(ImageViews, AMobileAndAPortableAnswerEachForItself) {
    // A pattern and a flag set by hand, so that a stray write to the program's image or state
    // shows in the comparison at the end.
    std::memset(g_image.bytes, 0xA5, kImageSize);
    g_edit.mobile = 1;
    const Image program_image = g_image;
    const auto held = std::make_unique<Held[]>(2);
    Held& m = held[0];
    Held& p = held[1];
    make(m, kQm612);
    make(p, kQm214);
    // Different places in the two tables, so that each channel can be looked for in the wrong
    // image too.
    ASSERT_EQ(add_channel(m.image, 0, 0), 0);
    ASSERT_EQ(add_channel(p.image, 3, 4), 0);

    EXPECT_TRUE(mobile(m.view()));
    EXPECT_FALSE(mobile(p.view()));
    EXPECT_EQ(image_model_index(m.view()), kQm612);
    EXPECT_EQ(image_model_index(p.view()), kQm214);
    EXPECT_EQ(function_name(m.view(), 'D'), 281) << "mobiles' mic autodial";
    EXPECT_EQ(function_name(p.view(), 'D'), 279);
    EXPECT_EQ(top_knob_offer(m.view()), option_not_offered);
    EXPECT_EQ(top_knob_offer(p.view()), option_offered);
    EXPECT_EQ(number_not_offered(m.view(), 12), "");
    EXPECT_NE(number_not_offered(p.view(), 12), "");
    EXPECT_TRUE(channel_exists(m.image, 0, 0) && !channel_exists(m.image, 3, 4));
    EXPECT_TRUE(channel_exists(p.image, 3, 4) && !channel_exists(p.image, 0, 0));
    EXPECT_TRUE(tables_sound(m.image) && tables_sound(p.image));

    EXPECT_EQ(std::memcmp(g_image.bytes, program_image.bytes, kImageSize), 0);
    EXPECT_EQ(g_edit.mobile, 1) << "the program's facts stay its own";
}

}  // namespace
}  // namespace vrd::data_test
