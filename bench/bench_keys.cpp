// Replays key scripts through the whole program, headless and in-process,
// and prints how many keys it takes a second: a 10,000-key editing script
// (every channel of a group typed in, cell by cell, then moves over the
// full list), a script of moves about an empty list and the menu bar, and
// the cost of one scroll key with 0, 16, 50 and 250 channels in the group.
// Each run happens in a temporary current directory of its own holding a
// copy of the shipped language and help files, so the configuration file
// it writes stays there and no run starts from another's state.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 10000;
constexpr int kChannels = 250;
constexpr int kScrollKeys = 5000;
constexpr int kRounds = 5;

// A script and the number of keys in it: each character of a typed text
// counts as one key.
struct Script {
    std::string text;
    int keys = 0;

    void key(const char* k) {
        text += k;
        text += ' ';
        ++keys;
    }
    void type(const std::string& s) {
        text += '"' + s + "\" ";
        keys += int(s.size());
    }
};

// Moving about the list screen and in and out of the menu bar; no key that
// saves, ends the program or hands over.
const char* const kCycle[] = {"Down", "Down", "Down", "Right", "Right", "Left", "Up",
                              "PgDn", "PgUp", "End", "Home", "Shift", "Alt", "Right",
                              "Down", "Esc"};

Script moves_script(int keys) {
    Script s;
    s.key("Enter");  // leaves the title screen
    while (s.keys < keys)
        for (const char* k : kCycle)
            if (s.keys < keys) s.key(k);
    return s;
}

std::string frequency(int i) {
    char text[16];
    const int step = 146000 + 125 * i / 10;  // kHz, in 12.5 kHz steps
    std::snprintf(text, sizeof text, "%d.%03d", step / 1000, step % 1000);
    return text;
}

// Every channel of group 1 typed in on its row: both frequencies, both
// tones, a name, and Enter over the four choice cells, which moves on to
// the next row.
Script fill_script(int channels) {
    static const char* const kTones[] = {"88.5", "D023", "100", "D754I", "67"};
    Script s;
    s.key("Enter");
    for (int i = 0; i < channels; ++i) {
        s.type(frequency(i));
        s.key("Enter");
        s.type(frequency(i + 40));
        s.key("Enter");
        s.type(kTones[i % 5]);
        s.key("Enter");
        s.type(kTones[(i + 2) % 5]);
        s.key("Enter");
        s.type("CH" + std::to_string(i + 1));
        for (int k = 0; k < 5; ++k) s.key("Enter");
    }
    return s;
}

// Scroll keys: down over the whole list and back up, most of them at an
// edge of the 16 rows shown, so that every row is drawn again.
void add_scrolls(Script& s, int keys) {
    s.key("Home");
    for (int n = 0; n < keys; ++n) s.key((n / 249) % 2 == 0 ? "Down" : "Up");
}

Script editing_script(int keys) {
    Script s = fill_script(kChannels);
    static const char* const kMoves[] = {"Down", "Down", "Right", "PgDn", "Up", "Left", "PgUp", "End", "Home", "Down"};
    for (int n = 0; s.keys < keys; ++n) s.key(kMoves[n % 10]);
    return s;
}

// Seconds for one run of the script, the fastest of a few.
double run_seconds(const Script& script) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        std::string pattern = (fs::temp_directory_path() / "vrd72m-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        fs::path dir = pattern;
        for (const auto& e : fs::directory_iterator(fs::path(VRD_SOURCE_DIR) / "share")) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".LNG" || ext == ".HLP"))
                fs::copy_file(e.path(), dir / e.path().filename());
        }
        fs::path keys = dir / "keys.txt";
        std::ofstream(keys) << script.text << '\n';
        fs::path previous = fs::current_path();
        fs::current_path(dir);

        std::vector<std::string> words = {"vrd72m", "--keys",  keys.string(), "--screen", (dir / "screen.txt").string(),
                                          "--clock", "2001-05-22 12:00:00"};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        auto t0 = std::chrono::steady_clock::now();
        int status = vrd::vrd_main(int(words.size()), argv.data());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (status != 0) {
            std::fprintf(stderr, "the program ended with status %d\n", status);
            std::exit(1);
        }
    }
    return best;
}

void report(const char* name, const Script& s) {
    double seconds = run_seconds(s);
    std::printf("%-28s %6d keys in %.4f s: %8.0f keys/s\n", name, s.keys, seconds, s.keys / seconds);
}

// The time one scroll key adds, in microseconds: the script with the
// scroll keys against the same script without them.
double scroll_key_us(const Script& setup) {
    Script with = setup;
    add_scrolls(with, kScrollKeys);
    return (run_seconds(with) - run_seconds(setup)) * 1e6 / kScrollKeys;
}

}  // namespace

int main() {
    report("editing script", editing_script(kKeys));
    report("moves on an empty list", moves_script(kKeys));
    double none = 0;
    for (int channels : {0, 16, 50, kChannels}) {
        double us = scroll_key_us(fill_script(channels));
        if (channels == 0) none = us;
        std::printf("one scroll key with %3d channels: %.2f us (%.2f x the empty group)\n", channels, us, us / none);
    }
    return 0;
}
