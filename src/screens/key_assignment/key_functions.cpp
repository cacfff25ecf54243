#include "screens/key_assignment/key_functions.h"

#include "data/image.h"
#include "text/language.h"
#include "ui/keyboard.h"

namespace vrd {

const KeyFunction kFunctions[kFunctionCount] = {
    {'D', 279}, {']', 280}, {'D', 281}, {'7', 282}, {'8', 283}, {'1', 284}, {'2', 285}, {'3', 286},
    {'4', 287}, {'6', 288}, {'J', 289}, {'K', 290}, {'5', 291}, {'=', 293}, {'9', 294}, {':', 295},
    {'<', 296}, {'>', 297}, {'?', 298}, {0x40, 299}, {'A', 300}, {'B', 301}, {'C', 302}, {'\\', 303},
    {'N', 304}, {';', 305}, {'E', 306}, {'F', 307}, {'^', 308}, {'G', 309}, {'H', 310}, {'I', 311},
    {'M', 312}, {'_', 313}, {'R', 316}, {'P', 318}, {'Q', 319}, {'O', 320},
};

const KeyFunction kThreeWay[kThreeWayCount] = {{0xA1, 321}, {0xA2, 322}, {kNoFunction, 320}};

namespace {

constexpr int kLastEntry = kFunctionCount - 1;  // "no function"
constexpr uint8_t kSelectionOptionUnit = '1';

bool mobile() { return g_edit.mobile != 0; }
bool any_option() { return g_edit.option1 || g_edit.option2; }

// "^" needs the option unit on selection port 2 or 3 and a radio without
// the model property.
bool option_unit_function() {
    return mobile() && !g_image.bit(kPropertyBit) &&
           (g_image.byte(kCommonItem14) == kSelectionOptionUnit || g_image.byte(kCommonItem15) == kSelectionOptionUnit);
}

bool always(int, int, int) { return true; }

int wrap(int i, int count) { return (i % count + count) % count; }

template <typename Offered>
uint8_t search(std::span<const KeyFunction> table, Offered offered, uint16_t character, uint8_t& position,
               uint8_t code, int row, int list) {
    const int count = int(table.size());
    int at = position % count;
    const uint16_t wanted = upper_key(character);
    for (int tries = 0; tries < count; ++tries) {
        at = wrap(at + 1, count);
        if (!offered(at, row, list)) continue;
        if (upper_key(uint8_t(msg(table[size_t(at)].name)[0])) != wanted) continue;
        position = uint8_t(at);
        return table[size_t(at)].code;
    }
    position = uint8_t(function_index(table, code, offered, row, list, 0));
    return code;
}

}  // namespace

bool function_allowed(int entry, int row, int list) {
    const bool m = mobile();
    switch (entry) {
    case 0: return !m && !any_option();
    case 1: return m;
    case 2: return m && !any_option();
    case 8:
        if (m) return row == 10;
        return (list == list_keys && row == 6) || (list == list_two_keys && row == 0);
    case 9: return list != list_keypad;
    case 13: case 25: case 35: case 36: return m;
    case 15: case 27: return !m;
    case 23: return list == list_keys && row == 1;
    case 28: return option_unit_function();
    case 31: return false;
    case 32: return g_edit.option1 != 0;
    case 33: return !m && list == list_two_keys;
    default: return entry >= 0 && entry < kFunctionCount;
    }
}

int function_name(uint8_t code) {
    if (code == 'D') return mobile() ? 281 : 279;
    for (const KeyFunction& f : kFunctions)
        if (f.code == code) return f.name;
    return kFunctions[kLastEntry].name;
}

int function_index(std::span<const KeyFunction> table, uint8_t code, bool (*offered)(int, int, int), int row,
                   int list, int otherwise) {
    const int count = int(table.size());
    for (int i = 0; i < count; ++i)
        if (table[size_t(i)].code == code && offered(i, row, list)) return i;
    return otherwise;
}

uint8_t step_function(uint8_t code, int row, int16_t command, int list) {
    if (command != CMD_F2 && command != CMD_SHIFT_F2) return code;
    const int delta = command == CMD_F2 ? 1 : -1;
    int at = function_index(kFunctions, code, function_allowed, row, list, kLastEntry);
    // "No function" is always offered, so the walk ends within the table.
    for (int moves = 0; moves < kFunctionCount - 1; ++moves) {
        at = wrap(at + delta, kFunctionCount);
        if (function_allowed(at, row, list)) break;
    }
    return kFunctions[at].code;
}

uint8_t search_function(uint16_t character, uint8_t& position, uint8_t code, int row, int list) {
    return search(std::span<const KeyFunction>(kFunctions), function_allowed, character, position, code, row, list);
}

int three_way_name(uint8_t value) {
    for (const KeyFunction& f : kThreeWay)
        if (f.code == value) return f.name;
    return kThreeWay[kThreeWayCount - 1].name;
}

uint8_t step_three_way(uint8_t value, int16_t command) {
    if (command != CMD_F2 && command != CMD_SHIFT_F2) return value;
    // Any other value counts as "no function", the last of the three.
    int at = kThreeWayCount - 1;
    for (int i = 0; i < kThreeWayCount; ++i)
        if (kThreeWay[i].code == value) at = i;
    return kThreeWay[wrap(at + (command == CMD_F2 ? 1 : -1), kThreeWayCount)].code;
}

uint8_t search_three_way(uint16_t character, uint8_t& position, uint8_t value) {
    return search(std::span<const KeyFunction>(kThreeWay), always, character, position, value, 0, list_keys);
}

}  // namespace vrd
