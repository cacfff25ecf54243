/*
 * Scans the text by pointer to find how far the number reaches, then hands just that span, without
 * its sign, to std::from_chars; whole numbers are built digit by digit instead.
 */
#include "radio/decimal.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vrd {

namespace {

constexpr long kWholeLimit = 999999999;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

const char* skip_blanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

const char* skip_digits(const char* p) {
    while (is_digit(*p)) ++p;
    return p;
}

}  // namespace

double decimal_value(const char* text) {
    const char* p = skip_blanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* start = p;
    const char* int_end = skip_digits(p);
    const char* end = int_end;
    if (*end == '.') end = skip_digits(end + 1);
    // At least one digit is required: "5." and ".5" pass, while "", "-" and "." give 0. Words such
    // as "inf", which from_chars would accept, also stop here.
    if (end == start || (end == start + 1 && *start == '.')) return 0.0;
    // An exponent belongs to the number only when digits follow it.
    if (*end == 'e' || *end == 'E') {
        // The end moves only once a digit is found, so "12e+x" still reads as 12.
        const char* q = end + 1;
        if (*q == '-' || *q == '+') ++q;
        if (is_digit(*q)) end = skip_digits(q);
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(start, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then; tell overflow from
        // underflow by the exponent's sign.
        const char* e = static_cast<const char*>(std::memchr(start, 'e', size_t(end - start)));
        if (!e) e = static_cast<const char*>(std::memchr(start, 'E', size_t(end - start)));
        value = e && e[1] == '-' ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc{} || ptr != end) {
        value = 0.0;
    }
    return negative ? -value : value;
}

long whole_value(const char* text) {
    const char* p = skip_blanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long value = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Capping after each digit keeps long input at the limit: 1234567890 becomes 999999999,
        // and further digits are capped again.
        if (value > kWholeLimit) value = kWholeLimit;
    }
    return negative ? -value : value;
}

}  // namespace vrd
