#include "screens/common_options/common_options_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "data/defaults.h"
#include "data/image.h"
#include "data/offers.h"
#include "screens/common_subscreens/option_sub_screens.h"
#include "screens/mode/mode_screen.h"
#include "screens/tone_list/tone_list_screen.h"
#include "screens/key_assignment/key_functions.h"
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

constexpr int kItems = 31;
constexpr int kLastLeft = 15;
constexpr int kFirstSubScreen = 24;
constexpr int kMsgTitle = 143;
constexpr int kMsgOff = 665;
constexpr int kTextBytes = 41;
constexpr uint8_t kUnset = 0xFF;

// ---- the field table --------------------------------------------------------

enum ItemShow : uint8_t {
    item_bit,         // a bit shown as one of two messages; toggled
    item_codes,       // a byte of codes shown as messages; cycled
    item_number,      // a number, stepped and typed
    item_digits,      // 6 digits
    item_name,        // 12 characters
    item_selection,   // a selection code with its own rules
    item_sub_screen,  // Enter opens a sub-screen
};

enum UnitWhen : uint8_t { unit_never, unit_always, unit_not_zero };

struct NumberRule {
    uint16_t min = 0, max = 0, step = 1, scale = 1;  // scale: image units per unit shown and typed
    uint8_t min_width = 0;
    bool word = false;
    uint8_t unit = 0;
    UnitWhen unit_when = unit_never;
    bool left = false;  // left-aligned
};

struct CommonItem {
    int label;
    ItemShow show;
    uint16_t at;
    uint8_t mask;             // bit items
    int messages[2];          // bit items: clear, set
    std::span<const uint8_t> codes;  // code items, in F2 order, the unset code last
    std::span<const int> code_messages;
    NumberRule number;
    uint8_t length;           // digits and names
};

constexpr CommonItem bit_item(int label, ImageBits f, int clear, int set) {
    return {label, item_bit, f.at, f.mask, {clear, set}, {}, {}, {}, 1};
}
constexpr CommonItem code_item(int label, ImageByte f, std::span<const uint8_t> codes, std::span<const int> messages) {
    return {label, item_codes, f.at, 0xFF, {}, codes, messages, {}, 1};
}
constexpr CommonItem number_item(int label, uint16_t at, NumberRule n) {
    return {label, item_number, at, 0xFF, {}, {}, {}, n, uint8_t(n.word ? 2 : 1)};
}
constexpr CommonItem run_item(int label, ItemShow show, ImageRun f) {
    return {label, show, f.at, 0xFF, {}, {}, {}, {}, uint8_t(f.size)};
}
constexpr CommonItem selection_item(int label, ImageByte f) { return {label, item_selection, f.at, 0xFF, {}, {}, {}, {}, 1}; }
constexpr CommonItem sub_item(int label) { return {label, item_sub_screen, 0, 0, {}, {}, {}, {}, 0}; }

constexpr uint8_t kDisplayCodes[] = {'0', '1', kUnset};
constexpr int kDisplayMessages[] = {719, 720, 669};
constexpr uint8_t kBatteryCodes[] = {'0', '1', '2', kUnset};
constexpr int kBatteryMessages[] = {694, 695, 696, 665};

constexpr uint8_t kUnitSeconds = 1;
constexpr uint8_t kUnitHours = 7;

constexpr NumberRule seconds(uint16_t max) { return {0, max, 1, 1, 2, true, kUnitSeconds, unit_not_zero, false}; }

const CommonItem kItemTable[kItems] = {
    /*  0 */ number_item(144, kCommonItem0.at, {0, 10, 1, 1, 2, false, 0, unit_never, false}),
    /*  1 */ code_item(145, kCommonItem1, kDisplayCodes, kDisplayMessages),
    /*  2 */ bit_item(146, kCommonItem2, 664, 665),
    /*  3 */ bit_item(147, kCommonItem3, 690, 692),
    /*  4 */ bit_item(148, kCommonItem4, 673, 674),
    /*  5 */ bit_item(149, kCommonItem5, 673, 674),
    /*  6 */ number_item(150, kCommonItem6.at, {0, 30000, 1000, 1000, 2, true, kUnitSeconds, unit_not_zero, false}),
    /*  7 */ run_item(151, item_digits, kCommonItem7),
    /*  8 */ run_item(152, item_digits, kCommonItem8),
    /*  9 */ run_item(153, item_name, kCommonItem9),
    /* 10 */ bit_item(154, kCommonItem10, 671, 672),
    /* 11 */ bit_item(155, kCommonItem11, kMsgNo, kMsgYes),
    /* 12 */ bit_item(156, kCommonItem12, kMsgYes, kMsgNo),
    /* 13 */ selection_item(157, kCommonItem13),
    /* 14 */ selection_item(158, kCommonItem14),
    /* 15 */ selection_item(159, kCommonItem15),
    /* 16 */ number_item(160, kCommonItem16.at, {15, 600, 15, 1, 3, true, kUnitSeconds, unit_always, false}),
    /* 17 */ number_item(161, kCommonItem17.at, seconds(10)),
    /* 18 */ number_item(162, kCommonItem18.at, seconds(60)),
    /* 19 */ number_item(163, kCommonItem19.at, seconds(15)),
    /* 20 */ code_item(164, kCommonItem20, kBatteryCodes, kBatteryMessages),
    /* 21 */ bit_item(165, kCommonItem21, 673, 674),
    /* 22 */ bit_item(166, kCommonItem22, kMsgYes, kMsgNo),
    /* 23 */ number_item(167, kCommonItem23.at, {0, 8, 1, 1, 1, false, kUnitHours, unit_not_zero, true}),
    /* 24 */ sub_item(168),
    /* 25 */ sub_item(169),
    /* 26 */ sub_item(170),
    /* 27 */ sub_item(171),
    /* 28 */ sub_item(172),
    /* 29 */ sub_item(173),
    /* 30 */ sub_item(174),
};

// The portables name the first two selection ports after their accessories.
constexpr int kPortableLabel13 = 175;
constexpr int kPortableLabel14 = 176;

// The sub-screens of items 24 to 30; an empty entry opens nothing.
void lock_options() { option_sub_screen_4(0); }
void (*const kSubScreens[kItems - kFirstSubScreen])() = {
    option_sub_screen_1, option_sub_screen_2, option_sub_screen_3, lock_options, mode_screen, tone_list_screen, option_sub_screen_5,
};

constexpr uint16_t kSubScreenChapters[kItems - kFirstSubScreen] = {1200, 1201, 1203, 1204, 1205, 1206, 1207};

// ---- selection codes ----------------------------------------------------------

constexpr uint8_t kSelectionCycle[] = {'0', '1', '2', '3', '4', '5', '6', kUnset};
constexpr int kSelectionMessages[] = {610, 418, 693, 713, 748, 749, 750, 669};
constexpr int kSelectionCount = int(std::size(kSelectionCycle));

int selection_index(uint8_t code) {
    for (int i = 0; i < kSelectionCount; ++i)
        if (kSelectionCycle[i] == code) return i;
    return kSelectionCount - 1;  // anything else counts as unset
}

bool mobile() { return g_edit.mobile != 0; }


// ---- values -------------------------------------------------------------------

unsigned number_value(const CommonItem& item) {
    return item.number.word ? g_image.word(item.at) : g_image.bytes[item.at];
}

void set_number_value(const CommonItem& item, unsigned v) {
    if (item.number.word)
        g_image.set_word(item.at, uint16_t(v));
    else
        g_image.bytes[item.at] = uint8_t(v);
}

int text_width(int message) { return int(std::strlen(msg(message))); }

int label_of(int item) {
    if (!mobile() && item == 13) return kPortableLabel13;
    if (!mobile() && item == 14) return kPortableLabel14;
    return kItemTable[item].label;
}

int value_width(const CommonItem& item) {
    switch (item.show) {
    case item_bit: return std::max(text_width(item.messages[0]), text_width(item.messages[1]));
    case item_codes: {
        int w = 0;
        for (int m : item.code_messages) w = std::max(w, text_width(m));
        return w;
    }
    case item_number: return std::max(text_width(kMsgOff), int(item.number.min_width));
    case item_digits:
    case item_name: return item.length;
    case item_selection: {
        int w = 0;
        for (int m : kSelectionMessages) w = std::max(w, text_width(m));
        return w;
    }
    case item_sub_screen: return 0;
    }
    return 0;
}

int unit_width(const CommonItem& item) {
    if (item.show != item_number || item.number.unit_when == unit_never) return 0;
    return int(std::strlen(kUnits[item.number.unit]));
}

bool unit_shown(const CommonItem& item) {
    if (item.show != item_number) return false;
    if (item.number.unit_when == unit_always) return true;
    return item.number.unit_when == unit_not_zero && number_value(item) != 0;
}

void item_text(int item, int width, char* out) {
    const CommonItem& it = kItemTable[item];
    out[0] = 0;
    switch (it.show) {
    case item_bit:
        std::snprintf(out, kTextBytes, "%s", msg(it.messages[(g_image.bytes[it.at] & it.mask) ? 1 : 0]));
        break;
    case item_codes: {
        const auto at = std::find(it.codes.begin(), it.codes.end(), g_image.bytes[it.at]);
        const size_t i = at == it.codes.end() ? it.codes.size() - 1 : size_t(at - it.codes.begin());
        std::snprintf(out, kTextBytes, "%s", msg(it.code_messages[i]));
        break;
    }
    case item_number: {
        const unsigned v = number_value(it);
        const int w = it.number.left ? -width : width;
        if (v == 0)
            std::snprintf(out, kTextBytes, "%*s", w, msg(kMsgOff));
        else
            std::snprintf(out, kTextBytes, "%*u", w, v / it.number.scale);
        break;
    }
    case item_digits:
    case item_name: text_of_image(g_image.bytes + it.at, it.length, out); break;
    case item_selection:
        std::snprintf(out, kTextBytes, "%s", msg(kSelectionMessages[selection_index(g_image.bytes[it.at])]));
        break;
    case item_sub_screen: break;
    }
}

// ---- the panel ------------------------------------------------------------------

struct Panel {
    int left_label = 0, left_value = 0, right_label = 0, right_value = 0;
    int right_x = 0, width = 0;
    PickList* at = nullptr;
};

Panel layout_of() {
    Panel p;
    for (int m = 144; m <= 160; ++m) p.left_label = std::max(p.left_label, text_width(m));
    p.left_label = std::max({p.left_label, text_width(label_of(13)), text_width(label_of(14))});
    for (int m = 160; m <= 167; ++m) p.right_label = std::max(p.right_label, text_width(m));
    for (int i = 0; i < kFirstSubScreen; ++i) {
        const int w = value_width(kItemTable[i]) + unit_width(kItemTable[i]);
        int& column = i <= kLastLeft ? p.left_value : p.right_value;
        column = std::max(column, w);
    }
    p.right_x = p.left_label + p.left_value + 8;
    p.width = p.left_label + p.right_label + p.left_value + p.right_value + 18;
    return p;
}

int label_x(const Panel& p, int item) { return item <= kLastLeft ? 2 : p.right_x + 2; }
int row_y(int item) { return item <= kLastLeft ? item + 4 : item - 12; }
int value_x(const Panel& p, int item) {
    return item <= kLastLeft ? p.left_label + 6 : p.right_x + p.right_label + 6;
}

const Panel& panel(const Form& form) { return *static_cast<const Panel*>(form.context); }

// Items changed with the change keys, whose value is marked with the cursor.
bool changed_by_keys(int item) { return (item >= 1 && item <= 5) || (item >= 10 && item <= 15) || (item >= 20 && item <= 22); }

void draw_panel(const Form& form, const PickList& at) {
    const Panel& p = panel(form);
    g_common_options_item = uint8_t(at.row);
    const int n = win_edit_screen;
    win_open(n);
    win_copy(n, win_edit_save);
    box_titled(n, 0, 1, p.width, 20, msg(kMsgTitle));
    box_rule(n, p.right_x, 3, 17, 0);
    for (int item = 0; item < kItems; ++item) {
        const CommonItem& it = kItemTable[item];
        const FormRow& r = form.rows[size_t(item)];
        const int lw = item <= kLastLeft ? p.left_label : p.right_label;
        const int x = label_x(p, item), y = row_y(item);
        const bool offered = row_offer(form, item) == offer_yes;
        char line[81];
        std::snprintf(line, sizeof line, "%-*s", it.show == item_sub_screen ? 0 : lw, msg(label_of(item)));
        const size_t used = std::strlen(line);
        bracket_field(std::span<char>(line + used, sizeof line - used), r.width);
        if (offered && unit_shown(it)) append_unit(line, it.number.unit);
        win_text(n, x, y, line);
        if (offered && r.width > 0) {
            char value[kTextBytes];
            item_text(item, r.width, value);
            value[std::min<size_t>(std::strlen(value), size_t(r.width))] = 0;
            win_text(n, r.x, y, value);
        }
        if (item != at.row) continue;
        win_attr_run(n, x, y, colour_field, it.show == item_sub_screen ? int(std::strlen(msg(label_of(item)))) : lw);
        const bool locked = (item == 6 || item == 23) && !offered;
        if (changed_by_keys(item) || locked) win_attr_run(n, r.x, y, colour_field, r.width);
    }
    win_close(n);
}

// ---- the rows' hooks ---------------------------------------------------------------

Offer offer_of(const Form&, int item) {
    constexpr Offer kOffers[] = {offer_yes, offer_no, offer_locked};
    return item < kFirstSubScreen ? kOffers[common_item_offer(item)] : offer_yes;
}

void text_of(const Form& form, int item, char* out) { item_text(item, form.rows[size_t(item)].width, out); }

void change_of(const Form&, int item, int16_t cmd) {
    const CommonItem& it = kItemTable[item];
    uint8_t& byte = g_image.bytes[it.at];
    switch (it.show) {
    case item_codes: {
        const int count = int(it.codes.size());
        const auto at = std::find(it.codes.begin(), it.codes.end(), byte);
        const int now = at == it.codes.end() ? count - 1 : int(at - it.codes.begin());
        byte = it.codes[size_t(wrap_step(now, count, cmd == CMD_F2 ? 1 : -1))];
        break;
    }
    case item_number:
        set_number_value(it, step_value(number_value(it), it.number.min, it.number.max, it.number.step, cmd));
        break;
    case item_selection: byte = step_selection(item, cmd); break;
    default: break;
    }
}

int store_number(const Form&, int item, char* text, int) {
    const CommonItem& it = kItemTable[item];
    const NumberRule& n = it.number;
    unsigned v = number_in_range(text, n.max / n.scale, n.min / n.scale) * n.scale;
    // The time-out timer counts in whole steps of 15 seconds.
    if (item == 16) v -= v % n.step;
    set_number_value(it, v);
    return 0;
}

// The Esc that leaves the lock options returns here, as from any
// sub-screen.
void open_lock_password_row(const Form& form) {
    form.draw(form, *panel(form).at);
    option_sub_screen_4(1);
    if (!g_keys.quit) g_keys.cmd = CMD_ENTER;
}

// Unused positions are 0xFF. A password, once there, switches the lock
// options to it and offers its lock at once.
int store_digits(const Form& form, int item, char* text, int length) {
    const CommonItem& it = kItemTable[item];
    uint8_t* bytes = g_image.bytes + it.at;
    for (int i = 0; i < it.length; ++i) bytes[i] = i < length && text[i] > ' ' ? uint8_t(text[i]) : kUnset;
    if (item != 8) return 0;
    const bool empty = bytes[0] == kUnset;
    g_image.set_bit(kSecondDigitsEmpty, empty);
    if (!empty) open_lock_password_row(form);
    return 0;
}

int store_name(const Form&, int item, char* text, int length) {
    const CommonItem& it = kItemTable[item];
    uint8_t* bytes = g_image.bytes + it.at;
    if (length <= 0 || all_spaces(text, text_length_upto(it.length, text))) {
        std::memset(bytes, kUnset, it.length);
        return 0;
    }
    for (int i = 0; i < it.length; ++i) bytes[i] = i < length && text[i] ? uint8_t(text[i]) : uint8_t(' ');
    blank_to_empty(bytes, it.length);
    return 0;
}

void open_of(const Form&, int item) {
    if (void (*open)() = kSubScreens[item - kFirstSubScreen]) open();
}

// Items that take no change key show the legend without F2.
void legend_of(const Form& form, int item, int& set, int& variant) {
    const Offer offer = row_offer(form, item);
    const ItemShow show = kItemTable[item].show;
    if (item >= kFirstSubScreen) {
        set = 15;
        variant = 0;
    } else if (offer != offer_yes) {
        set = 14;
        variant = 0;
    } else if (show == item_number) {
        set = 10;
        variant = 4;
    } else if (show == item_digits || show == item_name) {
        set = 13;
        variant = 0;
    } else {
        set = 11;
        variant = 5;
    }
}

void beep_on_locked(const Form& form, int item) {
    const int16_t c = g_keys.cmd;
    if ((c == CMD_F2 || c == CMD_SHIFT_F2) && row_offer(form, item) != offer_yes) beep(1);
}

FormRow row_of(const Panel& p, int item) {
    const CommonItem& it = kItemTable[item];
    FormRow r;
    r.label = label_of(item);
    r.x = value_x(p, item);
    r.y = row_y(item);
    r.width = value_width(it);
    r.offer = offer_of;
    r.text = text_of;
    r.legend = legend_of;
    if (item < kFirstSubScreen) {
        r.help_chapter = 120;
        r.help_topic = uint16_t(item + 18);
        if (!mobile() && item == 13) r.help_topic = 51;
        if (!mobile() && item == 14) r.help_topic = 52;
    } else {
        r.help_chapter = kSubScreenChapters[item - kFirstSubScreen];
    }
    switch (it.show) {
    case item_bit:
        r.kind = row_toggle;
        r.field = {it.at, 1, it.mask};
        break;
    case item_codes:
    case item_selection:
        r.kind = row_choice;
        r.choose = change_of;
        break;
    case item_number:
        r.kind = row_typed;
        r.type = field_whole;
        r.f2_chooses = 1;
        r.choose = change_of;
        r.store = store_number;
        break;
    case item_digits:
        r.kind = row_typed;
        r.type = field_digits;
        r.f2_chooses = 1;
        r.store = store_digits;
        r.unchanged = item == 8 ? unchanged_stored_after_edit : unchanged_skipped;
        break;
    case item_name:
        r.kind = row_typed;
        r.type = field_text;
        r.store = store_name;
        break;
    case item_sub_screen:
        r.kind = row_action;
        r.open = open_of;
        break;
    }
    return r;
}

// Up and Down run through all items; the sides go across to the other
// column, and the left column's last item to the right column's last.
void next_item(PickList& l) { l.row = wrap_step(l.row, l.count, 1); }
void previous_item(PickList& l) { l.row = wrap_step(l.row, l.count, -1); }
void other_column(PickList& l) {
    if (l.row == kLastLeft)
        l.row = kItems - 1;
    else
        l.row = l.row < kLastLeft ? l.row + 16 : l.row - 16;
}
constexpr PickMove kMoves[] = {
    {CMD_UP, previous_item}, {CMD_DOWN, next_item}, {CMD_LEFT, other_column}, {CMD_RIGHT, other_column},
};

}  // namespace

uint8_t step_selection(int item, int16_t command) {
    const ImageByte field = item == 13 ? kCommonItem13 : item == 14 ? kCommonItem14 : kCommonItem15;
    const uint8_t now = g_image.byte(field);
    if (command != CMD_F2 && command != CMD_SHIFT_F2) return now;
    const int delta = command == CMD_F2 ? 1 : -1;
    int at = selection_index(now);
    // The unset code is always allowed, so the walk ends within one round.
    for (int moves = 0; moves < kSelectionCount; ++moves) {
        at = wrap_step(at, kSelectionCount, delta);
        if (selection_allowed(item, kSelectionCycle[at])) break;
    }
    return kSelectionCycle[at];
}

void option_unit_leaving_check() {
    if (!mobile() || g_image.bit(kPropertyBit)) return;
    if (g_image.byte(kCommonItem14) == '1' || g_image.byte(kCommonItem15) == '1') return;
    const char* defaults = key_function_slot_defaults(true);
    for (int slot = 0; slot < kKeyFunctionsSize; ++slot) {
        uint8_t& key = g_image.bytes[kKeyFunctions + slot];
        if (key == kOptionUnitFunction) key = uint8_t(defaults[slot]);
    }
    for (int k = 0; k < kKeypadKeys; ++k) {
        const int index = k < 10 ? k : k - 10 + kKeypadStarIndex;
        uint8_t& key = g_image.bytes[kKeypadList + index];
        if (key == kOptionUnitFunction) key = kNoFunction;
    }
}

void common_options_screen() {
    Panel p = layout_of();
    FormRow rows[kItems];
    for (int item = 0; item < kItems; ++item) rows[item] = row_of(p, item);
    PickList at{kItems, std::min<int>(g_common_options_item, kItems - 1)};
    p.at = &at;
    Form form;
    form.rows = rows;
    form.image = g_image.bytes;
    form.window = win_edit_screen;
    form.attr = colour_window;
    form.draw = draw_panel;
    form.moves = kMoves;
    form.key_read = beep_on_locked;
    form.context = &p;
    win_open(win_edit_save);
    run_form(form, at);
    option_unit_leaving_check();
    win_close(win_edit_save);
}

}  // namespace vrd
