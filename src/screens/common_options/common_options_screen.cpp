#include "screens/common_options/common_options_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "data/catalogue.h"
#include "data/defaults.h"
#include "data/image.h"
#include "data/offers.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "screens/key_assignment/key_functions.h"
#include "screens/mode/mode_screen.h"
#include "screens/tone_list/tone_list_screen.h"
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

// The cursor item, kept from one visit to the next.
uint8_t g_common_options_item = 0;

constexpr int kItems = 31;
constexpr int kLastLeft = 15;
constexpr int kFirstSubScreen = 24;
constexpr int kMsgTitle = 143;
constexpr int kPasswordItem = 8, kTimeOutItem = 16;

// Items 0 to 23 are the catalogue's common options in order; items 24 to
// 30 open the sub-screens, labels 168 to 174.
std::span<const Setting> settings() { return section_settings("common_options").first(kFirstSubScreen); }

// The portables name the first two selection ports after their accessories.
constexpr int kPortableLabel13 = 175, kPortableLabel14 = 176;
constexpr uint16_t kPortableTopic13 = 51, kPortableTopic14 = 52;

// The sub-screens of items 24 to 30, and their help chapters.
void lock_options() { option_sub_screen_4(0); }
void (*const kSubScreens[kItems - kFirstSubScreen])() = {
    option_sub_screen_1, option_sub_screen_2, option_sub_screen_3, lock_options, mode_screen, tone_list_screen, option_sub_screen_5,
};
constexpr uint16_t kSubScreenChapters[kItems - kFirstSubScreen] = {1200, 1201, 1203, 1204, 1205, 1206, 1207};

// ---- selection codes ----------------------------------------------------------

// The codes in the port's order of choices, the unset code last; any
// other counts as unset.
int selection_index(std::span<const Choice> codes, uint8_t code) {
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i].value == code) return int(i);
    return int(codes.size()) - 1;
}

int text_width(int message) { return int(std::strlen(msg(message))); }

// The unit follows a number that is not 0; the time-out timer's always.
int unit_width(const Setting& s) { return s.rules && s.rules->unit_text ? int(std::strlen(kUnits[s.rules->unit_text])) : 0; }
bool unit_shown(int item, const Setting& s) {
    return unit_width(s) > 0 && (item == kTimeOutItem || g_image.bytes[s.at] != 0 || (s.size == 2 && g_image.word(s.at) != 0));
}

// ---- the panel ------------------------------------------------------------------

struct Panel {
    int left_label = 0, left_value = 0, right_label = 0, right_value = 0;
    int right_x = 0, width = 0;
    PickList* at = nullptr;
};

Panel layout_of(std::span<const FormRow> rows) {
    Panel p;
    for (int m = 144; m <= 160; ++m) p.left_label = std::max(p.left_label, text_width(m));
    p.left_label = std::max({p.left_label, text_width(rows[13].label), text_width(rows[14].label)});
    for (int m = 160; m <= 167; ++m) p.right_label = std::max(p.right_label, text_width(m));
    for (int i = 0; i < kFirstSubScreen; ++i) {
        const int w = rows[size_t(i)].width + unit_width(*rows[size_t(i)].setting);
        int& column = i <= kLastLeft ? p.left_value : p.right_value;
        column = std::max(column, w);
    }
    p.right_x = p.left_label + p.left_value + 8;
    p.width = p.left_label + p.right_label + p.left_value + p.right_value + 18;
    return p;
}

int label_x(const Panel& p, int item) { return item <= kLastLeft ? 2 : p.right_x + 2; }
int row_y(int item) { return item <= kLastLeft ? item + 4 : item - 12; }
int value_x(const Panel& p, int item) { return item <= kLastLeft ? p.left_label + 6 : p.right_x + p.right_label + 6; }

// Valid because common_options_screen puts its Panel into form.context; another kind of context
// would be misread here.
const Panel& panel(const Form& form) { return *static_cast<const Panel*>(form.context); }

// Items changed with the change keys, whose value is marked with the cursor.
bool changed_by_keys(const FormRow& r) { return r.kind == row_toggle || r.kind == row_choice; }

void draw_panel(const Form& form, const PickList& at) {
    const Panel& p = panel(form);
    g_common_options_item = uint8_t(at.row);
    const int n = win_edit_screen;
    win_open(n);
    win_copy(n, win_edit_save);
    box_titled(n, 0, 1, p.width, 20, msg(kMsgTitle));
    box_rule(n, p.right_x, 3, 17, 0);
    for (int item = 0; item < kItems; ++item) {
        const FormRow& r = form.rows[size_t(item)];
        const bool sub_screen = item >= kFirstSubScreen;
        const int lw = item <= kLastLeft ? p.left_label : p.right_label;
        const int x = label_x(p, item), y = row_y(item);
        const bool offered = row_offer(form, item) == offer_yes;
        char line[81];
        std::snprintf(line, sizeof line, "%-*s", sub_screen ? 0 : lw, msg(r.label));
        const size_t used = std::strlen(line);
        bracket_field(std::span<char>(line + used, sizeof line - used), r.width);
        if (offered && !sub_screen && unit_shown(item, *r.setting)) append_unit(line, r.setting->rules->unit_text);
        win_text(n, x, y, line);
        if (offered && r.width > 0) {
            ValueText value;
            r.text(form, item, value);
            value[std::min<size_t>(std::strlen(value), size_t(r.width))] = 0;
            win_text(n, r.x, y, value);
        }
        if (item != at.row) continue;
        win_attr_run(n, x, y, colour_field, sub_screen ? int(std::strlen(msg(r.label))) : lw);
        const bool locked = r.kind == row_typed && !offered;
        if (changed_by_keys(r) || locked) win_attr_run(n, r.x, y, colour_field, r.width);
    }
    win_close(n);
}

// ---- the items' own cases ----------------------------------------------------------

void step_port(const Form& form, int item, int16_t cmd) { g_image.bytes[form.rows[size_t(item)].setting->at] = step_selection(item, cmd); }

// The Esc that leaves the lock options returns here, as from any
// sub-screen.
void open_lock_password_row(const Form& form) {
    // Draws first so that the new password is on the panel before the sub-screen opens.
    form.draw(form, *panel(form).at);
    option_sub_screen_4(1);
    // Replaces the command the sub-screen left in g_keys, so the form does not act on its Esc; a
    // quit request is left alone.
    if (!g_keys.quit) g_keys.cmd = CMD_ENTER;
}

// A password, once there, switches the lock options to it and offers its
// lock at once.
int store_password(const Form& form, int item, char* text, int) {
    const Setting& s = *form.rows[size_t(item)].setting;
    store_typed_setting(s, form.image, text);
    const bool empty = g_image.bytes[s.at] == kUnset;
    g_image.set_bit(kSecondDigitsEmpty, empty);
    if (!empty) open_lock_password_row(form);
    return 0;
}

// Rows get this hook for item_sub_screen alone, so the index cannot go negative.
void open_of(const Form&, int item) {
    if (void (*open)() = kSubScreens[item - kFirstSubScreen]) open();
}

// Items that take no change key show the legend without F2.
void legend_of(const Form& form, int item, int& set, int& variant) {
    const FormRow& r = form.rows[size_t(item)];
    if (item >= kFirstSubScreen) {
        set = legend_cursor_open, variant = shift_none;
    } else if (row_offer(form, item) != offer_yes) {
        set = legend_cursor, variant = shift_none;
    } else if (r.kind == row_typed && r.setting->kind != kind_text) {
        set = legend_store_next, variant = shift_previous;
    } else if (r.kind == row_typed) {
        set = legend_store, variant = shift_none;
    } else {
        set = legend_cursor_select, variant = shift_select;
    }
}

FormRow sub_screen_row(int item) {
    FormRow r;
    r.kind = row_action;
    r.label = 144 + item;
    r.help_chapter = kSubScreenChapters[item - kFirstSubScreen];
    r.open = open_of;
    return r;
}

// Up and Down run through all items; the sides go across to the other
// column, and the left column's last item to the right column's last.
void next_item(PickList& l) { l.row = wrap_step(l.row, l.count, 1); }
void previous_item(PickList& l) { l.row = wrap_step(l.row, l.count, -1); }
void other_column(PickList& l) {
    // Rows 0 to 14 pair with 16 to 30. Row 15 has no partner, so it goes to 30, and the way back
    // from there leads to 14.
    if (l.row == kLastLeft)
        l.row = kItems - 1;
    else
        l.row = l.row < kLastLeft ? l.row + 16 : l.row - 16;
}
constexpr PickMove kMoves[] = {
    {CMD_UP, previous_item}, {CMD_DOWN, next_item}, {CMD_LEFT, other_column}, {CMD_RIGHT, other_column},
};

bool leaving(const Form&, int16_t) {
    option_unit_leaving_check();
    return true;
}

}  // namespace

void reset_common_options_screen() { g_common_options_item = 0; }

uint8_t step_selection(int item, int16_t command) {
    const Setting& port = settings()[size_t(item)];
    const std::span<const Choice> codes = port.rules->choices;
    const int count = int(codes.size());
    const uint8_t now = g_image.bytes[port.at];
    if (command != CMD_F2 && command != CMD_SHIFT_F2) return now;
    const int delta = command == CMD_F2 ? 1 : -1;
    int at = selection_index(codes, now);
    // The unset code is always allowed, so the walk ends within one round.
    for (int moves = 0; moves < count; ++moves) {
        at = wrap_step(at, count, delta);
        if (port.fits(program_view(), codes[size_t(at)].value)) break;
    }
    return uint8_t(codes[size_t(at)].value);
}

void option_unit_leaving_check() {
    if (!mobile() || g_image.bit(kPropertyBit)) return;
    if (g_image.byte(kCommonItem14) == '1' || g_image.byte(kCommonItem15) == '1') return;
    const char* defaults = key_function_slot_defaults(true);
    for (int slot = 0; slot < kKeyFunctionsSize; ++slot) {
        uint8_t& key = g_image.bytes[kKeyFunctions + slot];
        if (key == kOptionUnitFunction) key = uint8_t(defaults[slot]);
    }
    for (int k = 0; k < kKeypadRows; ++k) {
        uint8_t& key = g_image.bytes[kKeypadList + keypad_byte(k)];
        if (key == kOptionUnitFunction) key = kNoFunction;
    }
}

void common_options_screen() {
    FormRow rows[kItems];
    for (int item = 0; item < kItems; ++item) rows[item] = item < kFirstSubScreen ? row_of(settings()[size_t(item)], 0, row_y(item)) : sub_screen_row(item);
    if (!mobile()) {
        rows[13].label = kPortableLabel13, rows[13].help_topic = kPortableTopic13;
        rows[14].label = kPortableLabel14, rows[14].help_topic = kPortableTopic14;
    }
    for (int item : {13, 14, 15}) rows[item].choose = step_port;
    rows[kPasswordItem].store = store_password;
    rows[kPasswordItem].unchanged = unchanged_stored_after_edit;
    Panel p = layout_of(rows);
    for (int item = 0; item < kItems; ++item) {
        rows[item].x = value_x(p, item);
        rows[item].legend = legend_of;
    }
    PickList at{kItems, g_common_options_item};
    p.at = &at;
    Form form = window_form(rows, win_edit_screen, draw_panel, kMoves, &p);
    form.image = g_image.bytes;
    form.leaving = leaving;
    run_form_over(win_edit_save, form, at);
}

}  // namespace vrd
