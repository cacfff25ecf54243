// The functions a programmable key of the radio can have: the function
// table in its fixed order (stepping, the letter search and the pick list
// all follow it), which functions the model and the key allow, the name
// shown for a stored code, and the separate three-way setting of the
// portables with its own short table.
#pragma once

#include <cstdint>
#include <span>

#include "data/image.h"

namespace vrd {

// A function: its code, the message the screens name it by, and the name
// the text gives it (the English message in lower case, fixed so that a
// translated language file leaves the text unchanged).
struct KeyFunction {
    uint8_t code;
    int name;  // message
    const char* text;
};

constexpr int kFunctionCount = 38;
extern const KeyFunction kFunctions[kFunctionCount];

// The code that stands for "no function", and the one that needs the
// option unit on a selection port.
constexpr uint8_t kNoFunction = 'O';
constexpr uint8_t kOptionUnitFunction = '^';

// The three-way setting of the portables (the top knob): its values in
// stepping order.
constexpr int kThreeWayCount = 3;
inline constexpr KeyFunction kThreeWay[kThreeWayCount] = {{0xA1, 321, "channel"}, {0xA2, 322, "volume"}, {kNoFunction, 320, "no_function"}};

// Which screen a row belongs to.
enum FunctionList : int { list_keys = 1, list_two_keys = 2, list_keypad = 3 };

// The rows of the key assignment, mobile or portable, in screen order:
// each row's label (message), its kind, for a function row the slot of
// the key list it edits, and its help topic (of chapter 121), on trunked
// radios another where one is given.
enum KeyRowKind : uint8_t { key_slot, key_three_way, key_keypad_bit, key_two_keys, key_keypad };

struct KeyRow {
    int label;
    KeyRowKind kind;
    uint8_t slot;
    uint16_t help_topic;
    uint16_t trunked_topic = 0;
};

std::span<const KeyRow> key_rows(bool mobile);
constexpr int kMostKeyRows = 13;  // the mobiles' rows

// The slot that each function row of the key list edits, by kind; the
// portables' slots 7 and 8 are the two rows of the two-key screen, and
// their slots 9 and 10 are on no row.
std::span<const uint8_t> key_row_slots(bool mobile);

// The labels (messages) of the portables' two-key screen's rows, which
// edit slots 7 and 8.
constexpr int kTwoKeyLabels[2] = {272, 273};

// The keypad rows' bytes of the keypad list (keys 0 to 9, * and #).
constexpr int kKeypadRows = kKeypadKeys;
constexpr int keypad_byte(int row) { return row < 10 ? row : row - 10 + kKeypadStarIndex; }
constexpr const char* kKeypadKeyNames[kKeypadRows] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"};

// Whether a stored code is one the row offers: an offered entry has it.
// On the keypad both the row and the byte index are passed to the rule,
// as stepping and the pick list each pass one of them.
bool code_offered(const RadioView& r, uint8_t code, int row, int list);

// Whether table entry `entry` is offered on row `row` of list `list` for
// the image's model.
bool function_allowed(const RadioView& r, int entry, int row, int list);

// The message naming a stored code: "D" by the model kind, any other code
// by its first entry, a code not in the table as "no function".
int function_name(const RadioView& r, uint8_t code);

// The name of a three-way setting value.
int three_way_name(uint8_t value);

// The index in table of the stored code for stepping: the first offered
// entry with that code, else `otherwise`.
int function_index(const RadioView& r, std::span<const KeyFunction> table, uint8_t code,
                   bool (*offered)(const RadioView& r, int entry, int row, int list), int row, int list, int otherwise);

}  // namespace vrd
