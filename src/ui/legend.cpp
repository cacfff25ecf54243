/*
 * Turns a legend set number and a Shift variant number into two finished text lines and has them
 * drawn. show_legend keeps the last pair built; when that is stale, build_legend picks a row from
 * each table, build_legend_line walks its item codes, format_item expands each item and
 * append_with_limit joins it under the length rule. Texts come from the language file through msg,
 * key names from the table here. The tables refer to each other by index, so their order matters,
 * and compile-time checks guard their sizes and codes.
 */
#include "ui/legend.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "text/language.h"
#include "ui/window.h"

namespace vrd {
namespace {

// Key names are the program's own and are not translated. A part of an
// item at or above kKeyBase names one of them; below it is a message.
constexpr int16_t kKeyBase = 1000;
// The order must be that of kKeyNames, since a name is found by its distance from kKeyBase: key_f2
// is 1002 and picks entry 2, "F2". Message numbers used in items must stay below 1000 or they
// would be read as key names.
enum KeyName : int16_t {
    key_arrows = kKeyBase,
    key_left_right,
    key_f2, key_f3, key_f4, key_f5, key_f6, key_f7, key_f8, key_f9, key_f10,
};
// 0x18 and 0x19 are the up and down arrows of the PC character set, not control codes, once they
// stand in a screen cell.
constexpr const char* kKeyNames[] = {
    "\x18,\x19", "<-,->", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
};
// Fails when a key is added to only one of the two lists; two swapped entries would still pass.
static_assert(std::size(kKeyNames) == key_f10 - kKeyBase + 1);

// Item formats; each ends with two blanks so that items stand apart.
enum ItemFormat : uint8_t { fmt_one_key, fmt_two_keys, fmt_three_keys, fmt_cursor_space, fmt_help };
constexpr const char* kItemFormats[] = {
    "%s:%s  ", "%s,%s:%s  ", "%s,%s,%s:%s  ", "<-,->,Space,F2:%s  ", "F1:%s  ",
};
// How many parts each format reads, which must equal its number of "%s". The last two formats
// spell out their keys themselves, so they take the function text alone.
constexpr int kFormatParts[] = {2, 3, 4, 1, 1};
static_assert(std::size(kFormatParts) == std::size(kItemFormats));

// Parts left out of an initialiser are 0 and are not looked up. Item 5, {38, key_f2, 35} with
// fmt_two_keys, becomes message 38, a comma, "F2", a colon, message 35 and two blanks.
struct LegendItem {
    ItemFormat format;
    int16_t parts[4];  // in format order; as many as the format has %s
};

// Indexed by item code; code 0 ends a row and has no item.
constexpr LegendItem kLegendItems[] = {
    /*  0 */ {fmt_one_key, {}},
    /*  1 */ {fmt_one_key, {34, 35}},
    /*  2 */ {fmt_one_key, {key_arrows, 35}},
    /*  3 */ {fmt_two_keys, {key_arrows, 38, 35}},
    /*  4 */ {fmt_two_keys, {key_left_right, 38, 35}},
    /*  5 */ {fmt_two_keys, {38, key_f2, 35}},
    /*  6 */ {fmt_one_key, {39, 43}},
    /*  7 */ {fmt_one_key, {39, 47}},
    /*  8 */ {fmt_one_key, {39, 63}},
    /*  9 */ {fmt_one_key, {39, 70}},
    /* 10 */ {fmt_two_keys, {38, key_f2, 54}},
    /* 11 */ {fmt_two_keys, {38, key_f2, 55}},
    /* 12 */ {fmt_two_keys, {38, key_f2, 47}},
    /* 13 */ {fmt_one_key, {38, 47}},
    /* 14 */ {fmt_one_key, {44, 46}},
    /* 15 */ {fmt_one_key, {44, 49}},
    /* 16 */ {fmt_one_key, {45, 50}},
    /* 17 */ {fmt_one_key, {key_f2, 66}},
    /* 18 */ {fmt_one_key, {key_f3, 56}},
    /* 19 */ {fmt_one_key, {key_f4, 57}},
    /* 20 */ {fmt_one_key, {key_f5, 67}},
    /* 21 */ {fmt_one_key, {key_f7, 36}},
    /* 22 */ {fmt_one_key, {key_f8, 37}},
    /* 23 */ {fmt_one_key, {key_f9, 58}},
    /* 24 */ {fmt_one_key, {key_f10, 59}},
    /* 25 */ {fmt_one_key, {key_f10, 68}},
    /* 26 */ {fmt_one_key, {key_f6, 75}},
    /* 27 */ {fmt_one_key, {key_f9, 71}},
    /* 28 */ {fmt_one_key, {key_f10, 72}},
    /* 29 */ {fmt_one_key, {key_f3, 73}},
    /* 30 */ {fmt_one_key, {key_f7, 74}},
    /* 31 */ {fmt_three_keys, {34, 38, key_f2, 35}},
    /* 32 */ {fmt_two_keys, {38, key_f2, 35}},
    /* 33 */ {fmt_one_key, {key_f9, 69}},
    /* 34 */ {fmt_cursor_space, {35}},
    /* 35 */ {fmt_two_keys, {38, key_f2, 60}},
    /* 36 */ {fmt_one_key, {key_f10, 644}},
    /* 37 */ {fmt_one_key, {key_f9, 53}},
    /* 38 */ {fmt_one_key, {64, 41}},
    /* 39 */ {fmt_one_key, {65, 42}},
    /* 40 */ {fmt_help, {62}},
    /* 41 */ {fmt_three_keys, {key_arrows, 38, key_f2, 35}},
    /* 42 */ {fmt_one_key, {key_f5, 61}},
    /* 43 */ {fmt_one_key, {key_f8, 73}},
};
constexpr int kItemCount = int(std::size(kLegendItems));
// Legend rows name items by position, so a new item belongs at the end; inserting one would shift
// the meaning of each later code in both row tables.
static_assert(kItemCount == 44);

// Normal lines, by legend set number.
constexpr LegendRow kLegendSets[] = {
    /*  0 */ {{0}},
    /*  1 */ {{1, 6, 21, 22, 33, 25, 14}},
    /*  2 */ {{1, 6, 17, 21, 22, 33, 25}},
    /*  3 */ {{1, 21, 22, 33, 25, 14}},
    /*  4 */ {{1, 12, 21, 22, 33, 25}},
    /*  5 */ {{1, 12, 21, 22, 25, 33, 14}},
    /*  6 */ {{2, 6, 21, 22, 15, 16}},
    /*  7 */ {{2, 6, 17, 21, 22, 15, 16}},
    /*  8 */ {{2, 21, 22, 15, 16}},
    /*  9 */ {{2, 6, 12, 21, 22, 15, 16}},
    /* 10 */ {{1, 6, 10, 15, 16}},
    /* 11 */ {{1, 12, 15, 16}},
    /* 12 */ {{1, 10, 15, 16}},
    /* 13 */ {{1, 6, 15, 16}},
    /* 14 */ {{1, 15, 16}},
    /* 15 */ {{1, 8, 15, 16}},
    /* 16 */ {{2, 12, 15, 16}},
    /* 17 */ {{2, 15, 16}},
    /* 18 */ {{2, 6, 10, 15, 16}},
    /* 19 */ {{2, 6, 15, 16}},
    /* 20 */ {{1, 6, 17, 15, 16}},
    /* 21 */ {{1, 8, 15, 16}},
    /* 22 */ {{2, 7, 15, 16}},
    /* 23 */ {{31, 7, 15, 16}},
    /* 24 */ {{4, 7, 15, 16}},
    /* 25 */ {{1, 12, 14}},
    /* 26 */ {{1, 12, 9, 14}},
    /* 27 */ {{1, 6, 26, 27, 15, 16}},
    /* 28 */ {{1, 26, 27, 15, 16}},
    /* 29 */ {{1, 13, 26, 27, 15, 16}},
    /* 30 */ {{33, 15, 16}},
    /* 31 */ {{1, 6, 27, 15, 16}},
    /* 32 */ {{1, 27, 15, 16}},
    /* 33 */ {{1, 12, 27, 15, 16}},
    /* 34 */ {{1, 6, 17, 27, 15, 16}},
    /* 35 */ {{2, 6, 27, 15, 16}},
    /* 36 */ {{2, 27, 15, 16}},
    /* 37 */ {{2, 12, 27, 15, 16}},
    /* 38 */ {{2, 6, 17, 27, 15, 16}},
    /* 39 */ {{2, 6, 10, 27, 15, 16}},
    /* 40 */ {{1, 14, 35, 36}},
    /* 41 */ {{1, 14, 6, 35, 36}},
    /* 42 */ {{2, 13, 17, 15, 16}},
    /* 43 */ {{1, 7, 15, 16}},
    /* 44 */ {{2, 7, 15, 16}},
    /* 45 */ {{6, 15, 16}},
    /* 46 */ {{6, 17, 15, 16}},
    /* 47 */ {{4, 7, 14, 16}},
    /* 48 */ {{7, 14, 16}},
    /* 49 */ {{2, 12, 21, 22, 15, 16}},
    /* 50 */ {{7, 15, 16}},
    /* 51 */ {{34, 7, 15, 16}},
    /* 52 */ {{2, 35, 36, 15, 16}},
    /* 53 */ {{7, 37, 15, 16}},
    /* 54 */ {{41, 40, 15, 16}},
    /* 55 */ {{41, 40, 42, 15, 16}},
    /* 56 */ {{41, 42, 15, 16}},
    /* 57 */ {{2, 42, 15, 16}},
    /* 58 */ {{2, 39, 42, 15, 16}},
    /* 59 */ {{2, 38, 39, 42, 15, 16}},
    /* 60 */ {{2, 38, 42, 15, 16}},
    /* 61 */ {{41, 40, 15, 16}},
    /* 62 */ {{41, 7, 40, 15, 16}},
    /* 63 */ {{41, 7, 15, 16}},
    /* 64 */ {{12, 15, 16}},
    /* 65 */ {{2, 12, 21, 15, 16}},
    /* 66 */ {{2, 21, 15, 16}},
    /* 67 */ {{2, 6, 21, 15, 16}},
    /* 68 */ {{2, 6, 10, 21, 15, 16}},
    /* 69 */ {{2, 12, 21, 22, 15, 16}},
    /* 70 */ {{2, 21, 22, 15, 16}},
    /* 71 */ {{2, 6, 21, 22, 15, 16}},
    /* 72 */ {{2, 6, 10, 21, 22, 15, 16}},
    /* 73 */ {{2, 12, 22, 15, 16}},
    /* 74 */ {{2, 21, 22, 15, 16}},
    /* 75 */ {{2, 6, 22, 15, 16}},
    /* 76 */ {{2, 6, 10, 22, 15, 16}},
};
// Screens ask for a set by its number, so the rows must keep their places; this only proves that
// their count agrees with the header.
static_assert(std::size(kLegendSets) == kLegendSetCount);

// Shift lines, by variant number.
constexpr LegendRow kLegendVariants[] = {
    /*  0 */ {{0}},
    /*  1 */ {{23, 24}},
    /*  2 */ {{18, 19, 20, 43, 23, 24}},
    /*  3 */ {{11, 18, 19, 20, 43, 23, 24}},
    /*  4 */ {{11}},
    /*  5 */ {{12}},
    /*  6 */ {{32}},
    /*  7 */ {{30}},
    /*  8 */ {{29, 30}},
    /*  9 */ {{12, 29, 30}},
    /* 10 */ {{11, 29, 30}},
    /* 11 */ {{35}},
    /* 12 */ {{43, 23, 24}},
    /* 13 */ {{43}},
};
static_assert(std::size(kLegendVariants) == kLegendVariantCount);

// Evaluated by the compiler: a row naming an item that does not exist stops the build. The unused
// tail of a row is 0, which passes as a valid code.
template <size_t N>
constexpr bool codes_known(const LegendRow (&rows)[N]) {
    for (const LegendRow& row : rows)
        for (uint8_t code : row.codes)
            if (code >= kItemCount) return false;
    return true;
}
static_assert(codes_known(kLegendSets) && codes_known(kLegendVariants));

// For example 34 gives message 34 and 1002 gives "F2".
const char* part_text(int16_t part) {
    return part >= kKeyBase ? kKeyNames[part - kKeyBase] : msg(part);
}

// A longer item would be cut by the limit rule anyway, so the item buffer
// only needs the line's length; the rest is cut as snprintf would. The
// formats hold nothing but "%s", so they are filled in directly: the
// legend is built on every key.
void format_item(char* out, int size, const LegendItem& item) {
    // Entries beyond the item's parts stay empty strings, so no slot is ever a null pointer.
    const char* text[4] = {"", "", "", ""};
    for (int i = 0; i < kFormatParts[item.format]; ++i) text[i] = part_text(item.parts[i]);
    int used = 0, next = 0;
    // Characters past size - 1 are dropped without moving used, which keeps the last byte free for
    // the terminator.
    auto put = [&](char c) {
        if (used < size - 1) out[used++] = c;
    };
    for (const char* f = kItemFormats[item.format]; *f; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            for (const char* t = text[next++]; *t; ++t) put(*t);
            // Steps onto the 's'; the loop's own step then passes it.
            ++f;
        } else {
            put(*f);
        }
    }
    if (size > 0) out[used] = 0;
}

}  // namespace

void append_with_limit(char* line, const char* item) {
    const size_t len = std::strlen(line);
    // Also keeps the subtraction below from wrapping around, as the lengths are unsigned.
    if (len > kLegendLineMax - 1) return;
    size_t take = std::strlen(item);
    // With 70 characters in line and an item of 10, the sum 80 exceeds 77, so 78 - 70 = 8 are
    // taken and the line is full at 78. The cut never reads past the item: it happens only when
    // the item has at least that many characters.
    if (len + take > kLegendLineMax - 1) take = kLegendLineMax - len;
    std::memcpy(line + len, item, take);
    line[len + take] = 0;
}

void build_legend_line(char* out, const LegendRow& row) {
    out[0] = 0;
    for (uint8_t code : row.codes) {
        // A row using all its codes has no 0 and ends with the loop instead.
        if (code == 0) break;
        // The built-in rows cannot get here, being checked at compile time; this covers rows
        // handed in by other callers.
        if (code >= kItemCount) continue;
        char item[kLegendBytes];
        format_item(item, int(sizeof item), kLegendItems[code]);
        append_with_limit(out, item);
    }
}

void build_legend(char* legend, char* shift_legend, int set, int variant) {
    // Both are emptied first so that a number outside the tables still leaves valid strings. An
    // empty Shift line has a use: draw_legend then keeps the normal line while Shift is held.
    legend[0] = 0;
    shift_legend[0] = 0;
    if (set >= 0 && set < kLegendSetCount) build_legend_line(legend, kLegendSets[set]);
    if (variant >= 0 && variant < kLegendVariantCount)
        build_legend_line(shift_legend, kLegendVariants[variant]);
}

// The lines are built again only when the set, the variant or the texts
// change: most keys show the same legend as the key before.
void show_legend(int n, int set, int variant) {
    // built is needed because the zero values of the other fields could match a real first
    // request, and nothing would be built. The lines are shared by all windows, as their text does
    // not depend on n.
    static struct {
        bool built = false;
        int set = 0, variant = 0;
        unsigned version = 0;
        char legend[kLegendBytes];
        char shift_legend[kLegendBytes];
    } last;
    // The version stands for the message texts, so a change of language rebuilds lines whose
    // numbers are the same.
    if (!last.built || last.set != set || last.variant != variant || last.version != language_version()) {
        build_legend(last.legend, last.shift_legend, set, variant);
        last.built = true;
        last.set = set;
        last.variant = variant;
        last.version = language_version();
    }
    // Drawn even when nothing was rebuilt: the window may be a new one, and the choice between the
    // two lines depends on the modifier at this moment.
    draw_legend(n, last.legend, last.shift_legend);
}

}  // namespace vrd
