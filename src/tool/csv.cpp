// Channel lists in CSV: the list screen's columns, and the columns most
// channel lists of other programming tools come in (Location, Name,
// Frequency, Duplex, Offset, Tone, ...), mapped to this radio's fields.
// A row the radio cannot hold is reported by its line with the reason.
#include <csv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "radio/setting_codec.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {


// The list screen's columns by the catalogue's names, then the detail
// screen's number.
const char* const kListColumns[] = {"group", "channel", "receive",  "transmit",  "receive_tone", "transmit_tone",
                                    "name",  "tx_power", "bandwidth", "scan_list", "signaling",    "number"};
const char* const kListOptions[] = {"tx_power", "bandwidth", "signaling"};
// The other tools' columns; Group, which their readers pass over, keeps
// where each channel came from.
const char* const kChirpColumns[] = {"Location", "Name",      "Frequency", "Duplex", "Offset",  "Tone",   "rToneFreq",
                                     "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
                                     "Skip",      "Power",    "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE", "Group"};
constexpr const char* kRawTag = "!raw ";

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "vrdtool: %s: %s\n", file.c_str(), why.c_str());
    return 2;
}

const Setting& channel_setting(const char* name) { return *find_setting(channel_settings(), name); }

// ---- transmit power in watts

// The nominal power of the model's class, high and low: what the power
// bit means in the other tools' Power column.
struct Watts {
    double high, low;
};
constexpr Watts kMobileWatts{25, 5}, kPortableWatts{5, 1};

Watts class_watts(const RadioView& radio) { return model_is_mobile(image_model_index(radio)) ? kMobileWatts : kPortableWatts; }

// "50W", "5.0W", "5", " 5.0 W": the watts; false for anything else.
bool watts_of(const std::string& text, double& out) {
    std::string s = text;
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    if (!s.empty() && (s.back() == 'W' || s.back() == 'w')) s.pop_back();
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0';
}

std::string watts_text(double w) {
    char t[32];
    std::snprintf(t, sizeof t, "%gW", w);
    return t;
}

// --power-watts HIGH,LOW; empty on success.
std::string parse_power_watts(const RadioView& radio, const std::string& text, Watts& out) {
    out = class_watts(radio);
    if (text.empty()) return "";
    const size_t comma = text.find(',');
    const std::string why = "--power-watts \"" + text + "\" is not HIGH,LOW in watts with high above low (as 25,5)";
    if (comma == std::string::npos || !watts_of(text.substr(0, comma), out.high) || !watts_of(text.substr(comma + 1), out.low))
        return why;
    return out.high > out.low && out.low >= 0 ? "" : why;
}

// ---- names

// The plain letter of a Latin letter with marks, U+00C0 to U+017F; two for
// the ligatures and the German sharp s.
const char* const kLatin1Plain[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // U+00C0
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",  // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
};
constexpr char kExtendedAPlain[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"  // U+0100 to U+0131
    "??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTt"  // U+0132 to U+0167
    "UuUuUuUuUuUuWwYyYZzZzZzs";                             // U+0168 to U+017F
static_assert(sizeof kExtendedAPlain - 1 == 0x80);

std::string plain_letters(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return std::string(1, char(c));
    if (c == 0xA0) return " ";
    if (c >= 0xC0 && c <= 0xFF) return kLatin1Plain[c - 0xC0];
    if (c == U'\u0132') return "IJ";
    if (c == U'\u0133') return "ij";
    if (c == U'\u0152') return "OE";
    if (c == U'\u0153') return "oe";
    if (c >= U'\u0100' && c <= U'\u017F') return std::string(1, kExtendedAPlain[c - U'\u0100']);
    if (c == U'\u2018' || c == U'\u2019') return "'";
    if (c == U'\u201C' || c == U'\u201D') return "\"";
    if (c == U'\u2013' || c == U'\u2014') return "-";
    return "?";
}

// The code points of a text in UTF-8; a byte that starts no UTF-8
// sequence counts as the Latin-1 letter of its value, as in a file saved
// by an older program.
std::vector<char32_t> code_points(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        const int n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
        char32_t c = b;
        bool ok = n > 1 && i + size_t(n) <= s.size() && b < 0xF5;
        if (ok) {
            c = b & (0x7F >> n);
            for (int k = 1; k < n; ++k) {
                const auto t = uint8_t(s[i + size_t(k)]);
                ok = ok && (t & 0xC0) == 0x80;
                c = c << 6 | (t & 0x3F);
            }
        }
        if (ok) {
            out.push_back(c);
            i += size_t(n);
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

// A name as the radio can show it: its first ten characters, each letter
// with marks in its plain form, the padding left off. `changed` tells that
// a letter was replaced.
std::string radio_name(const std::string& text, bool& changed) {
    std::vector<char32_t> cps = code_points(text);
    if (cps.size() > size_t(kNameSize)) cps.resize(kNameSize);
    std::string out;
    changed = false;
    for (char32_t c : cps) {
        const std::string plain = plain_letters(c);
        changed = changed || plain.size() != 1 || char32_t(uint8_t(plain[0])) != c;
        out += plain;
    }
    if (out.size() > size_t(kNameSize)) out.resize(kNameSize);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// ---- writing

void put_cell(const std::string& s, bool first) {
    // Leading and trailing spaces are quoted as well, since a CSV reader may strip them from a
    // bare cell. csv_fwrite adds the surrounding quotes and doubles the quotes inside.
    if (!first) std::fputc(',', stdout);
    if (s.find_first_of(",\"\r\n") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' ')))
        csv_fwrite(stdout, s.data(), s.size());
    else
        std::fputs(s.c_str(), stdout);
}

void put_row(const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) put_cell(cells[i], i == 0);
    std::fputc('\n', stdout);
}

// Returns an empty string for a field that cannot be formatted; export_chirp relies on this to
// tell a missing frequency. The leading padding is removed.
std::string frequency_text(const uint8_t* field) {
    char t[kFrequencyText + 1];
    if (!format_frequency(field, t)) return "";
    std::string s = t;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The word is stored low byte first. Both "no tone" values and a word that cannot be read as a
// tone give an empty cell.
std::string tone_cell(const uint8_t* p) {
    std::string s;
    const uint16_t w = uint16_t(p[0] | p[1] << 8);
    if (w == kToneNone || w == kToneNoneAlt) return "";
    return tone_readable(w, s) ? s : "";
}

// The name as the list shows it, without the padding; one no screen
// stored, up to its first unset byte.
std::string name_cell(const RadioView& radio, const uint8_t* p) {
    bool raw = false;
    std::string s = setting_text(radio, channel_setting("name"), p, raw);
    if (!raw) return s;
    s.clear();
    for (int i = 0; i < kNameSize && p[i] != kUnset; ++i) s += char(p[i]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// An option's value by the catalogue's name for it; one no screen stored
// tagged raw, so that it comes back as it was.
std::string option_cell(const RadioView& radio, const Setting& s, const uint8_t* at) {
    bool raw = false;
    const std::string text = setting_text(radio, s, at, raw);
    return raw ? kRawTag + text : text;
}

std::string mhz6(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", v);
    return t;
}

struct ChannelRow {
    int g, c;
    const uint8_t* rec;
    uint8_t scan;  // its bit of the channel flag bitmap
};

// The channels with a receive frequency; the others, which the list shows
// as empty rows, are told on standard error.
std::vector<ChannelRow> channels(Image& image, int only_group) {
    std::vector<ChannelRow> rows;
    for (int g = 0; g < kMaxGroups; ++g) {
        if ((only_group && g + 1 != only_group) || !group_exists(image, uint8_t(g))) continue;
        for (int c = 0; c < kMaxChannels; ++c) {
            const uint16_t at = channel_record_offset(image, uint8_t(g), uint8_t(c));
            if (!at) continue;
            if (frequency_unset(image.bytes + at + channel_rx_freq))
                std::fprintf(stderr, "vrdtool: group %d channel %d has no receive frequency and is left out\n", g + 1, c + 1);
            else
                rows.push_back({g + 1, c + 1, image.bytes + at, channel_flag(image, uint8_t(g), uint8_t(c))});
        }
    }
    return rows;
}

// The tone pair in the other tools' terms: tone mode, the two CTCSS
// values, the DCS codes and polarities, and the cross mode.
struct ChirpTones {
    // The defaults fill the columns that the chosen mode does not use, so those cells still hold
    // valid values.
    std::string mode, r_tone = "88.5", c_tone = "88.5", code = "023", polarity = "NN", rx_code = "023", cross = "Tone->Tone";
};

ChirpTones chirp_tones(const std::string& tx, const std::string& rx) {
    ChirpTones t;
    const auto dcs = [](const std::string& s) { return !s.empty() && s[0] == 'D'; };
    const auto pol = [](const std::string& s) { return s.size() == 5 && s[4] == 'I' ? 'R' : 'N'; };
    if (tx.empty() && rx.empty()) return t;
    if (!tx.empty() && !dcs(tx) && rx.empty()) {
        t.mode = "Tone";
        t.r_tone = tx;
    } else if (!tx.empty() && tx == rx && !dcs(tx)) {
        t.mode = "TSQL";
        t.r_tone = t.c_tone = tx;
    } else if (dcs(tx) && dcs(rx) && tx.substr(1, 3) == rx.substr(1, 3)) {
        t.mode = "DTCS";
        t.code = t.rx_code = tx.substr(1, 3);
        t.polarity = {pol(tx), pol(rx)};
    } else {
        t.mode = "Cross";
        const auto kind = [&](const std::string& s) { return s.empty() ? "" : dcs(s) ? "DTCS" : "Tone"; };
        // An empty side leaves its half empty: a receive tone of 100.0 alone gives "->Tone", and
        // transmit "D023N" alone gives "DTCS->". chirp_row_tones accepts these forms again.
        t.cross = std::string(kind(tx)) + "->" + kind(rx);
        if (dcs(tx)) t.code = tx.substr(1, 3);
        else if (!tx.empty()) t.r_tone = tx;
        if (dcs(rx)) t.rx_code = rx.substr(1, 3);
        else if (!rx.empty()) t.c_tone = rx;
        // A side without DCS gets N, because the polarity column needs two letters.
        t.polarity = {dcs(tx) ? pol(tx) : 'N', dcs(rx) ? pol(rx) : 'N'};
    }
    return t;
}

void export_chirp(const RadioView& radio, const std::vector<ChannelRow>& rows, bool one_group, const Watts& watts) {
    put_row({std::begin(kChirpColumns), std::end(kChirpColumns)});
    const Setting& power = channel_setting("tx_power");
    const Setting& bandwidth = channel_setting("bandwidth");
    int location = 0;
    for (const ChannelRow& r : rows) {
        const std::string rx = frequency_text(r.rec + channel_rx_freq);
        const std::string tx = frequency_text(r.rec + channel_tx_freq);
        ++location;
        std::string duplex, offset = "0.000000";
        if (tx.empty()) {
            duplex = "off";
        } else {
            const double d = std::strtod(tx.c_str(), nullptr) - std::strtod(rx.c_str(), nullptr);
            if (std::fabs(d) > 70) {
                duplex = "split";
                offset = mhz6(std::strtod(tx.c_str(), nullptr));
            } else if (std::fabs(d) > 0.0000005) {
                duplex = d > 0 ? "+" : "-";
                offset = mhz6(std::fabs(d));
            }
        }
        const ChirpTones t = chirp_tones(tone_cell(r.rec + channel_tx_tone), tone_cell(r.rec + channel_rx_tone));
        const bool low = setting_value(power, r.rec + power.at) != 0, narrow = setting_value(bandwidth, r.rec + bandwidth.at) != 0;
        put_row({std::to_string(one_group ? r.c : location), name_cell(radio, r.rec + channel_name), mhz6(std::strtod(rx.c_str(), nullptr)),
                 duplex, offset, t.mode, t.r_tone, t.c_tone, t.code, t.polarity, t.rx_code, t.cross, narrow ? "NFM" : "FM", "5.00",
                 r.scan ? "" : "S", watts_text(low ? watts.low : watts.high), "", "", "", "", "",
                 std::to_string(r.g) + "/" + std::to_string(r.c)});
    }
}

void export_list(const RadioView& radio, const std::vector<ChannelRow>& rows) {
    put_row({std::begin(kListColumns), std::end(kListColumns)});
    for (const ChannelRow& r : rows) {
        const uint8_t n = r.rec[channel_number_byte];
        std::vector<std::string> cells = {std::to_string(r.g),
                                          std::to_string(r.c),
                                          frequency_text(r.rec + channel_rx_freq),
                                          frequency_text(r.rec + channel_tx_freq),
                                          tone_cell(r.rec + channel_rx_tone),
                                          tone_cell(r.rec + channel_tx_tone),
                                          name_cell(radio, r.rec + channel_name),
                                          option_cell(radio, channel_setting("tx_power"), r.rec + channel_setting("tx_power").at),
                                          option_cell(radio, channel_setting("bandwidth"), r.rec + channel_setting("bandwidth").at),
                                          option_cell(radio, scan_list_flag(), &r.scan),
                                          option_cell(radio, channel_setting("signaling"), r.rec + channel_setting("signaling").at),
                                          n == kUnset ? "" : std::to_string(n)};
        put_row(cells);
    }
}

// ---- reading

// The rows and the line each starts on: a quoted cell may span lines.
struct Rows {
    // rows and lines grow together, so lines[i] belongs to rows[i]; cells gathers the row that is
    // still open.
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    std::vector<std::string> cells;
    int line = 1;            // of the byte being read
    int row_line = 0;        // 0 between rows
};

void on_cell(void* s, size_t len, void* data) {
    static_cast<Rows*>(data)->cells.emplace_back(static_cast<const char*>(s), len);
}

void on_row(int, void* data) {
    Rows* r = static_cast<Rows*>(data);
    r->rows.push_back(std::move(r->cells));
    r->lines.push_back(r->row_line ? r->row_line : r->line);
    r->cells.clear();
    r->row_line = 0;
}

// The bytes go in one at a time so that each row learns its first line;
// the line ends that the parser skips between rows start none. A line
// that starts with "#" between rows is a comment, as the other tools
// write them; a UTF-8 byte order mark before the header is passed over.
bool parse_csv(const std::string& text, Rows& out) {
    csv_parser p;
    if (csv_init(&p, CSV_APPEND_NULL) != 0) return false;
    bool ok = true;
    const size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (size_t i = start; i < text.size() && ok; ++i) {
        const char ch = text[i];
        if (out.row_line == 0 && ch == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
            continue;
        }
        if (out.row_line == 0 && ch != '\n' && ch != '\r') out.row_line = out.line;
        ok = csv_parse(&p, &ch, 1, on_cell, on_row, &out) == 1;
        if (ch == '\n') ++out.line;
    }
    csv_fini(&p, on_cell, on_row, &out);
    csv_free(&p);
    return ok;
}

// An option of the channel by the catalogue's name and the value text.
struct OptionText {
    const Setting* setting;
    std::string text;
};

// What one row asks for, in this radio's terms.
struct Wanted {
    int line = 0;
    int g = 0, c = 0;
    std::string rx, tx, rx_tone, tx_tone, name, number, scan;
    std::vector<OptionText> options;
    std::string warning;
};

struct Columns {
    std::map<std::string, size_t> at;
    bool has(const char* name) const { return at.count(name) != 0; }
    std::string get(const std::vector<std::string>& row, const char* name) const {
        auto it = at.find(name);
        return it == at.end() || it->second >= row.size() ? "" : row[it->second];
    }
};

std::string trim(std::string s) {
    // For a string of blanks only, find_first_not_of returns npos and erase clears the whole
    // string.
    s.erase(0, s.find_first_not_of(" \t"));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

// The bounds are compared only after parse_number has succeeded. On failure v may hold a value
// that must not be used.
bool whole(const std::string& s, long low, long high, long& v) { return parse_number(s, v) && v >= low && v <= high; }

// The reverse of the split in chirp_tones: code "23" with polarity R gives "D023I". Whether the
// code exists is left to tone_of_text in prepare.
std::string dcs_text(const std::string& code, char polarity) {
    std::string digits = trim(code);
    while (digits.size() < 3) digits = "0" + digits;
    return "D" + digits + (polarity == 'R' ? "I" : "N");
}

void take_name(const std::string& cell, Wanted& w) {
    bool changed = false;
    w.name = radio_name(cell, changed);
    if (changed) w.warning = "name \"" + cell + "\" has letters the radio cannot show; stored as \"" + w.name + "\"";
}

// The row's tones from the tone mode columns; empty on success. A file
// with only one of the two CTCSS columns gives it for both tones.
std::string chirp_row_tones(const Columns& col, const std::vector<std::string>& row, Wanted& w) {
    const std::string mode = trim(col.get(row, "Tone"));
    std::string pol = trim(col.get(row, "DtcsPolarity"));
    if (pol.empty()) pol = "NN";
    if (pol.size() != 2 || pol.find_first_not_of("NR") != std::string::npos) return "polarity \"" + pol + "\" is none of NN, NR, RN, RR";
    std::string r_tone = trim(col.get(row, "rToneFreq")), c_tone = trim(col.get(row, "cToneFreq"));
    if (!col.has("cToneFreq")) c_tone = r_tone;
    if (!col.has("rToneFreq")) r_tone = c_tone;
    const std::string code = trim(col.get(row, "DtcsCode"));
    std::string rx_code = trim(col.get(row, "RxDtcsCode"));
    if (rx_code.empty()) rx_code = code;
    if (mode.empty()) return "";
    if (mode == "Tone") w.tx_tone = r_tone;
    else if (mode == "TSQL") w.tx_tone = w.rx_tone = c_tone;
    else if (mode == "DTCS") {
        w.tx_tone = dcs_text(code, pol[0]);
        w.rx_tone = dcs_text(code, pol[1]);
    } else if (mode == "Cross") {
        const std::string cross = trim(col.get(row, "CrossMode"));
        const size_t arrow = cross.find("->");
        if (arrow == std::string::npos) return "cross mode \"" + cross + "\" is not of the form Tone->DTCS";
        const std::string a = cross.substr(0, arrow), b = cross.substr(arrow + 2);
        if (a == "Tone") w.tx_tone = r_tone;
        else if (a == "DTCS") w.tx_tone = dcs_text(code, pol[0]);
        else if (!a.empty()) return "cross mode \"" + cross + "\" is not one this radio has";
        if (b == "Tone") w.rx_tone = c_tone;
        else if (b == "DTCS") w.rx_tone = dcs_text(rx_code, pol[1]);
        else if (!b.empty()) return "cross mode \"" + cross + "\" is not one this radio has";
    } else {
        return "tone mode \"" + mode + "\" is not one this radio has";
    }
    return "";
}

// Mode, Power and Skip as the channel's bandwidth, power and scan list.
std::string chirp_row_options(const Columns& col, const std::vector<std::string>& row, const Watts& watts, Wanted& w) {
    const std::string mode = trim(col.get(row, "Mode"));
    if (mode == "FM" || mode == "NFM") w.options.push_back({&channel_setting("bandwidth"), mode == "FM" ? "wide" : "narrow"});
    else if (!mode.empty()) return "mode " + mode + " is not one this radio has (FM, NFM)";
    const std::string power = trim(col.get(row, "Power"));
    double p = 0;
    if (!power.empty() && !watts_of(power, p)) return "power \"" + power + "\" is no number of watts (\"50W\", \"5.0W\", \"5\")";
    if (!power.empty()) w.options.push_back({&channel_setting("tx_power"), p >= (watts.high + watts.low) / 2 ? "high" : "low"});
    if (col.has("Skip")) w.scan = trim(col.get(row, "Skip")) == "S" ? "off" : "on";
    return "";
}

// Where a row of the other tools' columns goes: the group and channel of
// its Group cell ("3/7") unless a group is given, else the channel its
// Location gives in the group given (or group 1), one up for a list that
// counts from Location 0.
struct Placement {
    int group = 0;           // given with --group; 0 when not
    bool by_origin = false;  // the file's Group cells place the rows
    int shift = 0;
};

Placement placement(const Columns& col, const Rows& parsed, int group) {
    Placement at;
    at.group = group;
    at.by_origin = !group && col.has("Group");
    for (size_t i = 1; i < parsed.rows.size(); ++i)
        if (trim(col.get(parsed.rows[i], "Location")) == "0") at.shift = 1;
    return at;
}

std::string place(const Columns& col, const std::vector<std::string>& row, const Placement& at, Wanted& w) {
    if (at.by_origin) {
        const std::string origin = trim(col.get(row, "Group"));
        const size_t slash = origin.find('/');
        long g = 0, c = 0;
        if (slash == std::string::npos || !whole(origin.substr(0, slash), 1, kMaxGroups, g) ||
            !whole(origin.substr(slash + 1), 1, kMaxChannels, c))
            return "Group \"" + origin + "\" names no group and channel (as 3/7)";
        w.g = int(g);
        w.c = int(c);
        return "";
    }
    long loc = 0;
    const std::string location = trim(col.get(row, "Location"));
    if (!whole(location, 0, 999999, loc)) return "location \"" + location + "\" is no number";
    w.g = at.group ? at.group : 1;
    w.c = int(loc) + at.shift;
    if (w.c > kMaxChannels) return "location " + location + " gives channel " + std::to_string(w.c) + ", outside 1 to 250";
    return "";
}

std::string chirp_row(const Columns& col, const std::vector<std::string>& row, const Placement& at, const Watts& watts, Wanted& w) {
    if (std::string why = place(col, row, at, w); !why.empty()) return why;
    if (std::string why = chirp_row_options(col, row, watts, w); !why.empty()) return why;
    w.rx = trim(col.get(row, "Frequency"));
    const double rx = std::strtod(w.rx.c_str(), nullptr);
    const std::string duplex = trim(col.get(row, "Duplex")), offset_text = trim(col.get(row, "Offset"));
    const double offset = offset_text.empty() ? 0 : std::strtod(offset_text.c_str(), nullptr);
    if (duplex.empty()) w.tx = w.rx;
    else if (duplex == "+") w.tx = mhz6(rx + offset);
    else if (duplex == "-") w.tx = mhz6(rx - offset);
    else if (duplex == "split") w.tx = offset_text;
    else if (duplex == "off") w.tx = "none";
    else return "duplex \"" + duplex + "\" is none of +, -, split, off";
    take_name(col.get(row, "Name"), w);
    return chirp_row_tones(col, row, w);
}

// With a group given, every row goes into it at its own channel number,
// whatever group it came from.
std::string list_row(const Columns& col, const std::vector<std::string>& row, int group, Wanted& w) {
    long g = group, c = 0;
    if (!group && !whole(trim(col.get(row, "group")), 1, kMaxGroups, g))
        return "group \"" + col.get(row, "group") + "\" is no number from 1 to 250";
    if (!whole(trim(col.get(row, "channel")), 1, kMaxChannels, c))
        return "channel \"" + col.get(row, "channel") + "\" is no number from 1 to 250";
    w.g = int(g);
    w.c = int(c);
    w.rx = trim(col.get(row, "receive"));
    w.tx = trim(col.get(row, "transmit"));
    if (w.tx.empty()) w.tx = "none";
    w.rx_tone = trim(col.get(row, "receive_tone"));
    w.tx_tone = trim(col.get(row, "transmit_tone"));
    take_name(col.get(row, "name"), w);
    w.number = trim(col.get(row, "number"));
    for (const char* name : kListOptions)
        if (const std::string v = trim(col.get(row, name)); !v.empty()) w.options.push_back({&channel_setting(name), v});
    w.scan = trim(col.get(row, "scan_list"));
    // An earlier list gave the scan list as the bitmap's bit.
    if (const std::string flag = trim(col.get(row, "flag")); w.scan.empty() && !flag.empty()) w.scan = kRawTag + flag;
    return "";
}

struct Prepared {
    uint8_t rx[kFrequencySize], tx[kFrequencySize];
    uint8_t rx_step = kUnset, tx_step = kUnset;
    uint16_t rx_tone = kToneNone, tx_tone = kToneNone;
    long number = -1;
    int scan = -1;
};

// A value text as the catalogue stores it into `at`: empty on success.
std::string store_option(const RadioView& radio, const Setting& s, uint8_t* at, const std::string& text) {
    const bool raw = text.rfind(kRawTag, 0) == 0;
    const std::string err = store_setting(radio, s, at, raw ? text.substr(std::strlen(kRawTag)) : text, raw);
    return err.empty() ? "" : std::string(s.name) + " " + err;
}

// The row checked against the radio's rules without touching the image.
std::string prepare(const RadioView& radio, const Wanted& w, Prepared& p) {
    std::memset(p.rx, kUnset, sizeof p.rx);
    std::memset(p.tx, kUnset, sizeof p.tx);
    if (w.rx.empty() || w.rx == "none") return "a channel needs a receive frequency";
    if (std::string e = store_typed_frequency(radio, w.rx, step_set_rx, p.rx, p.rx_step, radio.step_option != 0); !e.empty()) return "receive " + e;
    if (w.tx != "none")
        if (std::string e = store_typed_frequency(radio, w.tx, step_set_tx, p.tx, p.tx_step, radio.step_option != 0); !e.empty()) return "transmit " + e;
    if (!w.rx_tone.empty())
        if (std::string e = tone_of_text(w.rx_tone, p.rx_tone); !e.empty()) return "receive tone " + e;
    if (!w.tx_tone.empty())
        if (std::string e = tone_of_text(w.tx_tone, p.tx_tone); !e.empty()) return "transmit tone " + e;
    if (p.tx_tone != kToneNone && w.tx == "none") return "a transmit tone needs a transmit frequency";
    if (!w.number.empty() && !whole(w.number, 0, 254, p.number)) return "number \"" + w.number + "\" is no number from 0 to 254";
    uint8_t scratch[kChannelRecordSize];
    std::memset(scratch, kUnset, sizeof scratch);
    for (const OptionText& o : w.options)
        if (std::string e = store_option(radio, *o.setting, scratch + o.setting->at, o.text); !e.empty()) return e;
    if (!w.scan.empty()) {
        uint8_t bit = 0;
        if (std::string e = store_option(radio, scan_list_flag(), &bit, w.scan); !e.empty()) return e;
        p.scan = bit & 1;
    }
    return "";
}

std::string store(const RadioView& radio, const Wanted& w, const Prepared& p) {
    Image& image = radio.image;
    const uint8_t g = uint8_t(w.g - 1), c = uint8_t(w.c - 1);
    const bool new_channel = !channel_exists(image, g, c), new_group = !group_exists(image, g);
    if (new_channel && add_channel(image, g, c) != 0 && channels_full(image))
        return "the radio holds no more channels (250 at most)";
    // A channel the damaged tables would not let be made, or found again.
    const uint16_t at = channel_record_offset(image, g, c);
    if (!at) return "the file's channel tables are damaged (see vrdtool check)";
    // The screens' names, which the row's own name replaces.
    if (new_channel) new_channel_defaults(image, g, c, new_group);
    uint8_t* r = image.bytes + at;
    std::memcpy(r + channel_rx_freq, p.rx, kFrequencySize);
    std::memcpy(r + channel_tx_freq, p.tx, kFrequencySize);
    r[channel_rx_step] = p.rx_step;
    r[channel_tx_step] = p.tx_step;
    r[channel_rx_tone] = uint8_t(p.rx_tone);
    r[channel_rx_tone + 1] = uint8_t(p.rx_tone >> 8);
    r[channel_tx_tone] = uint8_t(p.tx_tone);
    r[channel_tx_tone + 1] = uint8_t(p.tx_tone >> 8);
    store_typed_text(channel_setting("name"), r + channel_name, w.name.c_str());
    if (p.number >= 0) r[channel_number_byte] = uint8_t(p.number);
    for (const OptionText& o : w.options) store_option(radio, *o.setting, r + o.setting->at, o.text);
    if (p.scan >= 0) channel_flag(image, g, c, p.scan ? flag_set : flag_clear);
    return "";
}

// A frequency within the band's bounds but outside the model's own band
// (a list of another band) is taken, as the screens take it, and told.
void outside_band_warning(const RadioView& radio, const Prepared& p, Wanted& w) {
    const BandBounds b = band_bounds(image_model_index(radio), band_type(radio.image));
    const bool simplex = std::memcmp(p.rx, p.tx, kFrequencySize) == 0;
    for (const uint8_t* field : {p.rx, p.tx}) {
        const long units = frequency_units(field);
        if (frequency_unset(field) || units < 0 || (field == p.tx && simplex)) continue;
        const double mhz = double(units) / 100000.0;
        if (mhz >= b.low_to && mhz <= b.high_to) continue;
        char text[160];
        std::snprintf(text, sizeof text, "%s %.5f MHz lies outside the band of %s (%g to %g MHz)", field == p.rx ? "receive" : "transmit", mhz,
                      model_label(radio).c_str(), b.low_to, b.high_to);
        w.warning += (w.warning.empty() ? "" : "; ") + std::string(text);
    }
}

void tell(const std::string& file, int line, const std::string& what) { std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str()); }

}  // namespace

int csv_export_command(const std::string& data, const std::string& format, int group, const std::string& power_watts) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    Watts watts;
    if (const std::string e = parse_power_watts(file.view(), power_watts, watts); !e.empty()) return fail(data, e);
    const std::vector<ChannelRow> rows = channels(file.image, group);
    if (group && rows.empty()) return fail(data, "group " + std::to_string(group) + " has no channels to export");
    if (format == "chirp") export_chirp(file.view(), rows, group != 0, watts);
    else export_list(file.view(), rows);
    return 0;
}

int csv_import_command(const std::string& data, const std::string& csv_path, int group, bool skip_bad, bool finest_step,
                       const std::string& power_watts) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    Watts watts;
    if (const std::string e = parse_power_watts(file.view(), power_watts, watts); !e.empty()) return fail(data, e);
    file.facts.step_option = finest_step ? 1 : 0;
    std::string text;
    if (const std::string e = read_text(csv_path, text); !e.empty()) return fail(csv_path == "-" ? "standard input" : csv_path, e);
    Rows parsed;
    if (!parse_csv(text, parsed) || parsed.rows.empty()) return fail(csv_path, "is no CSV file with a header row");
    Columns col;
    for (size_t i = 0; i < parsed.rows[0].size(); ++i) col.at[trim(parsed.rows[0][i])] = i;
    const bool chirp = col.has("Location") && col.has("Frequency");
    if (!chirp && !((group || col.has("group")) && col.has("channel") && col.has("receive")))
        return fail(csv_path, "its header names neither the list columns (group, channel, receive, ...) nor Location and Frequency");
    const Placement at = placement(col, parsed, group);

    int refused = 0;
    std::vector<std::pair<Wanted, Prepared>> good;
    std::map<std::pair<int, int>, int> seen;
    for (size_t i = 1; i < parsed.rows.size(); ++i) {
        const std::vector<std::string>& row = parsed.rows[i];
        if (row.size() == 1 && trim(row[0]).empty()) continue;
        Wanted w;
        w.line = parsed.lines[i];
        Prepared p;
        std::string why = chirp ? chirp_row(col, row, at, watts, w) : list_row(col, row, group, w);
        if (why.empty()) why = prepare(file.view(), w, p);
        if (why.empty()) outside_band_warning(file.view(), p, w);
        if (why.empty()) {
            auto [it, fresh] = seen.emplace(std::make_pair(w.g, w.c), w.line);
            if (!fresh) why = "group " + std::to_string(w.g) + " channel " + std::to_string(w.c) + " is also on line " + std::to_string(it->second);
        }
        if (!why.empty()) {
            tell(csv_path, w.line, why);
            ++refused;
            continue;
        }
        good.emplace_back(w, p);
    }
    if (refused && !skip_bad) {
        std::fprintf(stderr, "vrdtool: %s not written: %d row%s refused (--skip-bad imports the others)\n", data.c_str(), refused,
                     refused == 1 ? "" : "s");
        return 2;
    }
    size_t stored = 0;
    for (const auto& [w, p] : good) {
        if (const std::string why = store(file.view(), w, p); why.empty()) {
            ++stored;
            if (!w.warning.empty()) tell(csv_path, w.line, "warning: " + w.warning);
        } else {
            tell(csv_path, w.line, why);
            if (!skip_bad) {
                std::fprintf(stderr, "vrdtool: %s not written\n", data.c_str());
                return 2;
            }
            ++refused;
        }
    }
    set_default_channel(file.image);
    if (const std::string e = write_data(data, file); !e.empty()) return fail(data, e);
    if (refused) std::fprintf(stderr, "vrdtool: %zu row%s imported, %d left out\n", stored, stored == 1 ? "" : "s", refused);
    return 0;
}

}  // namespace vrd::tool
