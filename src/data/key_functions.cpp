/*
 * Decides which functions a key may carry and finds the message for a stored code.
 * function_allowed is the central rule: code_offered tries it on the entries that have the stored
 * code, and function_index takes a rule of the same shape from its caller. The rule knows
 * functions by their position in kFunctions and keys by their row number, so the order of the
 * tables is part of the logic. Nothing here writes to the image; model kind, option flags and port
 * codes are read through the RadioView.
 */
#include "data/key_functions.h"

#include "data/image.h"
#include "data/image_map.h"

#include <iterator>

namespace vrd {

// The cases of function_allowed are positions in this table, so inserting or moving an entry means
// renumbering them. "D" stands at both 0 and 2, and the last entry doubles as the fallback name.
const KeyFunction kFunctions[kFunctionCount] = {
    {'D', 279, "autodial"},         {']', 280, "public_address"},   {'D', 281, "mic_autodial"},    {'7', 282, "scan"},
    {'8', 283, "nuisance_delete"},  {'1', 284, "power_level"},      {'2', 285, "talk_around"},     {'3', 286, "squelch_level"},
    {'4', 287, "emergency"},        {'6', 288, "function"},         {'J', 289, "channel_down"},    {'K', 290, "channel_up"},
    {'5', 291, "home_channel"},     {'=', 293, "horn_alert"},       {'9', 294, "scan_add_delete"}, {':', 295, "backlight"},
    {'<', 296, "group_down"},       {'>', 297, "group_up"},         {'?', 298, "selective_call"},  {0x40, 299, "monitor"},
    {'A', 300, "send_code_1"},      {'B', 301, "send_code_2"},      {'C', 302, "send_code_3"},     {'\\', 303, "second_ptt"},
    {'N', 304, "status"},           {';', 305, "ext_speaker"},      {'E', 306, "tone_select"},     {'F', 307, "keypad_lock"},
    {'^', 308, "option_unit"},      {'G', 309, "direct_group"},     {'H', 310, "last_call"},       {'I', 311, "unused"},
    {'M', 312, "signaling_reset"},  {'_', 313, "radio_off"},        {'R', 316, "redial"},          {'P', 318, "ext_alarm"},
    {'Q', 319, "horn_and_lights"},  {'O', 320, "no_function"},
};

namespace {

constexpr KeyRow kPortableRows[] = {
    {251, key_slot, 4, 103},       {252, key_slot, 0, 104},     {253, key_slot, 1, 105}, {254, key_slot, 2, 106},
    {255, key_slot, 5, 107},       {256, key_slot, 3, 108},     {257, key_slot, 6, 109}, {258, key_three_way, 0, 110},
    {259, key_keypad_bit, 0, 111}, {260, key_two_keys, 0, 112}, {261, key_keypad, 0, 113},
};
constexpr KeyRow kMobileRows[] = {
    {262, key_slot, 4, 114},       {252, key_slot, 0, 104},   {253, key_slot, 1, 105},       {254, key_slot, 2, 106},
    {263, key_slot, 3, 115},       {255, key_slot, 5, 107},   {264, key_slot, 9, 116},       {265, key_slot, 10, 117},
    {269, key_slot, 7, 121, 118},  {270, key_slot, 8, 122, 119}, {268, key_slot, 6, 120},    {259, key_keypad_bit, 0, 111},
    {261, key_keypad, 0, 113},
};

// slots_of stores at most one slot per row in an array of kMostKeyRows, so no table may be longer.
static_assert(std::size(kMobileRows) == kMostKeyRows && std::size(kPortableRows) <= kMostKeyRows);

// The function rows' slots in row order, taken from the rows.
struct RowSlots {
    uint8_t slot[kMostKeyRows] = {};
    size_t count = 0;
};

constexpr RowSlots slots_of(std::span<const KeyRow> rows) {
    RowSlots s;
    // Rows of other kinds add nothing: the mobiles get the 11 slots 4, 0, 1, 2, 3, 5, 9, 10, 7, 8,
    // 6, the portables 7.
    for (const KeyRow& r : rows)
        if (r.kind == key_slot) s.slot[s.count++] = r.slot;
    return s;
}

constexpr RowSlots kMobileRowSlots = slots_of(kMobileRows);
constexpr RowSlots kPortableRowSlots = slots_of(kPortableRows);

constexpr int kLastEntry = kFunctionCount - 1;  // "no function"
constexpr uint8_t kSelectionOptionUnit = '1';

bool any_option(const RadioView& r) { return r.option1 || r.option2; }

// "^" needs the option unit on selection port 2 or 3 and a radio without
// the model property.
bool option_unit_function(const RadioView& r) {
    // A port code of 0xFF matches neither test, so clearing the selection codes withdraws the
    // function.
    return mobile(r) && !r.image.bit(kPropertyBit) &&
           (r.image.byte(kCommonItem14) == kSelectionOptionUnit || r.image.byte(kCommonItem15) == kSelectionOptionUnit);
}

}  // namespace

bool function_allowed(const RadioView& r, int entry, int row, int list) {
    const bool m = mobile(r);
    switch (entry) {
    case 0: return !m && !any_option(r);
    case 1: return m;
    case 2: return m && !any_option(r);
    // On the key list this is the key of slot 6, which is row 10 of the mobiles and row 6 of the
    // portables.
    case 8:
        if (m) return row == 10;
        return (list == list_keys && row == 6) || (list == list_two_keys && row == 0);
    case 9: return list != list_keypad;
    case 13: case 25: case 35: case 36: return m;
    case 15: case 27: return !m;
    // Row 1 edits slot 0 in both row tables, so one test serves both kinds.
    case 23: return list == list_keys && row == 1;
    case 28: return option_unit_function(r);
    case 31: return false;
    case 32: return r.option1 != 0;
    case 33: return !m && list == list_two_keys;
    default: return entry >= 0 && entry < kFunctionCount;
    }
}

std::span<const KeyRow> key_rows(bool mobile) {
    if (mobile) return kMobileRows;
    return kPortableRows;
}

std::span<const uint8_t> key_row_slots(bool mobile) {
    const RowSlots& s = mobile ? kMobileRowSlots : kPortableRowSlots;
    return {s.slot, s.count};
}

bool code_offered(const RadioView& r, uint8_t code, int row, int list) {
    for (int i = 0; i < kFunctionCount; ++i) {
        if (kFunctions[i].code != code) continue;
        // A refused entry does not end the search: for "D" on a mobile without options, entry 0
        // fails and entry 2 accepts.
        if (function_allowed(r, i, row, list)) return true;
        if (list == list_keypad && function_allowed(r, i, keypad_byte(row), list)) return true;
    }
    return false;
}

int function_name(const RadioView& r, uint8_t code) {
    // The search below would stop at entry 0 and give 279 on a mobile too.
    if (code == 'D') return mobile(r) ? 281 : 279;
    for (const KeyFunction& f : kFunctions)
        if (f.code == code) return f.name;
    return kFunctions[kLastEntry].name;
}

// The rule receives an index into the table passed in, so function_allowed fits only kFunctions.
int function_index(const RadioView& r, std::span<const KeyFunction> table, uint8_t code,
                   bool (*offered)(const RadioView&, int, int, int), int row, int list, int otherwise) {
    const int count = int(table.size());
    for (int i = 0; i < count; ++i)
        if (table[size_t(i)].code == code && offered(r, i, row, list)) return i;
    return otherwise;
}

int three_way_name(uint8_t value) {
    for (const KeyFunction& f : kThreeWay)
        if (f.code == value) return f.name;
    return kThreeWay[kThreeWayCount - 1].name;
}

}  // namespace vrd
