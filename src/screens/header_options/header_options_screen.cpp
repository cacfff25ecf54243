/*
 * Edits nine settings directly in g_image, with no working copy that Esc could throw away.
 * header_options_screen measures the texts, builds one form row per setting and hands control to
 * run_form, which calls back here to show, step, store or lock a row. The type in kModeByte
 * governs other rows: at 0xFF it locks the two time rows, and it limits the modes of row 3. The
 * form rows are built once per visit, so the callbacks read that byte afresh each time.
 */
#include "screens/header_options/header_options_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

constexpr int kRows = 9;
constexpr int kMsgTitle = 324;
constexpr int kFirstLabel = 325;
constexpr int kBoxX = 10, kBoxY = 5, kBoxHeight = 13;
constexpr int kLabelX = 12, kFirstY = 8;
constexpr uint16_t kHelpChapter = 122;
constexpr int kHelpTopicBase = 169;

constexpr uint8_t kScanNone = 0xFF;  // scan type: rows 1 and 2 locked
// Times are in milliseconds. Both minimums and the maximum are multiples of the step, so
// store_time can limit a value first and round it down afterwards without leaving the range.
constexpr unsigned kTimeStep = 50;
constexpr unsigned kTimeMax = 5000;
constexpr unsigned kRow1Min = 350, kRow2Min = 500;
constexpr unsigned kSecondsMax = 300;
constexpr int kMsgResumeFirst = 680;  // "0" .. "5" of row 3
constexpr int kResumeMessages = 7;

struct Layout {
    int label_width;
    int value_width;
};

bool scan_none() { return g_image.byte(kModeByte) == kScanNone; }
bool time_row(int row) { return row == 1 || row == 2; }
unsigned time_min(int row) { return row == 1 ? kRow1Min : kRow2Min; }
ImageWord time_word(int row) { return row == 1 ? kHeaderRow1 : kHeaderRow2; }
ImageWord seconds_word(int row) { return row == 4 ? kHeaderRow4 : kHeaderRow5; }

const char* pick(bool set, int clear_msg, int set_msg) { return msg(set ? set_msg : clear_msg); }

// Needs room for 41 bytes in out. A stored number outside its row's range leaves the text empty,
// so a blank field means the image holds a value the row does not accept.
void value_text(int row, char* out) {
    out[0] = 0;
    const uint8_t b20 = g_image.byte(kModeByte);
    switch (row) {
    case 0:
        std::snprintf(out, 41, "%s", msg(b20 == '0' ? 679 : b20 == '1' ? 682 : 669));
        break;
    case 1:
    case 2: {
        if (scan_none()) {
            std::snprintf(out, 41, "****");
            break;
        }
        const unsigned v = g_image.word(time_word(row));
        if (v >= time_min(row) && v <= kTimeMax) std::snprintf(out, 41, "%4.2f", v * 0.001);
        break;
    }
    case 3: {
        // The mode is stored as a digit character whose low four bits are the digit: '4' is 0x34,
        // which gives 4 and message 684.
        const int low = g_image.byte(kHeaderRow3) & 0x0F;
        if (low < kResumeMessages) std::snprintf(out, 41, "%s", msg(kMsgResumeFirst + low));
        break;
    }
    case 4:
    case 5: {
        const unsigned v = g_image.word(seconds_word(row));
        if (v <= kSecondsMax) std::snprintf(out, 41, "%3u", v);
        break;
    }
    case 6: std::snprintf(out, 41, "%s", pick(g_image.byte(kHeaderRow6) & 1, 686, 687)); break;
    case 7: std::snprintf(out, 41, "%s", pick(g_image.bit(kHeaderRow7), 664, 665)); break;
    case 8: std::snprintf(out, 41, "%s", pick(g_image.bit(kHeaderRow8), 673, 674)); break;
    }
}

void row_text(const Form&, int row, char* out) { value_text(row, out); }

// Leaving the scan type: resume modes the new type has no room for go back
// to "0".
void correct_resume() {
    const uint8_t b20 = g_image.byte(kModeByte);
    // A reference into the image, so the correction is stored at once. Type '1' turns mode '2'
    // into '0' and keeps '4'; type 0xFF keeps '2' and turns '4' into '0'.
    uint8_t& resume = g_image.byte(kHeaderRow3);
    if (b20 == kScanNone && (resume == '4' || resume == '5')) resume = '0';
    if (b20 == '1' && (resume == '2' || resume == '3')) resume = '0';
}

// Steps round the digits 0 to top; a stored byte outside them counts as 0 first. With type '1',
// forward from 1 makes 2, which becomes 4, and backward from 4 makes 3, which becomes 1, so the
// gap is crossed in one step either way.
void step_resume(bool forward) {
    const uint8_t b20 = g_image.byte(kModeByte);
    const int top = b20 == kScanNone ? 3 : 5;
    uint8_t& resume = g_image.byte(kHeaderRow3);
    int v = resume - '0';
    if (v < 0 || v > top) v = 0;
    v = forward ? (v == top ? 0 : v + 1) : (v == 0 ? top : v - 1);
    // Scan type "1" has no resume modes "2" and "3".
    if (b20 == '1' && (v == 2 || v == 3)) v = forward ? 4 : 1;
    resume = uint8_t('0' + v);
}

void choose(const Form&, int row, int16_t cmd) {
    const bool forward = cmd == CMD_F2;
    switch (row) {
    case 0: {
        static constexpr uint8_t kCycle[] = {'0', '1', kScanNone};
        uint8_t& b20 = g_image.byte(kModeByte);
        const uint8_t* at = std::find(std::begin(kCycle), std::end(kCycle), b20);
        // A byte that is not in the cycle counts as its first entry, so a forward step from it
        // gives '1'.
        const int now = at == std::end(kCycle) ? 0 : int(at - kCycle);
        b20 = kCycle[wrap_step(now, 3, forward ? 1 : -1)];
        // Has to follow the assignment, because correct_resume reads the new type back from the
        // image.
        correct_resume();
        break;
    }
    case 1:
    case 2:
        g_image.set_word(time_word(row),
                         uint16_t(step_value(g_image.word(time_word(row)), time_min(row), kTimeMax, kTimeStep, cmd)));
        break;
    case 3: step_resume(forward); break;
    case 4:
    case 5:
        g_image.set_word(seconds_word(row), uint16_t(step_value(g_image.word(seconds_word(row)), 0, kSecondsMax, 1, cmd)));
        break;
    case 6: g_image.byte(kHeaderRow6) = (g_image.byte(kHeaderRow6) & 1) ? '0' : '1'; break;
    case 7: g_image.set_bit(kHeaderRow7, !g_image.bit(kHeaderRow7)); break;
    case 8: g_image.set_bit(kHeaderRow8, !g_image.bit(kHeaderRow8)); break;
    }
}

// Seconds typed into a priority time: milliseconds, limited to the row's
// bounds with a beep, then down to a multiple of 50.
int store_time(const Form&, int row, char* text, int) {
    // Empty or unreadable text gives 0 and so ends at the row's minimum with a beep. Adding 0.5
    // rounds to the nearest millisecond, since a decimal fraction can come out slightly low in
    // binary.
    long ms = long(std::atof(text) * 1000 + 0.5);
    const long low = long(time_min(row));
    if (ms > long(kTimeMax) || ms < low) {
        ms = std::clamp(ms, low, long(kTimeMax));
        beep(1);
    }
    // Whole division drops the remainder: 1.23 typed is 1230, 1230 / 50 is 24, and 1200 is stored.
    g_image.set_word(time_word(row), uint16_t(ms / kTimeStep * kTimeStep));
    return 0;
}

int store_seconds(const Form&, int row, char* text, int) {
    g_image.set_word(seconds_word(row), uint16_t(number_in_range(text, kSecondsMax, 0)));
    return 0;
}

// Asks the image on each call, so the answer for the time rows follows a change made in row 0
// without the form being built again.
Offer offer(const Form&, int row) {
    if (time_row(row) && scan_none()) return offer_locked;
    if (row == 8 && !g_edit.mobile) return offer_no;
    return offer_yes;
}

bool typed(int row) { return row == 4 || row == 5 || (time_row(row) && !scan_none()); }

void legend(const Form& form, int row, int& set, int& variant) {
    // A time row under type 0xFF fails this test and falls through to the legend of rows that are
    // not on offer.
    if (typed(row)) {
        set = 18, variant = 4;
    } else if (row_offer(form, row) != offer_yes) {
        set = 17, variant = 0;
    } else {
        set = 16, variant = 5;
    }
}

void draw(const Form& form, const PickList& at) {
    const Layout& l = *static_cast<const Layout*>(form.context);
    const int n = win_edit_screen;
    win_open(n);
    box_titled(n, kBoxX, kBoxY, l.label_width + l.value_width + 1 + 9, kBoxHeight, msg(kMsgTitle));
    for (int row = 0; row < kRows; ++row) {
        const bool unit = time_row(row) || row == 4 || row == 5;
        const EditLine line{kLabelX, kFirstY + row, l.label_width, l.value_width, unit ? 1 : 0};
        char value[41];
        value_text(row, value);
        // The dashes cover the value on the screen only; the bit in the image stays as it is. The
        // precision cuts them to the field width.
        if (row == 8 && !g_edit.mobile) std::snprintf(value, sizeof value, "%.*s", l.value_width, "----------");
        const bool current = row == at.row;
        draw_edit_line(n, line, msg(kFirstLabel + row), value, current, current && !typed(row));
    }
    win_close(n);
    g_header_options_row = uint8_t(at.row);
}

constexpr PickMove kMoves[] = {
    {CMD_DOWN, [](PickList& at) { at.row = wrap_step(at.row, kRows, 1); }},
    {CMD_UP, [](PickList& at) { at.row = wrap_step(at.row, kRows, -1); }},
};

Layout layout_of() {
    // The starting width of 4 holds times such as 5.00 and the four asterisks; longer message
    // texts widen the field.
    Layout l{longest_message(kFirstLabel, kFirstLabel + kRows - 1), 4};
    for (int m : {669, 679, 682, 686, 687, 664, 665, 673, 674}) l.value_width = std::max(l.value_width, int(std::strlen(msg(m))));
    for (int i = 0; i < 6; ++i) l.value_width = std::max(l.value_width, int(std::strlen(msg(kMsgResumeFirst + i))));
    return l;
}

}  // namespace

void header_options_screen() {
    Layout l = layout_of();
    FormRow rows[kRows];
    for (int row = 0; row < kRows; ++row) {
        FormRow& r = rows[row];
        r.kind = row_choice;
        r.x = value_x({kLabelX, 0, l.label_width, 0, 0});
        r.y = kFirstY + row;
        r.help_chapter = kHelpChapter;
        r.help_topic = uint16_t(kHelpTopicBase + row);
        r.text = row_text;
        r.choose = choose;
        r.offer = offer;
        r.legend = legend;
        // These rows keep choose as well, which steps their numbers, while typed text goes through
        // store. Four characters hold 5.00 and three hold 300.
        if (time_row(row) || row == 4 || row == 5) {
            r.kind = row_typed;
            r.f2_chooses = true;
            r.type = time_row(row) ? field_decimal : field_whole;
            r.width = time_row(row) ? 4 : 3;
            r.store = time_row(row) ? store_time : store_seconds;
        }
    }
    Form form = window_form(rows, win_edit_screen, draw, kMoves, &l);
    // The remainder keeps the start row within 0 to 8.
    PickList at{kRows, g_header_options_row % kRows};
    win_open(win_edit_save);
    run_form(form, at);
    win_close(win_edit_save);
}

}  // namespace vrd
