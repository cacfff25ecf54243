/*
 * Edits the three tone set records, one page each, as a form of ten rows. The page in the kept
 * cursor picks the record, both for the rows' base and for the functions that read its bytes
 * directly, so a page key ends the form, the rows are built anew and the form runs again. Stepping
 * either tone takes the other one into account, and drawing also keeps the cursor's row and ends a
 * pending clash. Changes in the first record that the header repeats are copied there.
 */
#include "screens/tone_sets/tone_set_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/catalogue.h"
#include "data/derived.h"
#include "data/image.h"
#include "radio/setting_codec.h"
#include "screens/edit_lines/edit_lines.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Where the screen stands, kept from one visit to the next.
struct ToneSetCursor {
    uint8_t row = 0;   // 0..9
    uint8_t page = 0;  // 0..2
};

ToneSetCursor g_tone_set_cursor;

constexpr int kRows = 10;
// Pages 0 to 2 take their headings from kMsgPage, kMsgPage + 1 and kMsgPage + 2, so these messages
// must stay in one run.
constexpr int kMsgTitle = 433, kMsgPage = 434;
constexpr int kBoxX = 20, kBoxY = 4, kBoxHeight = 16;
constexpr int kLabelX = 22, kPageY = 7, kFirstY = 9;
constexpr int kFrequencyWidth = 6;
constexpr int kSecondAlertRow = 3, kTimeRow = 9;

// The rows' settings of a tone set record, in the screen's order.
constexpr const char* kRowSettings[kRows] = {"first_tone", "first_tone_alert", "second_tone", "second_tone_alert", "tone_a",
                                             "tone_b",     "tone_c",           "reset_mode",  "horn_alert",        "reset_time"};
const Setting& setting_of_row(int row) { return *find_setting(record_settings("tone_sets"), kRowSettings[row]); }

// Worked out from the page at each call; a pointer held across a page change would stay on the
// former record.
uint8_t* record() { return g_image.bytes + kToneSets + kToneSetSize * g_tone_set_cursor.page; }
// Low byte first: the bytes E8 and 03 (hex) give 1000, which frequency_text shows as 100.0.
uint16_t record_word(int at) { return uint16_t(record()[at] | record()[at + 1] << 8); }
bool page0() { return g_tone_set_cursor.page == 0; }
uint8_t& first_tone() { return record()[tone_set_byte18]; }
uint8_t& second_tone() { return record()[tone_set_byte19]; }

// ---- the rows' own cases -----------------------------------------------------

// The frequencies (rows 4, 5, 6: A, B, C), the tone codes that use them
// and where their limits lie.
struct Frequency {
    const char* codes;
};
// Read by code, '0' uses A and B, '1' A and C, '2' B and C, while '3', '4' and '5' use A, B and C
// alone. The order is that of rows 4 to 6, as shown takes row - 4 for its index.
constexpr Frequency kFrequencies[] = {{"013"}, {"024"}, {"125"}};
bool is_frequency_row(int row) { return row >= 4 && row <= 6; }
// Code 0 must be ruled out before the search: strchr also matches the terminating null, so it
// would find 0 in each of the strings.
bool uses(const Frequency& f, uint8_t code) { return code != 0 && code != kUnset && std::strchr(f.codes, code); }
bool shown(int row) {
    const Frequency& f = kFrequencies[row - 4];
    return uses(f, first_tone()) || uses(f, second_tone());
}

// A frequency no tone uses is shown as stars.
void frequency_text(const Form& form, int row, ValueText& out) {
    if (shown(row))
        std::snprintf(out, kValueTextSize, "%6.1f", record_word(form.rows[size_t(row)].setting->at) * 0.1);
    else
        std::snprintf(out, kValueTextSize, "******");
}

int store_frequency(const Form& form, int row, char* text, int) {
    double f = std::atof(text);
    // A value outside the limits is not refused: it is brought to the nearer limit with a beep,
    // and that is stored.
    if (f > kHighestToneHz || f < kLowestToneHz) {
        f = std::clamp(f, kLowestToneHz, kHighestToneHz);
        beep(1);
    }
    const Setting& s = *form.rows[size_t(row)].setting;
    store_tone_set_hz(s, record() + s.at, f);
    return 0;
}

// Row 0's clash with the second tone: the second tone that made way, while
// row 0 is stepped with no other command between.
struct Clash {
    bool held = false;
    uint8_t second = 0;
};
Clash g_clash;

// Goes round the codes '0' to '5', counting any other code as '0'. With first '1' and second '2',
// F2 makes the first '2', unsets the second and holds its '2' in g_clash; the next F2 makes the
// first '3' and puts the '2' back.
void step_first(const Form&, int, int16_t cmd) {
    uint8_t& first = first_tone();
    // Kept to tell at the end whether the second tone changed, since copy_to_header looks only at
    // the setting of the row it is given.
    const uint8_t second_before = second_tone();
    const int v = first >= '0' && first <= '5' ? first - '0' : 0;
    first = uint8_t('0' + wrap_step(v, 6, cmd == CMD_F2 ? 1 : -1));
    if (g_clash.held) {
        if (first != g_clash.second) {
            second_tone() = g_clash.second;
            g_clash.held = false;
        }
    } else if (first == second_tone()) {
        g_clash = {true, second_tone()};
        second_tone() = kUnset;
    }
    // The header's bits follow the second tone, however it changed.
    if (page0() && second_tone() != second_before) copy_first_tone_set(g_image, tone_copy_bits);
}

// The second tone never takes the first tone's code: such a step goes one further.
void step_second(const Form& form, int row, int16_t cmd) {
    const Setting& s = *form.rows[size_t(row)].setting;
    step_setting(s, record(), cmd);
    if (second_tone() == first_tone()) step_setting(s, record(), cmd);
}

// Its alert is no choice without a second tone; locked, it shows one "*".
Offer second_alert_offer(const Form&, int) { return second_tone() == kUnset ? offer_locked : offer_yes; }

// What tone set 1 changes, the header's copy of it follows.
void copy_to_header(const Form& form, int row) {
    if (page0() && form.rows[size_t(row)].setting->copies) copy_first_tone_set(g_image, form.rows[size_t(row)].setting->copies);
}

void legend(const Form&, int row, int& set, int& variant) {
    // Each page has its own block of kToneSetLegends legends. The select legend is the default,
    // which the cases below replace.
    const int b = legend_tone_set_pages + kToneSetLegends * g_tone_set_cursor.page;
    set = b + tone_set_select, variant = shift_select;
    if (is_frequency_row(row)) {
        if (shown(row))
            set = b + tone_set_store, variant = shift_select;
        else
            set = b + tone_set_move, variant = shift_none;
    } else if (row == kTimeRow) {
        set = b + tone_set_store_next, variant = shift_previous;
    } else if (row == kSecondAlertRow && second_tone() == kUnset) {
        set = b + tone_set_move, variant = shift_none;
    }
}

// ---- the frame -----------------------------------------------------------------

struct Layout {
    int label_width, value_width;
};

// Does more than draw: it reads the last command, and once the clash is dropped the second tone
// stays unset, as nothing is left to put back.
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
    for (int row = 0; row < kRows; ++row) {
        const FormRow& r = form.rows[size_t(row)];
        const int unit = is_frequency_row(row) ? 4 : r.setting->rules ? r.setting->rules->unit_text : 0;
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, unit};
        ValueText value;
        r.text(form, row, value);
        if (row_offer(form, row) != offer_yes) std::snprintf(value, sizeof value, "*");
        const bool current = row == at.row;
        draw_edit_line(n, line, msg(r.label), value, current, current && r.kind != row_typed);
    }
    win_close(n);
    g_tone_set_cursor.row = uint8_t(at.row);
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, [](PickList& at) { at.row = wrap_step(at.row, kRows, 1); }},
    {CMD_UP, [](PickList& at) { at.row = wrap_step(at.row, kRows, -1); }},
};

// The page keys leave the form, which then runs again on the new page's
// record.
bool page_key(int16_t cmd) {
    // Serves both as the form's test for leaving and as the loop's test for going on, so a key
    // added here works in both places; to_page must then know it too.
    return cmd == CMD_F7 || cmd == CMD_PGDN || cmd == CMD_F8 || cmd == CMD_PGUP || cmd == CMD_HOME || cmd == CMD_END;
}

void to_page(int16_t cmd) {
    int page = g_tone_set_cursor.page;
    if (cmd == CMD_F7 || cmd == CMD_PGDN) ++page;
    if (cmd == CMD_F8 || cmd == CMD_PGUP) --page;
    if (cmd == CMD_HOME) page = 0;
    if (cmd == CMD_END) page = 2;
    // F7 on page 2 gives 3, so it beeps and the page stays; the form then runs again on the same
    // record.
    if (page < 0 || page > 2) {
        beep(1);
        return;
    }
    g_tone_set_cursor.page = uint8_t(page);
}

void page_rows(FormRow* rows, const Layout& l) {
    const uint16_t base = uint16_t(kToneSets + kToneSetSize * g_tone_set_cursor.page);
    const int x = value_x({kLabelX, 0, l.label_width, 0, 0});
    for (int row = 0; row < kRows; ++row) {
        const Setting& s = setting_of_row(row);
        // These rows are filled in by hand because they need their own text and store functions:
        // stars for an unused frequency, limits for a typed one.
        if (is_frequency_row(row)) {
            rows[row] = {.setting = &s, .base = base, .label = s.row.label, .kind = row_typed, .x = x, .y = kFirstY + row,
                         .type = field_decimal, .width = kFrequencyWidth, .help_chapter = s.row.help_chapter,
                         .help_topic = s.row.help_topic, .f2_chooses = true, .text = frequency_text, .store = store_frequency};
        } else {
            rows[row] = row_of(s, x, kFirstY + row, base);
        }
        rows[row].legend = legend;
    }
    // Has to follow the loop, which fills each row as a whole and would wipe these out.
    rows[0].choose = step_first;
    rows[2].choose = step_second;
    rows[kSecondAlertRow].offer = second_alert_offer;
    rows[kSecondAlertRow].width = 1;
}

Layout layout_of() {
    // The widths are taken over all ten rows, and the rows have the same settings on each page, so
    // one layout serves the whole visit.
    Layout l{0, kFrequencyWidth};
    for (int row = 0; row < kRows; ++row) {
        l.label_width = std::max(l.label_width, int(std::strlen(msg(setting_of_row(row).row.label))));
        l.value_width = std::max(l.value_width, setting_width(setting_of_row(row)));
    }
    return l;
}

}  // namespace

void reset_tone_set_screen() { g_tone_set_cursor = {}; }

void tone_set_screen() {
    Layout l = layout_of();
    // A code still held from an earlier visit could otherwise be put into another record's second
    // tone.
    g_clash = {};
    // Made outside the loop, so that the cursor stays on its row when the page changes.
    PickList at{kRows, g_tone_set_cursor.row};
    FormRow rows[kRows];
    win_open(win_edit_save);
    for (;;) {
        page_rows(rows, l);
        Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
        form.image = g_image.bytes;
        form.leaves = page_key;
        form.changed = copy_to_header;
        const int16_t end = run_form(form, at);
        if (!page_key(end)) break;
        to_page(end);
    }
    win_close(win_edit_save);
}

}  // namespace vrd
