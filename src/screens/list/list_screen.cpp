#include "screens/list/list_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "output/memory_map/memory_map.h"
#include "radio/frequency.h"
#include "screens/list/channel_detail.h"
#include "screens/list/group_dialog.h"
#include "screens/list/list_cells.h"
#include "screens/list/list_operations.h"
#include "screens/tone_box/tone_box.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/form.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/pick_list.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kNumberWindow = win_list_numbers;
constexpr int kFirstListRow = 7;
constexpr int kListRows = 16;
constexpr int kLastRow = kListRows - 1;
constexpr int kLastChannel = kMaxChannels - 1;
// Counted from 0: the last page starts at index 234 and ends at index 249.
constexpr int kLastFirstShown = kMaxChannels - kListRows;  // 234
constexpr int kColumns = 9;
constexpr int kLastColumn = kColumns - 1;
constexpr int kFirstChoiceColumn = 5;
constexpr int kMarkX = 2;
constexpr int kNumberX = 7;
constexpr int kNumberRight = 10;
constexpr int kRowTextX = 11;

// The nine columns: where the cell stands, the channel field it shows, its
// help topic; a text cell's editor width and field type, a choice cell's
// text as the row shows it and its blank width on an empty row.
struct Column {
    int x;
    int field;
    uint16_t topic;
    int width;
    int type;
    const char* choice_format;
    int blank_width;
};

// The order is part of the logic: columns 2 and 3 are tested by number as the tone cells, columns
// from kFirstChoiceColumn on are choice cells, and store_cell is given the column index, not the
// field. Moving an entry means changing those places too.
constexpr Column kColumnTable[kColumns] = {
    {11, cell_rx_freq, 260, 9, field_decimal, nullptr, 0},
    {23, cell_tx_freq, 261, 9, field_decimal, nullptr, 0},
    {33, cell_rx_tone, 262, 5, field_tone, nullptr, 0},
    {39, cell_tx_tone, 263, 5, field_tone, nullptr, 0},
    {45, cell_name, 264, 10, field_text, nullptr, 0},
    {56, cell_flag_bit2, 268, 0, 0, "%-4s", 4},
    {61, cell_flag_bit0, 269, 0, 0, " %s", 2},
    {65, cell_bitmap, 270, 0, 0, "%3s", 3},
    {69, cell_six_state, 265, 0, 0, "%s", 10},
};

struct Title {
    int x;
    uint16_t message;
};

// Column titles of rows 5 and 6.
constexpr Title kGroupTitles[] = {{7, 718}, {45, 718}, {15, 19}, {35, 239}, {69, 28}};
constexpr Title kColumnTitles[] = {{7, 18},  {11, 20}, {23, 21}, {33, 22}, {39, 23}, {45, 24},
                                   {56, 30}, {61, 26}, {65, 27}, {69, 29}};

// The codes with which a choice cell hands the key back to the main cycle.
struct CodeRange {
    int16_t low, high;
};
// leaves_choice compares code values, so each pair needs its lower code first; a pair the other
// way round would match nothing.
constexpr CodeRange kChoiceLeaves[] = {
    {CMD_ESC, CMD_ESC},           {CMD_MENU, CMD_MENU},          {CMD_F7, CMD_F12},
    {CMD_UP, CMD_END},            {CMD_SHIFT_F10, CMD_SHIFT_F8}, {CMD_SHIFT_F6, CMD_SHIFT_F3},
};

uint8_t group() { return g_edit.group_index; }
uint8_t channel() { return g_edit.channel_index; }
int first_shown() { return g_edit.channel_index - g_edit.list_row; }
int cursor_y() { return kFirstListRow + g_edit.list_row; }
const Column& current_column() { return kColumnTable[g_edit.list_column]; }
uint16_t record_at(uint8_t c) { return channel_record_offset(g_image, group(), c); }

// ---- What a key reuses from the keys before

// The row text of each channel record, with the record and bitmap bit it
// was made from: a row is formatted again only when its record changed.
// The record is kept as formatting left it (it may write back a sub-value),
// so that a record found equal needs no formatting.
struct RowText {
    bool made = false;
    bool flag = false;
    uint8_t record[kChannelRecordSize];
    char text[kRowText + 1];
};

// One entry per record slot, not per channel number, so going to another group and back still
// finds the texts made before.
RowText g_row_texts[kMaxChannels];
unsigned g_row_texts_language = 0;

const char* row_text(uint16_t record_offset, char* blank) {
    if (record_offset == 0) {
        list_row_text_at(0, blank);
        return blank;
    }
    if (g_row_texts_language != language_version()) {
        for (RowText& t : g_row_texts) t.made = false;
        g_row_texts_language = language_version();
    }
    RowText& t = g_row_texts[(record_offset - kChannelTable) / kChannelRecordSize];
    const uint8_t* rec = g_image.bytes + record_offset;
    const bool flag = record_channel_flag(g_image, record_offset) != 0;
    if (!t.made || t.flag != flag || std::memcmp(t.record, rec, kChannelRecordSize) != 0) {
        list_row_text_at(record_offset, t.text);
        std::memcpy(t.record, rec, kChannelRecordSize);
        t.flag = flag;
        t.made = true;
    }
    return t.text;
}

// A position read from a state file may be anything: bring it back into
// the list's ranges, with the first channel shown at most 235.
void normalise_position() {
    EditState& e = g_edit;
    e.group_index = std::min<uint8_t>(e.group_index, kLastChannel);
    e.channel_index = std::min<uint8_t>(e.channel_index, kLastChannel);
    // The channel must be in range before this line, since it caps the row: a row greater than the
    // channel index would make the first channel shown negative.
    e.list_row = std::min<uint8_t>({e.list_row, uint8_t(kLastRow), e.channel_index});
    // Channel 249 on row 3 would start the page at 246; the row becomes 249 - 234 = 15 and the
    // page starts at 234.
    if (first_shown() > kLastFirstShown) e.list_row = uint8_t(e.channel_index - kLastFirstShown);
    e.list_column = std::min<uint8_t>(e.list_column, kLastColumn);
}

// The name shown is the current data file name up to its first "." within
// the first 12 characters, with ".DAT".
void normalise_file_name() {
    char* name = g_edit.data_file;
    // The terminator is forced first because the loop and strlen below rely on it.
    name[sizeof g_edit.data_file - 1] = 0;
    for (int i = 0; i < 12 && name[i]; ++i)
        if (name[i] == '.') {
            name[i] = 0;
            break;
        }
    // The size passed is the room left less the terminator that strncat adds. WORK.OLD becomes
    // WORK.DAT, and a second pass gives the same name, so both entry points may call this.
    std::strncat(name, ".DAT", sizeof g_edit.data_file - std::strlen(name) - 1);
}

void draw_header(int n) {
    char text[128];
    char name[40] = "";
    char band[40] = "";
    model_name(program_view(), name);
    band_text(program_view(), band);
    win_text(n, 3, 2, "                                             ");
    std::snprintf(text, sizeof text, "%s   %s", name, band);
    win_text(n, 3, 2, text);

    std::snprintf(text, sizeof text, "\xBA %s", msg(80));
    const int x = 62 - int(std::strlen(text));
    win_text(n, x, 2, text);
    win_text(n, x, 1, "\xCB");
    win_text(n, x, 3, "\xCA");
    win_text(n, 62, 2, "                 ");
    std::snprintf(text, sizeof text, " : %s", g_edit.data_file);
    win_text(n, 62, 2, text);

    std::snprintf(text, sizeof text, "%s : %-3d", msg(721), group() + 1);
    win_text(n, 3, 4, text);
    free_memory_text(g_image, text, sizeof text);
    win_text(n, 42, 4, text);
}

void draw_number(int n, int row, uint8_t attr) {
    // "%3d" by hand: the numbers are drawn on every key.
    char number[4] = "   ";
    // Numbers shown count from 1. Digits are filled from the right until the value is used up, so
    // first channel 9 and row 2 give 12 with one leading blank.
    int v = first_shown() + row + 1;
    for (int i = 2; i >= 0 && v > 0; --i, v /= 10) number[i] = char('0' + v % 10);
    win_text_attr(n, kNumberX, kFirstListRow + row, attr, number);
}

void draw_numbers(int n) {
    for (int r = 0; r < kListRows; ++r) draw_number(n, r, r == g_edit.list_row ? colour_field : colour_screen);
}

// Both bytes must match, as the same channel number occurs in other groups.
bool is_marked(uint16_t group_at, uint16_t channel_at, uint8_t g, uint8_t c) {
    return g_image.bytes[group_at] == g && g_image.bytes[channel_at] == c;
}

// record_offset is the channel's channel_record_offset.
void draw_row_at(int n, int row, uint8_t c, uint16_t record_offset) {
    const uint8_t g = group();
    char marks[5] = "    ";
    if (is_marked(kFirstMarkGroup, kFirstMarkChannel, g, c)) marks[0] = '*';
    // Each mark has its own place, so a channel carrying both shows two asterisks with a blank
    // between.
    if (is_marked(kSecondMarkGroup, kSecondMarkChannel, g, c)) marks[2] = '*';
    win_text_attr(n, kMarkX, kFirstListRow + row, colour_screen, marks);
    char blank[kRowText + 1];
    win_text_attr(n, kRowTextX, kFirstListRow + row, colour_screen, row_text(record_offset, blank));
}

void draw_row(int n, int row, uint8_t c) { draw_row_at(n, row, c, record_at(c)); }

void redraw_current_row() {
    win_open(win_list);
    draw_row(win_list, g_edit.list_row, channel());
    win_close(win_list);
}

// Legend set and variant for the current column and row.
void draw_legend_for_column(int n) {
    const uint8_t c = channel();
    const bool empty = row_is_empty(g_image, group(), c) != 0;
    int variant = shift_none;
    if (group_exists(g_image, group())) {
        variant = channel_at_or_above(g_image, group(), c) ? shift_group_edit : shift_copy_group;
    }
    if (!empty) variant = shift_list_edit;
    int set = legend_list_store;
    const int column = g_edit.list_column;
    if (column == 2) {
        set = empty ? legend_list_store : legend_list_store_tone;
    } else if (column == 3) {
        const uint16_t at = record_at(c);
        set = at && !frequency_unset(g_image.bytes + at + channel_tx_freq) ? legend_list_store_tone : legend_list_store;
    } else if (column >= kFirstChoiceColumn) {
        set = empty ? legend_list_move : legend_list_select;
    }
    show_legend(n, set, variant);
}

// What the header shows is made from these alone.
struct HeaderKey {
    uint8_t model = 0, band = 0, group = 0;
    bool no_h = false;
    int free = 0;
    unsigned language = 0;
    // Compared as a whole array, bytes behind the terminator included; a difference there costs
    // one needless drawing and nothing else.
    char file[sizeof g_edit.data_file] = {};

    bool operator==(const HeaderKey&) const = default;
};

HeaderKey header_key() {
    HeaderKey k;
    k.model = image_model_index(program_view());
    k.band = band_type(g_image);
    k.group = group();
    k.no_h = g_image.bit(kNoHBit);
    k.free = free_bytes(g_image);
    k.language = language_version();
    std::memcpy(k.file, g_edit.data_file, sizeof k.file);
    return k;
}

// The header rows as the last drawing in the loop left them: when the
// window holds them unchanged and the header's inputs are the same,
// drawing it again would change no cell.
constexpr int kHeaderFirstRow = 1;
// Rows 1 to 4, the rows draw_header writes, with 80 cells of two bytes each: 640 bytes.
constexpr int kHeaderBytes = 4 * 160;
struct HeaderDrawn {
    bool drawn = false;
    HeaderKey key;
    uint8_t cells[kHeaderBytes];
};

HeaderDrawn g_header;

void draw_header_if_changed(int n) {
    // Without an open window there are no cells to compare, so the header is drawn and nothing is
    // remembered.
    if (!win_is_open(n)) {
        draw_header(n);
        return;
    }
    const uint8_t* rows = win_buffer(n) + kHeaderFirstRow * 160;
    const HeaderKey key = header_key();
    // Both tests are needed: the key tells whether the inputs changed, the cells whether something
    // else has drawn over these rows since.
    if (g_header.drawn && g_header.key == key && std::memcmp(g_header.cells, rows, kHeaderBytes) == 0) return;
    draw_header(n);
    g_header.drawn = true;
    g_header.key = key;
    std::memcpy(g_header.cells, rows, kHeaderBytes);
}

void draw_header_and_legend() {
    win_open(win_list);
    draw_header_if_changed(win_list);
    draw_legend_for_column(win_list);
    win_close(win_list);
}

void advance_column() {
    // Wrapping also turns the key into CMD_DOWN, which run_list_screen then handles as a move, so
    // Enter runs on to the first cell of the next channel. On the last channel move_down does
    // nothing and only the column wraps.
    if (g_edit.list_column == kLastColumn) {
        g_edit.list_column = 0;
        g_keys.cmd = CMD_DOWN;
    } else {
        ++g_edit.list_column;
    }
}

bool own_frequency_set(int column) {
    // Column 2 asks for the receive frequency and any other value for the transmit one, so this is
    // meant for the tone columns only. A channel without a record counts as unset.
    const uint16_t at = record_at(channel());
    return at && !frequency_unset(g_image.bytes + at + (column == 2 ? channel_rx_freq : channel_tx_freq));
}

bool is_blank(const char* text) { return all_spaces(text, int(std::strlen(text))) == 1; }

// F2 in a tone cell picks the tone from the box; leaving the box without a
// choice stores nothing.
void choose_tone(char* text) {
    tone_box(text);
    // The key that closed the box must not reach run_list_screen, where it could count as a move
    // or a command; CMD_LETTER is in neither table there.
    if (g_keys.cmd != CMD_ENTER) {
        g_keys.cmd = CMD_LETTER;
        return;
    }
    store_cell(text, g_edit.list_column, group(), channel(), int(std::strlen(text)));
    advance_column();
}

void edit_text_cell() {
    const Column& col = current_column();
    const int column = g_edit.list_column;
    char text[kCellText];
    char before[kCellText];
    format_cell(col.field, group(), channel(), text);
    std::memcpy(before, text, sizeof before);
    const int16_t result = edit_line(col.x, cursor_y(), colour_screen, col.width, col.type, text);
    const int16_t cmd = g_keys.cmd;
    if (cmd == CMD_F2 && (column == 2 || column == 3)) {
        if (own_frequency_set(column)) choose_tone(text);
        return;
    }
    if (cmd != CMD_ENTER) return;
    if (result >= 0 && std::strcmp(text, before) != 0) {
        const bool creates = column <= 1 && !is_blank(text) && !channel_exists(g_image, group(), channel());
        if (creates && total_channels(g_image) >= kMaxChannels) {
            message_in_window(kMsgTooManyChannels, kWindowTooMany);
            return;
        }
        store_cell(text, column, group(), channel(), result);
    }
    advance_column();
}

bool leaves_choice(int16_t cmd) {
    return std::any_of(std::begin(kChoiceLeaves), std::end(kChoiceLeaves),
                       [cmd](const CodeRange& r) { return cmd >= r.low && cmd <= r.high; });
}

void draw_choice(int n, uint8_t attr) {
    const Column& col = current_column();
    char cell[kCellText];
    char shown[kCellText + 4];
    if (row_is_empty(g_image, group(), channel())) {
        std::snprintf(shown, sizeof shown, "%*s", col.blank_width, "");
    } else {
        format_cell(col.field, group(), channel(), cell);
        std::snprintf(shown, sizeof shown, col.choice_format, cell);
    }
    // Within the frame, whatever the length of the language's texts.
    const size_t room = size_t(79 - col.x);
    if (std::strlen(shown) > room) shown[room] = 0;
    win_text_attr(n, col.x, cursor_y(), attr, shown);
}

// The choice cells as form rows: F2 and Shift-F2 change the value of a
// row that is not empty, Enter moves on, the keys of the main cycle return
// to it, any other key is ignored.
Offer choice_offer(const Form&, int) { return row_is_empty(g_image, group(), channel()) ? offer_no : offer_yes; }

void choose_choice(const Form&, int row, int16_t cmd) {
    // Form rows count from 0: row 0 is column 5 and row 3 is column 8.
    step_choice_cell(row + kFirstChoiceColumn, group(), channel(), cmd);
}

FormRow choice_row(int column) {
    FormRow r;
    r.kind = row_choice;
    r.help_chapter = kListChapter;
    r.help_topic = kColumnTable[column].topic;
    r.offer = choice_offer;
    r.choose = choose_choice;
    return r;
}

// Indexed by list_column - kFirstChoiceColumn, so the entries must follow the column order without
// a gap.
const FormRow kChoiceRows[] = {choice_row(5), choice_row(6), choice_row(7), choice_row(8)};

void edit_choice_cell() {
    Form form;
    form.rows = kChoiceRows;
    form.window = win_list;
    for (;;) {
        win_open(win_list);
        draw_row(win_list, g_edit.list_row, channel());
        draw_choice(win_list, colour_field);
        draw_legend_for_column(win_list);
        win_close(win_list);
        const RowEnd end = run_form_row(form, g_edit.list_column - kFirstChoiceColumn);
        if (end == row_done) {
            advance_column();
            return;
        }
        if (end == row_key && leaves_choice(g_keys.cmd)) return;
    }
}

void edit_current_cell() {
    // Set before the editor runs, so that help called during the edit finds this column's topic.
    g_keys.help_topic = current_column().topic;
    g_keys.help_chapter = kListChapter;
    if (g_edit.list_column < kFirstChoiceColumn)
        edit_text_cell();
    else
        edit_choice_cell();
    // The main cycle has not moved the cursor yet, so this still draws the edited row and removes
    // the highlight of a choice cell.
    redraw_current_row();
}

// ---- Row and column movement

void redraw_numbers_and_rows() {
    win_open(win_list);
    draw_numbers(win_list);
    draw_list_rows(win_list, first_shown());
    win_close(win_list);
}

// One line up or down at the edge of the list: the number column scrolls
// and the rows are drawn again from the new first channel.
void scroll_numbers(bool down) {
    win_open(kNumberWindow);
    // The highlight comes off while the index is still the old one, because draw_number derives
    // the number from it; otherwise a highlighted number would scroll along.
    draw_number(kNumberWindow, g_edit.list_row, colour_screen);
    if (down)
        --g_edit.channel_index;
    else
        ++g_edit.channel_index;
    char number[12];
    // The number entering at the edge is the cursor's own: with 17 at the top, scrolling down
    // brings in 16.
    std::snprintf(number, sizeof number, "%3d", channel() + 1);
    const int last_y = kFirstListRow + kLastRow;
    if (down)
        win_scroll_down(kNumberWindow, kNumberX, kFirstListRow, kNumberRight, last_y, number);
    else
        win_scroll_up(kNumberWindow, kNumberX, kFirstListRow, kNumberRight, last_y, number);
    draw_number(kNumberWindow, g_edit.list_row, colour_field);
    win_close(kNumberWindow);
    redraw_list_rows(first_shown());
}

void step_cursor(int delta) {
    win_open(win_list);
    draw_number(win_list, g_edit.list_row, colour_screen);
    g_edit.channel_index = uint8_t(g_edit.channel_index + delta);
    g_edit.list_row = uint8_t(g_edit.list_row + delta);
    draw_number(win_list, g_edit.list_row, colour_field);
    win_close(win_list);
}

void move_up() {
    if (g_edit.list_row > 0)
        step_cursor(-1);
    else if (g_edit.channel_index > 0)
        scroll_numbers(true);
}

void move_down() {
    // No channel limit is needed in this branch: the page starts at 234 at most, so a cursor
    // before the last row is on a channel below 249.
    if (g_edit.list_row < kLastRow)
        step_cursor(1);
    else if (g_edit.channel_index < kLastChannel)
        scroll_numbers(false);
}

void set_position(int c, int row) {
    // Nothing is checked here: the caller keeps row within 0 to 15 and c - row within 0 to 234.
    g_edit.channel_index = uint8_t(c);
    g_edit.list_row = uint8_t(row);
    redraw_numbers_and_rows();
}

void page_up() {
    // A full page back needs 16 channels before the page: from first channel 16 it lands on 0,
    // while from 15 the cursor goes to channel 0 on row 0.
    if (first_shown() > kListRows - 1)
        set_position(channel() - kListRows, g_edit.list_row);
    else
        set_position(0, 0);
}

void page_down() {
    // Held in an int, as channel 245 plus 16 would wrap round in a byte.
    const int c = channel() + kListRows;
    // A page starting at 218 moves to 234 and keeps its cursor row; from 219 on the cursor goes to
    // the last channel on the last row.
    if (c - g_edit.list_row > kLastFirstShown)
        set_position(kLastChannel, kLastRow);
    else
        set_position(c, g_edit.list_row);
}

void go_home() { set_position(0, 0); }
void go_end() { set_position(kLastChannel, kLastRow); }
// Adding 8 modulo 9 steps back without a negative value: column 0 goes to 8.
void column_left() { g_edit.list_column = uint8_t((g_edit.list_column + kLastColumn) % kColumns); }
void column_right() { g_edit.list_column = uint8_t((g_edit.list_column + 1) % kColumns); }

// ---- Commands

void change_group(int step) {
    // kMaxGroups is added before the remainder, so stepping back from group 0 gives the last
    // group. Channel and row are kept, and the header follows in the next pass of the main cycle.
    g_edit.group_index = uint8_t((group() + step + kMaxGroups) % kMaxGroups);
    redraw_list_rows(first_shown());
}

void next_group() { change_group(1); }
void previous_group() { change_group(-1); }

constexpr KeyAction kMoves[] = {
    {CMD_UP, move_up},     {CMD_DOWN, move_down}, {CMD_PGUP, page_up},     {CMD_PGDN, page_down},
    {CMD_HOME, go_home},   {CMD_END, go_end},     {CMD_LEFT, column_left}, {CMD_RIGHT, column_right},
};

void refresh_rows() { redraw_list_rows(first_shown()); }

void open_group_dialog() {
    if (!group_exists(g_image, group())) return;
    group_dialog();
    refresh_rows();
}

void open_channel_detail() { channel_detail(); }

void group_record_view() {
    const uint16_t at = group_record_offset(g_image, group());
    if (!g_edit.memmap_option || !at) return;
    win_open(win_memory_map_save);
    record_map(at, 1);
    win_close(win_memory_map_save);
}

void channel_record_view() {
    const uint16_t at = channel_record_offset(g_image, group(), channel());
    if (!g_edit.memmap_option || !at) return;
    win_open(win_memory_map_save);
    record_map(at, 3);
    win_close(win_memory_map_save);
    refresh_rows();
}

// The list under the dialogs of the operations: its rows and the header
// with the free memory.
void operation_picture(int n) {
    draw_header(n);
    draw_list_rows(n, first_shown());
}

// The keys of the list screen's own commands and of the screens and
// operations it opens.
constexpr KeyAction kCommands[] = {
    {CMD_F7, next_group},
    {CMD_F8, previous_group},
    {CMD_F9, open_group_dialog},
    {CMD_F10, open_channel_detail},
    {CMD_F11, group_record_view},
    {CMD_F12, channel_record_view},
};

}  // namespace

void draw_visible_rows(int n) { draw_list_rows(n, first_shown()); }

void draw_list_legend(int n) { draw_legend_for_column(n); }

void draw_list_part(int n) {
    draw_header(n);
    draw_numbers(n);
    draw_list_rows(n, first_shown());
}

void run_list_command(int16_t cmd) {
    // The list operations are tried only for a key that the screen's own table does not hold.
    if (run_key_action(kCommands, cmd)) return;
    if (run_list_operation(cmd, operation_picture)) refresh_rows();
}

void draw_base_screen(int n) {
    // The frame must come before the header, which sets its joining characters into frame rows 1
    // and 3.
    win_frame_row_attr(n, 0, 1, colour_screen, 80, kFrameTop);
    win_frame_row_attr(n, 0, 2, colour_screen, 80, kFrameInner);
    win_frame_row_attr(n, 0, 3, colour_screen, 80, "\xCC\xCD\xB9");
    for (int r = 4; r <= 22; ++r) win_frame_row_attr(n, 0, r, colour_screen, 80, kFrameInner);
    win_frame_row_attr(n, 0, 23, colour_screen, 80, kFrameBottom);
    draw_header(n);
    for (const Title& t : kGroupTitles) win_text(n, t.x, 5, msg(t.message));
    char both[100];
    std::snprintf(both, sizeof both, "%s %s", msg(16), msg(17));
    win_text(n, 2, 6, both);
    for (const Title& t : kColumnTitles) win_text(n, t.x, 6, msg(t.message));
    draw_numbers(n);
    draw_legend(n, "", "");
}

void show_base_screen(void (*bar_line)(int n)) {
    normalise_file_name();
    normalise_position();
    win_open(win_base);
    draw_base_screen(win_base);
    bar_line(win_base);
    win_close(win_base);
}

void draw_list_rows(int n, int first) {
    clear_marks_not_counting(g_image);
    first = std::clamp(first, 0, kLastFirstShown);
    uint16_t records[kListRows];
    channel_record_offsets(g_image, group(), first, kListRows, records);
    for (int r = 0; r < kListRows; ++r) draw_row_at(n, r, uint8_t(first + r), records[r]);
}

void redraw_list_rows(int first) {
    win_open(win_list);
    draw_list_rows(win_list, first);
    win_close(win_list);
}

void run_list_screen() {
    normalise_file_name();
    normalise_position();
    win_open(win_list);
    draw_base_screen(win_list);
    draw_list_rows(win_list, first_shown());
    win_close(win_list);
    unsigned drawn = history_generation();
    while (!g_keys.quit) {
        // An undo or redo, here or on a screen opened from here, may have
        // changed any row: all are drawn again from the image.
        if (drawn != history_generation()) {
            drawn = history_generation();
            win_open(win_list);
            draw_header(win_list);
            draw_numbers(win_list);
            draw_list_rows(win_list, first_shown());
            win_close(win_list);
        }
        draw_header_and_legend();
        edit_current_cell();
        const int16_t cmd = g_keys.cmd;
        run_key_action(kMoves, cmd);
        if (cmd == CMD_MENU) return;
        run_list_command(cmd);
    }
}

}  // namespace vrd
