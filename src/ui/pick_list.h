// The pick-list runner every list the user picks a row from goes through
// (menus, the model menu and the model change steps, the file list, the
// tone box), the key table type screens give their own keys in, and the
// loop of the two-answer boxes.
#pragma once

#include <cstdint>
#include <span>

namespace vrd {

// A key of a screen and what it does.
struct KeyAction {
    int16_t cmd;
    void (*run)();
};

// Runs the action of cmd in table; false when the table has none.
bool run_key_action(std::span<const KeyAction> table, int16_t cmd);

// row moved by delta (+1 or -1), wrapping around count rows.
int wrap_step(int row, int count, int delta);

// Where a pick list stands: the highlighted row, and for lists that scroll
// or have several columns the first row shown and the column; context is
// what the list shows, for the screen's own drawing and Enter.
struct PickList {
    int count = 0;
    int row = 0;
    int top = 0;
    int column = 0;
    void* context = nullptr;
};

// Where the box of a scrolling list stands: its frame, and the rows its
// entries take.
struct ListBoxPlace {
    int x, y, width, height;
    int first_row, rows;
};

// A key of a list and how it moves the list.
struct PickMove {
    int16_t cmd;
    void (*apply)(PickList& list);
};

// How a list reads its keys. The list is drawn before every key; before
// is the list as it was last drawn (nullptr the first time), for lists
// that draw only what a key changed. Up and Down wrap around unless the
// list gives its own moves; digits "1" to "9" and hot keys pick their row
// and count as Enter. Esc and Alt alone always leave; Left and Right do
// where sides_leave is set.
struct PickRules {
    void (*draw)(const PickList& now, const PickList* before);
    // Enter on the current row; true ends the list.
    bool (*enter)(PickList& list);
    std::span<const PickMove> moves = {};
    bool digits = false;
    char (*hot_key_of)(const PickList& list, int row) = nullptr;
    bool sides_leave = false;
    uint8_t* remembered = nullptr;  // kept equal to the row, for lists that keep their place
};

// Runs the list until it is left: the command that left it, or CMD_DONE
// when an Enter ended it.
int16_t run_pick_list(PickList& list, const PickRules& rules);

// ---- Two-answer boxes ----------------------------------------------------

// The two answers' messages and keys of a box; draw shows the box with
// answer 0 (left) or 1 (right) current. F2, Left and Right (and Shift-F2
// where it is set) turn to the other answer; with hot keys the hot letter
// of an answer (never Space or a control key) gives that answer.
struct TwoAnswers {
    int left_message;
    int right_message;
    bool hot_keys;
    bool shift_f2_turns;
    void (*draw)(int answer, const void* context);
    const void* context;
    // Sees every key first: true when it took the key, having set answer
    // and, to give that answer, cmd to CMD_ENTER.
    bool (*own_key)(int& answer) = nullptr;
};

enum AnswerEnd : int { answer_given = 0, answer_escape = 1, answer_menu = 2 };

// Reads keys until Enter (or a hot key) gives the current answer, or Esc
// or Alt alone leaves the box; answer is the current one throughout.
AnswerEnd ask_two_answers(const TwoAnswers& box, int& answer);

}  // namespace vrd
