#include "screens/common_subscreens/option_sub_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "data/image.h"
#include "data/offers.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgOff = 665;
constexpr int kMsgAuto = 702;  // also the answer letter of the alert duration
constexpr int kMaxRows = 5;
constexpr int kTextBytes = 41;
constexpr uint8_t kUnset = 0xFF;
constexpr uint8_t kIgnitionOnPort3 = '2';

// How a row shows its value and how it changes.
enum SubKind : uint8_t {
    sub_toggle,      // F2 and Shift-F2 turn a bit over; two messages
    sub_number,      // 0 to 31, 0 shown as "off"; stepped and typed
    sub_number_off,  // 0 to 31 or "auto" (0xFF); stepped and typed
    sub_three,       // a value 0 to 2 shown as three messages
    sub_code,        // a 16-character DTMF code
};

struct SubRow {
    int label;
    SubKind kind;
    ImageBits bits;  // toggles and three-way rows; the byte of a number
    int messages[3];
    uint16_t at = 0;  // codes
    Offer (*offer)() = nullptr;
};

struct SubScreen {
    int index;  // in the kept cursor rows
    int title;
    std::span<const SubRow> rows;
    int box_x;
    uint16_t help_chapter;
    uint16_t topic_base;
    void (*legend)(int row, int& set, int& variant);
    bool (*change)(int row, int16_t cmd);  // the screen's own stepping, or nullptr
};

bool mobile() { return g_edit.mobile != 0; }

// ---- the first sub-screen: alert tones --------------------------------------

constexpr SubRow kAlertRows[] = {
    {189, sub_toggle, kFirstSubScreenRow0, {kMsgNo, kMsgYes}},
    {190, sub_toggle, kFirstSubScreenRow1, {kMsgNo, kMsgYes}},
    {191, sub_toggle, kFirstSubScreenRow2, {kMsgNo, kMsgYes}},
    {192, sub_number, {kFirstSubScreenRow3.at, 0xFF}, {kMsgOff}},
    {193, sub_number_off, {kFirstSubScreenRow4.at, 0xFF}, {kMsgAuto}},
};

void alert_legend(int row, int& set, int& variant) {
    set = row >= 3 ? 18 : 16;
    variant = row >= 3 ? 4 : 5;
}

// ---- the second sub-screen: PTT ID -----------------------------------------

uint8_t ptt_mode() { return g_image.byte(kSecondSubScreenMode); }

Offer send_offer() { return ptt_mode() == 2 ? offer_locked : offer_yes; }
Offer code_offer() { return ptt_mode() == 0 ? offer_yes : offer_locked; }

// Row 1 shows its values 0, 2, 1 as off, begin, begin and end, so that
// F2 walks them in that order by counting down.
constexpr SubRow kPttRows[] = {
    {195, sub_three, {kSecondSubScreenMode.at, 0xFF}, {338, 714, 715}},
    {196, sub_three, kSecondSubScreenRow1, {710, 712, 711}, 0, send_offer},
    {197, sub_code, {}, {}, kSecondSubScreenRow2.at, code_offer},
    {198, sub_code, {}, {}, kSecondSubScreenRow3.at, code_offer},
    {199, sub_toggle, kSecondSubScreenRow4, {kMsgYes, kMsgNo}},
};

void ptt_legend(int row, int& set, int& variant) {
    set = 16;
    variant = 5;
    if (row == 1 && ptt_mode() == 2) set = 17;
    if (row == 2 || row == 3) set = ptt_mode() != 0 ? 17 : 19;
    if (set != 16) variant = 0;
}

bool ptt_change(int row, int16_t cmd) {
    const int delta = cmd == CMD_F2 ? 1 : -1;
    if (row == 0) {
        // The third type needs signalling option 2; without it the step
        // passes over it.
        int v = ptt_mode() % 3;
        do v = (v + delta + 3) % 3;
        while (v == 2 && !g_edit.option2);
        g_image.byte(kSecondSubScreenMode) = uint8_t(v);
        return true;
    }
    if (row == 1) {
        const int v = g_image.bits(kSecondSubScreenRow1) % 3;
        g_image.set_bits(kSecondSubScreenRow1, uint8_t((v - delta + 3) % 3));
        return true;
    }
    return false;
}

// ---- the third sub-screen: control options ----------------------------------

constexpr Offer kOffers[] = {offer_yes, offer_no, offer_locked};

Offer alarm_timer_offer() { return kOffers[ext_alarm_timer_offer()]; }

constexpr SubRow kControlRows[] = {
    {202, sub_toggle, kThirdSubScreenRow0, {698, 697}},
    {203, sub_toggle, kThirdSubScreenRow1, {699, 700}},
    {204, sub_toggle, kThirdSubScreenRow2, {698, 697}},
    {205, sub_toggle, kThirdSubScreenRow3, {701, 702}},
    {206, sub_toggle, kThirdSubScreenRow4, {701, 702}, 0, alarm_timer_offer},
};

void control_legend(int row, int& set, int& variant) {
    const bool locked = row == 4 && !mobile();
    set = locked ? 17 : 16;
    variant = locked ? 0 : 5;
}

// ---- the fourth sub-screen: lock options ------------------------------------

Offer auto_lock_offer() { return g_image.bit(kFourthSubScreenRow0) ? offer_yes : offer_locked; }

constexpr SubRow kLockRows[] = {
    {208, sub_toggle, kFourthSubScreenRow0, {674, 673}},
    {209, sub_toggle, kFourthSubScreenRow1, {674, 673}, 0, auto_lock_offer},
    {210, sub_toggle, kFourthSubScreenRow2, {674, 673}},
    {211, sub_toggle, kFourthSubScreenRow3, {674, 673}},
    {212, sub_toggle, kFourthSubScreenRow4, {674, 673}},
};
constexpr int kPasswordLockRow = 3;

void lock_legend(int row, int& set, int& variant) {
    const bool locked = row == 1 && !g_image.bit(kFourthSubScreenRow0);
    set = locked ? 17 : 16;
    variant = locked ? 0 : 5;
}

// ---- the fifth sub-screen: other options ------------------------------------

bool port3_ignition() { return mobile() && g_image.byte(kCommonItem15) == kIgnitionOnPort3; }
Offer port3_offer() { return kOffers[port3_inverted_offer()]; }
Offer trunked_only() { return kOffers[site_roaming_offer()]; }

constexpr SubRow kOtherRows[] = {
    {247, sub_toggle, kFifthSubScreenRow0, {kMsgYes, kMsgNo}, 0, port3_offer},
    {248, sub_toggle, kFifthSubScreenRow1, {kMsgYes, kMsgNo}},
    {249, sub_toggle, kFifthSubScreenRow2, {673, 674}, 0, trunked_only},
};

// Rows that take a change key show F2 in the legend.
void other_legend(int row, int& set, int& variant) {
    const bool changes = row == 1 || (row == 0 && port3_ignition()) || (row == 2 && g_edit.trunked);
    set = changes ? 16 : 17;
    variant = changes ? 5 : 0;
}

const SubScreen kAlertScreen{0, 188, kAlertRows, 26, 1200, 54, alert_legend, nullptr};
const SubScreen kPttScreen{1, 194, kPttRows, 26, 1201, 59, ptt_legend, ptt_change};
const SubScreen kControlScreen{2, 201, kControlRows, 10, 1203, 68, control_legend, nullptr};
const SubScreen kLockScreen{3, 207, kLockRows, 20, 1204, 73, lock_legend, nullptr};
const SubScreen kOtherScreen{4, 246, kOtherRows, 26, 1207, 100, other_legend, nullptr};

// ---- the common frame -------------------------------------------------------

struct Running {
    const SubScreen* screen;
    const SubRow* rows[kMaxRows];
    int count;
    int label_width, value_width;
    int box_height;
    bool single;
};

const Running& running(const Form& form) { return *static_cast<const Running*>(form.context); }
const SubRow& sub_row(const Form& form, int row) { return *running(form).rows[row]; }

int text_width(int message) { return int(std::strlen(msg(message))); }

int row_value_width(const SubRow& r) {
    switch (r.kind) {
    case sub_toggle: return std::max(text_width(r.messages[0]), text_width(r.messages[1]));
    case sub_number: return std::max(text_width(kMsgOff), 2);
    case sub_number_off: return std::max(text_width(kMsgAuto), 2);
    case sub_three: return std::max({text_width(r.messages[0]), text_width(r.messages[1]), text_width(r.messages[2])});
    case sub_code: return 16;
    }
    return 0;
}

void value_text(const Form& form, int row, char* out) {
    const SubRow& r = sub_row(form, row);
    const int w = form.rows[size_t(row)].width;
    out[0] = 0;
    switch (r.kind) {
    case sub_toggle:
        std::snprintf(out, kTextBytes, "%s", msg(r.messages[g_image.bit(r.bits) ? 1 : 0]));
        break;
    case sub_number: {
        const uint8_t v = g_image.bytes[r.bits.at];
        if (v == 0)
            std::snprintf(out, kTextBytes, "%*s", w, msg(kMsgOff));
        else
            std::snprintf(out, kTextBytes, "%*u", w, unsigned(v));
        break;
    }
    case sub_number_off: {
        const uint8_t v = g_image.bytes[r.bits.at];
        if (v == kUnset)
            std::snprintf(out, kTextBytes, "%-*s", w, msg(kMsgAuto));
        else if (v <= 31)
            std::snprintf(out, kTextBytes, "%-*u", w, unsigned(v));
        break;
    }
    case sub_three: {
        const uint8_t v = g_image.bits(r.bits);
        std::snprintf(out, kTextBytes, "%s", msg(r.messages[v % 3]));
        break;
    }
    case sub_code: text_of_image(g_image.bytes + r.at, 16, out); break;
    }
}

void change_row(const Form& form, int row, int16_t cmd) {
    const Running& run = running(form);
    const SubRow& r = sub_row(form, row);
    if (run.screen->change && run.screen->change(row, cmd)) return;
    uint8_t& byte = g_image.bytes[r.bits.at];
    if (r.kind == sub_number) byte = uint8_t(step_value(byte, 0, 31, 1, cmd));
    if (r.kind == sub_number_off) byte = uint8_t(step_value_with_off(byte, 0, 31, kUnset, 1, cmd));
}

int store_number(const Form& form, int row, char* text, int) {
    const SubRow& r = sub_row(form, row);
    uint8_t& byte = g_image.bytes[r.bits.at];
    // The answer letter ends the editor at once with Enter.
    if (r.kind == sub_number_off && upper_key(g_keys.key_char) == upper_key(uint8_t(msg(kMsgAuto)[0])))
        byte = kUnset;
    else
        byte = uint8_t(number_in_range(text, 31, 0));
    return 0;
}

// A code of blanks is no code; one with a blank inside is refused.
int store_code(const Form& form, int row, char* text, int length) {
    const SubRow& r = sub_row(form, row);
    uint8_t* bytes = g_image.bytes + r.at;
    if (length == 0 || all_spaces(text, text_length_upto(16, text))) {
        std::memset(bytes, kUnset, 16);
        return 0;
    }
    if (has_space(text, 16)) return 1;
    for (int i = 0; i < 16; ++i) bytes[i] = i < length && text[i] ? uint8_t(text[i]) : kUnset;
    return 0;
}

Offer row_offer_of(const Form& form, int row) {
    const SubRow& r = sub_row(form, row);
    return r.offer ? r.offer() : offer_yes;
}

void row_legend(const Form& form, int row, int& set, int& variant) {
    const Running& run = running(form);
    if (run.single) {
        set = 64;
        variant = 5;
        return;
    }
    run.screen->legend(row, set, variant);
}

void beep_on_locked(const Form& form, int row) {
    const int16_t c = g_keys.cmd;
    if ((c == CMD_F2 || c == CMD_SHIFT_F2) && row_offer(form, row) != offer_yes) beep(1);
}

void draw_sub_screen(const Form& form, const PickList& at) {
    const Running& run = running(form);
    const SubScreen& s = *run.screen;
    g_option_sub_screens.rows[s.index] = uint8_t(run.single ? kPasswordLockRow : at.row);
    const int n = win_sub_screen;
    win_open(n);
    win_copy(n, win_sub_save);
    box_titled(n, s.box_x, 5, run.label_width + run.value_width + 9, run.box_height, msg(s.title));
    for (int row = 0; row < run.count; ++row) {
        const FormRow& fr = form.rows[size_t(row)];
        const int label_x = s.box_x + 2;
        char line[81];
        std::snprintf(line, sizeof line, "%-*s", run.label_width, msg(sub_row(form, row).label));
        const size_t used = std::strlen(line);
        bracket_field(std::span<char>(line + used, sizeof line - used), fr.width);
        win_text(n, label_x, fr.y, line);
        if (row_offer(form, row) == offer_yes) {
            char value[kTextBytes];
            value_text(form, row, value);
            value[std::min<size_t>(std::strlen(value), size_t(fr.width))] = 0;
            win_text(n, fr.x, fr.y, value);
        }
        if (row != at.row) continue;
        win_attr_run(n, label_x, fr.y, colour_field, run.label_width);
        if (fr.kind != row_typed) win_attr_run(n, fr.x, fr.y, colour_field, fr.width);
    }
    win_close(n);
}

void next_row(PickList& l) { l.row = wrap_step(l.row, l.count, 1); }
void previous_row(PickList& l) { l.row = wrap_step(l.row, l.count, -1); }
constexpr PickMove kMoves[] = {{CMD_UP, previous_row}, {CMD_DOWN, next_row}};

FormRow form_row(const SubScreen& s, const SubRow& r, int index, int shown_at, int value_x) {
    FormRow f;
    f.label = r.label;
    f.x = value_x;
    f.y = shown_at + 8;
    f.width = row_value_width(r);
    f.help_chapter = s.help_chapter;
    f.help_topic = uint16_t(s.topic_base + index);
    f.text = value_text;
    f.legend = row_legend;
    f.choose = change_row;
    switch (r.kind) {
    case sub_toggle:
        f.kind = row_toggle;
        f.field = {r.bits.at, 1, r.bits.mask};
        f.choose = nullptr;
        break;
    case sub_three:
        f.kind = row_choice;
        break;
    case sub_number:
    case sub_number_off:
        f.kind = row_typed;
        f.type = r.kind == sub_number ? field_whole : field_auto;
        f.f2_chooses = 1;
        f.store = store_number;
        f.unchanged = r.kind == sub_number_off ? unchanged_stored_after_edit : unchanged_skipped;
        break;
    case sub_code:
        f.kind = row_typed;
        f.type = field_dtmf;
        f.f2_chooses = 1;
        f.store = store_code;
        f.choose = nullptr;
        break;
    }
    return f;
}

void run_sub_screen(const SubScreen& s, bool single) {
    Running run{&s, {}, 0, 0, 0, 0, single};
    const int count = int(s.rows.size());
    for (int i = 0; i < count; ++i) {
        run.label_width = std::max(run.label_width, text_width(s.rows[size_t(i)].label));
        run.value_width = std::max(run.value_width, row_value_width(s.rows[size_t(i)]));
    }
    FormRow rows[kMaxRows];
    const int value_x = s.box_x + 2 + run.label_width + 4;
    if (single) {
        run.rows[0] = &s.rows[kPasswordLockRow];
        run.count = 1;
        rows[0] = form_row(s, s.rows[kPasswordLockRow], kPasswordLockRow, 0, value_x);
    } else {
        run.count = count;
        for (int i = 0; i < count; ++i) {
            run.rows[i] = &s.rows[size_t(i)];
            rows[i] = form_row(s, s.rows[size_t(i)], i, i, value_x);
        }
    }
    run.box_height = run.count + 4;
    Form form;
    form.rows = std::span<const FormRow>(rows, size_t(run.count));
    form.image = g_image.bytes;
    form.window = win_sub_screen;
    form.attr = colour_window;
    form.draw = draw_sub_screen;
    form.key_read = beep_on_locked;
    form.context = &run;
    for (int i = 0; i < run.count; ++i) rows[i].offer = row_offer_of;
    if (!single) form.moves = kMoves;
    uint8_t& cursor = g_option_sub_screens.rows[s.index];
    PickList at{run.count, single ? 0 : std::min<int>(cursor, run.count - 1)};
    win_open(win_sub_save);
    run_form(form, at);
    win_close(win_sub_save);
}

}  // namespace

void option_sub_screen_1() { run_sub_screen(kAlertScreen, false); }
void option_sub_screen_2() { run_sub_screen(kPttScreen, false); }
void option_sub_screen_3() { run_sub_screen(kControlScreen, false); }
void option_sub_screen_4(int single) { run_sub_screen(kLockScreen, single != 0); }
void option_sub_screen_5() { run_sub_screen(kOtherScreen, false); }

}  // namespace vrd
