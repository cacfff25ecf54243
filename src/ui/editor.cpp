#include "ui/editor.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "text/language.h"
#include "ui/colour.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kLineWidest = 39;
constexpr int kTwoRowsWidest = 64;
constexpr int kRowCells = 32;
constexpr int kAutoMessage = 702;       // its first letter answers a type 14 field
constexpr int kToneCodeLetterAt = 4;    // "N" or "I" of a DCS code "D023N"

bool is_digit(uint16_t c) { return c >= '0' && c <= '9'; }
bool is_letter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_hex_letter(uint16_t c) { return c >= 'A' && c <= 'F'; }
bool is_printable(uint16_t c) { return c >= 32 && c <= 126; }
bool is_f2(int16_t cmd) { return cmd == CMD_F2 || cmd == CMD_SHIFT_F2; }

// The F2 key reports "<"; fields that take text must not take that one.
bool is_f2_char(uint16_t c) { return g_keys.cmd == CMD_F2 && c == '<'; }

bool is_file_name_char(uint16_t c) {
    static constexpr char kMarks[] = "@!#$%&'()-^_{}~";
    // strchr finds the terminator when asked for 0, so without the test a key with no character
    // would pass as part of a file name.
    return is_letter(c) || is_digit(c) || (c != 0 && std::strchr(kMarks, c) != nullptr);
}

// The Ctrl letters of type 13, taken only while Ctrl is held.
struct CtrlLetter {
    int16_t cmd;
    char letter;
};
constexpr CtrlLetter kCtrlLetters[] = {
    {CMD_CTRL_M, 'M'}, {CMD_CTRL_E, 'E'}, {CMD_CTRL_T, 'T'}, {CMD_CTRL_S, 'S'}, {CMD_CTRL_Y, 'Y'},
};

char ctrl_letter() {
    if (g_keys.modifier != mod_ctrl) return 0;
    const CtrlLetter* e = std::find_if(std::begin(kCtrlLetters), std::end(kCtrlLetters),
                                       [](const CtrlLetter& l) { return l.cmd == g_keys.cmd; });
    return e == std::end(kCtrlLetters) ? 0 : e->letter;
}

struct TypeRule {
    bool (*accepts)(uint16_t c);
    int result;  // 2: the edit starts on the old text
};

// Indexed by the type number, so the position of a row is its type. The rules look at the
// character, and some also at the command, the modifier or g_f2_chooses.
constexpr TypeRule kTypeRules[] = {
    {[](uint16_t c) { return is_digit(c) || c == '.' || c == ' '; }, 1},                // 0
    {[](uint16_t c) { return is_digit(c) || c == ' '; }, 1},                            // 1
    {[](uint16_t c) {
         return is_digit(c) || (c >= 'A' && c <= 'D') || c == '#' || c == '*' || (c == ' ' && !g_f2_chooses);
     }, 1},                                                                             // 2
    {[](uint16_t c) { return is_printable(c) && !is_f2_char(c); }, 1},                  // 3
    {is_file_name_char, 1},                                                             // 4
    {is_printable, 2},  // 5: paths are native here, so "/" is a separator
    {[](uint16_t c) { return (c >= '1' && c <= '9') || c == 'D' || c == ' '; }, 1},     // 6
    {is_file_name_char, 1},                                                             // 7
    {[](uint16_t c) { return is_printable(c) && !is_f2_char(c); }, 1},                  // 8
    {is_digit, 1},                                                                      // 9
    {[](uint16_t c) { return is_digit(c) || is_hex_letter(c); }, 1},                    // 10
    {[](uint16_t c) { return is_letter(c) || c == '$'; }, 1},                           // 11
    {[](uint16_t c) { return is_digit(c) || c == ' ' || is_hex_letter(c); }, 1},        // 12
    {[](uint16_t c) { return is_digit(c) || ctrl_letter() != 0; }, 1},                  // 13
    {is_digit, 1},                                                                      // 14
};
constexpr int kTypeCount = int(std::size(kTypeRules));

// Types in which F2 and Shift-F2 may start an edit (as Space).
bool f2_may_start(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 6 || type == 8; }

// The state of one edit. Between passes pos is at most len and len at most width. The text needs
// width + 1 bytes, because a zero is kept at text[width], and the undo copy has the same extent.
struct Edit {
    int x, y, width, type;
    bool two_rows;
    char* text;
    uint8_t idle;  // the field's attribute while it is not being edited
    int pos = 0;
    int len = 0;
    bool insert = false;
    bool ctrl_entry = false;
    char saved[kTwoRowsWidest + 1] = {};
    int saved_len = 0;
};

void cell_of(const Edit& e, int p, int& cx, int& cy) {
    const bool second = e.two_rows && p >= kRowCells;
    cx = e.x + (second ? p - kRowCells : p);
    cy = e.y + (second ? 1 : 0);
}

void put(const Edit& e, int p, uint8_t attr, char c) {
    int cx, cy;
    cell_of(e, p, cx, cy);
    const char cell[2] = {c ? c : ' ', 0};
    win_text_attr(kEditorWindow, cx, cy, attr, cell);
}

// The field at rest: blanks and text in the idle attribute (the second row
// of a two-row field in the window colour).
void draw_idle(const Edit& e) {
    for (int p = 0; p < e.width; ++p) {
        const uint8_t attr = e.two_rows && p >= kRowCells ? colour_window : e.idle;
        put(e, p, attr, p < e.len ? e.text[p] : ' ');
    }
}

// While editing: the text in the edit colour, the rest of the field blank
// (a two-row field wholly in the edit colour).
void draw_editing(const Edit& e) {
    for (int p = 0; p < e.width; ++p) {
        if (p < e.len)
            put(e, p, colour_edit, e.text[p]);
        else
            put(e, p, e.two_rows ? colour_edit : e.idle, ' ');
    }
}

void cursor_to(const Edit& e, int p) {
    int cx, cy;
    cell_of(e, p, cx, cy);
    cur_goto(cx, cy);
}

constexpr int kNotForField = -1;
constexpr int kAnswered = 0;

bool is_auto_letter() {
    const uint16_t c = upper_key(g_keys.key_char);
    const uint16_t first = upper_key(uint8_t(msg(kAutoMessage)[0]));
    return c != 0 && c == first;
}

// What the first key does: not for this field, the one-letter answer of
// type 14, or an edit on a cleared field (1) or on the old text (2).
int first_key(Edit& e) {
    Keys& k = g_keys;
    const bool f2 = is_f2(k.cmd);
    if (f2 && !f2_may_start(e.type)) return kNotForField;
    if (e.type == field_decimal && k.help_chapter != 128 && k.help_chapter != 126 && f2) return kNotForField;
    if (e.type == field_auto && is_auto_letter()) {
        k.cmd = CMD_ENTER;
        return kAnswered;
    }
    if (k.cmd == CMD_POINT && e.type == field_whole) return kNotForField;
    if (g_f2_chooses && f2) return kNotForField;
    e.ctrl_entry = e.type == field_ctrl && k.modifier == mod_ctrl;
    int start = field_chars_accepted(e.type);
    // These keys work on the text that is there, so they start on it even where a character would
    // clear the field: a digit in a type 1 field begins a new value, while Ins keeps the old one.
    if ((e.type == field_path && k.cmd == CMD_RIGHT) || k.cmd == CMD_INS || k.cmd == CMD_DEL ||
        k.cmd == CMD_CTRL_F1)
        start = 2;
    // A refused key comes back as 0, which would read as kAnswered here, so it is turned into
    // kNotForField.
    return start == 0 ? kNotForField : start;
}

bool holds_point(const Edit& e) { return std::find(e.text, e.text + e.width, '.') != e.text + e.width; }

// The character a key that field_chars_accepted takes puts into the text.
char accepted_char() {
    const char letter = ctrl_letter();
    return letter ? letter : char(g_keys.key_char);
}

struct Stored {
    char c = 0;               // 0: nothing is stored
    bool clears_rest = false; // a decimal point clears what follows it
};

// The storing rules of the line editor, in their order.
Stored stored_char(const Edit& e) {
    const Keys& k = g_keys;
    const uint16_t c = k.key_char;
    const int type = e.type;
    const bool dcs = e.text[0] == 'D';
    if (is_digit(c)) {
        // In a DCS code the digits are octal and the fifth place belongs to the letter: in D023N a
        // 7 is stored at position 2, an 8 is not, and position 4 takes no digit. At position 0 a
        // digit may replace the D.
        if (type != field_tone || !dcs || e.pos == 0) return {char(c)};
        if (e.pos == kToneCodeLetterAt) return {};
        return {c <= '7' ? char(c) : char(0)};
    }
    if (c == ' ' && (type == field_whole || type == field_decimal || type == field_tone)) return {' '};
    // In a decimal field holding 145500, a point at position 3 leaves "145." and clears the rest;
    // if the field already has a point, the key stores nothing. A path keeps what follows its
    // point.
    if (c == '.' && e.pos > 0) {
        if (type == field_text) return {'.', true};
        if (type == field_path) return {'.'};
        if (type == field_decimal || type == field_text_point || (type == field_tone && !dcs))
            return holds_point(e) ? Stored{} : Stored{'.', true};
    }
    if (type == field_dtmf) {
        // The letters come from the commands and not the characters, which relies on CMD_KEY_A to
        // CMD_KEY_D having consecutive values.
        if (k.cmd >= CMD_KEY_A && k.cmd <= CMD_KEY_D) return {char('A' + (k.cmd - CMD_KEY_A))};
        if (c == '#' || c == '*') return {char(c)};
        if (c == ' ' && !g_f2_chooses) return {' '};
        return {};
    }
    if (type == field_tone) {
        if (c == 'D' && e.pos == 0) return {'D'};
        if ((c == 'N' || c == 'I') && e.pos == kToneCodeLetterAt && dcs) return {char(c)};
        return {};
    }
    const bool plain_type = type == field_text || type == field_file || type == field_path ||
                            (type >= field_file_name && type < kTypeCount);
    if (plain_type && field_chars_accepted(type)) return {accepted_char()};
    return {};
}

// The two-row field stores whatever its type accepts.
Stored stored_char_plain(int type) {
    if (!field_chars_accepted(type)) return {};
    const char c = accepted_char();
    // Types past the table accept every key, so control codes such as backspace, 8, are kept out
    // of the text here.
    return {uint8_t(c) >= 32 ? c : char(0)};
}

void delete_at(Edit& e, int p) {
    // The move takes the zero at text[width] along, which fills the last cell. The position has to
    // be below len, or len would no longer match the text.
    std::memmove(e.text + p, e.text + p + 1, size_t(e.width - p));
    --e.len;
}

void clear_text(Edit& e) {
    std::memset(e.text, 0, size_t(e.width) + 1);
    e.len = 0;
}

bool leaves(int16_t cmd) { return cmd == CMD_ESC || cmd == CMD_CTRL_F10 || cmd == CMD_ENTER || cmd == CMD_MENU; }

int16_t leave(Edit& e) {
    int result = e.len;
    // Ctrl-F10 takes the whole edit back from the undo copy. The other leaving keys, Esc among
    // them, keep the edited text in the buffer.
    if (g_keys.cmd == CMD_CTRL_F10) {
        std::memcpy(e.text, e.saved, size_t(e.width) + 1);
        e.len = e.saved_len;
        result = e.saved_len;
    }
    if (e.type == field_file || e.type == field_path) {
        win_open(kEditorWindow);
        draw_idle(e);
        win_close(kEditorWindow);
    }
    cur_hide();
    return int16_t(result);
}

// Steps 4 to 6 of a pass: cursor movement, deletion, insert mode.
void move_or_delete(Edit& e) {
    // The cursor may stand one place past the last character, where typing appends. Moving and
    // deleting end insert mode, so the gap step later in the same pass does not run for them.
    const Keys& k = g_keys;
    if (k.cmd == CMD_LEFT || k.cmd == CMD_RIGHT) {
        if (k.cmd == CMD_LEFT && e.pos > 0) --e.pos;
        if (k.cmd == CMD_RIGHT && e.pos < e.len) ++e.pos;
        e.insert = false;
    } else if (k.cmd == CMD_DEL) {
        if (e.pos < e.len) delete_at(e, e.pos);
        e.insert = false;
    } else if (k.key_char == 8) {
        if (e.pos > 0) {
            --e.pos;
            delete_at(e, e.pos);
        }
        e.insert = false;
    } else if (k.cmd == CMD_INS) {
        e.insert = !e.insert;
    }
}

void show_editing(Edit& e) {
    // While Ctrl is still held in a Ctrl entry, the field is not redrawn and the cursor stays at
    // its start, so the letters do not appear.
    const bool hidden = e.type == field_ctrl && e.ctrl_entry && g_keys.modifier == mod_ctrl;
    if (hidden) {
        cur_goto(e.x, e.y);
    } else {
        win_open(kEditorWindow);
        draw_editing(e);
        win_close(kEditorWindow);
        cursor_to(e, e.pos);
    }
    if (!e.insert) {
        cur_block();
    } else if (e.len >= e.width) {
        e.insert = false;
        beep(1);
        cur_block();
    } else {
        cur_restore_shape();
    }
}

int16_t run_editor(Edit& e) {
    Keys& k = g_keys;
    e.len = text_length_upto(e.width, e.text);
    cursor_to(e, 0);
    win_open(kEditorWindow);
    draw_idle(e);
    win_close(kEditorWindow);
    cursor_to(e, 0);
    cur_block();
    read_command();
    cur_hide();

    const int start = first_key(e);
    if (start == kNotForField) return -1;
    if (start == kAnswered) return 1;

    // The undo copy, then a text that ends within the field.
    std::memcpy(e.saved, e.text, size_t(e.width) + 1);
    e.saved[e.width] = 0;
    e.saved_len = e.len;
    if (start == 1)
        clear_text(e);
    else
        std::memset(e.text + e.len, 0, size_t(e.width - e.len) + 1);
    win_open(kEditorWindow);
    draw_editing(e);
    redraw_legend(kEditorWindow);
    win_close(kEditorWindow);
    cursor_to(e, 0);
    cur_block();
    e.pos = 0;

    for (;;) {
        cur_hide();
        // The text was made from an image that an undo or redo replaced:
        // it is dropped, and the screen draws the field from the image.
        if (k.image_replaced) {
            std::memcpy(e.text, e.saved, size_t(e.width) + 1);
            e.len = e.saved_len;
            return -1;
        }
        if (e.type == field_ctrl && e.ctrl_entry && k.modifier != mod_ctrl) {
            clear_text(e);
            e.pos = 0;
            e.ctrl_entry = false;
        }
        if (leaves(k.cmd)) return leave(e);
        if ((k.cmd == CMD_F9 && e.type == field_file) || (k.cmd == CMD_F2 && k.key_char != ' ' && e.type == field_tone))
            return int16_t(e.pos);

        move_or_delete(e);

        bool gap = false;
        if (e.insert) {
            if (e.pos >= e.len || e.len >= e.width) {
                beep(1);
                e.insert = false;
                cur_block();
                read_command();
                continue;
            }
            std::memmove(e.text + e.pos + 1, e.text + e.pos, size_t(e.width - 1 - e.pos));
            e.text[e.pos] = 0;
            ++e.len;
            gap = true;
        }

        const Stored s = e.pos < e.width ? (e.two_rows ? stored_char_plain(e.type) : stored_char(e)) : Stored{};
        if (s.c) {
            e.text[e.pos++] = s.c;
            if (s.clears_rest) {
                std::memset(e.text + e.pos, 0, size_t(e.width - e.pos) + 1);
                e.len = e.pos;
            }
        } else if (gap) {
            std::memmove(e.text + e.pos, e.text + e.pos + 1, size_t(e.width - e.pos));
            --e.len;
        }
        if (e.pos > e.len) e.len = e.pos;

        show_editing(e);
        read_command();
    }
}

int16_t edit(int x, int y, uint8_t attr, int width, int type, char* text, bool two_rows) {
    if (!text) return -1;
    Edit e{};
    e.x = x;
    e.y = y;
    e.width = std::clamp(width, 0, two_rows ? kTwoRowsWidest : kLineWidest);
    e.type = type;
    e.two_rows = two_rows;
    e.text = text;
    // The field's background with the field colour's background as its text.
    e.idle = uint8_t((attr & 0xF0) + (colour_field >> 4));
    // Directory names on this system are case-sensitive.
    const uint8_t was = g_keys.keep_case;
    // Set before the first key is read and put back after the last, so that the setting holds for
    // this field alone.
    g_keys.keep_case = type == field_path ? 1 : 0;
    const int16_t result = run_editor(e);
    g_keys.keep_case = was;
    return result;
}

}  // namespace

// Judges g_keys.key_char as it now stands. A negative type takes nothing, and a type past the
// table takes any key with result 1.
int field_chars_accepted(int type) {
    if (type < 0) return 0;
    if (type >= kTypeCount) return 1;
    const TypeRule& r = kTypeRules[type];
    return r.accepts(g_keys.key_char) ? r.result : 0;
}

// The buffer needs width + 1 bytes, with the width cut to 39. A result of -1 means a null text or
// a first key that was not for the field; after an edit, g_keys.cmd tells which key ended it.
int16_t edit_line(int x, int y, uint8_t attr, int width, int type, char* text) {
    return edit(x, y, attr, width, type, text, false);
}

int16_t edit_two_rows(int x, int y, uint8_t attr, int width, int type, char* text) {
    return edit(x, y, attr, width, type, text, true);
}

}  // namespace vrd
