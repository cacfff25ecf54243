/*
 * Asks whether the screen is to have custom colours or monochrome and, for custom ones, edits a
 * set of attribute bytes while a preview shows the result. The answer is stored in
 * g_settings.colour_mode before anything is redrawn, because the preview reads it. The editor is a
 * form whose keys change g_settings.custom_colours in place; after each change the set is applied
 * and the windows are painted again. Leaving the editor with CMD_MENU brings the question back,
 * while any other end leaves the dialog. A monochrome display gets an error box instead of the
 * question.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/settings.h"
#include "setup/setup.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kMsgSelectMode = 624;
constexpr int kMsgCustom = 625;
constexpr int kMsgMonochrome = 626;
constexpr int kMsgEditorTitle = 627;
constexpr int kMsgFirstLabel = 628;  // screen, edit, field, bar, menu, error, window, help
constexpr int kMsgUnreadable = 756;  // after the label of a colour whose text cannot be seen
constexpr int kErrorTextWidth = 48;
constexpr int kItems = 8;
// The message naming each background colour 0 to 7.
constexpr int kBackgroundNames[8] = {636, 637, 640, 641, 642, 639, 638, 643};
// These two entries follow the eight listed items and have no row of their own. Alt-F7 to Alt-F10
// step them whichever row is current.
constexpr int kMark = 8, kShadow = 9;  // in the custom set

// ---- Preview --------------------------------------------------------------

// The screen in the colours being edited: the base screen (window 0)
// recoloured, and while the editor runs the open setup menu and the mode
// box over it in window 61, on which the editor is composed.
void draw_mode_box(int n, int choice);

// Only the second byte of each cell, its attribute, is rewritten, so the text on the base screen
// stays. Rows 0 and 24 are painted over afterwards in the bar colour. The colour variables must
// already hold the new set when this is called.
void redraw_preview(int choice) {
    uint8_t* base = win_buffer(win_base);
    if (!base) return;
    for (int cell = 0; cell < 80 * 25; ++cell) base[2 * cell + 1] = colour_screen;
    for (int x = 0; x < 80; ++x) {
        base[2 * x + 1] = colour_bar;
        base[2 * (24 * 80 + x) + 1] = colour_bar;
    }
    // colour_editor keeps the mode window open while it runs, and only then is there a box to
    // rebuild. After the answer monochrome, colour_mode is already 1 and the base screen alone is
    // recoloured.
    if (g_settings.colour_mode == 1 || !win_is_open(win_colour_mode)) return;
    win_copy(win_colour_mode, win_base);
    if (g_setup_hooks.draw_setup_menu) g_setup_hooks.draw_setup_menu(win_colour_mode);
    draw_mode_box(win_colour_mode, choice);
}

// ---- The colour mode box --------------------------------------------------

void bracketed(int n, int x, int y, int message, bool current) {
    char text[40];
    std::snprintf(text, sizeof text, "[ %s ]", msg(message));
    win_text(n, x, y, text);
    const HotKey hot = hot_key(msg(message));
    // The label begins after "[ ", hence the 2 added to the letter's index. An empty message has
    // no letter to mark.
    if (msg(message)[0]) win_put_cell(n, x + 2 + hot.pos, y, colour_window, uint8_t(msg(message)[hot.pos]));
    // This comes last so that the highlight covers the hot letter too.
    if (current) win_attr_run(n, x, y, colour_field, int(std::strlen(text)));
}

void draw_mode_box(int n, int choice) {
    box_plain(n, 20, 4, 42, 7, colour_window);
    char line[44];
    center_text(msg(kMsgSelectMode), line, 40);
    win_text(n, 21, 6, line);
    bracketed(n, 24, 8, kMsgCustom, choice == 0);
    // The brackets and blanks add 4 to the label, which makes the second answer end at column 59
    // in any language. A label of 10 letters gives 14, so it starts at column 46.
    const int right = int(std::strlen(msg(kMsgMonochrome))) + 4;
    bracketed(n, 60 - right, 8, kMsgMonochrome, choice == 1);
    show_legend(n, legend_two_answers, shift_move);
}

void show_mode_box(int choice, const void*) {
    // The help page depends on the answer under the cursor, so it is set at each drawing.
    g_keys.help_chapter = choice == 1 ? 141 : 1410;
    g_keys.help_topic = choice == 1 ? 388 : 1000;
    win_open(win_colour_mode);
    draw_mode_box(win_colour_mode, choice);
    win_close(win_colour_mode);
}

// ---- The monochrome display's error box -----------------------------------

void monochrome_error() {
    const int n = win_colour_mode;
    beep(2);
    win_open(win_mono_error_save);
    win_open(n);
    box_plain(n, 20, 8, 40, 10, colour_error);
    win_text(n, 20, 10, "\xBA               Error !!               \xBA");
    win_text(n, 20, 12, "\xBA          Can not Setup Color.        \xBA");
    win_text(n, 20, 13, "\xBA    This Display is Monochrome CRT.   \xBA");
    win_text(n, 20, 15, "\xBA            Press any key.            \xBA");
    draw_legend(n, "", "");
    win_close(n);
    wait_any_key();
    win_close(win_mono_error_save);
    // The caller's state ends up as if monochrome had been chosen in setup_colours: mode 1 and
    // CMD_ESC.
    g_keys.cmd = CMD_ESC;
    g_settings.colour_mode = 1;
}

// ---- The colour editor ----------------------------------------------------

struct Editor {
    ColourEditorBox box;
    int longest;       // label
    int longest_name;  // colour name
    int mode_choice;
    PickList* at;
};

// The set is applied first, since redraw_preview paints from the colour variables and not from the
// custom set.
void changed(const Editor& e) {
    colours_apply_custom();
    redraw_preview(e.mode_choice);
}

// Bits 4 to 6 hold the background: 0x1F gives index 1, message 637. Bit 7 is dropped, so the index
// stays within the table.
int background_name(uint8_t attr) { return kBackgroundNames[(attr >> 4) & 7]; }

void draw_editor(const Form& form, const PickList& at) {
    const Editor& e = *static_cast<const Editor*>(form.context);
    const int n = win_colour_editor;
    const int x0 = e.box.x, w = e.box.width;
    win_open(n);
    // The box is laid over a copy of the mode window, which redraw_preview has to have brought up
    // to date before this.
    win_copy(n, win_colour_mode);
    win_frame_row_attr(n, x0, 4, colour_window, w, kFrameTop);
    win_frame_row_attr(n, x0, 5, colour_window, w, kFrameInner);
    char title[37], line[80];
    std::snprintf(title, sizeof title, "%s", msg(kMsgEditorTitle));
    center_text(title, line, w - 2);
    win_text(n, x0 + 1, 5, line);
    win_frame_row_attr(n, x0, 6, colour_window, w, kFrameTitle);
    for (int y = 7; y <= 14; ++y) win_frame_row_attr(n, x0, y, colour_window, w, kFrameInner);
    win_frame_row_attr(n, x0, 15, colour_window, w, kFrameBottom);
    win_shadow(n, x0, 4, w, 12);
    for (int i = 0; i < kItems; ++i) {
        const int y = 7 + i;
        const char* label = msg(kMsgFirstLabel + i);
        win_text(n, x0 + 2, y, label);
        win_text(n, 53, y, ":");
        const HotKey hot = hot_key(label);
        if (label[0]) win_put_cell(n, x0 + 2 + hot.pos, y, colour_window, uint8_t(label[hot.pos]));
        if (i == at.row) win_attr_run(n, x0 + 2, y, colour_field, e.longest);
        const uint8_t attr = g_settings.custom_colours[i];
        char name[24];
        // Padding to the longest name gives the samples one common width, and each is shown in the
        // very colour it describes.
        std::snprintf(name, sizeof name, "%-*s", e.longest_name, msg(background_name(attr)));
        win_text_attr(n, 55, y, attr, name);
    }
    show_legend(n, legend_colour_editor, shift_background);
    win_close(n);
}

uint8_t& item_colour(int row) { return g_settings.custom_colours[row]; }

// F2 and Shift-F2: the background, which never blinks.
void step_background(const Form& form, int row, int16_t cmd) {
    uint8_t& c = item_colour(row);
    // The foreground bits stay as they are and the background wraps: 0x70 plus 16 gives 0x00, and
    // 0x07 minus 16 gives 0x77. Masking with 0x7F keeps bit 7 clear.
    c = uint8_t((c + (cmd == CMD_F2 ? 16 : -16)) & 0x7F);
    changed(*static_cast<const Editor*>(form.context));
}

// Steps the low four bits without a carry into the background: 0x1F plus 1 gives 0x10, and 0x10
// minus 1 gives 0x1F.
uint8_t plus_foreground(uint8_t c, int delta) { return uint8_t((c & 0xF0) | ((c + delta) & 0x0F)); }

// The keys of the editor besides F2, Shift-F2 and the moves: each changes
// the custom set, which the preview then shows.
void editor_key(const Form& form, int row) {
    Editor& e = *static_cast<Editor*>(form.context);
    uint8_t* set = g_settings.custom_colours;
    const uint16_t typed = upper_key(g_keys.key_char);
    // A hot letter moves the cursor without changing a colour. If two labels share a letter, the
    // upper one wins. The test against the blank also keeps an empty label, whose hot key is 0,
    // from matching.
    for (int i = 0; typed > ' ' && i < kItems; ++i) {
        if (uint16_t(uint8_t(hot_key(msg(kMsgFirstLabel + i)).ch)) != typed) continue;
        e.at->row = i;
        g_keys.cmd = CMD_NONE;
        return;
    }
    switch (g_keys.cmd) {
    case CMD_TAB: set[row] = plus_foreground(set[row], 1); break;
    case CMD_BACKTAB: set[row] = plus_foreground(set[row], -1); break;
    case CMD_ALT_F7: set[kMark] = uint8_t((set[kMark] + 1) & 0x0F); break;
    case CMD_ALT_F8: set[kMark] = uint8_t(set[kMark] + 16); break;
    case CMD_ALT_F9: set[kShadow] = uint8_t((set[kShadow] + 1) & 0x0F); break;
    case CMD_ALT_F10: set[kShadow] = uint8_t(set[kShadow] + 16); break;
    case CMD_F10: colours_default(); break;
    // Other commands keep their value for the form to handle, and nothing is redrawn.
    default: return;
    }
    g_keys.cmd = CMD_NONE;
    changed(e);
}

void next_item(PickList& at) { at.row = wrap_step(at.row, kItems, 1); }
void previous_item(PickList& at) { at.row = wrap_step(at.row, kItems, -1); }

constexpr PickMove kEditorMoves[] = {{CMD_DOWN, next_item}, {CMD_UP, previous_item}};

// Labels and help topics run on from their first numbers: row 7 has message 635 and topic 396.
// Message 636 is already a colour name, so a ninth item could not simply be appended.
constexpr FormRow item_row(int i) {
    FormRow r;
    r.label = kMsgFirstLabel + i;
    r.kind = row_choice;
    r.help_chapter = 1410;
    r.help_topic = uint16_t(389 + i);
    r.legend_set = legend_colour_editor;
    r.legend_variant = shift_background;
    r.choose = step_background;
    return r;
}

constexpr FormRow kEditorRows[kItems] = {item_row(0), item_row(1), item_row(2), item_row(3),
                                         item_row(4), item_row(5), item_row(6), item_row(7)};

// Names the colour whose text would be invisible, in the error box.
void show_unreadable(int item) {
    // Label and explanation together are cut at 48 characters.
    char text[kErrorTextWidth + 1];
    std::snprintf(text, sizeof text, "%s: %s", msg(kMsgFirstLabel + item), msg(kMsgUnreadable));
    win_open(win_unreadable_save);
    box_error(text);
    wait_any_key();
    win_close(win_unreadable_save);
}

int16_t colour_editor(int mode_choice) {
    // The window must be open before the first preview, or redraw_preview would stop at the base
    // screen.
    win_open(win_colour_mode);
    colours_apply_custom();
    redraw_preview(mode_choice);
    Editor e{};
    // The labels come from the language file, so the box is sized at each call and not by a
    // constant.
    for (int i = 0; i < kItems; ++i) e.longest = std::max(e.longest, int(std::strlen(msg(kMsgFirstLabel + i))));
    for (int m : kBackgroundNames) e.longest_name = std::max(e.longest_name, int(std::strlen(msg(m))));
    e.box = colour_editor_box(e.longest);
    e.mode_choice = mode_choice;
    PickList at{kItems, 0};
    e.at = &at;
    Form form{};
    form.rows = kEditorRows;
    form.window = win_colour_editor;
    form.draw = draw_editor;
    form.moves = kEditorMoves;
    form.key_read = editor_key;
    form.context = &e;
    // A set with invisible text is not left behind (the next start would
    // refuse it): the editor stays open on that colour. A program that is
    // ending keeps what there is.
    int16_t end = run_form(form, at);
    while (!g_keys.quit) {
        const int bad = unreadable_colour(g_settings.custom_colours);
        if (bad < 0) break;
        show_unreadable(bad);
        // The item number serves as the row too, so the form resumes on the colour that was named.
        at.row = bad;
        end = run_form(form, at);
    }
    win_discard(win_colour_mode);
    return end;
}

}  // namespace

// The right edge stays put and the box grows to the left: 26 letters give x 24 and width 45, 30
// give x 20 and width 49, both ending before column 69. Labels therefore always stop short of the
// colon at column 53. Shorter ones keep the smallest box.
ColourEditorBox colour_editor_box(int longest_label) {
    if (longest_label < 27) return {24, 45};
    return {50 - longest_label, longest_label + 19};
}

void setup_colours() {
    if (g_screen.monochrome) {
        monochrome_error();
        return;
    }
    Settings& s = g_settings;
    int choice = s.colour_mode == 1 ? 1 : 0;
    for (;;) {
        const TwoAnswers box{kMsgCustom, kMsgMonochrome, true, true, show_mode_box, nullptr};
        if (ask_two_answers(box, choice) != answer_given) return;
        // This has to precede the editor: with the old value 1 still in place, redraw_preview
        // would leave out the menu and the mode box.
        s.colour_mode = uint8_t(choice);
        if (choice == 1) {
            colours_mono();
            redraw_preview(choice);
            g_keys.cmd = CMD_ESC;
            return;
        }
        // CMD_MENU goes round again, with the question starting on the answer last given.
        if (colour_editor(choice) != CMD_MENU) return;
    }
}

}  // namespace vrd
