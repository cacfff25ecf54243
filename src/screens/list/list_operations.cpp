/*
 * Turns a Shift key of the list into a change of the global image, directly or through a small
 * dialog. run_list_operation tests the precondition and starts the dialog, which loops over
 * drawing, one field edit and a look at g_keys.cmd until a closing key comes. The copies go
 * through copy_channel and copy_group, which report a refusal themselves, while the transmit
 * dialogs hand their text to store_cell. The save window is open from before the first drawing
 * until close_dialog, whereas the box window is opened and closed again by each drawing.
 */
#include "screens/list/list_operations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/image.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "screens/list/group_dialog.h"
#include "screens/list/list_cells.h"
#include "screens/list/list_screen.h"
#include "screens/tone_box/tone_box.h"
#include "text/language.h"
#include "text/legend_sets.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/editor.h"
#include "ui/format.h"
#include "ui/keyboard.h"
#include "ui/legend.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kBox = win_operation_box;
constexpr int kSave = win_operation_save;
constexpr int kMsgGroup = 717;
constexpr int kMsgChannel = 718;
constexpr int kMsgChannelCopy = 479;
constexpr int kMsgSetFrequency = 480;
constexpr int kMsgSetTone = 481;
constexpr int kMsgGroupCopy = 482;
constexpr int kMsgRxFrequency = 20;
constexpr int kMsgTxFrequency = 21;
constexpr int kTargetWidth = 3;
constexpr int kBoxX = 30;
constexpr int kBoxY = 6;
constexpr int kLineY = 9;
constexpr int kValueY = 10;

// The pointer leads into g_image itself, so writing through it changes the image. Offset 0 means
// no such channel and becomes a null pointer, which callers must test.
uint8_t* record(uint8_t g, uint8_t c) {
    const uint16_t at = channel_record_offset(g_image, g, c);
    return at ? g_image.bytes + at : nullptr;
}

// The target of a copy and which of its numbers is being edited.
struct Target {
    // Both numbers count from 0 and are shown one higher: index 4 appears as 5.
    uint8_t group;
    uint8_t channel;
    bool on_channel;
};

// Returns a reference, so that edit_target changes the group or channel inside the Target
// directly.
uint8_t& target_number(Target& t) { return t.on_channel ? t.channel : t.group; }

enum TargetEnd : uint8_t { target_entered, target_stays, target_key };

// One edit of a target number at x: F2 and Shift-F2 step it round 1..250,
// Enter takes a typed number (limited to 1..250), other keys are left in
// cmd for the dialog.
TargetEnd edit_target(int x, uint8_t& number) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", number + 1);
    char before[8];
    std::memcpy(before, text, sizeof before);
    // Set only around this one edit and cleared straight after it, so that other fields do not see
    // it.
    g_f2_chooses = 1;
    edit_line(x, kLineY, colour_window, kTargetWidth, field_whole, text);
    g_f2_chooses = 0;
    const int16_t cmd = g_keys.cmd;
    if (cmd == CMD_F2 || cmd == CMD_SHIFT_F2) {
        // The step is computed as int before it is narrowed to a byte. With 250 numbers, index 249
        // steps forward to 250 % 250 = 0, so 250 is followed by 1; backward, index 0 gives 249, so
        // 1 is followed by 250.
        number = uint8_t((number + (cmd == CMD_F2 ? 1 : kMaxChannels - 1)) % kMaxChannels);
        return target_stays;
    }
    if (cmd != CMD_ENTER) return target_key;
    // An untouched text is accepted before the checks on typed input: it is padded to three
    // places, so 5 stands there as two blanks and a digit, and number already holds its value.
    if (std::strcmp(text, before) == 0) return target_entered;
    if (has_space(text, kTargetWidth)) return target_stays;
    const unsigned value = number_in_range(text, kMaxChannels, 0);
    // A value of 0 is raised to 1 before the subtraction; otherwise the unsigned 0 - 1 would wrap
    // and leave 255 in the byte, outside the indexes 0..249.
    number = uint8_t(std::max(value, 1u) - 1);
    return target_entered;
}

bool closes(int16_t cmd) { return cmd == CMD_ESC || cmd == CMD_MENU; }

// The dialog window over the caller's picture, kept current in the saved
// screen too, so that the picture is right once the dialog closes.
void begin_picture(OperationPicture picture) {
    // The save window must already be open here, and the box window is left open for the calling
    // draw function to finish and close.
    if (picture) picture(kSave);
    win_open(kBox);
    if (picture) picture(kBox);
}

void close_dialog() {
    // The legend depends on whether the current row is empty and its group exists, which the
    // operation may have changed, so it is made anew before the window closes.
    draw_list_legend(kSave);
    win_close(kSave);
}

void number_text(char* out, size_t size, int number) { std::snprintf(out, size, "%3d", number); }

// ---- channel copy

void draw_channel_copy(OperationPicture picture, const Target& t) {
    begin_picture(picture);
    box_titled(kBox, kBoxX, kBoxY, 48, 5, msg(kMsgChannelCopy));
    char group[8];
    char channel[8];
    number_text(group, sizeof group, g_edit.group_index + 1);
    number_text(channel, sizeof channel, g_edit.channel_index + 1);
    char line[100];
    // The blanks between the brackets are where edit_target edits, so the format and the x
    // positions must change together. With words of at most four letters the first bracket stands
    // at offset 29, its field at 31 + 30 = 61, and the second field at 31 + 41 = 72.
    std::snprintf(line, sizeof line, "%4s %3s %4s %3s ----> %4s [   ] %4s [   ]", msg(kMsgGroup), group,
                  msg(kMsgChannel), channel, msg(kMsgGroup), msg(kMsgChannel));
    win_text(kBox, 31, kLineY, line);
    number_text(line, sizeof line, t.group + 1);
    win_text(kBox, 61, kLineY, line);
    number_text(line, sizeof line, t.channel + 1);
    win_text(kBox, 72, kLineY, line);
    show_legend(kBox, legend_store_next, shift_previous);
    win_close(kBox);
}

// ---- group copy

void draw_group_copy(OperationPicture picture, uint8_t target) {
    begin_picture(picture);
    box_titled(kBox, kBoxX, kBoxY, 30, 5, msg(kMsgGroupCopy));
    char group[8];
    number_text(group, sizeof group, g_edit.group_index + 1);
    char line[100];
    // The field between the brackets starts at offset 22, which gives the x of 31 + 22 = 53 used
    // here and in group_copy.
    std::snprintf(line, sizeof line, "%4s %3s   ----> %4s[   ]", msg(kMsgGroup), group, msg(kMsgGroup));
    win_text(kBox, 31, kLineY, line);
    number_text(line, sizeof line, target + 1);
    win_text(kBox, 53, kLineY, line);
    show_legend(kBox, legend_store_next, shift_previous);
    win_close(kBox);
}

// ---- set transmit frequency and tone

// The two dialogs differ in their texts, places and field.
struct TransmitDialog {
    int title;
    int rx_title, tx_title;
    const char* titles_format;
    int titles_x;
    // rx_x and tx_x must point just inside the brackets of this text: for the frequency frame at
    // 32 these are 32 + 1 = 33 and 32 + 19 = 51, for the tone frame at 34 they are 35 and 54.
    const char* frame;
    int frame_x;
    int rx_x, tx_x;
    int width, type;
    int legend_set;
    int column;  // the list column the value is stored as
};

constexpr TransmitDialog kFrequencyDialog{
    kMsgSetFrequency, kMsgRxFrequency, kMsgTxFrequency, "%-13s     %-11s", 33, "[         ] ----> [         ]", 32,
    33, 51, kFrequencyText, field_decimal, legend_store_only, cell_tx_freq};
constexpr TransmitDialog kToneDialog{
    kMsgSetTone, kMsgDecode, kMsgEncode, "%-9s          %-9s", 34, "[     ]    ---->   [     ]", 34,
    35, 54, kToneText, field_tone, legend_store_tone_list, cell_tx_tone};

void draw_transmit(OperationPicture picture, const TransmitDialog& d, const char* rx) {
    begin_picture(picture);
    box_titled(kBox, kBoxX, kBoxY, 34, 6, msg(d.title));
    char line[100];
    std::snprintf(line, sizeof line, d.titles_format, msg(d.rx_title), msg(d.tx_title));
    // Longer titles from a language file stop at the frame.
    line[std::min<size_t>(std::strlen(line), size_t(kBoxX + 33 - d.titles_x))] = 0;
    win_text(kBox, d.titles_x, kLineY, line);
    win_text(kBox, d.frame_x, kValueY, d.frame);
    win_text(kBox, d.rx_x, kValueY, rx);
    show_legend(kBox, d.legend_set, shift_none);
    win_close(kBox);
}

// F2 in the tone field picks from the tone box; leaving the box without a
// choice keeps the dialog open.
void choose_tone(char* text) {
    tone_box(text);
    // CMD_LETTER neither stores nor closes in run_transmit_dialog, whereas an Esc left in cmd
    // would end the whole dialog.
    if (g_keys.cmd != CMD_ENTER) g_keys.cmd = CMD_LETTER;
}

void run_transmit_dialog(OperationPicture picture, const TransmitDialog& d) {
    const uint8_t g = g_edit.group_index;
    const uint8_t c = g_edit.channel_index;
    char rx[kCellText];
    // Each receive field is numbered one below its transmit field: 1 - 1 = 0 for the frequency, 3
    // - 1 = 2 for the tone.
    format_cell(d.column - 1, g, c, rx);
    char text[kCellText];
    // The receive value is the starting text, so a plain Enter takes it over. It is copied once,
    // before the loop, so that redrawing after another key does not reset what was edited.
    std::memcpy(text, rx, sizeof text);
    win_open(kSave);
    for (;;) {
        draw_transmit(picture, d, rx);
        const int16_t result = edit_line(d.tx_x, kValueY, colour_window, d.width, d.type, text);
        if (g_keys.cmd == CMD_F2 && d.type == field_tone) choose_tone(text);
        const int16_t cmd = g_keys.cmd;
        if (cmd == CMD_ENTER) {
            // store_cell expects a length, so a negative editor result is replaced by the length
            // of the text. The dialog ends after this call whether or not the value was accepted.
            store_cell(text, d.column, g, c, result < 0 ? int(std::strlen(text)) : result);
            break;
        }
        if (closes(cmd)) break;
    }
    close_dialog();
}

}  // namespace

int copy_channel(uint8_t sg, uint8_t sc, uint8_t tg, uint8_t tc) {
    const uint8_t* source = record(sg, sc);
    // Besides a missing source and a copy onto itself, target indexes beyond the tables also end
    // here, before anything is changed.
    if (!source || (sg == tg && sc == tc) || tg >= kMaxGroups || tc >= kMaxChannels) return 2;
    // The source is read before the target goes, which may share its group.
    uint8_t copy[kChannelRecordSize];
    std::memcpy(copy, source, sizeof copy);
    // The flag is kept apart from the record bytes, so it has to be saved separately, and likewise
    // before the target is deleted.
    const uint8_t flag = channel_flag(g_image, sg, sc);
    // Only a new channel needs room. With 250 channels present, copying onto an existing one still
    // works because the total stays the same.
    if (!channel_exists(g_image, tg, tc) && total_channels(g_image) >= kMaxChannels) {
        message_in_window(kMsgTooManyChannels, kWindowTooMany);
        return 1;
    }
    // A target deleted and then not made again would be lost: on damaged
    // tables the whole copy is taken back.
    const Image before = g_image;
    if (channel_exists(g_image, tg, tc)) delete_channel(g_image, tg, tc);
    // The target's address is looked up only after the channel has been added; a failed add and a
    // record that cannot be found are handled alike.
    uint8_t* target = add_channel(g_image, tg, tc) == 0 ? record(tg, tc) : nullptr;
    if (!target) {
        g_image = before;
        refuse_new_channel();
        return 1;
    }
    std::memcpy(target, copy, sizeof copy);
    // The copied bytes carry the number and group of the source, so both are set to the target's,
    // counted from 1: tc 4 is stored as 5. This must follow the memcpy, which would overwrite
    // them.
    target[channel_number] = uint8_t(tc + 1);
    target[channel_group] = uint8_t(tg + 1);
    channel_flag(g_image, tg, tc, flag ? flag_set : flag_clear);
    return 0;
}

int copy_group(uint8_t sg, uint8_t tg) {
    // The four-argument call is the overload that works on images, not a recursion. Its codes 1
    // and 3 both become 1 here and differ only in how the refusal is announced.
    switch (copy_group(g_image, sg, g_image, tg)) {
    case 0: return 0;
    case 1: message_in_window(kMsgTooManyChannels, kWindowTooMany); return 1;
    case 3: refuse_new_channel(); return 1;
    default: return 2;
    }
}

void channel_copy(OperationPicture picture) {
    // The target starts as the source itself, so an Enter before any change reaches copy_channel
    // but copies nothing.
    Target t{g_edit.group_index, g_edit.channel_index, true};
    win_open(kSave);
    for (;;) {
        draw_channel_copy(picture, t);
        const TargetEnd end = edit_target(t.on_channel ? 72 : 61, target_number(t));
        const int16_t cmd = g_keys.cmd;
        if (closes(cmd)) break;
        // The left and right keys both switch between the two fields, as there are only two. The
        // edit that reported them returned target_key, so the next test goes back to drawing.
        if (cmd == CMD_LEFT || cmd == CMD_RIGHT) t.on_channel = !t.on_channel;
        if (end != target_entered) continue;
        if (!t.on_channel) {
            // Enter in the group field only moves on to the channel field; the copy is made by
            // Enter there, and the dialog then stays open for the next target.
            t.on_channel = true;
            continue;
        }
        copy_channel(g_edit.group_index, g_edit.channel_index, t.group, t.channel);
    }
    close_dialog();
}

void group_copy(OperationPicture picture) {
    g_keys.help_topic = 283;
    uint8_t target = g_edit.group_index;
    win_open(kSave);
    for (;;) {
        draw_group_copy(picture, target);
        const TargetEnd end = edit_target(53, target);
        if (closes(g_keys.cmd)) break;
        // Only an entered number copies; a step with F2 merely changes the target shown. The loop
        // goes on after the copy, so several groups can be filled in turn.
        if (end == target_entered) copy_group(g_edit.group_index, target);
    }
    close_dialog();
}

void set_transmit_frequency(OperationPicture picture) { run_transmit_dialog(picture, kFrequencyDialog); }

void set_transmit_tone(OperationPicture picture) { run_transmit_dialog(picture, kToneDialog); }

// A key whose precondition fails still returns true: it counts as handled although nothing was
// done. Only a key without a case here returns false.
bool run_list_operation(int16_t cmd, OperationPicture picture) {
    const uint8_t g = g_edit.group_index;
    const uint8_t c = g_edit.channel_index;
    const bool row_set = row_is_empty(g_image, g, c) == 0;
    const uint8_t* rec = record(g, c);
    auto start = [](uint16_t topic) {
        g_keys.help_topic = topic;
        g_keys.help_chapter = kListChapter;
    };
    switch (cmd) {
    case CMD_SHIFT_F3:
        if (!row_set) break;
        start(280);
        channel_copy(picture);
        reference_check(reference_of_group);
        break;
    case CMD_SHIFT_F4:
        if (!row_set) break;
        start(281);
        set_transmit_frequency(picture);
        break;
    case CMD_SHIFT_F5:
        // The word is read by image offset, so the record pointer is turned back into one. The
        // test for a null rec must come first.
        if (!rec || g_image.word(uint16_t(rec - g_image.bytes + channel_rx_tone)) == kToneNone) break;
        start(282);
        set_transmit_tone(picture);
        break;
    case CMD_SHIFT_F8:
        if (!group_exists(g_image, g)) break;
        // Only the chapter is set here, because group_copy sets its own help topic.
        g_keys.help_chapter = kListChapter;
        group_copy(picture);
        break;
    case CMD_SHIFT_F9:
        // The two gap operations have no dialog: they act at once at the current channel and do
        // not use picture.
        open_gap(g_image, g, c);
        break;
    case CMD_SHIFT_F10:
        close_gap(g_image, g, c);
        break;
    default:
        return false;
    }
    return true;
}

}  // namespace vrd
