// The cells of a channel: the text of each channel field as the list and
// the channel detail screen show it, the row text of the main list, the
// F2 / Shift-F2 steps of the choice cells, and the storing of an edited
// cell into the image with its defaults, limits and messages.
#pragma once

#include <cstdint>

namespace vrd {

// Room for the text of any cell and its NUL; an edited tone may grow by
// the "N" a DCS code gets appended.
constexpr int kCellText = 24;

// The row text from column 11 to 78 of a list row.
constexpr int kRowText = 68;

// Help chapter of the list screen and the dialogs opened from it.
constexpr uint16_t kListChapter = 128;

// A 251st channel is refused with this message, in this window.
constexpr int kMsgTooManyChannels = 723;
constexpr int kWindowTooMany = 6;

// After an add or a copy that could not make its channels: message 723
// when the radio has no room left, else one beep (the tables are damaged
// so that the new channel could not be found again; nothing was changed).
void refuse_new_channel();

// Field numbers of the channel record's cells.
enum CellField : int {
    cell_rx_freq = 0, cell_tx_freq = 1, cell_rx_tone = 2, cell_tx_tone = 3, cell_name = 4,
    cell_six_state = 5, cell_flag_bit2 = 8, cell_flag_bit0 = 9, cell_bitmap = 10, cell_number = 14,
};

// The list shows the flag bits 2 and 0 with short texts, the detail form
// with long ones.
enum CellForm : uint8_t { cell_list, cell_detail };

// Writes the text of field 0..5, 7..10, 13 or 16 of channel c of group g
// into out (kCellText bytes) and returns the cell's width; any other field
// gives an empty text and 0. An unset frequency, tone or name gives an
// empty text, and a channel that does not exist empty texts throughout. A
// sub-value 3 of the six-state option is written back as 0.
int format_cell(int field, uint8_t g, uint8_t c, char* out, CellForm form = cell_list);

// The 68 characters of a list row: blanks for an empty row. out holds
// kRowText + 1 bytes.
void list_row_text(uint8_t g, uint8_t c, char* out);

// The same from the channel's record offset (channel_record_offset, 0
// for none), when a page of rows was looked up at once.
void list_row_text_at(uint16_t record_offset, char* out);

// Steps the choice shown in list column 5..8 (fields 8, 9, 10, 5) of an
// existing channel: forward for CMD_F2, backward for CMD_SHIFT_F2.
void step_choice_cell(int column, uint8_t g, uint8_t c, int16_t cmd);

// Stores an edited cell: column 0..4 of the list, or field 14 (the number
// byte) of the detail form; result is the field editor's length. 0 stored
// or cleared; 1 refused with its message shown (725 on an empty row, 655,
// 723, 726), the image unchanged; 2 not a text cell.
int store_cell(char* text, int column, uint8_t g, uint8_t c, int result);

}  // namespace vrd
