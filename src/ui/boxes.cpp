/*
 * Builds the message boxes from rows of centred text and runs the two-answer question. The simple
 * notices and error boxes compose in the shared window kBoxWindow, between its win_open and
 * win_close, and leave saving the screen to their caller. Where the screen must come back, an
 * outer window is opened first, before anything is drawn; closing it restores the screen, while
 * discarding it leaves the box standing. The question measures its lines into a layout once, then
 * redraws the whole box from that layout for each answer it is handed.
 */
#include "ui/boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgOnePort1 = 620;
constexpr int kMsgOnePort2 = 621;

// Lets the centring helpers and the path box take a null text as an empty one, so that null never
// reaches center_text or snprintf.
const char* text_or_empty(const char* text) { return text ? text : ""; }

// text centred in width cells from (x, y); characters only, or in attr.
void centred(int n, int x, int y, int width, const char* text) {
    char line[81];
    center_text(text_or_empty(text), line, std::min(width, 80));
    win_text(n, x, y, line);
}

void centred_attr(int n, int x, int y, int width, uint8_t attr, const char* text) {
    char line[81];
    center_text(text_or_empty(text), line, std::min(width, 80));
    win_text_attr(n, x, y, attr, line);
}

void clear_legend(int n) { draw_legend(n, "", ""); }

// The geometry of the three notices: box and text columns.
struct Notice {
    int box_x, box_w, text_x, text_w;
    bool blinking;
    bool clears_legend;
    // Keeps the box six rows high even for a single line; otherwise one line gives five rows and
    // two give six.
    bool always_two_rows;
};

constexpr Notice kWaitBox{19, 44, 20, 42, true, true, false};
constexpr Notice kNoticeBox{21, 40, 23, 38, true, false, false};
constexpr Notice kPauseBox{20, 40, 21, 38, false, true, true};

void notice(const Notice& b, const char* text1, const char* text2) {
    const bool second = text2 && text2[0];
    win_open(kBoxWindow);
    box_plain(kBoxWindow, b.box_x, 8, b.box_w, second || b.always_two_rows ? 6 : 5, colour_window);
    // Adding 128 sets the top bit of the attribute, which is the blink bit in text mode: 0x7F
    // becomes 0xFF.
    const uint8_t attr = b.blinking ? uint8_t(colour_window + 128) : colour_window;
    centred_attr(kBoxWindow, b.text_x, 10, b.text_w, attr, text1);
    if (second) centred_attr(kBoxWindow, b.text_x, 11, b.text_w, attr, text2);
    if (b.clears_legend) clear_legend(kBoxWindow);
    win_close(kBoxWindow);
}

// The error boxes: the box in the error colour after two beeps, and its
// lines, each centred in its width. The box stays open for what the
// caller adds; close_error_box ends it.
struct BoxFrame {
    int x, y, width, height;
};
struct BoxLine {
    int x, y, width;
    const char* text;
};

// The messages of a box are all fetched before the first is drawn, so the pointers msg() returns
// must stay valid together. Each successful call leaves kBoxWindow open and must be paired with
// close_error_box.
void open_error_box(BoxFrame f, std::initializer_list<BoxLine> lines) {
    beep(2);
    win_open(kBoxWindow);
    box_plain(kBoxWindow, f.x, f.y, f.width, f.height, colour_error);
    for (const BoxLine& l : lines) centred(kBoxWindow, l.x, l.y, l.width, l.text);
}

void close_error_box() {
    clear_legend(kBoxWindow);
    win_close(kBoxWindow);
}

}  // namespace

void box_wait(const char* text1, const char* text2) { notice(kWaitBox, text1, text2); }

void box_notice(const char* text1, const char* text2) { notice(kNoticeBox, text1, text2); }

void box_pause(const char* text1, const char* text2) {
    beep(1);
    notice(kPauseBox, text1, text2);
    wait_any_key();
}

// The last line asks for a key, but the wait is the caller's, as message_in_window does it.
void box_error(const char* text) {
    open_error_box({17, 8, 52, 9}, {{21, 10, 44, msg(kMsgError)}, {19, 12, 48, text}, {21, 14, 44, msg(kMsgPressKey)}});
    close_error_box();
}

void box_error_list() {
    open_error_box({20, 7, 42, 10}, {{21, 9, 40, msg(kMsgWarning)},
                                     {21, 11, 40, msg(kMsgOnePort1)},
                                     {21, 12, 40, msg(kMsgOnePort2)},
                                     {21, 14, 40, msg(kMsgPressKey)}});
    close_error_box();
}

// The box stays open after its lines are drawn, so that the bracketed row can be laid down first
// and the path written over its inside. The row covers columns 28 to 57, which leaves 29 to 56, or
// 28 cells, for the path; of a longer one the beginning is shown.
void box_error_path(const char* path) {
    // A longer path would run over the frame and the box; it is cut to the
    // frame's inside.
    constexpr int kPathShown = 28;
    char shown[kPathShown + 1];
    std::snprintf(shown, sizeof shown, "%s", text_or_empty(path));
    open_error_box({20, 8, 48, 9},
                   {{21, 10, 46, msg(kMsgWarning)}, {21, 12, 46, msg(kMsgPathNotFound)}, {21, 13, 46, msg(kMsgPressKey)}});
    win_frame_row(kBoxWindow, 28, 14, 30, "[ ]");
    win_text(kBoxWindow, 29, 14, shown);
    close_error_box();
}

void error_box_message(int n) { box_error(msg(n)); }

void box_error_messages(int window, int first, int count) {
    // The box ends on row count + 14, so at most ten messages fit above the
    // legend line.
    constexpr int kMostLines = 10;
    // Two windows in a row are needed, so the last window of the table is refused, and nothing is
    // drawn or waited for.
    if (window < 0 || window + 1 >= kWindowCount) return;
    count = std::clamp(count, 0, kMostLines);
    const int box = window + 1;
    beep(2);
    win_open(window);
    win_open(box);
    // The box grows with count: for three messages they stand on rows 11 to 13, the key prompt on
    // row 15 and the bottom edge on row 17, eleven rows in all from row 7.
    win_frame_row_attr(box, 17, 7, colour_error, 50, kFrameTop);
    for (int r = 8; r <= count + 13; ++r) win_frame_row_attr(box, 17, r, colour_error, 50, kFrameInner);
    win_frame_row_attr(box, 17, count + 14, colour_error, 50, kFrameBottom);
    win_shadow(box, 17, 7, 50, count + 8);
    centred(box, 19, 9, 46, msg(kMsgWarning));
    for (int i = 0; i < count; ++i) centred(box, 19, 11 + i, 46, msg(first + i));
    centred(box, 19, count + 12, 46, msg(kMsgPressKey));
    clear_legend(box);
    win_close(box);
    wait_any_key();
    win_close(window);
}

// Zero means no error and returns at once; 1 is write-protected, and any other value is told as a
// disk error.
void show_critical_error(uint8_t crit) {
    if (crit == 0) return;
    message_in_window(crit == 1 ? kMsgWriteProtected : kMsgDiskError, win_critical);
}

void message_in_window(int n, int window) {
    // Opened before the error box is drawn, so that it holds the screen without the box. The wait
    // has to come before the close, or the message would be gone before it was read.
    win_open(window);
    error_box_message(n);
    wait_any_key();
    win_close(window);
}

// ---- confirm ----------------------------------------------------------------

namespace {

constexpr int kConfirmLines = 3;
constexpr int kConfirmWidth = 44;
constexpr int kConfirmWidest = 70;
// A longer line could not be centred in the widest box.
constexpr int kConfirmLineMax = kConfirmWidest - 6;
constexpr int kTitleMessages[] = {0, kMsgWarning, kMsgFileExists, kMsgError};
// Help topics whose questions start on the left answer.
constexpr uint16_t kLeftFirstTopics[] = {3, 7, 9, 26, 355, 356};

// The lines are copies, cut to 64 characters, so the layout does not depend on the caller's
// buffers; the title still points at the message text.
struct ConfirmLayout {
    char lines[kConfirmLines][kConfirmLineMax + 1];
    int count;
    const char* title;  // nullptr without a title
    int x, w;
};

ConfirmLayout confirm_layout(const char* line1, const char* line2, const char* line3, int title_kind) {
    ConfirmLayout l{};
    int longest = 0;
    for (const char* line : {line1, line2, line3}) {
        // Lines left out close up: a first and a third line without a second give a count of 2 and
        // stand on neighbouring rows.
        if (!line || !line[0]) continue;
        std::snprintf(l.lines[l.count], sizeof l.lines[0], "%s", line);
        longest = std::max(longest, int(std::strlen(l.lines[l.count])));
        ++l.count;
    }
    // Up to 42 characters fit the usual 44 cells. A longest line of 43 gives a width of 49 and a
    // left edge at column 16, and one of 64 gives the widest box, 70 cells from column 5.
    l.w = longest > kConfirmWidth - 2 ? std::min(longest + 6, kConfirmWidest) : kConfirmWidth;
    l.x = 40 - l.w / 2;
    if (title_kind > 0 && title_kind < int(std::size(kTitleMessages))) l.title = msg(kTitleMessages[title_kind]);
    return l;
}

// A title takes its own row and a blank one below it. With a title and two lines, the title is on
// row 9, the lines on 11 and 12 and the answers on 14, in a box ten rows high.
void draw_confirm(int n, const ConfirmLayout& l, uint8_t attr, bool left, const char* right_label) {
    const int title_rows = l.title ? 2 : 0;
    win_open(n);
    box_plain(n, l.x, 7, l.w, l.count + 6 + title_rows, attr);
    if (l.title) centred(n, l.x + 1, 9, l.w - 2, l.title);
    for (int i = 0; i < l.count; ++i) centred_attr(n, l.x + 1, 9 + title_rows + i, l.w - 2, attr, l.lines[i]);
    const int row = 7 + l.count + 3 + title_rows;
    answer_pair(n, l.x, l.w, row, attr, msg(kMsgLeftAnswer), right_label, left ? 0 : 1);
    show_legend(n, legend_two_answers, shift_move);
    win_close(n);
}

// Carries what the redraw callback needs through its untyped context pointer. It borrows the
// layout from confirm's stack, so it must not outlive that call.
struct ConfirmDrawing {
    int n;
    const ConfirmLayout* layout;
    uint8_t attr;
};

void draw_confirm_answer(int answer, const void* context) {
    const ConfirmDrawing& d = *static_cast<const ConfirmDrawing*>(context);
    draw_confirm(d.n, *d.layout, d.attr, answer == 0, msg(kMsgRightAnswer));
}

}  // namespace

void answer_button(int n, int x, int y, int width, uint8_t attr, const char* label, bool current, bool hot_marked) {
    char bracketed[40];
    std::snprintf(bracketed, sizeof bracketed, "[ %s ]", label);
    char line[81];
    center_text(bracketed, line, std::clamp(width, 0, 80));
    win_text_attr(n, x, y, attr, line);
    if (!line[0]) return;
    // The centred line starts with padding, so the leading spaces are counted to find the opening
    // bracket. The label begins two cells after it, past the bracket and a space.
    const int start = x + int(std::strspn(line, " "));
    const HotKey hot = hot_key(label);
    if (hot_marked && label[0]) win_put_cell(n, start + 2 + hot.pos, y, attr, uint8_t(label[hot.pos]));
    // The highlight comes after the hot letter, because that cell is written in attr and would
    // otherwise break the field colour.
    if (current) win_attr_run(n, start, y, colour_field, int(std::strlen(bracketed)));
}

// For a box 44 wide from column 18, the left answer gets columns 19 to 38 and the right one 40 to
// 59.
void answer_pair(int n, int x, int w, int y, uint8_t attr, const char* left, const char* right, int answer) {
    answer_button(n, x + 1, y, w / 2 - 2, attr, left, answer == 0);
    answer_button(n, x + w / 2, y, w / 2 - 2, attr, right, answer == 1);
}

int confirm(int window, uint8_t attr, const char* line1, const char* line2, const char* line3, int title_kind,
            int first) {
    if (window < 0 || window + 1 >= kWindowCount) return 0;
    const ConfirmLayout layout = confirm_layout(line1, line2, line3, title_kind);
    const bool left_first = std::find(std::begin(kLeftFirstTopics), std::end(kLeftFirstTopics), g_keys.help_topic) !=
                            std::end(kLeftFirstTopics);
    // Any value of first other than 0 or 1 leaves the choice to the help topic: left for the
    // listed topics, right for the rest.
    int answer = first == 0 || first == 1 ? first : left_first ? 0 : 1;
    const ConfirmDrawing drawing{window + 1, &layout, attr};
    const TwoAnswers box{kMsgLeftAnswer, kMsgRightAnswer, true, true, draw_confirm_answer, &drawing};

    win_open(window);
    const AnswerEnd end = ask_two_answers(box, answer);
    if (end == answer_escape) {
        win_discard(window);
        return 0;
    }
    // Leaving through the menu counts as the right answer, but unlike Esc it still goes through
    // the final redraw.
    if (end == answer_menu) answer = 1;
    const bool left = answer == 0;
    // Drawn once more with the settled answer, the right button now labelled with kMsgNo. After
    // the right answer this is the picture that stays, since the saved screen is discarded.
    draw_confirm(window + 1, layout, attr, left, msg(kMsgNo));
    if (left)
        win_close(window);
    else
        win_discard(window);
    return left ? 1 : 0;
}

}  // namespace vrd
