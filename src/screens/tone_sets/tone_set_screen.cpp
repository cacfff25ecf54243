#include "screens/tone_sets/tone_set_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "data/derived.h"
#include "data/image.h"
#include "screens/edit_lines/edit_lines.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kRows = 10;
constexpr int kMsgTitle = 433, kMsgPage = 434, kFirstLabel = 437;
constexpr int kMsgToneFirst = 735;  // tone codes "0" .. "5"
constexpr int kBoxX = 20, kBoxY = 4, kBoxHeight = 16;
constexpr int kLabelX = 22, kPageY = 7, kFirstY = 9;
constexpr uint16_t kHelpChapter = 124;
constexpr int kHelpTopicBase = 199;
constexpr uint8_t kNone = 0xFF;
constexpr double kLowest = 288.5, kHighest = 2840.0;
constexpr unsigned kTimeMax = 300;
constexpr int kFrequencyWidth = 6;

uint8_t* set_bytes(int page) { return g_image.bytes + kToneSets + kToneSetSize * page; }
uint8_t* record() { return set_bytes(g_tone_set_cursor.page); }
uint16_t record_word(int at) { return uint16_t(record()[at] | record()[at + 1] << 8); }
void set_record_word(int at, uint16_t v) {
    record()[at] = uint8_t(v);
    record()[at + 1] = uint8_t(v >> 8);
}
bool page0() { return g_tone_set_cursor.page == 0; }
uint8_t& first_tone() { return record()[tone_set_byte18]; }
uint8_t& second_tone() { return record()[tone_set_byte19]; }
uint8_t& options() { return record()[tone_set_bits]; }
bool option(int bit) { return (options() >> bit) & 1; }

// The frequencies (rows 4, 5, 6: A, B, C), the tone codes that use them
// and where their words lie.
struct Frequency {
    const char* codes;
    int lower, upper, nominal;
};
constexpr Frequency kFrequencies[] = {
    {"013", tone_set_a_lower, tone_set_a_upper, tone_set_a},
    {"024", tone_set_b_lower, tone_set_b_upper, tone_set_b},
    {"125", tone_set_c_lower, tone_set_c_upper, tone_set_c},
};
bool is_frequency_row(int row) { return row >= 4 && row <= 6; }
bool uses(const Frequency& f, uint8_t code) { return code != 0 && code != kNone && std::strchr(f.codes, code); }
bool shown(int row) {
    const Frequency& f = kFrequencies[row - 4];
    return uses(f, first_tone()) || uses(f, second_tone());
}

// Row 0's clash with the second tone: the second tone that made way, while
// row 0 is stepped with no other command between.
struct Clash {
    bool held = false;
    uint8_t second = 0;
};
Clash g_clash;

const char* tone_name(uint8_t code) {
    if (code == kNone) return msg(669);
    return code >= '0' && code <= '5' ? msg(kMsgToneFirst + code - '0') : "";
}

void value_text(int row, char* out) {
    out[0] = 0;
    switch (row) {
    case 0: std::snprintf(out, 41, "%s", tone_name(first_tone())); break;
    case 1: std::snprintf(out, 41, "%s", msg(option(0) ? 741 : 742)); break;
    case 2: std::snprintf(out, 41, "%s", tone_name(second_tone())); break;
    case 3: std::snprintf(out, 41, "%s", second_tone() == kNone ? "*" : msg(option(1) ? 741 : 742)); break;
    case 4:
    case 5:
    case 6:
        if (shown(row))
            std::snprintf(out, 41, "%6.1f", record_word(kFrequencies[row - 4].nominal) * 0.1);
        else
            std::snprintf(out, 41, "******");
        break;
    case 7: {
        const uint8_t v = record()[tone_set_byte20];
        std::snprintf(out, 41, "%s", msg(v == '0' ? 709 : v == '1' ? 702 : 33));
        break;
    }
    case 8: std::snprintf(out, 41, "%s", msg(option(2) ? 33 : 32)); break;
    case 9: {
        const unsigned v = record_word(tone_set_time);
        if (v == 0xFFFF)
            std::snprintf(out, 41, "%s", msg(665));
        else
            std::snprintf(out, 41, "%3u", v);
        break;
    }
    }
}

void row_text(const Form&, int row, char* out) { value_text(row, out); }

void step_first(bool forward) {
    uint8_t& first = first_tone();
    const int v = first >= '0' && first <= '5' ? first - '0' : 0;
    first = uint8_t('0' + wrap_step(v, 6, forward ? 1 : -1));
    if (g_clash.held) {
        if (first != g_clash.second) {
            second_tone() = g_clash.second;
            g_clash.held = false;
        }
    } else if (first == second_tone()) {
        g_clash = {true, second_tone()};
        second_tone() = kNone;
    }
}

// The second tone never takes the first tone's code: such a step goes one further.
void step_second(bool forward) {
    static constexpr uint8_t kCycle[] = {'0', '1', '2', kNone, '3', '4', '5'};
    constexpr int count = int(std::size(kCycle));
    const uint8_t* at = std::find(std::begin(kCycle), std::end(kCycle), second_tone());
    int i = at == std::end(kCycle) ? 0 : int(at - kCycle);
    i = wrap_step(i, count, forward ? 1 : -1);
    if (kCycle[i] == first_tone()) i = wrap_step(i, count, forward ? 1 : -1);
    second_tone() = kCycle[i];
}

void toggle(int bit) { options() = uint8_t(options() ^ (1 << bit)); }

void choose(const Form&, int row, int16_t cmd) {
    const bool forward = cmd == CMD_F2;
    const uint8_t second_before = second_tone();
    switch (row) {
    case 0: step_first(forward); break;
    case 1: toggle(0); break;
    case 2: step_second(forward); break;
    case 3: toggle(1); break;
    case 7: {
        static constexpr uint8_t kCycle[] = {'0', '1', kNone};
        uint8_t& v = record()[tone_set_byte20];
        const uint8_t* at = std::find(std::begin(kCycle), std::end(kCycle), v);
        v = kCycle[wrap_step(at == std::end(kCycle) ? 0 : int(at - kCycle), 3, forward ? 1 : -1)];
        break;
    }
    case 8: toggle(2); break;
    case 9:
        set_record_word(tone_set_time, uint16_t(step_value_with_off(record_word(tone_set_time), 1, kTimeMax, 0xFFFF, 1, cmd)));
        if (page0()) copy_first_tone_set(tone_copy_time);
        break;
    }
    // The header's bits follow the second tone however it changed, row
    // 0's clash included.
    const bool bits_change = row == 2 || row == 7 || row == 8 || second_tone() != second_before;
    if (page0() && bits_change) copy_first_tone_set(tone_copy_bits);
}

int store_frequency_row(const Form&, int row, char* text, int) {
    double f = std::atof(text);
    if (f > kHighest || f < kLowest) {
        f = std::clamp(f, kLowest, kHighest);
        beep(1);
    }
    const ToneLimits t = tone_limits(f);
    const Frequency& at = kFrequencies[row - 4];
    set_record_word(at.lower, t.lower);
    set_record_word(at.upper, t.upper);
    set_record_word(at.nominal, t.nominal);
    if (page0() && row == 4) copy_first_tone_set(tone_copy_a);
    else if (page0() && row == 5) copy_first_tone_set(tone_copy_b);
    return 0;
}

int store_time(const Form&, int, char* text, int) {
    const unsigned v = number_in_range(text, kTimeMax, 0);
    set_record_word(tone_set_time, uint16_t(v == 0 ? 0xFFFF : v));
    if (page0()) copy_first_tone_set(tone_copy_time);
    return 0;
}

Offer offer(const Form&, int row) { return row == 3 && second_tone() == kNone ? offer_locked : offer_yes; }

void legend(const Form&, int row, int& set, int& variant) {
    const int b = 65 + 4 * g_tone_set_cursor.page;
    set = b, variant = 5;
    if (is_frequency_row(row)) {
        if (shown(row))
            set = b + 2, variant = 5;
        else
            set = b + 1, variant = 0;
    } else if (row == 9) {
        set = b + 3, variant = 4;
    } else if (row == 3 && second_tone() == kNone) {
        set = b + 1, variant = 0;
    }
}

struct Layout {
    int label_width, value_width;
};

bool typed(int row) { return is_frequency_row(row) || row == 9; }

void draw(const Form& form, const PickList& at) {
    // Any command but a step of row 0 forgets the clash.
    if (!(at.row == 0 && (g_keys.cmd == CMD_F2 || g_keys.cmd == CMD_SHIFT_F2))) g_clash.held = false;
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int width = l.label_width + l.value_width + 2 + 9;
    const int n = win_edit_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, width, kBoxHeight, msg(kMsgTitle));
    char heading[81];
    center_text(msg(kMsgPage + g_tone_set_cursor.page), heading, width - 6);
    win_text(n, kBoxX + 3, kPageY, heading);
    static constexpr int kUnitOf[kRows] = {0, 0, 0, 0, 4, 4, 4, 0, 0, 1};
    for (int row = 0; row < kRows; ++row) {
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, kUnitOf[row]};
        char value[41];
        value_text(row, value);
        const bool current = row == at.row;
        draw_edit_line(n, line, msg(kFirstLabel + row), value, current, current && !typed(row));
    }
    win_close(n);
    g_tone_set_cursor.row = uint8_t(at.row);
}

void to_page(int page) {
    if (page < 0 || page > 2) {
        beep(1);
        return;
    }
    g_tone_set_cursor.page = uint8_t(page);
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, [](PickList& at) { at.row = wrap_step(at.row, kRows, 1); }},
    {CMD_UP, [](PickList& at) { at.row = wrap_step(at.row, kRows, -1); }},
    {CMD_F7, [](PickList&) { to_page(g_tone_set_cursor.page + 1); }},
    {CMD_PGDN, [](PickList&) { to_page(g_tone_set_cursor.page + 1); }},
    {CMD_F8, [](PickList&) { to_page(g_tone_set_cursor.page - 1); }},
    {CMD_PGUP, [](PickList&) { to_page(g_tone_set_cursor.page - 1); }},
    {CMD_HOME, [](PickList&) { to_page(0); }},
    {CMD_END, [](PickList&) { to_page(2); }},
};

Layout layout_of() {
    Layout l{longest_message(kFirstLabel, kFirstLabel + kRows - 1), kFrequencyWidth};
    for (int m : {669, 741, 742, 709, 702, 32, 33, 665}) l.value_width = std::max(l.value_width, int(std::strlen(msg(m))));
    l.value_width = std::max(l.value_width, longest_message(kMsgToneFirst, kMsgToneFirst + 5));
    return l;
}

}  // namespace

// 1.02 and 0.98 as the radio's tables were computed: single-precision
// constants, multiplied in double precision.
ToneLimits tone_limits(double hertz) {
    constexpr double kUpper = double(1.02f);
    constexpr double kLower = double(0.98f);
    return {uint16_t(hertz * kLower * 10 + 0.5), uint16_t(hertz * kUpper * 10 + 0.5), uint16_t(hertz * 10 + 0.5)};
}

void tone_set_screen() {
    Layout l = layout_of();
    g_clash = {};
    FormRow rows[kRows];
    for (int row = 0; row < kRows; ++row) {
        FormRow& r = rows[row];
        r.kind = typed(row) ? row_typed : row_choice;
        r.x = value_x({kLabelX, 0, l.label_width, 0, 0});
        r.y = kFirstY + row;
        r.help_chapter = kHelpChapter;
        r.help_topic = uint16_t(kHelpTopicBase + row);
        r.text = row_text;
        r.offer = offer;
        r.legend = legend;
        r.f2_chooses = typed(row);
        if (!is_frequency_row(row)) r.choose = choose;
        if (typed(row)) {
            r.type = row == 9 ? field_whole : field_decimal;
            r.width = row == 9 ? 3 : kFrequencyWidth;
            r.store = row == 9 ? store_time : store_frequency_row;
        }
    }
    Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
    PickList at{kRows, g_tone_set_cursor.row % kRows};
    g_tone_set_cursor.page %= 3;
    win_open(win_edit_save);
    run_form(form, at);
    win_close(win_edit_save);
}

}  // namespace vrd
