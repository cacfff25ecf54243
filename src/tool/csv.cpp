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
#include "data/tables.h"
#include "radio/frequency.h"
#include "radio/tone.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "radio/setting_codec.h"
#include "tool/image_text.h"

namespace vrd::tool {
namespace {


const char* const kListColumns[] = {"group", "channel", "receive", "transmit", "receive_tone", "transmit_tone", "name", "number", "flag"};
const char* const kChirpColumns[] = {"Location", "Name",      "Frequency", "Duplex", "Offset",  "Tone",   "rToneFreq",
                                     "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
                                     "Skip",      "Power",    "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "vrdtool: %s: %s\n", file.c_str(), why.c_str());
    return 2;
}

// ---- writing

void put_cell(const std::string& s, bool first) {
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

std::string frequency_text(const uint8_t* field) {
    char t[kFrequencyText + 1];
    if (!format_frequency(field, t)) return "";
    std::string s = t;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string tone_cell(const uint8_t* p) {
    std::string s;
    const uint16_t w = uint16_t(p[0] | p[1] << 8);
    if (w == kToneNone || w == kToneNoneAlt) return "";
    return tone_readable(w, s) ? s : "";
}

const Setting& channel_name_setting() { return *find_setting(channel_settings(), "name"); }

// The name as the list shows it; one no screen stored, up to its first
// unset byte.
std::string name_cell(const RadioView& radio, const uint8_t* p) {
    bool raw = false;
    std::string s = setting_text(radio, channel_name_setting(), p, raw);
    if (!raw) return s;
    s.clear();
    for (int i = 0; i < kNameSize && p[i] != kUnset; ++i) s += char(p[i]);
    return s;
}

std::string mhz6(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", v);
    return t;
}

struct ChannelRow {
    int g, c;
    const uint8_t* rec;
};

std::vector<ChannelRow> channels(const Image& image, int only_group) {
    std::vector<ChannelRow> rows;
    for (int g = 0; g < kMaxGroups; ++g) {
        if ((only_group && g + 1 != only_group) || !group_exists(image, uint8_t(g))) continue;
        for (int c = 0; c < kMaxChannels; ++c)
            if (const uint16_t at = channel_record_offset(image, uint8_t(g), uint8_t(c)))
                rows.push_back({g + 1, c + 1, image.bytes + at});
    }
    return rows;
}

// The tone pair in the other tools' terms: tone mode, the two CTCSS
// values, the DCS codes and polarities, and the cross mode.
struct ChirpTones {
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
        t.cross = std::string(kind(tx)) + "->" + kind(rx);
        if (dcs(tx)) t.code = tx.substr(1, 3);
        else if (!tx.empty()) t.r_tone = tx;
        if (dcs(rx)) t.rx_code = rx.substr(1, 3);
        else if (!rx.empty()) t.c_tone = rx;
        t.polarity = {dcs(tx) ? pol(tx) : 'N', dcs(rx) ? pol(rx) : 'N'};
    }
    return t;
}

void export_chirp(Image& image, const RadioView& radio, int only_group) {
    put_row({std::begin(kChirpColumns), std::end(kChirpColumns)});
    int location = 0;
    for (const ChannelRow& r : channels(image, only_group)) {
        const std::string rx = frequency_text(r.rec + channel_rx_freq);
        if (rx.empty()) continue;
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
        const std::string where = "group " + std::to_string(r.g) + " channel " + std::to_string(r.c);
        put_row({std::to_string(only_group ? r.c : location), name_cell(radio, r.rec + channel_name), mhz6(std::strtod(rx.c_str(), nullptr)),
                 duplex, offset, t.mode, t.r_tone, t.c_tone, t.code, t.polarity, t.rx_code, t.cross, "FM", "5.00", "", "",
                 only_group ? "" : where, "", "", "", ""});
    }
}

void export_list(Image& image, const RadioView& radio) {
    put_row({std::begin(kListColumns), std::end(kListColumns)});
    for (const ChannelRow& r : channels(image, 0)) {
        const uint8_t n = r.rec[channel_number_byte];
        put_row({std::to_string(r.g), std::to_string(r.c), frequency_text(r.rec + channel_rx_freq), frequency_text(r.rec + channel_tx_freq),
                 tone_cell(r.rec + channel_rx_tone), tone_cell(r.rec + channel_tx_tone), name_cell(radio, r.rec + channel_name),
                 n == kUnset ? "" : std::to_string(n), std::to_string(channel_flag(image, uint8_t(r.g - 1), uint8_t(r.c - 1)))});
    }
}

// ---- reading

// The rows and the line each starts on: a quoted cell may span lines.
struct Rows {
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
// the line ends that the parser skips between rows start none.
bool parse_csv(const std::string& text, Rows& out) {
    csv_parser p;
    if (csv_init(&p, CSV_APPEND_NULL) != 0) return false;
    bool ok = true;
    for (size_t i = 0; i < text.size() && ok; ++i) {
        const char ch = text[i];
        if (out.row_line == 0 && ch != '\n' && ch != '\r') out.row_line = out.line;
        ok = csv_parse(&p, &ch, 1, on_cell, on_row, &out) == 1;
        if (ch == '\n') ++out.line;
    }
    csv_fini(&p, on_cell, on_row, &out);
    csv_free(&p);
    return ok;
}

// What one row asks for, in this radio's terms.
struct Wanted {
    int line = 0;
    int g = 0, c = 0;
    std::string rx, tx, rx_tone, tx_tone, name, number, flag;
};

struct Columns {
    std::map<std::string, size_t> at;
    std::string get(const std::vector<std::string>& row, const char* name) const {
        auto it = at.find(name);
        return it == at.end() || it->second >= row.size() ? "" : row[it->second];
    }
};

std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

bool whole(const std::string& s, long low, long high, long& v) { return parse_number(s, v) && v >= low && v <= high; }

std::string dcs_text(const std::string& code, char polarity) {
    std::string digits = trim(code);
    while (digits.size() < 3) digits = "0" + digits;
    return "D" + digits + (polarity == 'R' ? "I" : "N");
}

// The row's tones from the tone mode columns; empty on success.
std::string chirp_row_tones(const Columns& col, const std::vector<std::string>& row, Wanted& w) {
    const std::string mode = trim(col.get(row, "Tone"));
    std::string pol = trim(col.get(row, "DtcsPolarity"));
    if (pol.empty()) pol = "NN";
    if (pol.size() != 2 || pol.find_first_not_of("NR") != std::string::npos) return "polarity \"" + pol + "\" is none of NN, NR, RN, RR";
    const std::string r_tone = trim(col.get(row, "rToneFreq")), c_tone = trim(col.get(row, "cToneFreq"));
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

std::string chirp_row(const Columns& col, const std::vector<std::string>& row, int group, int shift, Wanted& w) {
    long loc = 0;
    const std::string location = trim(col.get(row, "Location"));
    if (!whole(location, 0, 999999, loc)) return "location \"" + location + "\" is no number";
    w.g = group;
    w.c = int(loc) + shift;
    if (w.c < 1 || w.c > kMaxChannels) return "location " + location + " gives channel " + std::to_string(w.c) + ", outside 1 to 250";
    const std::string mode = trim(col.get(row, "Mode"));
    if (!mode.empty() && mode != "FM" && mode != "NFM") return "mode " + mode + " is not one this radio has (FM)";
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
    w.name = col.get(row, "Name");
    if (w.name.size() > size_t(kNameSize)) w.name.resize(kNameSize);
    while (!w.name.empty() && w.name.back() == ' ') w.name.pop_back();
    return chirp_row_tones(col, row, w);
}

std::string list_row(const Columns& col, const std::vector<std::string>& row, Wanted& w) {
    long g = 0, c = 0;
    if (!whole(trim(col.get(row, "group")), 1, kMaxGroups, g)) return "group \"" + col.get(row, "group") + "\" is no number from 1 to 250";
    if (!whole(trim(col.get(row, "channel")), 1, kMaxChannels, c))
        return "channel \"" + col.get(row, "channel") + "\" is no number from 1 to 250";
    w.g = int(g);
    w.c = int(c);
    w.rx = trim(col.get(row, "receive"));
    w.tx = trim(col.get(row, "transmit"));
    if (w.tx.empty()) w.tx = "none";
    w.rx_tone = trim(col.get(row, "receive_tone"));
    w.tx_tone = trim(col.get(row, "transmit_tone"));
    w.name = col.get(row, "name");
    w.number = trim(col.get(row, "number"));
    w.flag = trim(col.get(row, "flag"));
    return "";
}

struct Prepared {
    uint8_t rx[kFrequencySize], tx[kFrequencySize];
    uint8_t rx_step = kUnset, tx_step = kUnset;
    uint16_t rx_tone = kToneNone, tx_tone = kToneNone;
    long number = -1, flag = -1;
};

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
    if (w.name.size() > size_t(kNameSize)) return "name \"" + w.name + "\" is longer than 10 characters";
    for (char ch : w.name)
        if (uint8_t(ch) < 0x20 || uint8_t(ch) > 0x7E) return "name \"" + w.name + "\" holds a character the radio cannot show";
    if (!w.number.empty() && !whole(w.number, 0, 254, p.number)) return "number \"" + w.number + "\" is no number from 0 to 254";
    if (!w.flag.empty() && !whole(w.flag, 0, 1, p.flag)) return "flag \"" + w.flag + "\" is neither 0 nor 1";
    return "";
}

std::string store(Image& image, const Wanted& w, const Prepared& p) {
    const uint8_t g = uint8_t(w.g - 1), c = uint8_t(w.c - 1);
    if (!channel_exists(image, g, c) && add_channel(image, g, c) != 0 && channels_full(image))
        return "the radio holds no more channels (250 at most)";
    // A channel the damaged tables would not let be made, or found again.
    const uint16_t at = channel_record_offset(image, g, c);
    if (!at) return "the file's channel tables are damaged (see vrdtool check)";
    uint8_t* r = image.bytes + at;
    std::memcpy(r + channel_rx_freq, p.rx, kFrequencySize);
    std::memcpy(r + channel_tx_freq, p.tx, kFrequencySize);
    r[channel_rx_step] = p.rx_step;
    r[channel_tx_step] = p.tx_step;
    r[channel_rx_tone] = uint8_t(p.rx_tone);
    r[channel_rx_tone + 1] = uint8_t(p.rx_tone >> 8);
    r[channel_tx_tone] = uint8_t(p.tx_tone);
    r[channel_tx_tone + 1] = uint8_t(p.tx_tone >> 8);
    store_typed_text(channel_name_setting(), r + channel_name, w.name.c_str());
    if (p.number >= 0) r[channel_number_byte] = uint8_t(p.number);
    if (p.flag >= 0) channel_flag(image, g, c, p.flag ? flag_set : flag_clear);
    return "";
}

}  // namespace

int csv_export_command(const std::string& data, const std::string& format) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    if (format == "chirp") export_chirp(file.image, file.view(), 0);
    else export_list(file.image, file.view());
    return 0;
}

int csv_import_command(const std::string& data, const std::string& csv_path, int group, bool skip_bad, bool finest_step) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) return fail(data, e);
    file.facts.step_option = finest_step ? 1 : 0;
    std::string text;
    if (!read_text(csv_path, text)) return fail(csv_path, "cannot be read");
    Rows parsed;
    if (!parse_csv(text, parsed) || parsed.rows.empty()) return fail(csv_path, "is no CSV file with a header row");
    Columns col;
    for (size_t i = 0; i < parsed.rows[0].size(); ++i) col.at[trim(parsed.rows[0][i])] = i;
    const bool chirp = col.at.count("Location") && col.at.count("Frequency");
    if (!chirp && !(col.at.count("group") && col.at.count("channel") && col.at.count("receive")))
        return fail(csv_path, "its header names neither the list columns (group, channel, receive, ...) nor Location and Frequency");
    // Lists that count from location 0 go to channel 1 on.
    int shift = 0;
    if (chirp)
        for (size_t i = 1; i < parsed.rows.size(); ++i)
            if (trim(col.get(parsed.rows[i], "Location")) == "0") shift = 1;

    int refused = 0;
    std::vector<std::pair<Wanted, Prepared>> good;
    std::map<std::pair<int, int>, int> seen;
    for (size_t i = 1; i < parsed.rows.size(); ++i) {
        const std::vector<std::string>& row = parsed.rows[i];
        if (row.size() == 1 && trim(row[0]).empty()) continue;
        Wanted w;
        w.line = parsed.lines[i];
        Prepared p;
        std::string why = chirp ? chirp_row(col, row, group, shift, w) : list_row(col, row, w);
        if (why.empty()) why = prepare(file.view(), w, p);
        if (why.empty()) {
            auto [it, fresh] = seen.emplace(std::make_pair(w.g, w.c), w.line);
            if (!fresh) why = "group " + std::to_string(w.g) + " channel " + std::to_string(w.c) + " is also on line " + std::to_string(it->second);
        }
        if (!why.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", csv_path.c_str(), w.line, why.c_str());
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
        if (const std::string why = store(file.image, w, p); why.empty()) {
            ++stored;
        } else {
            std::fprintf(stderr, "%s:%d: %s\n", csv_path.c_str(), w.line, why.c_str());
            if (!skip_bad) {
                std::fprintf(stderr, "vrdtool: %s not written\n", data.c_str());
                return 2;
            }
            ++refused;
        }
    }
    set_default_channel(file.image);
    if (const std::string e = write_data(data, file); !e.empty()) return fail(data, e);
    if (refused) std::fprintf(stderr, "vrdtool: %zu rows imported, %d left out\n", stored, refused);
    return 0;
}

}  // namespace vrd::tool
