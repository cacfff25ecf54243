/*
 * Assigns function codes to keys by editing bytes of g_image in place. A FunctionScreen describes
 * any of the three screens: which rows hold a byte, where it lies, the labels and the widths;
 * function_form turns it into a form whose hooks draw, step, search and open the pick list. The
 * main screen loops, building its form anew until Esc or Menu ends it, and runs the two-key and
 * keypad screens as nested forms. The hooks pass commands on through g_keys.cmd, and the cursor
 * rows survive in g_key_assignment. Counts, labels and widths must be set before the rows are
 * built from them.
 */
#include "screens/key_assignment/key_assignment_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "data/image.h"
#include "screens/key_assignment/key_functions.h"
#include "text/language.h"
#include "text/messages.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// The cursor rows of the three screens and the letter search's place,
// kept from one visit to the next.
struct KeyAssignmentState {
    uint8_t row = 0;
    uint8_t two_key_row = 0;
    uint8_t keypad_row = 0;
    // The table index where the last letter search stopped; the next one starts just after it. The
    // three screens and both function tables share it.
    uint8_t search_position = 0;
};

KeyAssignmentState g_key_assignment;

constexpr uint16_t kHelpChapter = 121;
constexpr int kMsgTitle = 250;
constexpr int kMsgTwoKeyTitle = 271;
constexpr int kMsgKeypadTitle = 274;
constexpr int kMsgNoKeypadFunction = 275;
constexpr int kMsgPickTitle = 277;
// The function names are the 37 messages 278 to 314. Besides the names, their order matters:
// draw_pick derives the help topic from a name's distance to the first.
constexpr int kFirstNameMessage = 278;
constexpr int kLastNameMessage = 314;
constexpr uint8_t kKeypadFunction = '6';  // the key that switches the keypad to functions
constexpr uint16_t kF2KeyChar = 60;       // F2 itself, as against Space

// ---- the pick list ---------------------------------------------------------

constexpr uint16_t kPickChapter = 1212;

// The caller fills in the table, the entries with count and left, and the place; run_pick works
// out the two widths. Entries before left stand in the left column and the others in the right
// one.
struct Pick {
    std::span<const KeyFunction> table;
    int entries[kFunctionCount];  // table indices of the offered entries, in order
    int count = 0;
    int left = 0;  // entries in the left column
    bool single = false;
    int x = 0, y = 0, left_width = 0, right_width = 0;
};

// Takes the entries from `from` up to but not including `to`; an empty column gives 0.
int name_width(const Pick& p, int from, int to) {
    int w = 0;
    for (int i = from; i < to; ++i) w = std::max(w, int(std::strlen(msg(p.table[size_t(p.entries[i])].name))));
    return w;
}

void draw_pick(const PickList& now, const PickList*) {
    const Pick& p = *static_cast<const Pick*>(now.context);
    const int n = win_pick_box;
    // Two columns need 3 before the left names, 5 between the columns and 3 after the right names,
    // 11 in all; a single column needs 3 on either side.
    const int width = p.single ? p.left_width + 6 : p.left_width + p.right_width + 11;
    win_open(n);
    box_titled(n, p.x, p.y, width, p.single ? 7 : 21, msg(kMsgPickTitle));
    for (int i = 0; i < p.count; ++i) {
        const bool right = i >= p.left;
        const int x = p.x + 3 + (right ? p.left_width + 5 : 0);
        const int y = p.y + 3 + (right ? i - p.left : i);
        const char* name = msg(p.table[size_t(p.entries[i])].name);
        win_text(n, x, y, name);
        if (i == now.row) win_attr_run(n, x, y, colour_field, int(std::strlen(name)));
    }
    const int name = p.table[size_t(p.entries[now.row])].name;
    g_keys.help_chapter = kPickChapter;
    // The topic follows the name under the cursor: message 280 gives 123 + 280 - 278 = 125.
    g_keys.help_topic = uint16_t(123 + name - kFirstNameMessage);
    show_legend(n, p.single ? legend_pick_single : legend_pick, shift_select);
    win_close(n);
}

bool pick_enter(PickList&) { return true; }

void pick_up(PickList& l) { l.row = wrap_step(l.row, l.count, -1); }
void pick_down(PickList& l) { l.row = wrap_step(l.row, l.count, 1); }

// The same row of the other column, or the last entry where the other
// column has none on that row.
void pick_side(PickList& l) {
    const Pick& p = *static_cast<const Pick*>(l.context);
    // With an empty left column the second branch below would give row -1, so such a list ignores
    // the move. Example of the rest: with 5 entries on the left and 8 in all, row 4 goes to min(9,
    // 7) = 7, and row 6 goes to row 1.
    if (p.single || p.left == 0) return;
    if (l.row < p.left)
        l.row = std::min(l.row + p.left, p.count - 1);
    else
        l.row = std::min(l.row - p.left, p.left - 1);
}

constexpr PickMove kPickMoves[] = {{CMD_UP, pick_up}, {CMD_DOWN, pick_down}, {CMD_LEFT, pick_side}, {CMD_RIGHT, pick_side}};

// Returns the code of the chosen entry, or the code passed in when the list ends with anything but
// CMD_DONE. A code that is not among the entries starts the cursor on the first one.
uint8_t run_pick(Pick& p, uint8_t code) {
    // Without entries nothing is opened; draw_pick reads the entry under the cursor and needs at
    // least one.
    if (p.count == 0) return code;
    int start = 0;
    for (int i = 0; i < p.count; ++i)
        if (p.table[size_t(p.entries[i])].code == code) {
            start = i;
            break;
        }
    p.left_width = name_width(p, 0, p.left);
    p.right_width = name_width(p, p.left, p.count);
    PickList list{p.count, start};
    list.context = &p;
    PickRules rules{draw_pick, pick_enter};
    rules.moves = kPickMoves;
    win_open(win_pick_save);
    const int16_t end = run_pick_list(list, rules);
    win_close(win_pick_save);
    return end == CMD_DONE ? p.table[size_t(p.entries[list.row])].code : code;
}

uint8_t pick_three_way(uint8_t value) {
    Pick p;
    p.table = kThreeWay;
    p.single = true;
    p.x = 12;
    p.y = 5;
    for (int i = 0; i < kThreeWayCount; ++i) p.entries[p.count++] = i;
    // Everything counts as the left column, which leaves the right one empty.
    p.left = p.count;
    return run_pick(p, value);
}

// ---- the rows of the three screens ------------------------------------------

constexpr int kMaxRows = kMostKeyRows;

// A row of one of the three screens that holds a function byte: where it
// lies, and the row numbers its rules are asked with (stepping and the
// letter search differ on the keypad).
struct FunctionCell {
    // The byte's offset in g_image.bytes.
    uint16_t at = 0;
    int step_row = 0;
    int search_row = 0;
    int list = list_keys;
    bool three_way = false;
};

// Where a screen stands: its labels' column and first line, its box
// (whose height the main screen takes from its rows) and its title.
struct ScreenPlace {
    int label_x, first_y;
    int box_x, box_y, box_height;
    int title;
};

// has_cell marks rows with a function byte, brackets those that show a value; the keypad yes/no
// row has the second without the first. The labels are borrowed pointers and must stay valid while
// the form runs. cursor must be set before the first drawing, which writes the current row through
// it.
struct FunctionScreen {
    FunctionCell cells[kMaxRows];
    bool has_cell[kMaxRows] = {};
    bool brackets[kMaxRows] = {};
    const char* labels[kMaxRows] = {};
    int count = 0;
    ScreenPlace place = {};
    int label_width = 0, value_width = 0, box_width = 0;
    int under = 0;  // the window that holds the screen under the box
    uint8_t* cursor = nullptr;
};

std::span<const KeyRow> model_rows() { return key_rows(mobile()); }

// The rows in use: the keypad row goes while the keypad is not in use.
int rows_in_use() {
    const int all = int(model_rows().size());
    // Cutting the count by one drops the last row, so the keypad row has to stay last in the
    // model.
    return g_image.bit(kKeypadNotInUse) ? all - 1 : all;
}

// Returns a reference, so an assignment to it changes the image at once.
uint8_t& cell_byte(const FunctionCell& c) { return g_image.bytes[c.at]; }

uint8_t pick_for(const FunctionCell& c) {
    uint8_t& byte = cell_byte(c);
    return c.three_way ? pick_three_way(byte) : pick_function(byte, c.search_row, c.list);
}

// The letter search and the pick list act before the row's own keys; Esc
// in the pick list leaves the screen too.
void function_key(const Form& form, int row) {
    // Runs on a key that was read, before the form acts on it, and may change k.cmd to steer what
    // the form does next.
    const FunctionScreen& s = *static_cast<const FunctionScreen*>(form.context);
    Keys& k = g_keys;
    uint8_t& position = g_key_assignment.search_position;
    if (s.has_cell[row]) {
        const FunctionCell& c = s.cells[row];
        uint8_t& byte = cell_byte(c);
        const uint16_t ch = k.key_char;
        const bool letter_or_digit = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (letter_or_digit)
            byte = c.three_way ? search_three_way(ch, position, byte)
                               : search_function(ch, position, byte, c.search_row, c.list);
        // Space also arrives as CMD_F2 but with another key_char; it passes through here and steps
        // the function instead.
        if (k.cmd == CMD_F2 && k.key_char == kF2KeyChar) {
            byte = pick_for(c);
            // The pick list leaves its own last command in k.cmd. All but Esc are turned into
            // CMD_LETTER, so that the form does not act on that key a second time.
            k.cmd = k.cmd == CMD_ESC ? int16_t(CMD_ESC) : int16_t(CMD_LETTER);
        }
    }
    const int16_t c = k.cmd;
    // A move or a step makes the next search start afresh from the top of the table. After the
    // pick list cmd is CMD_LETTER or CMD_ESC, so the position stays.
    if (c == CMD_F2 || c == CMD_SHIFT_F2 || c == CMD_ENTER || c == CMD_UP || c == CMD_DOWN) position = 0;
}

void step_cell(const Form& form, int row, int16_t cmd) {
    const FunctionScreen& s = *static_cast<const FunctionScreen*>(form.context);
    if (!s.has_cell[row]) return;
    const FunctionCell& c = s.cells[row];
    uint8_t& byte = cell_byte(c);
    byte = c.three_way ? step_three_way(byte, cmd) : step_function(byte, c.step_row, cmd, c.list);
}

void cell_text(const Form& form, int row, ValueText& out) {
    const FunctionScreen& s = *static_cast<const FunctionScreen*>(form.context);
    const FunctionCell& c = s.cells[row];
    const uint8_t byte = cell_byte(c);
    std::snprintf(out, kValueTextSize, "%s", msg(c.three_way ? three_way_name(byte) : function_name(program_view(), byte)));
}

void keypad_bit_text(const Form&, int, ValueText& out) {
    // The bit says "not in use", so a set bit shows as No.
    std::snprintf(out, kValueTextSize, "%s", msg(g_image.bit(kKeypadNotInUse) ? kMsgNo : kMsgYes));
}

void draw_function_screen(const Form& form, const PickList& at) {
    const FunctionScreen& s = *static_cast<const FunctionScreen*>(form.context);
    *s.cursor = uint8_t(at.row);
    const int n = form.window;
    win_open(n);
    // The screen underneath is copied in first as the background for the box.
    win_copy(n, s.under);
    const ScreenPlace& p = s.place;
    box_titled(n, p.box_x, p.box_y, s.box_width, p.box_height, msg(p.title));
    for (int r = 0; r < s.count; ++r) {
        const int y = p.first_y + r;
        char line[81];
        std::snprintf(line, sizeof line, "%-*s", s.label_width, s.labels[r]);
        if (s.brackets[r]) bracket_field(std::span<char>(line + std::strlen(line), sizeof line - std::strlen(line)), s.value_width);
        win_text(n, p.label_x, y, line);
        if (s.brackets[r]) {
            ValueText value;
            // Action rows have a null text hook. They are kept from this call by brackets being
            // false, so the two must agree.
            form.rows[size_t(r)].text(form, r, value);
            // Cuts a value longer than its field, which would otherwise run over the closing
            // bracket; a shorter one keeps its end.
            value[std::min<size_t>(std::strlen(value), size_t(s.value_width))] = 0;
            win_text(n, form.rows[size_t(r)].x, y, value);
        }
        if (r != at.row) continue;
        win_attr_run(n, p.label_x, y, colour_field, s.label_width);
        if (s.brackets[r]) win_attr_run(n, form.rows[size_t(r)].x, y, colour_field, s.value_width);
    }
    win_close(n);
}

// Measures every name, offered or not, so the value column has the same width whichever functions
// the rows allow.
int longest_name() {
    int w = 0;
    for (int m = kFirstNameMessage; m <= kLastNameMessage; ++m) w = std::max(w, int(std::strlen(msg(m))));
    return w;
}

// Reads the widths and the place from s, which therefore have to be final. The value starts 4
// columns after the label, and the drawing writes it there over the field from bracket_field, so
// both must agree on that distance.
FormRow function_row(const FunctionScreen& s, int r) {
    FormRow row;
    row.kind = row_choice;
    row.x = s.place.label_x + s.label_width + 4;
    row.y = s.place.first_y + r;
    row.width = s.value_width;
    row.help_chapter = kHelpChapter;
    row.legend_set = legend_key_function;
    row.legend_variant = shift_select;
    row.text = cell_text;
    row.choose = step_cell;
    return row;
}

Form function_form(const FunctionScreen& s, std::span<const FormRow> rows, int window) {
    Form form;
    form.rows = rows;
    form.image = g_image.bytes;
    form.window = window;
    form.draw = draw_function_screen;
    form.key_read = function_key;
    // The context pointer is not const, hence the cast; the hooks here turn it back into a const
    // FunctionScreen.
    form.context = const_cast<FunctionScreen*>(&s);
    return form;
}

// ---- the two-key screen and the keypad screen -------------------------------

void next_of(PickList& l) { l.row = wrap_step(l.row, l.count, 1); }
void previous_of(PickList& l) { l.row = wrap_step(l.row, l.count, -1); }
constexpr PickMove kUpDown[] = {{CMD_UP, previous_of}, {CMD_DOWN, next_of}};

int longest_label(const FunctionScreen& s) {
    int w = 0;
    for (int r = 0; r < s.count; ++r) w = std::max(w, int(std::strlen(s.labels[r])));
    return w;
}

// Both sub-screens: every row a function, Enter and Down to the next row,
// Up to the previous one.
void run_function_sub_screen(FunctionScreen& s, uint8_t& cursor, uint16_t topic) {
    // The caller has set count, labels, cells and place; the rest is filled in here. The rows and
    // s are used until run_form_over returns, and all rows share one help topic.
    FormRow rows[kMaxRows];
    s.cursor = &cursor;
    s.under = win_sub_save;
    s.label_width = longest_label(s);
    s.value_width = longest_name();
    s.box_width = s.label_width + s.value_width + 10;
    for (int r = 0; r < s.count; ++r) {
        s.has_cell[r] = true;
        s.brackets[r] = true;
        rows[r] = function_row(s, r);
        rows[r].help_topic = topic;
    }
    Form form = function_form(s, std::span<const FormRow>(rows, size_t(s.count)), win_sub_screen);
    form.moves = kUpDown;
    PickList at{s.count, std::min<int>(cursor, s.count - 1)};
    run_form_over(win_sub_save, form, at);
}

void two_key_screen() {
    FunctionScreen s;
    s.count = 2;
    s.labels[0] = msg(kTwoKeyLabels[0]);
    s.labels[1] = msg(kTwoKeyLabels[1]);
    s.cells[0] = {kTwoKeySlot0.at, 0, 0, list_two_keys, false};
    s.cells[1] = {kTwoKeySlot1.at, 1, 1, list_two_keys, false};
    s.place = {.label_x = 9, .first_y = 9, .box_x = 6, .box_y = 6, .box_height = 6, .title = kMsgTwoKeyTitle};
    run_function_sub_screen(s, g_key_assignment.two_key_row, 112);
}

// The keys 0 to 9 use the first ten bytes of the keypad list, * and # its
// last two. Stepping asks the rules with the row, the letter search and
// the pick list with the byte's index.
void keypad_screen() {
    // Room for a one-character key name between two spaces and the closing zero. The array must
    // live as long as the sub-screen runs, because s.labels points into it.
    char labels[kKeypadRows][4];
    FunctionScreen s;
    s.count = kKeypadRows;
    for (int r = 0; r < kKeypadRows; ++r) {
        const int index = keypad_byte(r);
        std::snprintf(labels[r], sizeof labels[r], " %s ", kKeypadKeyNames[r]);
        s.labels[r] = labels[r];
        s.cells[r] = {uint16_t(kKeypadList + index), r, index, list_keypad, false};
    }
    s.place = {.label_x = 9, .first_y = 6, .box_x = 6, .box_y = 3, .box_height = 16, .title = kMsgKeypadTitle};
    run_function_sub_screen(s, g_key_assignment.keypad_row, 113);
}

// ---- the key assignment screen ---------------------------------------------

bool function_somewhere(uint8_t code) {
    if (std::memchr(g_image.bytes + kKeyFunctions, code, kKeyFunctionsSize)) return true;
    // The keypad list counts as a place for the function only on a portable; on a mobile just the
    // key bytes are searched.
    return !mobile() && std::memchr(g_image.bytes + kKeypadList, code, kKeypadListSize);
}

// The keypad works only once some key switches it to functions; the note
// says so, and the keypad screen opens anyway.
void open_keypad(const Form&, int) {
    if (!function_somewhere(kKeypadFunction)) message_in_window(kMsgNoKeypadFunction, win_sub_save);
    keypad_screen();
}

void open_two_keys(const Form&, int) { two_key_screen(); }

// A trunked topic of 0 means there is none, and the ordinary topic serves for both.
uint16_t help_topic_of(const KeyRow& k) { return k.trunked_topic && g_edit.trunked ? k.trunked_topic : k.help_topic; }

// Starts from a plain function row and overrides what differs. The keypad yes/no row becomes a
// toggle on its bit, with no step hook; the two-key and keypad rows become actions that open their
// screen. Slots and the three-way setting stay as function_row made them.
FormRow key_row(const FunctionScreen& s, const KeyRow& k, int r) {
    FormRow row = function_row(s, r);
    row.help_topic = help_topic_of(k);
    switch (k.kind) {
    case key_keypad_bit:
        row.kind = row_toggle;
        row.field = {kKeypadNotInUse.at, 1, kKeypadNotInUse.mask};
        row.text = keypad_bit_text;
        row.choose = nullptr;
        row.legend_set = legend_move_select;
        break;
    case key_two_keys:
    case key_keypad:
        row.kind = row_action;
        row.open = k.kind == key_keypad ? open_keypad : open_two_keys;
        row.text = nullptr;
        row.choose = nullptr;
        row.legend_set = legend_open;
        row.legend_variant = shift_none;
        break;
    default:
        break;
    }
    return row;
}

// The row count the running form was built with; rows_changed compares it with the count the image
// asks for now.
int g_rows_shown = 0;

// Turning the keypad bit over adds or removes the keypad row: the form is
// left and built again.
bool rows_changed(int16_t) { return rows_in_use() != g_rows_shown; }

}  // namespace

void reset_key_assignment_screen() { g_key_assignment = {}; }

void key_assignment_screen() {
    // Stays open across all turns of the loop and is closed once at the end; the form uses it as
    // the background.
    win_open(win_edit_save);
    for (;;) {
        FunctionScreen s;
        FormRow rows[kMaxRows];
        const std::span<const KeyRow> model = model_rows();
        s.count = rows_in_use();
        for (int r = 0; r < s.count; ++r) {
            const KeyRow& k = model[size_t(r)];
            s.labels[r] = msg(k.label);
            s.has_cell[r] = k.kind == key_slot || k.kind == key_three_way;
            s.brackets[r] = s.has_cell[r] || k.kind == key_keypad_bit;
            if (k.kind == key_slot) s.cells[r] = {uint16_t(kKeyFunctions + k.slot), r, r, list_keys, false};
            if (k.kind == key_three_way) s.cells[r] = {kThreeWaySetting.at, r, r, list_keys, true};
        }
        // Four lines more than the rows: 10 rows give a box 14 high.
        s.place = {.label_x = 8, .first_y = 6, .box_x = 6, .box_y = 3, .box_height = s.count + 4, .title = kMsgTitle};
        s.label_width = longest_label(s);
        s.value_width = longest_name();
        s.box_width = s.label_width + s.value_width + 9;
        s.cursor = &g_key_assignment.row;
        s.under = win_edit_save;
        // Only now, since key_row places the value from the label width worked out above.
        for (int r = 0; r < s.count; ++r) rows[r] = key_row(s, model[size_t(r)], r);
        Form form = function_form(s, std::span<const FormRow>(rows, size_t(s.count)), win_edit_screen);
        form.moves = kUpDown;
        form.leaves = rows_changed;
        g_rows_shown = s.count;
        // The remembered row can lie past the end once the keypad row is gone, so it is brought
        // back to the last row.
        PickList at{s.count, std::min<int>(g_key_assignment.row, s.count - 1)};
        const int16_t end = run_form(form, at);
        // Any other end, such as a changed row count, goes round again and rebuilds the screen
        // with the cursor where it was.
        if (end == CMD_ESC || end == CMD_MENU) break;
    }
    win_close(win_edit_save);
}

uint8_t pick_function(uint8_t code, int row, int list) {
    Pick p;
    p.table = kFunctions;
    p.x = 6;
    p.y = 1;
    for (int i = 0; i < kFunctionCount; ++i)
        if (function_allowed(program_view(), i, row, list)) {
            p.entries[p.count++] = i;
            // The first 19 table entries belong to the left column. left counts the offered ones
            // among them: if two are not offered it is 17, and the next offered entry heads the
            // right column.
            if (i <= 18) p.left = p.count;
        }
    return run_pick(p, code);
}

}  // namespace vrd
