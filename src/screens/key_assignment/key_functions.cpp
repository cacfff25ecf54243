/*
 * Finds the code that follows a given one in a function table, by a step or by first letter, and
 * returns it for the caller to store. Both ways go round the end of the table. The full table is
 * filtered by function_allowed, while the three-way table offers everything.
 */
#include "screens/key_assignment/key_functions.h"

#include "text/language.h"
#include "ui/keyboard.h"

namespace vrd {
namespace {

constexpr int kLastEntry = kFunctionCount - 1;  // "no function"

bool always(const RadioView&, int, int, int) { return true; }

// The remainder of a negative number is negative or zero in C++, so the count is added once more:
// wrap(-1, 3) gives -1, then 2.
int wrap(int i, int count) { return (i % count + count) % count; }

// Starts one after position, so typing the same letter again moves on to the next match. The entry
// at position itself is tried last, which lets a sole match be found again.
template <typename Offered>
uint8_t search(std::span<const KeyFunction> table, Offered offered, uint16_t character, uint8_t& position,
               uint8_t code, int row, int list) {
    const int count = int(table.size());
    int at = position % count;
    const uint16_t wanted = upper_key(character);
    for (int tries = 0; tries < count; ++tries) {
        at = wrap(at + 1, count);
        if (!offered(program_view(), at, row, list)) continue;
        if (upper_key(uint8_t(msg(table[size_t(at)].name)[0])) != wanted) continue;
        position = uint8_t(at);
        return table[size_t(at)].code;
    }
    position = uint8_t(function_index(program_view(), table, code, offered, row, list, 0));
    return code;
}

}  // namespace

uint8_t step_function(uint8_t code, int row, int16_t command, int list) {
    if (command != CMD_F2 && command != CMD_SHIFT_F2) return code;
    const int delta = command == CMD_F2 ? 1 : -1;
    int at = function_index(program_view(), kFunctions, code, function_allowed, row, list, kLastEntry);
    // "No function" is always offered, so the walk ends within the table.
    for (int moves = 0; moves < kFunctionCount - 1; ++moves) {
        at = wrap(at + delta, kFunctionCount);
        if (function_allowed(program_view(), at, row, list)) break;
    }
    return kFunctions[at].code;
}

uint8_t search_function(uint16_t character, uint8_t& position, uint8_t code, int row, int list) {
    return search(std::span<const KeyFunction>(kFunctions), function_allowed, character, position, code, row, list);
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
    // The row and the list are fillers here, as always ignores them.
    return search(std::span<const KeyFunction>(kThreeWay), always, character, position, value, 0, list_keys);
}

}  // namespace vrd
