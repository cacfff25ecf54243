#include "screens/common_subscreens/option_sub_screens.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "data/catalogue.h"
#include "data/image.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/setting_row.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// The cursor row of each sub-screen, kept from one visit to the next.
struct OptionSubScreenRows {
    uint8_t rows[5] = {};
};

OptionSubScreenRows g_option_sub_screens;

constexpr int kMaxRows = 5;
// The place of the password row in kLockRows. Reordering that table means changing this too, as
// the single-row form is built from it.
constexpr int kPasswordLockRow = 3;

// A sub-screen: its rows are the settings of its catalogue section, in
// order; its own cases are the hooks below.
struct SubScreen {
    int index;  // in the kept cursor rows
    int title;
    const char* section;
    int box_x;
    void (*special)(FormRow* rows) = nullptr;
};

// The third PTT ID type needs signalling option 2; without it the step
// passes over it.
void ptt_type_step(const Form& form, int row, int16_t cmd) {
    const Setting& s = *form.rows[size_t(row)].setting;
    int v = form.image[s.at] % 3;
    do v = (v + (cmd == CMD_F2 ? 1 : -1) + 3) % 3;
    while (v == 2 && !g_edit.option2);
    form.image[s.at] = uint8_t(v);
}

// The codes' change keys end the editor, to beep while they are locked.
void ptt_special(FormRow* rows) {
    rows[0].choose = ptt_type_step;
    rows[2].f2_chooses = rows[3].f2_chooses = true;
}

const SubScreen kAlertScreen{0, 188, "alert_tones", 26};
const SubScreen kPttScreen{1, 194, "ptt_id", 26, ptt_special};
const SubScreen kControlScreen{2, 201, "control_options", 10};
const SubScreen kLockScreen{3, 207, "lock_options", 20};
const SubScreen kOtherScreen{4, 246, "other_options", 26};

// ---- the common frame -------------------------------------------------------

struct Running {
    const SubScreen* screen;
    int count;
    int label_width, value_width;
    int box_height;
    bool single;
};

const Running& running(const Form& form) { return *static_cast<const Running*>(form.context); }

int text_width(int message) { return int(std::strlen(msg(message))); }

// A row that takes no change shows F2 as not in use.
void row_legend(const Form& form, int row, int& set, int& variant) {
    if (running(form).single) {
        set = legend_select;
        variant = shift_select;
    } else if (row_offer(form, row) != offer_yes) {
        set = legend_move;
        variant = shift_none;
    }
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
        std::snprintf(line, sizeof line, "%-*s", run.label_width, msg(fr.label));
        const size_t used = std::strlen(line);
        bracket_field(std::span<char>(line + used, sizeof line - used), fr.width);
        win_text(n, label_x, fr.y, line);
        if (row_offer(form, row) == offer_yes) {
            ValueText value;
            fr.text(form, row, value);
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

void run_sub_screen(const SubScreen& s, bool single) {
    const std::span<const Setting> settings = section_settings(s.section);
    Running run{&s, 0, 0, 0, 0, single};
    for (const Setting& setting : settings) {
        run.label_width = std::max(run.label_width, text_width(setting.row.label));
        run.value_width = std::max(run.value_width, setting_width(setting));
    }
    FormRow rows[kMaxRows];
    const int value_x = s.box_x + 2 + run.label_width + 4;
    const int count = std::min<int>(int(settings.size()), kMaxRows);
    for (int i = 0; i < count; ++i) rows[i] = row_of(settings[size_t(i)], value_x, i + 8);
    if (s.special) s.special(rows);
    run.count = count;
    if (single) {
        rows[0] = rows[kPasswordLockRow];
        rows[0].y = 8;
        run.count = 1;
    }
    for (int i = 0; i < run.count; ++i) rows[i].legend = row_legend;
    run.box_height = run.count + 4;
    Form form = window_form(std::span<const FormRow>(rows, size_t(run.count)), win_sub_screen, draw_sub_screen,
                            single ? std::span<const PickMove>() : std::span<const PickMove>(kMoves), &run);
    form.image = g_image.bytes;
    uint8_t& cursor = g_option_sub_screens.rows[s.index];
    PickList at{run.count, single ? 0 : std::min<int>(cursor, run.count - 1)};
    run_form_over(win_sub_save, form, at);
}

}  // namespace

void reset_option_sub_screens() { g_option_sub_screens = {}; }

void option_sub_screen_1() { run_sub_screen(kAlertScreen, false); }
void option_sub_screen_2() { run_sub_screen(kPttScreen, false); }
void option_sub_screen_3() { run_sub_screen(kControlScreen, false); }
void option_sub_screen_4(int single) { run_sub_screen(kLockScreen, single != 0); }
void option_sub_screen_5() { run_sub_screen(kOtherScreen, false); }

}  // namespace vrd
