// The conversion of typed texts to numbers, as the frequency, tone and
// channel-number fields read them: leading blanks skipped, the longest
// prefix that forms a number taken, the rest ignored; 0 when no number
// starts the text. Locale-independent.
#pragma once

namespace vrd {

// A decimal number: sign, digits, point, digits, exponent. Values too
// large for a double give +-infinity, which every caller limits.
double decimal_value(const char* text);

// A whole number: sign and digits, saturated at +-999,999,999.
long whole_value(const char* text);

}  // namespace vrd
