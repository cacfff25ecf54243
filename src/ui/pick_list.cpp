/*
 * Runs the key loops for lists and two-answer boxes, with the screen's own drawing and actions
 * supplied as callbacks. Both loops draw, wait in read_command and then work on g_keys; a digit or
 * hot key is rewritten there as CMD_ENTER, so a direct pick and a real Enter share one path.
 */
#include "ui/pick_list.h"

#include "text/language.h"
#include "ui/keyboard.h"

namespace vrd {

// The first entry for cmd wins; a second one for the same key would never run.
bool run_key_action(std::span<const KeyAction> table, int16_t cmd) {
    for (const KeyAction& a : table)
        if (a.cmd == cmd) {
            a.run();
            return true;
        }
    return false;
}

// Adding count first keeps the left side of % from going negative: row 0 of 5 with -1 gives 4. An
// empty list gives 0.
int wrap_step(int row, int count, int delta) { return count > 0 ? (row + count + delta) % count : 0; }

namespace {

// The row a digit or a hot key picks, or -1.
int picked_row(const PickList& list, const PickRules& rules) {
    const Keys& k = g_keys;
    if (rules.digits && k.cmd == CMD_DIGIT) {
        const int digit = k.key_char - '1';
        // A digit beyond the list, or "0", is not refused here but may still match a hot key
        // below.
        if (digit >= 0 && digit < list.count) return digit;
    }
    if (rules.hot_key_of && k.key_char != 0) {
        const uint16_t c = upper_key(k.key_char);
        for (int i = 0; i < list.count; ++i) {
            const char hot = rules.hot_key_of(list, i);
            // The cast keeps letters above 127 from turning negative where char is signed. Of two
            // rows with the same hot key the first is picked.
            if (hot && uint8_t(hot) == c) return i;
        }
    }
    return -1;
}

bool leaves(int16_t c, const PickRules& rules) {
    return c == CMD_ESC || c == CMD_MENU || (rules.sides_leave && (c == CMD_LEFT || c == CMD_RIGHT));
}

void move(PickList& list, const PickRules& rules, int16_t c) {
    if (rules.moves.empty()) {
        if (c == CMD_UP) list.row = wrap_step(list.row, list.count, -1);
        if (c == CMD_DOWN) list.row = wrap_step(list.row, list.count, 1);
        return;
    }
    // A list's own moves replace Up and Down entirely, so it must supply those too.
    for (const PickMove& m : rules.moves)
        if (m.cmd == c) m.apply(list);
}

}  // namespace

int16_t run_pick_list(PickList& list, const PickRules& rules) {
    PickList shown;
    for (bool first = true;; first = false) {
        if (rules.remembered) *rules.remembered = uint8_t(list.row);
        rules.draw(list, first ? nullptr : &shown);
        // Copied after drawing and before the key changes anything, so the next draw can compare
        // old with new.
        shown = list;
        read_command();
        const int picked = picked_row(list, rules);
        if (picked >= 0) {
            list.row = picked;
            g_keys.cmd = CMD_ENTER;
        }
        const int16_t c = g_keys.cmd;
        if (leaves(c, rules)) return c;
        if (c != CMD_ENTER) {
            move(list, rules, c);
            continue;
        }
        // Stored again because a digit or hot key may have moved the row since the top of the
        // loop.
        if (rules.remembered) *rules.remembered = uint8_t(list.row);
        if (rules.enter(list)) return CMD_DONE;
    }
}

// ---- Two-answer boxes ------------------------------------------------------

namespace {

uint16_t hot_of(int message) { return uint16_t(uint8_t(hot_key(msg(message)).ch)); }

// The answer whose hot key was typed, or -1. Space and the control keys
// never count, so that a text beginning with a blank keeps Space free.
int answer_of_key(const TwoAnswers& box) {
    const uint16_t c = upper_key(g_keys.key_char);
    if (!box.hot_keys || c <= ' ') return -1;
    if (c == hot_of(box.left_message)) return 0;
    if (c == hot_of(box.right_message)) return 1;
    return -1;
}

}  // namespace

AnswerEnd ask_two_answers(const TwoAnswers& box, int& answer) {
    for (;;) {
        box.draw(answer, box.context);
        read_command();
        // A key that was taken but gives no answer only redraws the box; one turned into Enter
        // goes on to the switch.
        if (box.own_key && box.own_key(answer) && g_keys.cmd != CMD_ENTER) continue;
        const int typed = answer_of_key(box);
        if (typed >= 0) {
            answer = typed;
            g_keys.cmd = CMD_ENTER;
        }
        switch (g_keys.cmd) {
        case CMD_ESC:
            return answer_escape;
        case CMD_MENU:
            return answer_menu;
        case CMD_ENTER:
            return answer_given;
        case CMD_SHIFT_F2:
            if (!box.shift_f2_turns) break;
            [[fallthrough]];
        case CMD_F2:
        case CMD_LEFT:
        case CMD_RIGHT:
            // Relies on answer being 0 or 1 on entry.
            answer = 1 - answer;
            break;
        default:
            break;
        }
    }
}

}  // namespace vrd
