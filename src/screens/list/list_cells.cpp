#include "screens/list/list_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/catalogue.h"
#include "data/image.h"
#include "data/offers.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "radio/setting_codec.h"
#include "radio/tone.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kWindowCellError = win_list_numbers;

// The flag-bit cells of the channel flag byte: the catalogue's channel
// options, whose choices give the texts of a clear and a set bit on the
// detail form and, shorter, on the list.
struct FlagCell {
    int field;
    const char* option;
    const Setting& setting() const { return *find_setting(channel_settings(), option); }
    uint8_t bit() const { return setting().mask; }
    int message(bool set, int form) const {
        const Choice& c = setting().rules->choices[set ? 1 : 0];
        return form == cell_list && c.short_message ? c.short_message : c.message;
    }
};

constexpr FlagCell kFlagCells[] = {
    {7, "busy_lockout"}, {cell_flag_bit2, "tx_power"}, {cell_flag_bit0, "bandwidth"}, {13, "talk_around"}, {16, "receive_only"},
};

constexpr int kBitmapClear = 703;
constexpr int kBitmapSet = 704;

// The six states of the channel option in display and stepping order, as
// the catalogue's signaling names them: the option byte, and the sub-value
// that counts while it holds "1".
const Setting& signaling() { return *find_setting(channel_settings(), "signaling"); }
int six_state_count() { return int(signaling().rules->choices.size()); }
int six_state_message(int state) { return signaling().rules->choices[size_t(state)].message; }
constexpr uint8_t kSubMask = 0x03;

// The list columns 5..8 show the fields 8, 9, 10 and 5.
constexpr int kChoiceFields[] = {cell_flag_bit2, cell_flag_bit0, cell_bitmap, cell_six_state};
constexpr int kFirstChoiceColumn = 5;

uint8_t* record(uint8_t g, uint8_t c) {
    const uint16_t at = channel_record_offset(g_image, g, c);
    return at ? g_image.bytes + at : nullptr;
}

const FlagCell* flag_cell(int field) {
    const FlagCell* f = std::find_if(std::begin(kFlagCells), std::end(kFlagCells),
                                     [field](const FlagCell& e) { return e.field == field; });
    return f == std::end(kFlagCells) ? nullptr : f;
}

// An option byte that names no state counts as the first one.
// A "1" without a tone set is shown, and written back, as the first set.
int six_state_of(uint8_t* rec) {
    if (rec[channel_six_state] == '1' && (rec[channel_sub_value] & kSubMask) == 3) rec[channel_sub_value] &= uint8_t(~kSubMask);
    const unsigned state = setting_value(signaling(), rec + signaling().at);
    return int(state) < six_state_count() ? int(state) : 0;
}

void set_six_state(uint8_t* rec, int state) { put_setting_value(signaling(), rec + signaling().at, unsigned(state)); }

// The text, cut to the cell's room; its length.
int copy_text(char* out, const char* text) {
    int n = 0;
    while (n < kCellText - 1 && text[n]) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
    return n;
}

// The ten name bytes as the editor starts on them; an unnamed channel is
// an empty text. (A newline byte would also end the row's drawing.)
void name_text(const uint8_t* name, char* out) { text_of_image(name, kNameSize, out); }

bool blank(const char* text) { return all_spaces(text, int(std::strlen(text))) == 1; }


}  // namespace

void refuse_new_channel() {
    if (channels_full(g_image)) message_in_window(kMsgTooManyChannels, kWindowTooMany);
    else beep(1);
}

namespace {

// A first receive frequency creates the channel, with the default names
// and the bitmap bit a new channel carries. The group is named only when
// it is new, so that a name the user gave it stays.
int create_channel(uint8_t g, uint8_t c) {
    const bool new_group = group_exists(g_image, g) == 0;
    if (add_channel(g_image, g, c) != 0) {
        refuse_new_channel();
        return 1;
    }
    const uint16_t group_at = group_record_offset(g_image, g);
    uint8_t* rec = record(g, c);
    if (!group_at || !rec) {
        beep(1);
        return 1;
    }
    new_channel_defaults(g_image, g, c, new_group);
    return 0;
}

int store_receive(char* text, uint8_t g, uint8_t c, int result) {
    if (text[0] == 0) {
        if (channel_exists(g_image, g, c)) delete_channel(g_image, g, c);
        return 0;
    }
    if (has_space(text, result)) return 1;
    const bool created = channel_exists(g_image, g, c) == 0;
    if (created && create_channel(g, c) != 0) return 1;
    if (store_frequency(program_view(), text, g, c, 0, result, false) != 0) {
        if (created) delete_channel(g_image, g, c);
        return 1;
    }
    if (created) set_default_channel(g_image);
    return 0;
}

int store_tone(char* text, uint8_t g, uint8_t c, uint8_t which) {
    uint8_t* rec = record(g, c);
    if (!rec) return 1;
    if (text[0] == 0) {
        g_image.set_word(uint16_t(rec - g_image.bytes + (which ? channel_tx_tone : channel_rx_tone)), kToneNone);
        return 0;
    }
    if (which == 1 && frequency_unset(rec + channel_tx_freq)) {
        message_in_window(kMsgNoTransmit, kWindowCellError);
        return 1;
    }
    // Malformed text stores nothing: the cell shows the old tone again.
    parse_tone(g_image, g, c, which, text, false);
    return 0;
}

int store_name(char* text, uint8_t g, uint8_t c, int) {
    uint8_t* rec = record(g, c);
    if (!rec) return 1;
    store_typed_text(*find_setting(channel_settings(), "name"), rec + channel_name, text);
    return 0;
}

int store_number(char* text, uint8_t g, uint8_t c, int) {
    const unsigned most = channel_number_most(mobile());
    const unsigned value = text[0] ? number_in_range(text, most, 0) : 0;
    uint8_t* rec = record(g, c);
    if (!rec) return 1;
    rec[channel_number_byte] = value == 0 ? 0xFF : uint8_t(value);
    return 0;
}

int store_transmit(char* text, uint8_t g, uint8_t c, int length) {
    const uint8_t stored = store_frequency(program_view(), text, g, c, 1, length, false);
    return length == 0 ? 0 : stored;
}

int store_rx_tone(char* text, uint8_t g, uint8_t c, int) { return store_tone(text, g, c, 0); }
int store_tx_tone(char* text, uint8_t g, uint8_t c, int) { return store_tone(text, g, c, 1); }

// The text cells and how each is stored; the length is that of the edited
// text, 0 once it is empty.
struct StoreRule {
    int column;
    int (*store)(char* text, uint8_t g, uint8_t c, int length);
};

constexpr StoreRule kStoreRules[] = {
    {cell_rx_freq, store_receive}, {cell_tx_freq, store_transmit}, {cell_rx_tone, store_rx_tone},
    {cell_tx_tone, store_tx_tone}, {cell_name, store_name},         {cell_number, store_number},
};

int format_frequency_cell(int field, uint8_t g, uint8_t c, char* out, CellForm) {
    if (const uint8_t* rec = record(g, c))
        format_frequency(rec + (field == cell_rx_freq ? channel_rx_freq : channel_tx_freq), out);
    return kFrequencyText;
}

int format_tone_cell(int field, uint8_t g, uint8_t c, char* out, CellForm) {
    char tone[kToneText + 1] = "";
    if (record(g, c)) format_tone(g_image, g, c, uint8_t(field - cell_rx_tone), tone, false);
    copy_text(out, blank(tone) ? "" : tone);
    return kToneText;
}

int format_name_cell(int, uint8_t g, uint8_t c, char* out, CellForm) {
    if (const uint8_t* rec = record(g, c)) name_text(rec + channel_name, out);
    return kNameSize;
}

int format_six_state_cell(int, uint8_t g, uint8_t c, char* out, CellForm) {
    uint8_t* rec = record(g, c);
    return rec ? copy_text(out, msg(six_state_message(six_state_of(rec)))) : 0;
}

int format_bitmap_cell(int, uint8_t g, uint8_t c, char* out, CellForm) {
    return channel_exists(g_image, g, c) ? copy_text(out, msg(channel_flag(g_image, g, c) ? kBitmapSet : kBitmapClear)) : 0;
}

// The cells with a formatter of their own; the flag-bit cells share one.
struct Formatter {
    int field;
    int (*format)(int field, uint8_t g, uint8_t c, char* out, CellForm form);
};

constexpr Formatter kFormatters[] = {
    {cell_rx_freq, format_frequency_cell}, {cell_tx_freq, format_frequency_cell},
    {cell_rx_tone, format_tone_cell},      {cell_tx_tone, format_tone_cell},
    {cell_name, format_name_cell},         {cell_six_state, format_six_state_cell},
    {cell_bitmap, format_bitmap_cell},
};

}  // namespace

int format_cell(int field, uint8_t g, uint8_t c, char* out, CellForm form) {
    out[0] = 0;
    const Formatter* f = std::find_if(std::begin(kFormatters), std::end(kFormatters),
                                      [field](const Formatter& e) { return e.field == field; });
    if (f != std::end(kFormatters)) return f->format(field, g, c, out, form);
    const FlagCell* flag = flag_cell(field);
    const uint8_t* rec = record(g, c);
    if (!flag || !rec) return 0;
    const bool set = (rec[channel_flag_byte] & flag->bit()) != 0;
    const int message = flag->message(set, form);
    return copy_text(out, msg(message));
}

void list_row_text(uint8_t g, uint8_t c, char* out) { list_row_text_at(channel_record_offset(g_image, g, c), out); }

namespace {

// Writes the row from left to right, each text padded to its width, and
// stops at the end of the row: longer texts from a language file stop at
// the frame.
struct RowWriter {
    char* at;
    char* end;

    void text(const char* s) {
        while (*s && at < end) *at++ = *s++;
    }
    void left(const char* s, int width) {
        char* stop = at + width;
        text(s);
        at = std::min(std::max(at, stop), end);
    }
    void right(const char* s, int width) {
        const int pad = width - int(std::strlen(s));
        at = std::min(at + std::max(pad, 0), end);
        text(s);
    }
};

// A tone cell of an existing, not empty row: blank for no tone.
void tone_cell(const uint8_t* rec, int at, char* out) {
    char tone[kToneText + 1];
    tone_text(uint16_t(rec[at] | rec[at + 1] << 8), tone);
    copy_text(out, blank(tone) ? "" : tone);
}

void flag_text(const uint8_t* rec, int field, char* out) {
    const FlagCell* f = flag_cell(field);
    copy_text(out, msg(f->message((rec[channel_flag_byte] & f->bit()) != 0, cell_list)));
}

}  // namespace

// The cells as format_cell gives them, from the record found once.
void list_row_text_at(uint16_t record_offset, char* out) {
    std::memset(out, ' ', kRowText);
    out[kRowText] = 0;
    uint8_t* rec = g_image.bytes + record_offset;
    if (record_offset == 0 || frequency_unset(rec + channel_rx_freq)) return;
    char rx[kCellText] = "", tx[kCellText] = "", rx_tone[kCellText], tx_tone[kCellText], name[kCellText] = "";
    format_frequency(rec + channel_rx_freq, rx);
    format_frequency(rec + channel_tx_freq, tx);
    tone_cell(rec, channel_rx_tone, rx_tone);
    tone_cell(rec, channel_tx_tone, tx_tone);
    name_text(rec + channel_name, name);
    char bit2[kCellText], bit0[kCellText], bitmap[kCellText], six_state[kCellText];
    flag_text(rec, cell_flag_bit2, bit2);
    flag_text(rec, cell_flag_bit0, bit0);
    copy_text(bitmap, msg(record_channel_flag(g_image, record_offset) ? kBitmapSet : kBitmapClear));
    copy_text(six_state, msg(six_state_message(six_state_of(rec))));

    RowWriter w{out, out + kRowText};
    w.text(rx);
    w.text("   ");
    w.left(tx, 9);
    w.text(" ");
    w.left(rx_tone, 5);
    w.text(" ");
    w.left(tx_tone, 5);
    w.text(" ");
    w.left(name, 10);
    w.text(" ");
    w.left(bit2, 4);
    w.text("  ");
    w.text(bit0);
    w.text("  ");
    w.right(bitmap, 3);
    w.text(" ");
    w.text(six_state);
}

void step_choice_cell(int column, uint8_t g, uint8_t c, int16_t cmd) {
    uint8_t* rec = record(g, c);
    if (!rec || column < kFirstChoiceColumn || column > 8 || (cmd != CMD_F2 && cmd != CMD_SHIFT_F2)) return;
    const int field = kChoiceFields[column - kFirstChoiceColumn];
    if (field == cell_bitmap) {
        channel_flag(g_image, g, c, flag_toggle);
    } else if (field == cell_six_state) {
        const int step = cmd == CMD_F2 ? 1 : six_state_count() - 1;
        set_six_state(rec, (six_state_of(rec) + step) % six_state_count());
    } else {
        rec[channel_flag_byte] ^= flag_cell(field)->bit();
    }
}

int store_cell(char* text, int column, uint8_t g, uint8_t c, int result) {
    const StoreRule* rule = std::find_if(std::begin(kStoreRules), std::end(kStoreRules),
                                         [column](const StoreRule& r) { return r.column == column; });
    if (rule == std::end(kStoreRules)) return 2;
    if (column != cell_rx_freq && row_is_empty(g_image, g, c)) {
        message_in_window(kMsgNoReceive, kWindowCellError);
        return 1;
    }
    // Blanks typed over a value clear it, whatever their number.
    int length = result < 0 ? int(std::strlen(text)) : result;
    if (text[0] == 0 || blank(text)) {
        text[0] = 0;
        length = 0;
    }
    return rule->store(text, g, c, length);
}

}  // namespace vrd
