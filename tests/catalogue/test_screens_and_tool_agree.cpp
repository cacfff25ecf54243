// The two readers of the field catalogue agree: for every setting with a
// value of its own, on a mobile and on a portable, at the edges of its
// range, on each named value, on values no screen stores and on unset
// bytes, the text a screen shows and the text vrdtool dumps name the same
// value, and applying the dump stores the bytes the screen stores for the
// text it shows (typed, or stepped with F2).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "radio/setting_codec.h"
#include "support/messages.h"
#include "text/language.h"
#include "data/settings.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/setting_row.h"

namespace vrd {
namespace {

// The shipped English texts, which the text names are spelled from.
struct EnglishTexts {
    LanguageDir language;
    EnglishTexts() {
        std::filesystem::copy_file(std::string(VRD_SOURCE_DIR) + "/share/VRD72M.LNG", language.dir.path / "VRD72M.LNG");
        EXPECT_EQ(load_language(g_settings.install_dir, false), load_ok);
    }
};

// A screen's text as the text names it: lower case, words joined by "_"
// ("A+B" stays "a+b", but "Begin+End" may be "begin_and_end";
// "Scan add/delete" is "scan_add_delete").
std::string text_name(const char* shown) {
    std::string s;
    for (const char* p = shown; *p; ++p) s += *p == ' ' || *p == '-' || *p == '/' ? '_' : char(std::tolower(static_cast<unsigned char>(*p)));
    return s;
}

std::string joined(const std::string& name) {
    const size_t plus = name.find('+');
    return plus == std::string::npos ? name : name.substr(0, plus) + "_and_" + name.substr(plus + 1);
}

std::string trimmed(const char* text) {
    std::string s = text;
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

constexpr uint16_t kChannelRecordAt = kChannelTable;

struct Place {
    const Setting* setting;
    uint16_t base;
    std::string where;
};

std::vector<Place> places() {
    std::vector<Place> out;
    for (const Section& sec : catalogue_sections()) {
        if (std::strcmp(sec.key, "model") == 0) continue;  // the model change writes it
        for (const Setting& s : sec.settings) out.push_back({&s, 0, sec.where});
    }
    for (const RecordList& l : catalogue_record_lists())
        for (const Setting& s : l.settings) out.push_back({&s, l.base, std::string(l.where) + " 1"});
    for (const Setting& s : channel_options()) out.push_back({&s, kChannelRecordAt, "group 1 channel 1"});
    return out;
}

// The model's defaults with channel 1 of group 1, whose record is the first.
void fresh_image(uint8_t model) {
    tool::new_image(program_view(), model);
    ASSERT_EQ(add_channel(g_image, 0, 0), 0);
    uint8_t* r = g_image.bytes + channel_record_offset(g_image, 0, 0);
    ASSERT_EQ(r, g_image.bytes + kChannelRecordAt);
    r[channel_rx_step] = encode_frequency(program_view(), model == 2 ? "146.52000" : "151.00000", step_set_rx, r + channel_rx_freq);
}

int span_of(const Setting& s) { return s.kind == kind_signaling ? 3 : s.size; }

bool sampled(const Setting& s) { return s.kind == kind_text || s.kind == kind_tone || s.rules; }

// The values to try, as bytes written into the setting.
std::vector<std::vector<uint8_t>> samples(const Setting& s) {
    std::vector<std::vector<uint8_t>> out;
    if (s.kind == kind_text) {
        const char one = s.chars == chars_printable ? 'A' : '7';
        std::vector<uint8_t> unset(s.size, 0xFF), short_text(s.size, s.pad), full(s.size, uint8_t(one)), other_pad(s.size, 0xFF);
        short_text[0] = uint8_t(one);
        other_pad[0] = uint8_t(one);
        if (s.pad == 0xFF) other_pad.assign(s.size, ' '), other_pad[0] = uint8_t(one);
        return {unset, short_text, full, other_pad};
    }
    if (s.kind == kind_tone) {
        // None, the CTCSS bounds, a tone off the standard list, DCS both
        // ways, and the other word of none, which no screen stores.
        for (unsigned w : {0xFFFFu, 670u, 2503u, 1500u, 0x2813u, 0xA813u, 0x7FFFu})
            out.push_back({uint8_t(w), uint8_t(w >> 8)});
        return out;
    }
    uint8_t scratch[4] = {};
    const auto value = [&](unsigned v) {
        std::memset(scratch, 0, sizeof scratch);
        put_setting_value(s, scratch, v);
        out.push_back({scratch, scratch + span_of(s)});
    };
    const Rules& r = *s.rules;
    for (const Choice& c : r.choices) value(c.value);
    if (r.max > 0) {
        value(r.min);
        value(r.max);
        if (r.min + r.step <= r.max) value(r.min + r.step);
        if (r.step > 1) value(r.min + 1);  // off the step
        value(r.max + r.step);
    }
    const unsigned most = s.kind == kind_bits ? unsigned(s.mask >> __builtin_ctz(s.mask)) : s.kind == kind_word ? 0xFFFFu : 0xFFu;
    value(most);  // unset
    for (unsigned v = 0; v <= most && v < 300; ++v)
        if (!choice_of(s, v) && !(r.max > 0 && v >= r.min && v <= r.max)) {
            value(v);  // a value no screen names
            break;
        }
    return out;
}

// The masked bytes of the setting; a channel's signaling reaches the
// sub value two bytes on, whose low bits are its while it is "1".
std::vector<uint8_t> held(const Setting& s, const uint8_t* at) {
    std::vector<uint8_t> b(at, at + span_of(s));
    if (s.kind == kind_bits) b[0] &= s.mask;
    if (s.kind == kind_signaling) b[1] = 0, b[2] = b[0] == '1' ? b[2] & 0x03 : 0;
    if (s.kind == kind_mode) b[0] &= s.mask, b[1] &= 0x0C;
    if (s.kind == kind_pair) b[0] &= s.mask, b[1] &= uint8_t(s.mask << 4);
    return b;
}

void put_bytes(const Setting& s, uint8_t* at, const std::vector<uint8_t>& b) {
    if (s.kind == kind_bits) at[0] = uint8_t((at[0] & ~s.mask) | (b[0] & s.mask));
    else if (s.kind == kind_signaling) at[0] = b[0], at[2] = uint8_t((at[2] & ~0x03) | (b[2] & 0x03));
    else if (s.kind == kind_mode) at[0] = uint8_t((at[0] & ~s.mask) | (b[0] & s.mask)), at[1] = uint8_t((at[1] & ~0x0C) | (b[1] & 0x0C));
    else if (s.kind == kind_pair)
        at[0] = uint8_t((at[0] & ~s.mask) | (b[0] & s.mask)), at[1] = uint8_t((at[1] & ~(s.mask << 4)) | (b[1] & (s.mask << 4)));
    else std::memcpy(at, b.data(), b.size());
}

// What the screen does to show `shown` again from another value: types
// the text, or the number of a named number, or steps with F2 to it.
void as_the_screen_stores(const Setting& s, uint8_t* image, const std::string& shown, int width) {
    uint8_t* at = image + s.at;
    const bool plain = s.kind == kind_text || s.kind == kind_tone;
    const unsigned v = plain ? 0 : setting_value(s, at);
    const Choice* c = plain ? nullptr : choice_of(s, v);
    const bool numbered = !plain && s.rules->max > 0;
    const bool typed = plain || (numbered && (!c || !c->message || (v >= s.rules->min && v <= s.rules->max)));
    if (typed) {
        std::string text = shown;
        // A named number is typed as its number; one shown blank, emptied.
        if (c && c->message) text = std::to_string(v / s.rules->scale + s.rules->offset);
        if (c && !c->message) text = "";
        // From a value the screen shows otherwise.
        if (plain) std::memset(at, s.kind == kind_text ? 'Z' : 0x11, s.size);
        else put_setting_value(s, at, c && v == s.rules->min ? s.rules->max : s.rules->min);
        g_keys.key_char = 0;
        store_typed_setting(s, image, text.c_str());
        return;
    }
    for (int i = 0; i < 1000; ++i) {
        step_setting(s, image, CMD_F2);
        char now[41];
        setting_value_text(s, image, width, now);
        if (shown == now) return;
    }
    ADD_FAILURE() << s.name << ": F2 never shows \"" << shown << "\"";
}

const tool::Item* dumped(const std::vector<tool::Item>& items, const Place& p) {
    for (const tool::Item& it : items)
        if (it.key == p.setting->name && it.where == p.where && !it.section) return &it;
    return nullptr;
}

TEST(ScreensAndTool, EverySettingShowsAndStoresAlikeOnMobileAndPortable) {
    EnglishTexts english;
    int compared = 0, refused = 0;
    for (const uint8_t model : {uint8_t(2), uint8_t(4)}) {  // QM-612 and QM-212
        for (const Place& p : places()) {
            const Setting& s = *p.setting;
            if (!sampled(s)) continue;
            for (const std::vector<uint8_t>& sample : samples(s)) {
                fresh_image(model);
                uint8_t* at = g_image.bytes + p.base + s.at;
                put_bytes(s, at, sample);
                if (s.after) s.after(at);
                const std::string label = std::string(p.where) + " " + s.name + " = " + hex_text(sample.data(), int(sample.size()));
                tool::FileExtras extras;
                tool::standard_header(g_image, extras.header);
                const std::vector<tool::Item> items = tool::outline(program_view(), extras);
                const tool::Item* item = dumped(items, p);
                ASSERT_NE(item, nullptr) << label;
                const int width = setting_width(s);
                char shown[41];
                setting_value_text(s, g_image.bytes + p.base, width, shown);
                if (item->raw) {
                    ++refused;
                    continue;
                }
                // The two-line text has a screen of its own lines.
                if (s.kind == kind_text && s.size > 40) continue;
                // Values the screens show but no key of theirs stores: the
                // spaces the defaults pad DTMF codes with, a named value below
                // the numbers (the time-out timer's off), and what is set along
                // with another setting and shown on no screen.
                const Choice* named = s.kind == kind_text || s.kind == kind_tone ? nullptr : choice_of(s, setting_value(s, at));
                const bool padded = s.chars == chars_dtmf && item->value != trimmed(shown);
                const bool shown_only = padded || (named && named->value < s.rules->min && s.rules->max > 0) ||
                                        (named && !named->message && s.rules->max == 0);
                // The two texts name the same value.
                if (s.kind == kind_tone) {
                    EXPECT_EQ(item->value == "none" ? "" : item->value, trimmed(shown)) << label;
                } else if (s.kind == kind_text) {
                    EXPECT_EQ(padded ? trimmed(item->value.c_str()) : item->value, trimmed(shown)) << label;
                } else if (const Choice* c = choice_of(s, setting_value(s, at)); c) {
                    EXPECT_EQ(item->value, c->name) << label;
                    if (c->message) {
                        const std::string name = text_name(msg(c->message));
                        EXPECT_TRUE(name == c->name || joined(name) == c->name) << label << ": the screen shows " << msg(c->message);
                    }
                } else {
                    char unit[16] = {};
                    if (s.rules->unit_text) append_unit(unit, s.rules->unit_text);
                    if (s.rules->unit_text) {
                        EXPECT_STREQ(unit, s.rules->unit) << label;
                    }
                    EXPECT_EQ(item->value, trimmed(shown) + (s.rules->unit ? std::string(" ") + s.rules->unit : "")) << label;
                }
                if (shown_only) continue;
                // Apply of the dump stores what the screen stores for its text.
                const std::vector<uint8_t> expected = held(s, at);
                Image screen = g_image;
                as_the_screen_stores(s, screen.bytes + p.base, trimmed(shown) == "" ? "" : shown, width);
                EXPECT_EQ(held(s, screen.bytes + p.base + s.at), expected) << label << ": the screen stores otherwise";
                const std::vector<tool::TextError> errors = tool::apply_text(program_view(), tool::yaml_of(items), extras);
                ASSERT_TRUE(errors.empty()) << label << ": " << errors[0].message;
                EXPECT_EQ(held(s, g_image.bytes + p.base + s.at), expected) << label << ": apply stores otherwise";
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 500);
    EXPECT_GT(refused, 100);
}

// The bitmap flags the group dialog and the detail form show, a group's
// group scan and a channel's scan list: the line's text and the dump name
// the same state, and apply of the dump sets the bit the line's F2 sets.
TEST(ScreensAndTool, TheBitmapFlagsShowAndStoreAlike) {
    EnglishTexts english;
    struct Flag {
        const Setting& setting;
        const char* where;
        uint8_t (*bit)();
        void (*put)(bool set);
    };
    const Flag flags[] = {
        {group_scan_flag(), "group 1", [] { return group_flag(g_image, 0); }, [](bool on) { group_flag(g_image, 0, on ? flag_set : flag_clear); }},
        {scan_list_flag(), "group 1 channel 1", [] { return channel_flag(g_image, 0, 0); },
         [](bool on) { channel_flag(g_image, 0, 0, on ? flag_set : flag_clear); }},
    };
    for (const uint8_t model : {uint8_t(2), uint8_t(4)}) {
        for (const Flag& f : flags) {
            for (const bool on : {false, true}) {
                fresh_image(model);
                f.put(on);
                const std::string label = std::string(f.where) + " " + f.setting.name + (on ? " set" : " clear");
                tool::FileExtras extras;
                tool::standard_header(g_image, extras.header);
                const std::vector<tool::Item> items = tool::outline(program_view(), extras);
                const Place p{&f.setting, 0, f.where};
                const tool::Item* item = dumped(items, p);
                ASSERT_NE(item, nullptr) << label;
                const uint8_t bit = f.bit() ? 1 : 0;
                char shown[41];
                setting_value_text(f.setting, &bit, setting_width(f.setting), shown);
                const Choice* c = choice_of(f.setting, bit);
                ASSERT_NE(c, nullptr) << label;
                EXPECT_STREQ(shown, msg(c->message)) << label;
                EXPECT_EQ(item->value, c->name) << label;
                EXPECT_EQ(text_name(shown), c->name) << label;
                f.put(!on);
                const std::vector<tool::TextError> errors = tool::apply_text(program_view(), tool::yaml_of(items), extras);
                ASSERT_TRUE(errors.empty()) << label << ": " << errors[0].message;
                EXPECT_EQ(f.bit() != 0, on) << label << ": apply stores otherwise";
            }
        }
    }
}

// The test frequency table's cells, by frequency on the VHF and UHF
// models and by FCC channel and offset on the 800 and 900 MHz ones: what
// a typed text stores, the codec reads back as the text vrdtool dumps,
// and the codec's store of that text gives the screen's bytes again. A
// frequency beyond the band is limited by the screen, refused by the tool.
TEST(ScreensAndTool, TheTestTableCellsShowAndStoreAlike) {
    struct Case {
        uint8_t model;
        const char* typed[2];  // receive, transmit (or channel, offset steps)
        const char* dumped[2];
    };
    const Case cases[] = {
        {2, {"146.52", "144.0125"}, {"146.52000", "144.01250"}},
        {3, {"450.00625", "455"}, {"450.00625", "455.00000"}},
        {4, {"174.0", ""}, {"174.00000", "none"}},
        {0, {"639", "1"}, {"639", "-6.25"}},
        {1, {"399", "0"}, {"399", "0"}},
    };
    for (const Case& c : cases) {
        tool::new_image(program_view(), c.model);
        const bool fcc = c.model < 2;
        const RecordList& list = fcc ? fcc_test_list() : test_frequency_list();
        uint8_t* entry = g_image.bytes + list.base + list.size * 2;
        const std::string label = std::string(kModels[c.model].name) + " " + c.typed[0];
        store_typed_setting(list.settings[0], entry, c.typed[0]);
        if (fcc) {
            for (int i = 0; i < std::atoi(c.typed[1]); ++i) step_setting(list.settings[1], entry, CMD_F2);
        } else {
            store_typed_setting(list.settings[1], entry, c.typed[1]);
        }
        uint8_t screen[kPairSize];
        std::memcpy(screen, entry, kPairSize);
        for (int i = 0; i < 2; ++i) {
            const Setting& s = list.settings[size_t(i)];
            bool raw = true;
            EXPECT_EQ(setting_text(program_view(), s, entry + s.at, raw), c.dumped[i]) << label << " " << s.name;
            EXPECT_FALSE(raw) << label;
        }
        // vrdtool's own dump of the table gives the same frequencies.
        tool::FileExtras extras;
        tool::standard_header(g_image, extras.header);
        const std::vector<tool::Item> items = tool::outline(program_view(), extras);
        const Place receive{&test_frequency_list().settings[0], 0, "test frequency 3"};
        const tool::Item* item = dumped(items, receive);
        ASSERT_NE(item, nullptr) << label;
        bool raw = true;
        EXPECT_EQ(item->value, setting_text(program_view(), test_frequency_list().settings[0], entry, raw)) << label;
        std::memset(entry, 0xFF, kPairSize);
        for (int i = 0; i < 2; ++i) {
            const Setting& s = list.settings[size_t(i)];
            EXPECT_EQ(store_setting(program_view(), s, entry + s.at, c.dumped[i], false), "") << label << " " << s.name;
        }
        EXPECT_EQ(hex_text(entry, kPairSize), hex_text(screen, kPairSize)) << label;
    }
    // Beyond the VHF band: the screen limits it, the tool says why.
    tool::new_image(program_view(), 2);
    const Setting& receive = test_frequency_list().settings[0];
    uint8_t* entry = g_image.bytes + kTestTable;
    bool clamped = false;
    EXPECT_EQ(store_setting(program_view(), receive, entry, "999.5", false, policy_clamp, &clamped), "");
    EXPECT_TRUE(clamped);
    bool raw = true;
    const std::string top = setting_text(program_view(), receive, entry, raw);
    EXPECT_NE(store_setting(program_view(), receive, entry, "999.5", false), "");
    EXPECT_EQ(setting_text(program_view(), receive, entry, raw), top);
    EXPECT_NE(store_setting(program_view(), test_frequency_list().settings[1], entry + pair_tx, "abc", false), "");
    EXPECT_NE(not_offered(program_view(), fcc_test_list().settings[0]), "") << "an FCC channel on a VHF model";
}

// Scan on ignition is the mobiles' alone: the portable's screen marks the
// row not offered and the dump gives the bit as it is stored, while an
// earlier text that named it on a portable is still read.
TEST(ScreensAndTool, ScanOnIgnitionIsOfferedByOneRule) {
    const Setting& s = *find_setting("header_options", "scan_on_ignition");
    for (const uint8_t model : {uint8_t(2), uint8_t(4)}) {
        fresh_image(model);
        const bool mobile = model == 2;
        const FormRow row = row_of(s, 0, 0);
        Form form;
        form.rows = std::span<const FormRow>(&row, 1);
        EXPECT_EQ(row_offer(form, 0), mobile ? offer_yes : offer_no) << int(model);
        tool::FileExtras extras;
        tool::standard_header(g_image, extras.header);
        const std::vector<tool::Item> items = tool::outline(program_view(), extras);
        const tool::Item* item = dumped(items, Place{&s, 0, "header options"});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->raw, !mobile) << int(model);
        const std::string text = "model:\n  model: " + std::string(kModels[model].name) + "\nheader_options:\n  scan_on_ignition: enable\n";
        const std::vector<tool::TextError> errors = tool::apply_text(program_view(), text, extras);
        EXPECT_TRUE(errors.empty()) << int(model) << ": " << (errors.empty() ? "" : errors[0].message);
    }
}

// Every key function's text name is its screen name, on both kinds.
TEST(ScreensAndTool, KeyFunctionsAreNamedAsTheScreensNameThem) {
    EnglishTexts english;
    for (const uint8_t model : {uint8_t(2), uint8_t(4)}) {
        tool::new_image(program_view(), model);
        for (const KeyFunction& f : kFunctions) {
            std::string name;
            ASSERT_TRUE(function_code_name(program_view(), f.code, name)) << f.code;
            EXPECT_EQ(name, text_name(msg(function_name(program_view(), f.code)))) << f.code;
            uint8_t back = 0;
            ASSERT_TRUE(function_code_of(name, back));
            EXPECT_EQ(back, f.code) << name;
        }
    }
}

}  // namespace
}  // namespace vrd
