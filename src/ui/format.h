// The small routines screens build their field lines with: lengths and
// number limits of typed texts, the F2 / Shift-F2 spin rule of numeric
// fields, name checks for the image, labels and values padded to the
// width of their messages, the bracketed field and the unit texts.
#pragma once

#include <cstdint>
#include <span>

namespace vrd {

// Unit texts, indexed 0 to 7.
constexpr int kUnitCount = 8;
inline constexpr const char* kUnits[kUnitCount] = {"", "s", "ms", "dps", "Hz", "bps", "MHz", "hour"};

// The characters before the first NUL, at most width.
int text_length_upto(int width, const char* text);

// The decimal number at the start of text (leading blanks skipped), limited
// to min..max with one beep when it had to be limited.
unsigned number_in_range(const char* text, unsigned max, unsigned min);

// F2 steps up and wraps to min at max; Shift-F2 steps down and wraps to
// max at min; any other command leaves value as it is.
unsigned step_value(unsigned value, unsigned min, unsigned max, unsigned step, int cmd);

// The same cycle with the value `off` between max and min.
unsigned step_value_with_off(unsigned value, unsigned min, unsigned max, unsigned off, unsigned step, int cmd);

// 1 when a space occurs in the first width characters, after showing the
// space error box (message 655, window 14) and waiting for a key; width
// 255 switches the check off.
int has_space(const char* text, int width);

void replace_char(char* text, int count, char from, char to);
int all_spaces(const char* text, int count);

// A text of the image as the line editor starts on it: empty positions
// (0xFF), and a NUL or newline that would cut the text short, as blanks,
// and the blanks after the last character cut, so that Ins and the end
// of the text find room. out holds count + 1 bytes; returns the length.
int text_of_image(const uint8_t* bytes, int count, char* out);

// A name of spaces and 0xFF only becomes all 0xFF, the image's empty text;
// 1 when it did.
int blank_to_empty(uint8_t* text, int count);

// The length of the longest of count messages.
int max_message_width(const int* numbers, int count);

struct MessagePair {
    int first;
    int second;
};

// Message pair.first (which 0) or pair.second (which 1), left-aligned in
// the width of the longer one; returns that width.
int label_of_two(std::span<char> out, MessagePair pair, int which);

// The message (number 0) or number / divisor (divisor 0: the number
// itself), right-aligned in max(min_width, the message's length); returns
// that width.
int value_or_label(std::span<char> out, int message, int number, int divisor, int min_width);

// The last of count messages whose flag equals wanted, left-aligned in the
// width of the longest; returns that width.
int label_where(std::span<char> out, const int* messages, const uint8_t* flags, int count, uint8_t wanted);

// " : [" width blanks "]"; returns its length. Width 0 writes nothing.
int bracket_field(std::span<char> out, int width);

// Appends the unit text to out; returns its length (0 for an unknown unit).
int append_unit(std::span<char> out, int unit);

}  // namespace vrd
