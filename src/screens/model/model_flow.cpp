/*
 * Collects the choices for a change of model in a chain of boxes and commits them at the end. The
 * order is band, signalling, a yes/no question, system type and confirmation; a model without band
 * rows skips the band and system type lists. An enter function records its choice in g_flow and
 * runs the next step from inside the current one, so earlier steps stay on the call stack with
 * their windows open; confirmation_enter commits instead. A CMD_ESC left in g_keys.cmd ends the
 * enclosing steps one after another.
 */
#include "screens/model/model_flow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "data/model.h"
#include "text/language.h"
#include "text/messages.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

// Every step saves the screen under it in its own window and composes its
// box over a copy of that in one shared window, so that leaving a step
// puts back exactly what was there before it.
constexpr int kComposeWindow = win_test_screen;
constexpr int kMostRows = 3;
constexpr int kTextMax = 80;

// The selections, kept only while the flow runs.
ModelChange g_flow;

// Decides both whether the flow starts with the band list and whether the system type is asked for
// or set to 1.
bool has_band_step(uint8_t m) { return kModels[m].band_rows > 0; }

// ---- The list steps: band, signalling, system type ----------------------

struct ListTexts {
    // Only pointers are kept, so the strings must stay valid while the step is on the screen.
    const char* title = "";
    const char* rows[kMostRows] = {};
    int count = 0;
};

struct ListStep {
    int window;  // the saved screen under the step
    int x, y;    // preferred corner of the box
    const char* row_format;
    ListTexts (*texts)();
    int (*first)();
    bool reselect;           // the selection comes from the image again after the next step
    void (*enter)(int row);  // records the row and runs the next step
};

// ---- The button steps: yes/no question, confirmation --------------------

struct Lines {
    char text[2][kTextMax] = {};
    int count = 0;
};

struct ButtonStep {
    int window;
    int y;
    int left_message, right_message;
    bool centred;  // else the lines start at the box's fourth column
    Lines (*lines)();
    int (*first)();
    bool (*enter)(int button);  // true when the step is to be left
};

// Declared ahead because the enter functions and the two runners call each other in a circle.
void run_list(const ListStep& s);
void run_buttons(const ButtonStep& s);

ListTexts band_texts() {
    const ModelEntry& e = kModels[g_flow.model];
    ListTexts t;
    t.title = e.band_word;
    t.count = std::min<int>(e.band_rows, kMostRows);
    for (int r = 0; r < t.count; ++r) {
        // Rows stand for consecutive band types: with first_band_type 4, row 2 asks for type 6. A
        // missing text becomes an empty string, because draw_list measures and formats every row.
        const char* range = range_text(g_flow.model, uint8_t(e.first_band_type + r));
        t.rows[r] = range ? range : "";
    }
    return t;
}

ListTexts signalling_texts() { return {msg(6), {msg(kMsgNone), msg(7), msg(10)}, 3}; }

ListTexts system_type_texts() { return {msg(11), {msg(12), msg(13)}, 2}; }

// Reads the image, not g_flow.band_row. As the band step has reselect set, coming back to its list
// shows the image's band again and not the row just picked.
int band_first() { return band_row_of_image(g_image, g_flow.model); }
int system_type_first() { return std::clamp(system_type_of_image(g_image), 0, 1); }
int left_first() { return 0; }
int signalling_first() { return signalling_of_image(g_image); }
int answer_first() { return answer_of_image(g_image); }

void band_enter(int row);
void signalling_enter(int row);
void system_type_enter(int row);

Lines question_lines() {
    Lines l;
    std::snprintf(l.text[0], kTextMax, "%s", msg(933));
    std::snprintf(l.text[1], kTextMax, "%s", msg(934));
    l.count = 2;
    return l;
}

Lines confirmation_lines() {
    Lines l;
    std::snprintf(l.text[0], kTextMax, "%-16s : %s", msg(730), kModels[g_flow.model].name);
    std::snprintf(l.text[1], kTextMax, "%-16s : %s", msg(14), new_band_text(g_flow));
    l.count = 2;
    return l;
}

bool question_enter(int button);
bool confirmation_enter(int button);

// The steps need different window numbers, since the window of one step stays open while the later
// ones run over it.
constexpr ListStep kBandStep{40, 32, 4, "%d. %s", band_texts, band_first, true, band_enter};
constexpr ListStep kSignallingStep{44, 34, 6, "%d.%s", signalling_texts, signalling_first, false,
                                   signalling_enter};
constexpr ListStep kSystemTypeStep{49, 38, 10, "%d. %s", system_type_texts, system_type_first, false,
                                   system_type_enter};
constexpr ButtonStep kQuestionStep{46, 8, kMsgYes, kMsgNo, true, question_lines, answer_first, question_enter};
constexpr ButtonStep kConfirmationStep{52, 9, kMsgLeftAnswer, kMsgRightAnswer, false, confirmation_lines, left_first, confirmation_enter};

void band_enter(int row) {
    g_flow.band_row = uint8_t(row);
    run_list(kSignallingStep);
}

void signalling_enter(int row) {
    g_flow.signalling = uint8_t(row);
    run_buttons(kQuestionStep);
}

void system_type_enter(int row) {
    g_flow.system_type = uint8_t(row);
    run_buttons(kConfirmationStep);
}

// Yes is recorded as 0 and No as 1. Returning false keeps the question alive, so it is asked again
// when the later steps end without CMD_ESC.
bool question_enter(int button) {
    g_flow.answer = uint8_t(button);
    if (has_band_step(g_flow.model)) {
        run_list(kSystemTypeStep);
    } else {
        // The same value that the second row of the system type list would record.
        g_flow.system_type = 1;
        run_buttons(kConfirmationStep);
    }
    return false;
}

// The change check asks over its own saved screen; a cancelled change
// leaves the confirmation on the screen again.
bool confirmation_enter(int button) {
    // The right answer goes back one step: to the system type list, or to the question for a model
    // without band rows.
    if (button != 0) return true;
    win_open(win_change_check);
    // After a commit, CMD_ESC makes run_buttons and then enter_running close the steps below,
    // although this function returns false.
    if (commit_model_change(g_flow)) g_keys.cmd = CMD_ESC;
    win_close(win_change_check);
    return false;
}

// ---- Drawing ------------------------------------------------------------

void draw_list(const ListStep& s, const ListTexts& t, int selected) {
    char rows[kMostRows][kTextMax];
    int longest = int(std::strlen(t.title));
    for (int r = 0; r < t.count; ++r) {
        std::snprintf(rows[r], kTextMax, s.row_format, r + 1, t.rows[r]);
        longest = std::max(longest, int(std::strlen(rows[r])));
    }
    // The box grows with its longest text and moves left when it would pass column 78: a longest
    // text of 40 gives a width of 46, and a preferred corner of 38 becomes 32.
    const int w = std::min(longest + 6, 78);
    const int x = std::min(s.x, 78 - w);
    const int n = kComposeWindow;
    win_open(n);
    // The saved screen goes in first, which also wipes the box drawn for the previous selection
    // from the shared window.
    win_copy(n, s.window);
    box_titled(n, x, s.y, w, t.count + 4, t.title);
    for (int r = 0; r < t.count; ++r) win_text(n, x + 3, s.y + 3 + r, rows[r]);
    win_attr_run(n, x + 2, s.y + 3 + selected, colour_field, w - 4);
    show_legend(n, legend_move_pick, shift_none);
    win_close(n);
}

void draw_buttons(const ButtonStep& s, const Lines& l, int button) {
    int longest = 0;
    for (int i = 0; i < l.count; ++i) longest = std::max(longest, int(std::strlen(l.text[i])));
    // The width stays between 44 and 70 and the box is centred on column 40: a longest line of 50
    // gives a width of 56 and a left edge at 12.
    const int w = std::clamp(longest + 6, 44, 70);
    const int x = 40 - w / 2;
    const int n = kComposeWindow;
    win_open(n);
    win_copy(n, s.window);
    box_plain(n, x, s.y, w, l.count + 6, colour_window);
    for (int i = 0; i < l.count; ++i) {
        if (s.centred) {
            char line[kTextMax + 1];
            center_text(l.text[i], line, w - 2);
            win_text(n, x + 1, s.y + 2 + i, line);
        } else {
            win_text_fixed(n, x + 3, s.y + 2 + i, w - 6, l.text[i]);
        }
    }
    // For two lines in a box starting at row 8, the texts stand in rows 10 and 11 and the answers
    // in row 13.
    answer_pair(n, x, w, s.y + l.count + 3, colour_window, msg(s.left_message), msg(s.right_message), button);
    show_legend(n, legend_two_answers, shift_move);
    win_close(n);
}

// ---- The step loops -------------------------------------------------------

// The step and texts a list shows.
struct Running {
    const ListStep* step;
    ListTexts texts;
};

const Running& running(const PickList& list) { return *static_cast<const Running*>(list.context); }

void draw_running(const PickList& list, const PickList*) { draw_list(*running(list).step, running(list).texts, list.row); }

// Called when a row is picked; true ends the list. s.enter returns only after the later steps have
// closed, so a CMD_ESC still standing then closes this list too.
bool enter_running(PickList& list) {
    const ListStep& s = *running(list).step;
    s.enter(list.row);
    if (g_keys.cmd == CMD_ESC) return true;
    if (s.reselect) list.row = std::clamp(s.first(), 0, list.count - 1);
    return false;
}

void run_list(const ListStep& s) {
    // The list holds the address of r as its context, so r must live until run_pick_list returns.
    Running r{&s, s.texts()};
    // A list without rows opens no window and the flow does not go on past it; model_change_flow
    // avoids this for the band list by testing has_band_step first.
    if (r.texts.count == 0) return;
    PickList list{r.texts.count, std::clamp(s.first(), 0, r.texts.count - 1), 0, 0, &r};
    win_open(s.window);
    run_pick_list(list, {draw_running, enter_running, {}, true});
    win_close(s.window);
}

struct ButtonDrawing {
    const ButtonStep* step;
    const Lines* lines;
};

void draw_button_step(int answer, const void* context) {
    const ButtonDrawing& d = *static_cast<const ButtonDrawing*>(context);
    draw_buttons(*d.step, *d.lines, answer);
}

void run_buttons(const ButtonStep& s) {
    // Built on entry, when the earlier steps have already filled g_flow, so the confirmation can
    // show the band just picked.
    const Lines l = s.lines();
    int button = std::clamp(s.first(), 0, 1);
    const ButtonDrawing drawing{&s, &l};
    const TwoAnswers box{s.left_message, s.right_message, true, true, draw_button_step, &drawing};
    win_open(s.window);
    // button is declared outside the loop, so a question asked again starts from the answer it
    // last held.
    while (ask_two_answers(box, button) == answer_given)
        if (s.enter(button) || g_keys.cmd == CMD_ESC) break;
    win_close(s.window);
}

}  // namespace

void model_change_flow(uint8_t m) {
    if (m >= kModelCount) return;
    // Clears the choices of an earlier run, so a skipped step leaves its default behind and not an
    // old selection.
    g_flow = ModelChange{};
    g_flow.model = m;
    // Taken from the image at the start, before a commit can change it.
    g_flow.was_trunked = system_type(g_image) != 1;
    run_list(has_band_step(m) ? kBandStep : kSignallingStep);
}

}  // namespace vrd
