/*
 * Connects the setting descriptions to the rows of a form. row_of turns a setting into a FormRow
 * and hangs the small callbacks on it; each callback finds the setting and its record again from
 * the row number and passes them to the function that shows, steps or stores the value. Those
 * functions branch on the kind first and fall back to the rules, so a setting without rules is
 * shown empty and not stepped. The FCC band is read from g_image, even where the record comes from
 * form.image.
 */
#include "ui/setting_row.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "radio/fcc_channel.h"
#include "radio/frequency.h"
#include "radio/setting_codec.h"
#include "radio/tone.h"
#include "text/language.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/pick_list.h"

namespace vrd {
namespace {


// A max of 0 marks a pure list of choices, which is shown and stepped by its entries. A true
// result also means s.rules is set, so callers use it unchecked.
bool numbered(const Setting& s) { return s.rules && s.rules->max > 0; }

// A named value above the numbers ("auto" for 0xFF): F2 steps through it
// and its answer letter stores it. One below them (the time-out timer's
// off) is only shown.
const Choice* off_range_choice(const Setting& s) {
    if (!numbered(s)) return nullptr;
    // With max 250, a choice of 255 is found and a choice of 0 is not. The first one above max
    // wins.
    for (const Choice& c : s.rules->choices)
        if (c.value > s.rules->max) return &c;
    return nullptr;
}

int message_width(int message) { return message ? int(std::strlen(msg(message))) : 0; }

const Setting& setting_of(const Form& form, int row) { return *form.rows[size_t(row)].setting; }

// Gives the start of the record only; s.at is added by the functions that receive it, so adding it
// here would count it twice.
uint8_t* record_of(const Form& form, int row) { return form.image + form.rows[size_t(row)].base; }

void row_text(const Form& form, int row, ValueText& out) {
    setting_value_text(setting_of(form, row), record_of(form, row), form.rows[size_t(row)].width, out);
}

void step_row(const Form& form, int row, int16_t cmd) { step_setting(setting_of(form, row), record_of(form, row), cmd); }

int row_store(const Form& form, int row, char* text, int length) {
    return store_typed_setting(setting_of(form, row), record_of(form, row), text, length);
}

Offer row_offered(const Form& form, int row) {
    constexpr Offer kOffers[] = {offer_yes, offer_no, offer_locked};
    // The rule's result is the index: 0 offers the row, 1 does not, 2 locks it. row_of installs
    // this callback only where a rule is set, hence no null check.
    return kOffers[setting_of(form, row).offer.rule(program_view())];
}

int field_type(const Setting& s) {
    switch (s.chars) {
    case chars_dtmf: return field_dtmf;
    case chars_digits: return field_digits;
    case chars_printable: break;
    }
    return field_text;
}

}  // namespace

constexpr int kFccChannelWidth = 3;
constexpr int kFccOffsetWidth = 6;

int setting_width(const Setting& s) {
    if (s.kind == kind_text) return s.size;
    if (s.kind == kind_frequency) return kFrequencyText;
    if (s.kind == kind_fcc_channel) return kFccChannelWidth;
    if (s.kind == kind_fcc_offset) return kFccOffsetWidth;
    if (s.kind == kind_tone) return kToneText;
    if (!s.rules) return 0;
    int w = s.rules->width;
    // The widest message can exceed the number column: width 3 with a four-letter message gives 4.
    // Messages are measured in the language loaded at the time of the call.
    for (const Choice& c : s.rules->choices) w = std::max(w, message_width(c.message));
    return w;
}

void setting_value_text(const Setting& s, const uint8_t* image, int width, ValueText& out) {
    const uint8_t* at = image + s.at;
    // Paths that write nothing, such as missing rules or a number that has no text, rely on this
    // to leave a blank field.
    out[0] = 0;
    if (s.kind == kind_text) {
        // text_of_image writes a NUL after the last character, so one byte of out is kept free for
        // it.
        text_of_image(at, std::min<int>(s.size, kValueTextSize - 1), out);
        return;
    }
    if (s.kind == kind_tone) {
        // The low byte comes first: 0x34 0x12 is the word 0x1234. store_typed_setting writes it in
        // the same order.
        tone_text(uint16_t(at[0] | at[1] << 8), out);
        return;
    }
    // An unset frequency, or one on no FCC channel, is shown blank.
    if (s.kind == kind_frequency) {
        format_frequency(at, out);
        return;
    }
    if (s.kind == kind_fcc_channel) {
        const int n = fcc_channel_of_pair(image, fcc_band_of_image(g_image));
        if (n > 0) std::snprintf(out, kValueTextSize, "%*d", width, n);
        else std::snprintf(out, kValueTextSize, "%*s", width, "");
        return;
    }
    if (s.kind == kind_fcc_offset) {
        std::snprintf(out, kValueTextSize, "%s", fcc_offset_text_of_pair(at - s.at, fcc_band_of_image(g_image)));
        return;
    }
    if (!s.rules) return;
    const unsigned v = setting_value(s, at);
    const bool left = s.row.align_left || !numbered(s);
    const char* format = left ? "%-*s" : "%*s";
    const Choice* c = choice_of(s, v);
    if (!c && s.rules->others_as_first && !s.rules->choices.empty()) c = &s.rules->choices[0];
    // A named value without a message is shown blank.
    if (c) {
        // A pure list gets width 0 and so no padding; a named value among numbers is padded to
        // keep its column.
        std::snprintf(out, kValueTextSize, format, numbered(s) ? width : 0, c->message ? msg(c->message) : "");
        return;
    }
    // A value no screen stores is shown blank.
    std::string number;
    if (number_text(*s.rules, v, number)) std::snprintf(out, kValueTextSize, format, width, number.c_str());
}

void step_setting(const Setting& s, uint8_t* image, int16_t cmd) {
    uint8_t* at = image + s.at;
    if (s.kind == kind_fcc_offset) {
        fcc_change_offset_at(program_view(), at - s.at, fcc_band_of_image(g_image), cmd == CMD_F2);
        return;
    }
    if (!s.rules) return;
    const unsigned v = setting_value(s, at);
    const Rules& r = *s.rules;
    // Through the listed numbers; a value off the list stays.
    if (!r.levels.empty()) {
        const auto at_level = std::find(r.levels.begin(), r.levels.end(), v);
        if (at_level == r.levels.end()) return;
        const int i = int(at_level - r.levels.begin());
        // Any command other than CMD_F2 steps back here, and both ends wrap: with four levels, F2
        // on index 3 goes to 0.
        put_setting_value(s, at, r.levels[size_t(wrap_step(i, int(r.levels.size()), cmd == CMD_F2 ? 1 : -1))]);
        return;
    }
    if (numbered(s)) {
        const Choice* off = off_range_choice(s);
        // With 1 to 10 in steps of 1 and a named 255, F2 goes 10, 255, 1 and Shift-F2 goes 1, 255,
        // 10.
        put_setting_value(s, at, off ? step_value_with_off(v, r.min, r.max, off->value, r.step, cmd) : step_value(v, r.min, r.max, r.step, cmd));
        return;
    }
    // Through the choices in their order; a value that is none of them
    // counts as the first.
    const int count = int(r.choices.size());
    if (count == 0) return;
    int now = 0;
    for (int i = 0; i < count; ++i)
        if (r.choices[size_t(i)].value == v) now = i;
    // With three choices and an unlisted value, now stays 0, so F2 stores the second choice and
    // Shift-F2 the third.
    put_setting_value(s, at, r.choices[size_t(wrap_step(now, count, cmd == CMD_F2 ? 1 : -1))].value);
}

// A result of 1 for a text means nothing was stored and the cursor stays in the field. A negative
// length has the text measured here.
int store_typed_setting(const Setting& s, uint8_t* image, const char* text, int length) {
    uint8_t* at = image + s.at;
    if (length < 0) length = int(std::strlen(text));
    // A refused frequency keeps the cursor, and so does a cleared one.
    if (s.kind == kind_frequency) {
        char typed[kFrequencyText + 2] = {};
        std::snprintf(typed, sizeof typed, "%.*s", kFrequencyText, text);
        // The setting's offset within the pair picks the side: 1 for the frequency at pair_tx, 0
        // otherwise.
        return store_pair_frequency(program_view(), typed, at - s.at, s.at == pair_tx ? 1 : 0, length, true);
    }
    if (s.kind == kind_fcc_channel) {
        fcc_store_channel_at(program_view(), at - s.at, fcc_band_of_image(g_image), text, length);
        return 0;
    }
    if (s.kind == kind_text) {
        ValueText bytes = {};
        const int n = text_length_upto(std::min<int>(s.size, kValueTextSize - 1), text);
        std::memcpy(bytes, text, size_t(n));
        // The all-blank test must come first: has_space would show its error box and wait for a
        // key, and the field could not be cleared.
        if (s.chars == chars_dtmf && !all_spaces(bytes, n) && has_space(bytes, s.size)) return 1;
        // A blank among digits is an empty position.
        if (s.chars == chars_digits)
            for (int i = 0; i < n; ++i)
                if (bytes[i] == ' ') bytes[i] = char(s.pad);
        store_typed_text(s, at, bytes);
        return 0;
    }
    // A blank tone is none; a text that is no tone changes nothing.
    if (s.kind == kind_tone) {
        char tone[kToneText + 2] = {};
        std::snprintf(tone, sizeof tone, "%.*s", kToneText, text);
        uint16_t word = kToneNone;
        // word is already kToneNone, so a blank text skips the parser and stores that.
        if (!all_spaces(tone, int(std::strlen(tone))) && tone_word_of_text(tone, &word) != tone_ok) return 0;
        at[0] = uint8_t(word);
        at[1] = uint8_t(word >> 8);
        return 0;
    }
    // The answer letter ends the editor at once with Enter.
    if (const Choice* answer = off_range_choice(s); answer && answer->message && s.row.answer && upper_key(g_keys.key_char) == upper_key(uint8_t(msg(answer->message)[0]))) {
        // The test looks at the last key read, not at text, so digits already typed are dropped.
        put_setting_value(s, at, answer->value);
        return 0;
    }
    // The digits between the blanks; none is 0.
    const char* from = text;
    while (*from == ' ') ++from;
    // " .5 " is trimmed to ".5" and later becomes "0.5"; a blank field ends with n at 0.
    size_t n = std::strlen(from);
    while (n > 0 && from[n - 1] == ' ') --n;
    // An emptied field is the named value shown blank, or 0.
    const Choice* off = off_range_choice(s);
    if (n == 0 && off && !off->message) {
        put_setting_value(s, at, off->value);
        return 0;
    }
    // A number may start with its point.
    const std::string number = n == 0 ? std::string("0") : std::string(*from == '.' ? "0" : "") + std::string(from, n);
    bool clamped = false;
    // A number limited to the range is stored with one beep; the field is left whatever the
    // result.
    if (store_setting(program_view(), s, at, number, false, policy_clamp, &clamped).empty() && clamped) beep(1);
    return 0;
}

FormRow row_of(const Setting& s, int x, int y, uint16_t base) {
    FormRow r;
    // The row keeps only the address, so the setting must outlive it.
    r.setting = &s;
    r.base = base;
    r.label = s.row.label;
    r.x = x;
    r.y = y;
    r.width = setting_width(s);
    r.help_chapter = s.row.help_chapter;
    r.help_topic = s.row.help_topic;
    r.legend_set = s.row.legend_set;
    r.legend_variant = s.row.legend_variant;
    r.text = row_text;
    if (s.offer.rule) r.offer = row_offered;
    if (s.kind == kind_tone) {
        r.kind = row_typed;
        r.type = field_tone;
        r.store = row_store;
    } else if (s.kind == kind_frequency || s.kind == kind_fcc_channel) {
        r.kind = row_typed;
        r.type = s.kind == kind_frequency ? field_decimal : field_whole;
        r.store = row_store;
    } else if (s.kind == kind_fcc_offset) {
        r.kind = row_choice;
        r.choose = step_row;
    } else if (s.kind == kind_text) {
        r.kind = row_typed;
        r.type = field_type(s);
        r.f2_chooses = s.chars == chars_digits;
        r.store = row_store;
    } else if (numbered(s)) {
        r.kind = row_typed;
        const bool answer = s.row.answer && off_range_choice(s);
        // The answer letter takes precedence over decimals in choosing the field type.
        r.type = answer ? field_auto : s.rules->decimals > 0 ? field_decimal : field_whole;
        r.f2_chooses = true;
        r.unchanged = answer ? unchanged_stored_after_edit : unchanged_skipped;
        r.store = row_store;
        r.choose = step_row;
    } else if (s.kind == kind_bits && s.rules && s.rules->choices.size() == 2 && (s.mask & (s.mask - 1)) == 0) {
        r.kind = row_toggle;
        // Only a single-bit mask gets here: 0x10 & 0x0F is 0, while 0x30 & 0x2F leaves 0x20. The
        // toggle works on the field itself, at its offset from the image start, so no choose
        // callback is set.
        r.field = {uint16_t(base + s.at), 1, s.mask};
    } else {
        r.kind = row_choice;
        r.choose = step_row;
    }
    return r;
}

}  // namespace vrd
