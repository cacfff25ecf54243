// Key scripts over the pick lists, the two-answer boxes and the screens
// that run on them (menus, model menu and model change, file list, tone
// box, test frequencies, the list screen's choice cells, the old-version
// question), and the record of what they showed: at every "snap" the run
// is cut there and its last screen, characters and colours, is hashed
// together with the files it left. A change of behaviour, however small,
// shows as the first screen that differs, printed whole.
//
// To record it again after a change on purpose:
//   VRD_RECORD=$PWD/tests/fixtures/screen_records.expected
//   build/default/tests/test_app --gtest_filter='ScreenRecords.*'
// (the two lines as one command); the screens recorded are written beside
// the record, with ".screens" added to its name, for review (with their
// colours as hex rows when VRD_DUMP_ATTRS is set too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/image.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/program_run_state.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

enum Start { from_title, many_files, with_channels, old_data };

struct Session {
    const char* name;
    Start start;
    const char* script;
};

// Each script's words up to a "snap" make one run; the snap itself is left
// out of the runs, so their last screen is the one recorded.
constexpr Session kSessions[] = {
    {"menus", from_title,
     "Enter Alt snap Down snap Up Up snap Right snap Down Down Down Down Down Down Down snap Right snap Up Up "
     "snap Enter snap Right snap Down Down snap Right Right snap Left Left Left Left Left Left snap \"x\" snap "
     "Esc snap Alt snap Left Left snap \"s\" snap Esc Alt \"q\" snap F2 snap Left snap S-F2 snap \"x\" snap "
     "\"n\" snap Alt \"q\" Right snap Esc snap Alt snap Alt snap Alt \"n\" snap Alt snap"},
    {"confirm", from_title,
     "Enter \"146.52\" Enter Alt \"n\" snap F2 snap Right snap \"y\" snap Alt \"n\" snap \"N\" snap Alt \"n\" Left "
     "snap Enter snap F4 snap Esc snap F4 \"n\" snap"},
    {"model", from_title,
     "Enter Alt Right snap Down snap Up Up snap Down \"9\" snap \"3\" snap Down snap Down Down snap \"7\" snap Up "
     "snap Enter snap Down snap Alt snap \"2\" snap \"2\" snap F2 snap Left snap S-F2 snap \"x\" snap Space snap "
     "Alt snap \"2\" snap Right snap \"N\" snap Down snap Down snap Alt snap \"1\" snap F2 snap \"x\" snap Left "
     "snap Esc snap Alt Right \"3\" Enter \"1\" \"y\" \"2\" snap F2 snap Left snap \"n\" snap Enter Enter \"y\" \"1\" snap "
     "Enter snap \"y\" snap Alt Right \"5\" snap Enter snap \"Y\" snap Enter snap Esc snap Alt snap"},
    {"file_list", many_files,
     "Enter Alt \"o\" snap Enter snap Down snap Down Down Down Down Down Down Down Down Down snap Down snap PgDn "
     "snap PgDn snap PgDn snap PgUp snap Up snap End snap S-F2 snap Home snap F2 snap Up snap PgUp snap Esc snap "
     "Alt \"e\" Enter Down Down snap Enter snap \"y\" snap End snap Enter \"y\" snap Esc snap Alt \"o\" Enter "
     "Alt snap Alt \"w\" Enter F9 snap Down Down Enter snap Esc Esc snap"},
    {"tone_box", from_title,
     "Enter \"146.52\" Enter Enter snap F2 snap Down snap Down Down Down Down Down Down Down Down Down snap Down "
     "snap F2 snap S-F2 snap PgDn snap F7 snap F8 snap PgUp snap End snap Up snap Home snap Up snap Left snap Left "
     "snap Right snap Right snap Enter snap F2 Esc snap F2 Alt snap Right F2 snap \"146.52\" Enter Enter Left "
     "F2 snap End Right Enter snap"},
    {"test_frequencies", from_title,
     "Enter Alt Right Right \"t\" snap Down snap Down Down snap Up Up Up Up snap Left snap Right snap Enter snap "
     "\"150.5\" Enter snap \"450\" Enter snap \"zz\" Enter snap Del Enter snap Up snap Down Down Down Down Down "
     "Down Down Down Down Down Down Down Down Down Down snap F2 snap Alt snap \"x\" snap Esc snap Alt Right Right "
     "\"t\" snap Enter snap Esc snap"},
    {"choice_cells", with_channels,
     "Right Right Right Right Right snap F2 snap S-F2 snap F2 F2 snap Enter snap F2 snap S-F2 snap Enter snap F2 "
     "snap F2 snap Enter snap F2 snap F2 F2 F2 F2 F2 snap S-F2 snap S-F2 S-F2 snap Enter snap Down Left Left Left "
     "Left snap F2 snap \"x\" snap Tab snap Enter snap F2 snap Down Down snap F2 snap Up snap F7 snap F8 snap Del "
     "snap Right Right Right Right Right Right Right Right snap Right snap Left snap Esc snap"},
    {"old_version", old_data,
     "Alt \"w\" Enter \"NEW\" Enter \"y\" snap F2 snap Left snap S-F2 snap \"y\" snap \"n\" snap Right snap Enter "
     "snap Alt \"w\" Enter \"NEW\" Enter \"y\" Esc snap Alt \"w\" Enter \"NEW\" Enter \"y\" Alt snap Alt \"w\" "
     "Enter \"NEW\" Enter \"y\" Enter snap"},
};

std::vector<std::string> words(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ScreenRecords : ProgramRun {
    void prepare(Start start) {
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename() != "VRD72M.LNG") fs::remove_all(e.path());
        if (start == from_title) return;
        if (start == many_files) {
            // Enough names for the list to scroll and page.
            for (int i = 0; i < 23; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "F%02d.DAT", i);
                write_file_bytes((dir.path / name).string(), "x");
            }
            write_file_bytes((dir.path / "SYSTEM.SYS").string(), "x");
            return;
        }
        begin_start_image();
        for (int c : {0, 1, 3}) ASSERT_TRUE(add_start_channel(0, uint8_t(c)));
        if (start == old_data) std::memcpy(g_image.bytes + kVersionText, "V1.00", 5);
        write_start_state({});
    }

    // The last screen of the run, characters and colours, and the files left.
    std::string last_screen_and_files() {
        const std::string& all = plat::script::snapshots();
        const size_t at = all.find("=== final ===\n");
        std::string text = at == std::string::npos ? "(no final screen)\n" : all.substr(at);
        std::string attrs;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) attrs += char(plat::script::final_cell_attr(x, y));
        uint64_t h = fnv1a(attrs, fnv1a(text));
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.is_regular_file() && e.path().filename() != "VRD72M.LNG")
                files[e.path().filename().string()] = read_file_bytes(e.path().string());
        for (const auto& [name, bytes] : files) h = fnv1a(bytes, fnv1a(name, h));
        shown = text;
        if (std::getenv("VRD_DUMP_ATTRS"))
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 80; ++x) {
                    char hx[4];
                    std::snprintf(hx, sizeof hx, "%02x", unsigned(uint8_t(attrs[size_t(y * 80 + x)])));
                    shown += hx;
                }
                shown += "\n";
            }
        return hex(h);
    }

    std::string shown;
};

TEST_F(ScreenRecords, ShowWhatTheirRecordSays) {
    // A record is the screen where its script ends, often inside a dialog.
    leftovers = leaves_windows_open;
    std::vector<std::string> got;
    std::vector<std::string> screens;
    for (const Session& s : kSessions) {
        std::string prefix;
        int n = 0;
        for (const std::string& w : words(s.script)) {
            if (w != "snap") {
                prefix += w + " ";
                continue;
            }
            prepare(s.start);
            run(prefix);
            got.push_back(std::string(s.name) + " " + std::to_string(++n) + " " + last_screen_and_files());
            screens.push_back(shown);
        }
    }

    if (const char* to = std::getenv("VRD_RECORD")) {
        std::ofstream file(to);
        for (const std::string& line : got) file << line << '\n';
        std::ofstream dump(std::string(to) + ".screens");
        for (size_t i = 0; i < got.size(); ++i) dump << got[i] << "\n" << screens[i];
        GTEST_SKIP() << "recorded " << got.size() << " lines to " << to;
    }

    const std::vector<std::string> want = read_lines(std::string(VRD_FIXTURES) + "/screen_records.expected");
    ASSERT_FALSE(want.empty());
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(nothing)";
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        if (w == g) continue;
        FAIL() << "first difference at record line " << i + 1 << ": expected " << w << ", got " << g << "\n"
               << (i < screens.size() ? screens[i] : "");
    }
}

}  // namespace
}  // namespace vrd
