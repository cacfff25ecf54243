/*
 * Helpers that turn numbers, messages and image bytes into text of a known width, and typed text
 * back into limited values. Most only compute, but number_in_range beeps when it has to correct a
 * value, and has_space shows an error box and waits for a key. The label functions return the
 * width they laid out for, even if the buffer was too short to hold it, so callers can rely on it
 * for placing what follows.
 */
#include "ui/format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

constexpr int kSpaceErrorWindow = win_space_error;
// Passing this as the width turns the check in has_space off.
constexpr int kNoSpaceCheck = 255;

int message_length(int n) { return int(std::strlen(msg(n))); }

// snprintf into out; the width a format asked for is returned by the
// callers, whatever fitted.
template <typename... Args>
void format_into(std::span<char> out, const char* format, Args... args) {
    if (out.empty()) return;
    std::snprintf(out.data(), out.size(), format, args...);
}

}  // namespace

// Never reads past width, so the text needs no NUL if it fills the field.
int text_length_upto(int width, const char* text) {
    if (!text) return 0;
    int n = 0;
    while (n < width && text[n]) ++n;
    return n;
}

// Reading stops at the first character that is not a digit, so " 12.5" gives 12. Null or empty
// text counts as 0 and is then held to the limits like any other value.
unsigned number_in_range(const char* text, unsigned max, unsigned min) {
    unsigned value = 0;
    if (text) {
        while (*text == ' ') ++text;
        // Too many digits saturate, so that they are limited to max.
        for (; *text >= '0' && *text <= '9'; ++text) {
            const unsigned digit = unsigned(*text - '0');
            // The test runs before multiplying, so nothing wraps. With 32-bit unsigned, 429496729
            // followed by 5 still fits exactly, while a following 6 gives UINT_MAX, and further
            // digits keep it there.
            value = value > (UINT_MAX - digit) / 10 ? UINT_MAX : value * 10 + digit;
        }
    }
    if (value > max) {
        beep(1);
        return max;
    }
    if (value < min) {
        beep(1);
        return min;
    }
    return value;
}

// The limit is tested before the step is added, so max - min must be a whole number of steps: 0 to
// 10 by 5 runs 0, 5, 10, 0.
unsigned step_value(unsigned value, unsigned min, unsigned max, unsigned step, int cmd) {
    if (cmd == CMD_F2) return value < max ? value + step : min;
    if (cmd == CMD_SHIFT_F2) return value > min ? value - step : max;
    return value;
}

// Puts off into the ring between max and min. With 1 to 3 and off 255, F2 runs 1, 2, 3, 255, 1 and
// Shift-F2 runs the other way. An off below min must lie exactly one step under it, since F2
// leaves it by adding step.
unsigned step_value_with_off(unsigned value, unsigned min, unsigned max, unsigned off, unsigned step, int cmd) {
    if (cmd == CMD_F2) {
        if (value < max) return value + step;
        if (value == max && value != off) return off;
        return min;
    }
    if (cmd == CMD_SHIFT_F2) {
        // Has to come first: an off of 255 is also above min and would otherwise step down to 254.
        if (value == off) return max;
        if (value == min) return off;
        if (value > min) return value - step;
        return max;
    }
    return value;
}

int has_space(const char* text, int width) {
    if (width == kNoSpaceCheck || !text) return 0;
    bool found = false;
    for (int i = 0; i < width && text[i] && !found; ++i) found = text[i] == ' ';
    if (!found) return 0;
    win_open(kSpaceErrorWindow);
    error_box_message(kMsgSpaceInText);
    wait_any_key();
    win_close(kSpaceErrorWindow);
    return 1;
}

void replace_char(char* text, int count, char from, char to) {
    if (!text) return;
    std::replace(text, text + std::max(count, 0), from, to);
}

// A NUL within count is not a space and gives 0; a count of 0 or less gives 1.
int all_spaces(const char* text, int count) {
    if (!text) return 0;
    return std::all_of(text, text + std::max(count, 0), [](char c) { return c == ' '; }) ? 1 : 0;
}

// out needs count + 1 bytes. Blanks inside the text stay and trailing ones are cut: 'A', 0xFF,
// 'B', 0 becomes "A B" and returns 3.
int text_of_image(const uint8_t* bytes, int count, char* out) {
    if (!out) return 0;
    int end = 0;
    for (int i = 0; bytes && i < count; ++i) {
        const uint8_t b = bytes[i];
        out[i] = b == 0xFF || b == 0 || b == '\n' ? ' ' : char(b);
        if (out[i] != ' ') end = i + 1;
    }
    out[end] = 0;
    return end;
}

int blank_to_empty(uint8_t* text, int count) {
    if (!text) return 0;
    uint8_t* end = text + std::max(count, 0);
    // Zero bytes do not count as blank here, although text_of_image shows them as blanks.
    if (!std::all_of(text, end, [](uint8_t c) { return c == ' ' || c == 0xFF; })) return 0;
    std::fill(text, end, uint8_t(0xFF));
    return 1;
}

int max_message_width(const int* numbers, int count) {
    int width = 0;
    for (int i = 0; numbers && i < count; ++i) width = std::max(width, message_length(numbers[i]));
    return width;
}

int label_of_two(std::span<char> out, MessagePair pair, int which) {
    // Both labels are padded to the longer one, so either fully covers the other when redrawn in
    // place.
    const int width = std::max(message_length(pair.first), message_length(pair.second));
    format_into(out, "%-*s", width, msg(which == 0 ? pair.first : pair.second));
    return width;
}

int value_or_label(std::span<char> out, int message, int number, int divisor, int min_width) {
    // The width is a minimum: a number with more digits than that prints wider than the value
    // returned. The division drops the remainder, so 125 with divisor 10 shows 12.
    const int width = std::max(min_width, message_length(message));
    if (number == 0)
        format_into(out, "%*s", width, msg(message));
    else
        format_into(out, "%*d", width, divisor != 0 ? number / divisor : number);
    return width;
}

int label_where(std::span<char> out, const int* messages, const uint8_t* flags, int count, uint8_t wanted) {
    const int width = max_message_width(messages, count);
    const char* label = "";
    // If several flags match, the last one wins; if none does, the label is all blanks.
    for (int i = 0; messages && flags && i < count; ++i)
        if (flags[i] == wanted) label = msg(messages[i]);
    format_into(out, "%-*s", width, label);
    return width;
}

int bracket_field(std::span<char> out, int width) {
    if (width <= 0) return 0;
    format_into(out, " : [%*s]", width, "");
    // The five extra cells are " : [" and "]", so a width of 4 takes 9.
    return width + 5;
}

int append_unit(std::span<char> out, int unit) {
    if (unit < 0 || unit >= kUnitCount || out.empty()) return 0;
    // out must already hold text. Searching only size - 1 bytes leaves at least the NUL's place,
    // so the size passed on is never 0.
    const size_t used = text_length_upto(int(out.size()) - 1, out.data());
    std::snprintf(out.data() + used, out.size() - used, "%s", kUnits[unit]);
    return int(std::strlen(kUnits[unit]));
}

}  // namespace vrd
