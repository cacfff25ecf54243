// Channel lists in CSV: a hand-written list of 30 channels and four real
// lists in the other tools' columns import, and exported in those columns
// (which their reader must take) import again to the same channels; rows
// the radio cannot hold are told by line, and nothing is written unless
// the others are to be kept. The list columns keep what the list shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/tables.h"
#include "support/temp_dir.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

using tool_test::run_tool;

// Ends with a slash because file names are appended to it directly.
const std::string kChirpDir = VRD_TOOL_FIXTURES "/chirp/";

// ---- the other tools' reader, by its rules

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    // One pass, a character at a time: cell and row collect, quoted tells whether commas and line
    // ends are plain text, and any tells whether the row has had something in it even if its cells
    // are empty. A quote still open at the end takes the rest of the text into its cell.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b. Moving i onto the
            // second keeps it from being read as the closing quote.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += text[++i];
            else if (ch == '"') quoted = false;
            else cell += ch;
        } else if (ch == '"') {
            quoted = any = true;
        } else if (ch == ',') {
            row.push_back(cell);
            cell.clear();
            // A comma counts as content, so a line with one comma and nothing else is a row of two
            // empty cells, not a blank line.
            any = true;
        } else if (ch == '\n' || ch == '\r') {
            // With CR LF the CR ends the row and the LF then finds nothing collected, so it adds
            // no row. Blank lines drop out the same way, which is why a row's index is not its
            // line number.
            if (any || !cell.empty()) {
                row.push_back(cell);
                rows.push_back(row);
            }
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += ch;
            any = true;
        }
    }
    // Takes a last row that has no line end. After a line end nothing is left over and no row is
    // added.
    if (any || !cell.empty()) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// Takes digits and, with fraction, one point that has digits on both sides: "5" and "146.52" pass;
// "", ".5", "5.", "-1" and "1.2.3" do not. A sign, a space or a unit makes the cell no number.
bool number_cell(const std::string& s, bool fraction) {
    if (s.empty() || s.find_first_not_of(fraction ? "0123456789." : "0123456789") != std::string::npos) return false;
    return std::count(s.begin(), s.end(), '.') <= 1 && s.front() != '.' && s.back() != '.';
}

// What the other tools' reader would refuse in a CSV text, one line per
// fault; and the rows it would load.
struct ReadBack {
    std::vector<std::string> faults;
    // Counts the rows below the header that added no fault.
    size_t loaded = 0;
};

ReadBack read_as_chirp(std::string text) {
    ReadBack r;
    // The byte order mark has to go first: with it in front, a '#' would not stand at the start of
    // the line and the first column's name would not match.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        // Lines that start with '#' go before quotes are parsed, so a lone quote in a comment
        // cannot open a cell and swallow the header. For a last line without a line end, substr
        // stops at the end of the text.
        if (text[at] != '#') kept += text.substr(at, end - at + 1);
        at = end + 1;
    }
    const std::vector<std::vector<std::string>> rows = csv_rows(kept);
    if (rows.empty()) {
        r.faults.push_back("no header");
        return r;
    }
    std::map<std::string, size_t> col;
    // Columns are found by name, so their order is free. Of two columns with the same name the
    // later one counts.
    for (size_t i = 0; i < rows[0].size(); ++i) col[rows[0][i]] = i;
    for (const char* name : {"Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "DtcsCode",
                             "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment", "URCALL",
                             "RPT1CALL", "RPT2CALL", "DVCODE"})
        if (!col.count(name)) r.faults.push_back(std::string("the header lacks ") + name);
    // Must come before the rows are read: col[name] on an absent name would add it with index 0
    // and quietly give the first column.
    if (!r.faults.empty()) return r;
    const std::set<std::string> duplex = {"", "+", "-", "split", "off"};
    const std::set<std::string> tone = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
    const std::set<std::string> mode = {"FM", "NFM", "AM"};
    std::set<std::string> locations;
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string at = "row " + std::to_string(i) + ": ";
        if (row.size() != rows[0].size()) {
            r.faults.push_back(at + "has " + std::to_string(row.size()) + " cells");
            // A row with another number of cells is not looked into, since the header's column
            // indexes could lie outside it.
            continue;
        }
        const auto cell = [&](const char* name) { return row[col[name]]; };
        std::string power = cell("Power");
        // One W at the end is taken off, so "50W" is checked as "50" and passes. "14.9 W" leaves
        // "14.9 " with its space and is a fault, and so is an empty cell: an export has to state a
        // power on each row.
        if (!power.empty() && power.back() == 'W') power.pop_back();
        const size_t before = r.faults.size();
        // Locations are compared as text. The insert into the set returns false in second when the
        // same text came on an earlier row; a cell that is no number is told as such and does not
        // enter the set.
        if (!number_cell(cell("Location"), false)) r.faults.push_back(at + "Location " + cell("Location"));
        else if (!locations.insert(cell("Location")).second) r.faults.push_back(at + "Location " + cell("Location") + " twice");
        if (!number_cell(power, true)) r.faults.push_back(at + "Power '" + cell("Power") + "' is no number of watts");
        if (!number_cell(cell("Frequency"), true)) r.faults.push_back(at + "Frequency " + cell("Frequency"));
        if (!number_cell(cell("Offset"), true)) r.faults.push_back(at + "Offset " + cell("Offset"));
        if (!duplex.count(cell("Duplex"))) r.faults.push_back(at + "Duplex " + cell("Duplex"));
        if (!tone.count(cell("Tone"))) r.faults.push_back(at + "Tone " + cell("Tone"));
        if (!mode.count(cell("Mode"))) r.faults.push_back(at + "Mode " + cell("Mode"));
        // Both tone cells must hold numbers even on a row whose Tone cell is empty.
        if (!number_cell(cell("rToneFreq"), true) || !number_cell(cell("cToneFreq"), true)) r.faults.push_back(at + "tone");
        const std::string pol = cell("DtcsPolarity");
        // Two letters, each N or R, so NN, NR, RN and RR pass.
        if (pol.size() != 2 || pol.find_first_not_of("NR") != std::string::npos) r.faults.push_back(at + "DtcsPolarity " + pol);
        // A row can add several faults; it counts as loaded when the list has not grown since
        // before was taken.
        if (r.faults.size() == before) ++r.loaded;
    }
    // A header without good rows is a fault too, so an empty fault list means that at least one
    // row was loaded.
    if (r.loaded == 0) r.faults.push_back("No channels found");
    return r;
}

// One fault to a line, for the message of a failed check; empty when there are none.
std::string faults_text(const ReadBack& r) {
    std::string s;
    for (const std::string& f : r.faults) s += f + "\n";
    return s;
}

// The channel record of (g, c) of a data file, 1-based.
std::vector<uint8_t> record_of(const std::string& file, int g, int c) {
    // The file is read anew on each call, so the result shows what the last tool run left there.
    // Offset 0 stands for a channel that does not exist and gives an empty vector, so callers
    // check the size before they index. The check is an EXPECT because gtest's ASSERT cannot stand
    // in a function that returns a value.
    tool::DataFile f;
    EXPECT_EQ(tool::read_data(file, f), "");
    const uint16_t at = channel_record_offset(f.image, uint8_t(g - 1), uint8_t(c - 1));
    if (!at) return {};
    return {f.image.bytes + at, f.image.bytes + at + kChannelRecordSize};
}

// Joins the channel's items from the outline as "key=value " with a space after each. Callers
// search with that space, so "transmit_tone=100.0 " matches the value to its end and not just its
// beginning. Group and channel count from 1, and the item with the key "record" is left out.
std::string channel_text(const std::string& file, int g, int c) {
    tool::DataFile f;
    EXPECT_EQ(tool::read_data(file, f), "");
    std::string s;
    for (const tool::Item& it : tool::outline(f.view(), f.extras))
        if (it.where == "group " + std::to_string(g) + " channel " + std::to_string(c) && it.key != "record")
            s += it.key + "=" + it.value + " ";
    return s;
}

TEST(Csv, ThirtyChannelsImportAndExportedReimportToTheSame) {
    TempDir dir;
    const std::string d = dir.path.string();
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    const tool_test::ToolRun imported = run_tool("csv import A.DAT '" VRD_TOOL_FIXTURES "/chirp_vhf.csv' --group 3", d);
    ASSERT_EQ(imported.status, 0) << imported.err;
    tool::DataFile file;
    ASSERT_EQ(tool::read_data(d + "/A.DAT", file), "");
    // The count is over the whole image, and the new file adds nothing to it: all 30 come from the
    // list.
    EXPECT_EQ(total_channels(file.image), 30);

    struct Case {
        int channel;
        // Parts of channel_text, given without the space that the loop below adds. Channel 27
        // shows a name cut to the ten characters a record holds.
        std::vector<std::string> fields;
    };
    // Location 0 is channel 1; duplex and offset give the transmit
    // frequency; the tone modes give the tone pair.
    const Case cases[] = {
        {2, {"receive=146.94000", "transmit=146.34000", "transmit_tone=100.0", "receive_tone=none"}},
        {4, {"receive_tone=107.2", "transmit_tone=107.2"}},
        {6, {"receive_tone=D754N", "transmit_tone=D754I"}},
        {7, {"receive_tone=D411N", "transmit_tone=94.8"}},
        {8, {"receive_tone=none", "transmit_tone=D244N"}},
        {9, {"receive_tone=156.7", "transmit_tone=none"}},
        {12, {"transmit=none"}},
        {23, {"name=FIRE, TAC", "receive=154.30250"}},
        {26, {"transmit=153.78500"}},
        {27, {"name=A LONG CHA"}},
    };
    for (const Case& k : cases) {
        const std::string got = channel_text(d + "/A.DAT", 3, k.channel);
        for (const std::string& f : k.fields)
            EXPECT_NE(got.find(f + " "), std::string::npos) << "channel " << k.channel << " lacks " << f << " in " << got;
    }

    const tool_test::ToolRun exported = run_tool("csv export A.DAT --format chirp", d);
    ASSERT_EQ(exported.status, 0);
    // The temporary stream closes with the statement, so the text is complete when the tool opens
    // it. The same form is used for the other lists written in these tests.
    std::ofstream(dir.path / "again.csv") << exported.out;
    // B starts from the same defaults as A, so a diff without differences means that the import
    // rebuilt what the first import had put into A.
    ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
    ASSERT_EQ(run_tool("csv import B.DAT again.csv --group 3", d).status, 0);
    const tool_test::ToolRun diff = run_tool("diff A.DAT B.DAT", d);
    EXPECT_EQ(diff.status, 0) << diff.out;

    // The list columns carry every group: they import back as well.
    std::ofstream(dir.path / "list.csv") << run_tool("csv export A.DAT", d).out;
    ASSERT_EQ(run_tool("new C.DAT", d).status, 0);
    // No --group here: the group column of each row has to bring the channel back to group 3.
    ASSERT_EQ(run_tool("csv import C.DAT list.csv", d).status, 0);
    EXPECT_EQ(run_tool("diff A.DAT C.DAT", d).status, 0);
}

TEST(Csv, RowsTheRadioCannotHoldAreToldByLine) {
    TempDir dir;
    const std::string d = dir.path.string();
    std::ofstream(dir.path / "bad.csv") << "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
                                           "1,GOOD,146.520000,,0,,88.5,88.5,023,NN,FM\n"
                                           "2,\"AIR\nBAND\",121.500000,,0,,88.5,88.5,023,NN,AM\n"  // a cell over two lines
                                           "\n"
                                           "3,FAR,446.000000,,0,,88.5,88.5,023,NN,FM\n"
                                           "4,POL,146.550000,,0,DTCS,88.5,88.5,023,XN,FM\n"
                                           "5,REV,146.580000,,0,TSQL-R,88.5,88.5,023,NN,FM\n"
                                           "300,HIGH,146.600000,,0,,88.5,88.5,023,NN,FM\n"
                                           "1,TWICE,146.620000,,0,,88.5,88.5,023,NN,FM\n"
                                           "6,TONE,146.640000,,0,Tone,300.0,88.5,023,NN,FM\n"
                                           "7,OK TOO,146.660000,+,0.6,,88.5,88.5,023,NN,FM\n";
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    // The dump is kept as text, to be compared after the refused import.
    const std::string before = tool_test::run_tool("dump A.DAT", d).out;
    const tool_test::ToolRun r = run_tool("csv import A.DAT bad.csv", d);
    EXPECT_EQ(r.status, 2);
    const char* const expected[] = {
        "bad.csv:3: mode AM is not one this radio has",
        "bad.csv:6: receive 446.000000 MHz is outside the band's bounds",  // each row by the line it starts on
        "bad.csv:7: polarity \"XN\" is none of NN, NR, RN, RR",
        "bad.csv:8: tone mode \"TSQL-R\" is not one this radio has",
        "bad.csv:9: location 300 gives channel 300, outside 1 to 250",
        "bad.csv:10: group 1 channel 1 is also on line 2",
        "bad.csv:11: transmit tone CTCSS tone 300.0 is outside 67.0 to 250.3",
        "A.DAT not written: 7 rows refused",
    };
    // Each message is searched for by itself, so neither their order nor further output is fixed
    // here.
    for (const char* e : expected) EXPECT_NE(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    EXPECT_EQ(run_tool("dump A.DAT", d).out, before) << "nothing is written";

    // The same list again: with --skip-bad the seven refused rows no longer stop the write, and
    // the exit status is 0.
    const tool_test::ToolRun kept = run_tool("csv import A.DAT bad.csv --skip-bad", d);
    EXPECT_EQ(kept.status, 0) << kept.err;
    tool::DataFile f;
    ASSERT_EQ(tool::read_data(d + "/A.DAT", f), "");
    EXPECT_EQ(total_channels(f.image), 2);
    // Indexes count from 0: (0, 0) is GOOD from Location 1 and (0, 6) is OK TOO from Location 7,
    // in group 1 as no --group was given.
    EXPECT_TRUE(channel_exists(f.image, 0, 0) && channel_exists(f.image, 0, 6));
}

// An image of model `model` from the groups and channels of a text, saved to path.
void save_channels(const std::string& path, const char* model, const std::string& groups, const char* default_channel) {
    // The groups text goes under "groups:" as it is, so it must bring its own two-space indent.
    // The image is built inside the test process, not by a run of the tool, and stays in g_image
    // after the save, where the test of padded names changes it further.
    const std::string text = std::string("base: defaults\nmodel:\n  model: ") + model + "\nmarks:\n  default_channel: " + default_channel +
                             "\ngroups:\n" + groups;
    tool::FileExtras extras;
    const std::vector<tool::TextError> errors = tool::apply_text(program_view(), text, extras);
    // The message reads errors[0] only when the check fails, which is when there is one. ASSERT
    // leaves this function alone: the calling test goes on after a failure.
    ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
    tool_test::save(path);
}

// The rows an import told of: refused ones, or with warnings the ones it
// took but warned of.
size_t told_lines(const std::string& err, bool warnings = false) {
    // Finds each ".csv:", skips the line number to the next ": " and looks at the word after it.
    // In "o.csv:2: warning: receive" that word is "warning:", so the row counts with warnings set
    // and not without. A closing line such as "A.DAT not written" holds no ".csv:" and counts in
    // neither way.
    size_t n = 0;
    for (size_t at = err.find(".csv:"); at != std::string::npos; at = err.find(".csv:", at + 1)) {
        const size_t text = err.find(": ", at + 5);
        n += (text != std::string::npos && err.compare(text + 2, 8, "warning:") == 0) == warnings;
    }
    return n;
}

TEST(Csv, RealListsImportIntoAModelOfTheirBandAndTheirExportsComeBackTheSame) {
    struct Case {
        const char* file;
        const char* model;
        // Rows taken, those with a warning among them: the calling frequencies give 2 channels,
        // one of them warned of, and 2 rows refused.
        int channels;
        size_t refused;  // rows of other bands, and AM
        size_t warned;   // rows the band's bounds let in but outside the model's band
    };
    const Case cases[] = {
        {"stock_US_Marine_VHF_Channels.csv", "QM-612", 50, 0, 0},
        {"stock_DE_Freenet_Frequencies.csv", "QM-212", 6, 0, 0},
        {"stock_US_Calling_Frequencies.csv", "QM-612", 2, 2, 1},  // 223.5 MHz
        {"img_Generic_CSV.csv", "QM-616", 30, 65, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        TempDir dir;
        const std::string d = dir.path.string();
        ASSERT_EQ(run_tool(std::string("new --model ") + k.model + " A.DAT", d).status, 0);
        // With --skip-bad the import succeeds although rows are refused, so the number of told
        // lines is what shows that the right count was left out.
        const tool_test::ToolRun in = run_tool("csv import A.DAT '" + kChirpDir + k.file + "' --group 4 --skip-bad", d);
        ASSERT_EQ(in.status, 0) << in.err;
        EXPECT_EQ(told_lines(in.err), k.refused) << in.err;
        EXPECT_EQ(told_lines(in.err, true), k.warned) << in.err;
        tool::DataFile e;
        ASSERT_EQ(tool::read_data(d + "/A.DAT", e), "");
        EXPECT_EQ(total_channels(e.image), k.channels);

        // One group, its channels by Location; and every group, by the
        // Group column.
        for (const char* group : {" --group 4", ""}) {
            SCOPED_TRACE(group);
            // The same option text goes to the export here and to the import below. With --group 4
            // both name the group; with the empty text neither does, and the Group column must
            // carry it.
            const tool_test::ToolRun out = run_tool(std::string("csv export A.DAT --format chirp") + group, d);
            ASSERT_EQ(out.status, 0) << out.err;
            // The export must first pass the other reader's rules without a fault, and then load
            // as many rows as A.DAT has channels.
            const ReadBack back = read_as_chirp(out.out);
            EXPECT_TRUE(back.faults.empty()) << faults_text(back);
            EXPECT_EQ(back.loaded, size_t(k.channels));
            std::ofstream(dir.path / "again.csv") << out.out;
            // B.DAT is made anew for each of the two ways, so the second cannot pass on channels
            // left by the first.
            ASSERT_EQ(run_tool(std::string("new --model ") + k.model + " B.DAT", d).status, 0);
            // This import goes without --skip-bad: what the tool exports it must take back whole.
            // The rows outside the model's band are warned of again, as the frequencies have not
            // changed.
            const tool_test::ToolRun again = run_tool(std::string("csv import B.DAT again.csv") + group, d);
            EXPECT_EQ(again.status, 0) << again.err;
            EXPECT_EQ(told_lines(again.err), 0u) << again.err;
            EXPECT_EQ(told_lines(again.err, true), k.warned) << again.err;
            const tool_test::ToolRun diff = run_tool("diff A.DAT B.DAT", d);
            EXPECT_EQ(diff.status, 0) << diff.out;
        }
    }
}

TEST(Csv, PowerInWattsAndModeAsBandwidthBothWays) {
    TempDir dir;
    const std::string d = dir.path.string();
    // Four spellings of a power: with W, with a fraction and W, a bare number, and a space before
    // W. FM and NFM alternate, so channels 1 and 3 are wide and 2 and 4 narrow.
    std::ofstream(dir.path / "p.csv") << "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,Power\n"
                                         "1,A,146.520000,,0,,88.5,88.5,023,NN,FM,50W\n"
                                         "2,B,146.540000,,0,,88.5,88.5,023,NN,NFM,5.0W\n"
                                         "3,C,146.560000,,0,,88.5,88.5,023,NN,FM,15\n"
                                         "4,D,146.580000,,0,,88.5,88.5,023,NN,NFM,14.9 W\n";
    struct Case {
        const char* model;
        const char* import_watts;  // and the export's
        // The setting expected for channels 1 to 4. The bound is the middle of the two powers, and
        // a value on it counts as high. For 25 and 5 W it is 15: 50 high, 5 low, 15 high, 14.9
        // low. With 50,20 it is 35, so 15 turns low; with 2.5,0.5 it is 1.5 and the four are high.
        const char* power[4];
        const char* exported[2];  // high, low
    };
    // A mobile's 25 and 5 W meet at 15 W, a portable's 5 and 1 W at 3 W.
    const Case cases[] = {
        {"QM-612", "", {"high", "low", "high", "low"}, {"25W", "5W"}},
        {"QM-212", "", {"high", "high", "high", "high"}, {"5W", "1W"}},
        {"QM-612", " --power-watts 50,20", {"high", "low", "low", "low"}, {"50W", "20W"}},
        {"QM-214", " --power-watts 2.5,0.5", {"high", "high", "high", "high"}, {"2.5W", "0.5W"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.model) + k.import_watts);
        ASSERT_EQ(run_tool(std::string("new --model ") + k.model + " A.DAT", d).status, 0);
        // QM-214 gets its own list at 451 MHz with the same modes and powers, in place of the 146
        // MHz rows the other models take.
        if (std::string(k.model) == "QM-214") {
            std::ofstream(dir.path / "u.csv") << "Location,Name,Frequency,Mode,Power\n1,A,451.000000,FM,50W\n2,B,451.012500,NFM,5.0W\n"
                                                 "3,C,451.025000,FM,15\n4,D,451.037500,NFM,14.9 W\n";
        }
        const std::string list = std::string(k.model) == "QM-214" ? "u.csv" : "p.csv";
        const tool_test::ToolRun in = run_tool("csv import A.DAT " + list + k.import_watts, d);
        ASSERT_EQ(in.status, 0) << in.err;
        for (int c = 1; c <= 4; ++c) {
            const std::string got = channel_text(d + "/A.DAT", 1, c);
            // power counts from 0 and channels from 1, hence c - 1.
            EXPECT_NE(got.find(std::string("tx_power=") + k.power[c - 1] + " "), std::string::npos) << c << ": " << got;
            EXPECT_NE(got.find(c % 2 ? "bandwidth=wide " : "bandwidth=narrow "), std::string::npos) << c << ": " << got;
        }
        const tool_test::ToolRun out = run_tool(std::string("csv export A.DAT --format chirp") + k.import_watts, d);
        ASSERT_EQ(out.status, 0) << out.err;
        const auto rows = csv_rows(out.out);
        // The header and four channels. The asserted count keeps the row indexes below within
        // bounds.
        ASSERT_EQ(rows.size(), 5u);
        const size_t power = size_t(std::find(rows[0].begin(), rows[0].end(), "Power") - rows[0].begin());
        const size_t mode = size_t(std::find(rows[0].begin(), rows[0].end(), "Mode") - rows[0].begin());
        for (int c = 1; c <= 4; ++c) {
            // The export gives the watts of the setting, not the figure that was imported: on
            // QM-612 the 15 W of channel 3 was stored as high and comes back as "25W".
            EXPECT_EQ(rows[size_t(c)][power], k.exported[std::string(k.power[c - 1]) == "high" ? 0 : 1]) << c;
            EXPECT_EQ(rows[size_t(c)][mode], c % 2 ? "FM" : "NFM") << c;
        }
    }

    // What the radio has not, and watts that are none.
    std::ofstream(dir.path / "bad.csv") << "Location,Name,Frequency,Mode,Power\n1,A,146.520000,AM,50W\n2,B,146.540000,FM,high\n";
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    const tool_test::ToolRun bad = run_tool("csv import A.DAT bad.csv", d);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.csv:2: mode AM is not one this radio has (FM, NFM)\n"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("bad.csv:3: power \"high\" is no number of watts (\"50W\", \"5.0W\", \"5\")\n"), std::string::npos) << bad.err;
    // In turn: low before high, one value alone, a word in place of a number, and a negative
    // value.
    for (const char* watts : {"5,25", "25", "x,5", "25,-1"}) {
        const tool_test::ToolRun r = run_tool(std::string("csv export A.DAT --format chirp --power-watts ") + watts, d);
        EXPECT_EQ(r.status, 2) << watts;
        EXPECT_NE(r.err.find("is not HIGH,LOW in watts with high above low"), std::string::npos) << r.err;
    }
}

TEST(Csv, ReadsByteOrderMarkCommentsOneToneColumnAndNamesOutsideTheCharacterSet) {
    struct Case {
        const char* tone_column;
        // Channel 1 has the mode TSQL and must get its tone both ways; channel 2 has Tone and must
        // get it on transmit, with receive left at none.
        std::vector<std::string> channel_1, channel_2;
    };
    // The one column gives both tones: TSQL's squelch, Tone's encoder.
    const Case cases[] = {
        {"rToneFreq", {"receive_tone=100.0", "transmit_tone=100.0"}, {"receive_tone=none", "transmit_tone=123.0"}},
        {"cToneFreq", {"receive_tone=100.0", "transmit_tone=100.0"}, {"receive_tone=none", "transmit_tone=123.0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tone_column);
        TempDir dir;
        const std::string d = dir.path.string();
        // The first line puts a byte order mark before the '#' and an odd quote inside the
        // comment, so the mark must be dropped and the comment skipped before quotes are read. The
        // names in rows 1 and 2 are UTF-8; the \xFC in row 3 is a single byte that is not valid
        // UTF-8 and has to come out as a u.
        std::ofstream(dir.path / "n.csv") << "\xEF\xBB\xBF# made by hand, \"quoted, with commas\r\n"
                                             "Location,Name,Frequency,Duplex,Offset,Tone," << k.tone_column << ",Mode\r\n"
                                             "# the repeaters\r\n"
                                             "1,Zażółć gęślą,146.520000,,0,TSQL,100.0,FM\r\n"
                                             "2,Ärger über alles,146.540000,,0,Tone,123.0,FM\r\n"
                                             "3,M\xFCnchen,146.560000,,0,,88.5,FM\r\n"
                                             "#\r\n"
                                             "4,PLAIN,146.580000,,0,TSQL,131.8,FM\r\n";
        ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
        const tool_test::ToolRun r = run_tool("csv import A.DAT n.csv", d);
        ASSERT_EQ(r.status, 0) << r.err;
        // Ten characters, not ten bytes; each letter with marks plain, told
        // by its line.
        EXPECT_EQ(r.err, "n.csv:4: warning: name \"Zażółć gęślą\" has letters the radio cannot show; stored as \"Zazolc ges\"\n"
                         "n.csv:5: warning: name \"Ärger über alles\" has letters the radio cannot show; stored as \"Arger uber\"\n"
                         "n.csv:6: warning: name \"M\xFCnchen\" has letters the radio cannot show; stored as \"Munchen\"\n");
        const std::string one = channel_text(d + "/A.DAT", 1, 1), two = channel_text(d + "/A.DAT", 1, 2);
        EXPECT_NE(one.find("name=Zazolc ges "), std::string::npos) << one;
        for (const std::string& f : k.channel_1) EXPECT_NE(one.find(f + " "), std::string::npos) << f << " in " << one;
        for (const std::string& f : k.channel_2) EXPECT_NE(two.find(f + " "), std::string::npos) << f << " in " << two;
        EXPECT_NE(channel_text(d + "/A.DAT", 1, 3).find("name=Munchen "), std::string::npos);
        // One search for both tones, which also needs the outline to give receive_tone directly
        // before transmit_tone.
        EXPECT_NE(channel_text(d + "/A.DAT", 1, 4).find("receive_tone=131.8 transmit_tone=131.8 "), std::string::npos);
    }
}

// A list of another band that the bounds still let in goes in as the
// screens take it, each such frequency told by its line.
TEST(Csv, AFrequencyOutsideTheModelsBandIsImportedWithAWarning) {
    TempDir dir;
    const std::string d = dir.path.string();
    // On the SPLIT row the Offset cell is the transmit frequency itself, 140 MHz, not a distance
    // from the receive frequency.
    std::ofstream(dir.path / "o.csv") << "Location,Name,Frequency,Duplex,Offset,Mode\n"
                                         "1,LOW,140.000000,,0,FM\n"
                                         "2,INSIDE,150.000000,,0,FM\n"
                                         "3,SPLIT,150.000000,split,140.000000,FM\n";
    ASSERT_EQ(run_tool("new A.DAT", d).status, 0);
    const tool_test::ToolRun r = run_tool("csv import A.DAT o.csv --group 1", d);
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared whole: LOW is told once, for its receive frequency, INSIDE not at all, and SPLIT
    // for its transmit frequency.
    EXPECT_EQ(r.err, "o.csv:2: warning: receive 140.00000 MHz lies outside the band of QM-612 (146 to 174 MHz)\n"
                     "o.csv:4: warning: transmit 140.00000 MHz lies outside the band of QM-612 (146 to 174 MHz)\n");
    // The warning changes nothing in the value; 140 MHz is stored as the list gave it.
    EXPECT_NE(channel_text(d + "/A.DAT", 1, 1).find("receive=140.00000 "), std::string::npos);
}

// Group 2 with channels 1, 3 and 250, group 7 with channel 5.
const char* const kTwoGroups =
    "  - group: 2\n    channels:\n"
    "      - channel: 1\n        name: \"REPEATER\"\n        receive: 146.94000\n        transmit: 146.34000\n"
    "      - channel: 3\n        name: \"SIMPLEX\"\n        receive: 146.52000\n        transmit: 146.52000\n"
    "      - channel: 250\n        name: \"LAST\"\n        receive: 147.00000\n"
    "  - group: 7\n    channels:\n"
    "      - channel: 5\n        name: \"OTHER\"\n        receive: 160.05000\n        transmit: 160.05000\n";

TEST(Csv, LocationIsTheChannelOfItsGroupAndTheGroupColumnKeepsWhereEachCameFrom) {
    TempDir dir;
    const std::string d = dir.path.string();
    save_channels(d + "/A.DAT", "QM-612", kTwoGroups, "2/1");

    const tool_test::ToolRun one = run_tool("csv export A.DAT --format chirp --group 2", d);
    ASSERT_EQ(one.status, 0) << one.err;
    const auto rows = csv_rows(one.out);
    ASSERT_EQ(rows.size(), 4u);
    // Group is the last column. The index is used again for the export of every group below, whose
    // header must have the same width.
    const size_t group = rows[0].size() - 1;
    EXPECT_EQ(rows[0][group], "Group");
    const std::pair<const char*, const char*> expected[] = {{"1", "2/1"}, {"3", "2/3"}, {"250", "2/250"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i + 1][0], expected[i].first);
        // Location repeats the channel number with its gaps, 1, 3, 250, and does not count the
        // rows.
        EXPECT_EQ(rows[i + 1][group], expected[i].second);
    }
    // Back into the group given, each channel where it was; into another
    // group at the same numbers.
    std::ofstream(dir.path / "g2.csv") << one.out;
    for (int to : {2, 5}) {
        ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
        ASSERT_EQ(run_tool("csv import B.DAT g2.csv --group " + std::to_string(to), d).status, 0);
        for (int c : {1, 3, 250}) {
            std::vector<uint8_t> a = record_of(d + "/A.DAT", 2, c), b = record_of(d + "/B.DAT", to, c);
            ASSERT_EQ(b.size(), size_t(kChannelRecordSize)) << to << "/" << c;
            // A record carries its own group in this byte, which must differ when channels of
            // group 2 go into group 5. It is made equal so that the comparison covers the other
            // bytes. The size is asserted first because a missing channel gives an empty vector.
            b[channel_group] = a[channel_group];
            EXPECT_EQ(a, b) << to << "/" << c;
        }
    }

    // Every group: Location runs on, the Group column puts each back.
    const tool_test::ToolRun all = run_tool("csv export A.DAT --format chirp", d);
    const auto all_rows = csv_rows(all.out);
    ASSERT_EQ(all_rows.size(), 5u);
    // Group 7 channel 5 is the fourth channel exported, so its Location is 4, and "7/5" in the
    // Group column is the one place that tells where it belongs.
    EXPECT_EQ(all_rows[4][0], "4");
    EXPECT_EQ(all_rows[4][group], "7/5");
    std::ofstream(dir.path / "all.csv") << all.out;
    ASSERT_EQ(run_tool("new C.DAT", d).status, 0);
    ASSERT_EQ(run_tool("csv import C.DAT all.csv", d).status, 0);
    const tool_test::ToolRun diff = run_tool("diff A.DAT C.DAT", d);
    EXPECT_EQ(diff.status, 0) << diff.out;

    std::ofstream(dir.path / "bad.csv") << "Location,Name,Frequency,Group\n1,A,146.520000,2/1\n2,B,146.540000,260/1\n3,C,146.560000,\n";
    const tool_test::ToolRun bad = run_tool("csv import C.DAT bad.csv", d);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.csv:3: Group \"260/1\" names no group and channel (as 3/7)\n"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("bad.csv:4: Group \"\" names no group and channel (as 3/7)\n"), std::string::npos) << bad.err;
    // A group without channels is an error with exit status 2, not an export of a bare header.
    const tool_test::ToolRun none = run_tool("csv export A.DAT --format chirp --group 3", d);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "vrdtool: A.DAT: group 3 has no channels to export\n");
}

TEST(Csv, NamesGoOutWithoutTheirPaddingAndComeInPaddedWithSpaces) {
    TempDir dir;
    const std::string d = dir.path.string();
    save_channels(d + "/A.DAT", "QM-612", kTwoGroups, "2/1");
    // A record's name takes kNameSize bytes without an end mark: the eight letters of "REPEATER"
    // and two spaces. The length is therefore given when the string is built.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record_of(d + "/A.DAT", 2, 1).data()) + channel_name, kNameSize), "REPEATER  ");
    // A name an earlier import left unset after its letters.
    const uint16_t at = channel_record_offset(g_image, 1, 2);
    // Three letters and seven FF bytes fill the ten of the name. The copy goes straight into
    // g_image, which save_channels left filled, and the save after it puts the change into A.DAT.
    std::memcpy(g_image.bytes + at + channel_name, "OLD\xFF\xFF\xFF\xFF\xFF\xFF\xFF", kNameSize);
    tool_test::save(d + "/A.DAT");
    for (const char* format : {"chirp", "list"}) {
        const tool_test::ToolRun out = run_tool(std::string("csv export A.DAT --group 2 --format ") + format, d);
        ASSERT_EQ(out.status, 0) << out.err;
        // The commas on both sides show that the cell ends with the last letter, with neither
        // spaces nor FF bytes after it.
        EXPECT_NE(out.out.find(",REPEATER,"), std::string::npos) << out.out;
        EXPECT_NE(out.out.find(",OLD,"), std::string::npos) << out.out;
        EXPECT_EQ(out.out.find("\xFF"), std::string::npos);
        std::ofstream(dir.path / "n.csv") << out.out;
        ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
        ASSERT_EQ(run_tool("csv import B.DAT n.csv --group 2", d).status, 0);
        // Both names come back filled with spaces, also the one that had FF bytes, so after the
        // round trip channel 3 differs from A.DAT in its padding on purpose.
        for (const auto& [c, name] : {std::pair{1, "REPEATER  "}, std::pair{3, "OLD       "}}) {
            const std::vector<uint8_t> r = record_of(d + "/B.DAT", 2, c);
            ASSERT_FALSE(r.empty());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + channel_name, kNameSize), name) << format;
        }
    }
}

TEST(Csv, TheListColumnsKeepEveryChannelByteTheListShows) {
    TempDir dir;
    const std::string d = dir.path.string();
    // The four channels vary what the list has columns for: both powers and bandwidths, scan list
    // on and off, a receive-only channel, three named kinds of signaling, and one given as raw
    // bytes that must come through the text unchanged.
    save_channels(d + "/A.DAT", "QM-612",
                  "  - group: 2\n    channels:\n"
                  "      - channel: 1\n        receive: 146.52000\n        transmit: 146.52000\n        tx_power: high\n"
                  "        bandwidth: wide\n        scan_list: off\n        signaling: dtmf\n        number: 3\n"
                  "      - channel: 2\n        receive: 146.54000\n        tx_power: low\n        bandwidth: narrow\n"
                  "        scan_list: on\n        signaling: tone_set_2\n"
                  "      - channel: 3\n        receive: 146.56000\n        transmit: 146.56000\n        tx_power: high\n"
                  "        bandwidth: narrow\n        signaling: fleet_id\n"
                  "      - channel: 4\n        receive: 146.58000\n        transmit: 146.58000\n        signaling: !raw 5A 00\n",
                  "2/1");
    const tool_test::ToolRun out = run_tool("csv export A.DAT", d);
    ASSERT_EQ(out.status, 0) << out.err;
    // The header is compared whole: names and order of the columns are fixed, since saved lists
    // depend on them.
    EXPECT_EQ(out.out.substr(0, out.out.find('\n')),
              "group,channel,receive,transmit,receive_tone,transmit_tone,name,tx_power,bandwidth,scan_list,signaling,number");
    // The channel was given no name, and the list shows "  CH   1", quoted to keep its leading
    // spaces. The two empty cells before it are the tones, of which there are none.
    EXPECT_NE(out.out.find("2,1,146.52000,146.52000,,,\"  CH   1\",high,wide,off,dtmf,3\n"), std::string::npos) << out.out;
    std::ofstream(dir.path / "list.csv") << out.out;
    ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
    const tool_test::ToolRun in = run_tool("csv import B.DAT list.csv", d);
    ASSERT_EQ(in.status, 0) << in.err;
    // A has the four channels with the settings above and B was new before the import, so no
    // difference means that the list alone carried them over.
    const tool_test::ToolRun diff = run_tool("diff A.DAT B.DAT", d);
    EXPECT_EQ(diff.status, 0) << diff.out;

    // An earlier list's columns, the scan list as the bitmap's bit, still
    // import; a value the catalogue does not name is told by its line.
    std::ofstream(dir.path / "old.csv") << "group,channel,receive,transmit,receive_tone,transmit_tone,name,number,flag\n"
                                           "1,1,146.52000,,,,OLD,,0\n";
    std::ofstream(dir.path / "bad.csv") << "group,channel,receive,tx_power\n1,2,146.54000,medium\n";
    ASSERT_EQ(run_tool("csv import B.DAT old.csv", d).status, 0);
    EXPECT_NE(channel_text(d + "/B.DAT", 1, 1).find("scan_list=off "), std::string::npos);
    // "medium" is no value of tx_power. The check takes the line and the column's name and leaves
    // the rest of the wording open.
    const tool_test::ToolRun bad = run_tool("csv import B.DAT bad.csv", d);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.csv:2: tx_power "), std::string::npos) << bad.err;
}

TEST(Csv, AListImportedWithAGroupGoesIntoThatGroupAtItsChannelNumbers) {
    TempDir dir;
    const std::string d = dir.path.string();
    save_channels(d + "/A.DAT", "QM-612", kTwoGroups, "2/1");
    const tool_test::ToolRun list = run_tool("csv export A.DAT", d);
    ASSERT_EQ(list.status, 0) << list.err;
    std::ofstream(dir.path / "list.csv") << list.out;
    ASSERT_EQ(run_tool("new B.DAT", d).status, 0);
    // --group takes the place of the group column: 2/1, 2/3, 2/250 and 7/5 become 9/1, 9/3, 9/250
    // and 9/5. The four channel numbers differ, so none meets another.
    const tool_test::ToolRun in = run_tool("csv import B.DAT list.csv --group 9", d);
    ASSERT_EQ(in.status, 0) << in.err;
    for (const auto& [g, c] : {std::pair{2, 1}, {2, 3}, {2, 250}, {7, 5}}) {
        std::vector<uint8_t> a = record_of(d + "/A.DAT", g, c), b = record_of(d + "/B.DAT", 9, c);
        ASSERT_EQ(b.size(), size_t(kChannelRecordSize)) << g << "/" << c;
        // The group byte is set equal, as it is 9 in B.DAT by intent; the rest of the record must
        // match.
        b[channel_group] = a[channel_group];
        EXPECT_EQ(a, b) << g << "/" << c;
    }
    // The channels were not also put into the group that the list names.
    EXPECT_TRUE(record_of(d + "/B.DAT", 2, 1).empty());
    // Two groups' channels of one number cannot both go into one group.
    std::ofstream(dir.path / "two.csv") << "group,channel,receive\n2,1,146.52\n7,1,146.54\n";
    const tool_test::ToolRun two = run_tool("csv import B.DAT two.csv --group 4", d);
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.err.find("two.csv:3: group 4 channel 1 is also on line 2\n"), std::string::npos) << two.err;
}

}  // namespace
}  // namespace vrd
