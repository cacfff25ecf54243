// The key-legend lines of row 24: the built-in legend items (key names and
// function texts from the language file), the legend sets that make the
// normal line of a screen and the variants that make its Shift line, and
// the rule that keeps a line within 78 characters.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kLegendSetCount = 77;      // legend sets 0 to 76
constexpr int kLegendVariantCount = 14;  // variants 0 to 13
constexpr int kLegendRowCodes = 10;      // a row ends at its first 0 or after 10 codes
constexpr int kLegendLineMax = 78;       // the longest line the limit rule lets through
constexpr int kLegendBytes = kLegendLineMax + 1;

// One row of item codes (0 ends it).
struct LegendRow {
    uint8_t codes[kLegendRowCodes];
};

// Appends item to line unless that makes it longer than 77 characters; then
// the item is cut to 78 minus the line's length, and a line already longer
// than 77 takes nothing. line holds at least kLegendBytes.
void append_with_limit(char* line, const char* item);

// The line made from the items of row; an unknown code adds nothing. out
// holds at least kLegendBytes.
void build_legend_line(char* out, const LegendRow& row);

// The normal line of legend set `set` and the Shift line of `variant`; a
// number outside the tables gives an empty line. Both hold kLegendBytes.
void build_legend(char* legend, char* shift_legend, int set, int variant);

// Builds both lines and draws them as the key-legend line of window n.
void show_legend(int n, int set, int variant);

}  // namespace vrd
