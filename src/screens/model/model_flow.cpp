#include "screens/model/model_flow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "data/model.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"

namespace vrd {
namespace {

// Every step saves the screen under it in its own window and composes its
// box over a copy of that in one shared window, so that leaving a step
// puts back exactly what was there before it.
constexpr int kComposeWindow = 41;
constexpr int kCheckWindow = 50;
constexpr int kMostRows = 3;
constexpr int kTextMax = 80;
constexpr int kSelectLegend = 22;  // arrows, Enter, Esc, Alt
constexpr int kButtonLegend = 51;  // the two-answer keys
constexpr int kButtonVariant = 6;

// The selections, kept only while the flow runs.
ModelChange g_flow;

bool has_band_step(uint8_t m) { return kModels[m].band_rows > 0; }

// ---- The list steps: band, signalling, system type ----------------------

struct ListTexts {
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

void run_list(const ListStep& s);
void run_buttons(const ButtonStep& s);

ListTexts band_texts() {
    const ModelEntry& e = kModels[g_flow.model];
    ListTexts t;
    t.title = e.band_word;
    t.count = std::min<int>(e.band_rows, kMostRows);
    for (int r = 0; r < t.count; ++r) {
        const char* range = range_text(g_flow.model, uint8_t(e.first_band_type + r));
        t.rows[r] = range ? range : "";
    }
    return t;
}

ListTexts signalling_texts() { return {msg(6), {msg(669), msg(7), msg(10)}, 3}; }

ListTexts system_type_texts() { return {msg(11), {msg(12), msg(13)}, 2}; }

int band_first() { return band_row_of_image(g_flow.model); }
int system_type_first() { return std::clamp(system_type_of_image(), 0, 1); }
int left_first() { return 0; }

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

constexpr ListStep kBandStep{40, 32, 4, "%d. %s", band_texts, band_first, true, band_enter};
constexpr ListStep kSignallingStep{44, 34, 6, "%d.%s", signalling_texts, signalling_of_image, false,
                                   signalling_enter};
constexpr ListStep kSystemTypeStep{49, 38, 10, "%d. %s", system_type_texts, system_type_first, false,
                                   system_type_enter};
constexpr ButtonStep kQuestionStep{46, 8, kMsgYes, kMsgNo, true, question_lines, answer_of_image, question_enter};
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

bool question_enter(int button) {
    g_flow.answer = uint8_t(button);
    if (has_band_step(g_flow.model)) {
        run_list(kSystemTypeStep);
    } else {
        g_flow.system_type = 1;
        run_buttons(kConfirmationStep);
    }
    return false;
}

// The change check asks over its own saved screen; a cancelled change
// leaves the confirmation on the screen again.
bool confirmation_enter(int button) {
    if (button != 0) return true;
    win_open(kCheckWindow);
    if (commit_model_change(g_flow)) g_keys.cmd = CMD_ESC;
    win_close(kCheckWindow);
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
    const int w = std::min(longest + 6, 78);
    const int x = std::min(s.x, 78 - w);
    const int n = kComposeWindow;
    win_open(n);
    win_copy(n, s.window);
    box_titled(n, x, s.y, w, t.count + 4, t.title);
    for (int r = 0; r < t.count; ++r) win_text(n, x + 3, s.y + 3 + r, rows[r]);
    win_attr_run(n, x + 2, s.y + 3 + selected, colour_field, w - 4);
    show_legend(n, kSelectLegend, 0);
    win_close(n);
}

// "[ label ]" centred in width from x, its hot letter marked, in the field
// colour when it is the current answer.
void answer_button(int n, int x, int y, int width, const char* label, bool current) {
    char bracketed[kTextMax];
    std::snprintf(bracketed, sizeof bracketed, "[ %s ]", label);
    char line[kTextMax + 1];
    center_text(bracketed, line, std::clamp(width, 0, kTextMax));
    if (!line[0]) return;
    win_text_attr(n, x, y, colour_window, line);
    const int start = x + int(std::strspn(line, " "));
    const HotKey hot = hot_key(label);
    if (label[0]) win_put_cell(n, start + 2 + hot.pos, y, colour_window, uint8_t(label[hot.pos]));
    if (current) win_attr_run(n, start, y, colour_field, int(std::strlen(bracketed)));
}

void draw_buttons(const ButtonStep& s, const Lines& l, int button) {
    int longest = 0;
    for (int i = 0; i < l.count; ++i) longest = std::max(longest, int(std::strlen(l.text[i])));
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
    const int row = s.y + l.count + 3;
    answer_button(n, x + 1, row, w / 2 - 2, msg(s.left_message), button == 0);
    answer_button(n, x + w / 2, row, w / 2 - 2, msg(s.right_message), button == 1);
    show_legend(n, kButtonLegend, kButtonVariant);
    win_close(n);
}

// ---- The step loops -------------------------------------------------------

void run_list(const ListStep& s) {
    const ListTexts t = s.texts();
    if (t.count == 0) return;
    int row = std::clamp(s.first(), 0, t.count - 1);
    win_open(s.window);
    for (;;) {
        draw_list(s, t, row);
        read_command();
        int16_t c = g_keys.cmd;
        if (c == CMD_DIGIT) {
            const int digit = g_keys.key_char - '1';
            if (digit >= 0 && digit < t.count) {
                row = digit;
                c = CMD_ENTER;
            }
        }
        if (c == CMD_ESC || c == CMD_MENU) break;
        if (c == CMD_UP) row = (row + t.count - 1) % t.count;
        if (c == CMD_DOWN) row = (row + 1) % t.count;
        if (c != CMD_ENTER) continue;
        s.enter(row);
        if (g_keys.cmd == CMD_ESC) break;
        if (s.reselect) row = std::clamp(s.first(), 0, t.count - 1);
    }
    win_close(s.window);
}

uint16_t upper(uint16_t c) { return c >= 'a' && c <= 'z' ? uint16_t(c - 32) : c; }

uint16_t hot_of(int message) { return uint16_t(uint8_t(hot_key(msg(message)).ch)); }

// The button whose hot key was typed, or -1. Space and the control keys
// never count, so that a text beginning with a blank keeps Space a toggle.
int button_of_key(const ButtonStep& s) {
    const uint16_t c = upper(g_keys.key_char);
    if (c <= ' ') return -1;
    if (c == hot_of(s.left_message)) return 0;
    if (c == hot_of(s.right_message)) return 1;
    return -1;
}

void run_buttons(const ButtonStep& s) {
    const Lines l = s.lines();
    int button = std::clamp(s.first(), 0, 1);
    win_open(s.window);
    for (;;) {
        draw_buttons(s, l, button);
        read_command();
        int16_t c = g_keys.cmd;
        const int typed = button_of_key(s);
        if (typed >= 0) {
            button = typed;
            c = CMD_ENTER;
        }
        if (c == CMD_ESC || c == CMD_MENU) break;
        if (c == CMD_F2 || c == CMD_SHIFT_F2 || c == CMD_LEFT || c == CMD_RIGHT) button = 1 - button;
        if (c != CMD_ENTER) continue;
        if (s.enter(button) || g_keys.cmd == CMD_ESC) break;
    }
    win_close(s.window);
}

}  // namespace

void model_change_flow(uint8_t m) {
    if (m >= kModelCount) return;
    g_flow = ModelChange{};
    g_flow.model = m;
    g_flow.was_trunked = system_type() != 1;
    run_list(has_band_step(m) ? kBandStep : kSignallingStep);
}

}  // namespace vrd
