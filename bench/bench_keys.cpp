// Replays a 10,000-key script through the whole program, headless and
// in-process, and prints how many keys it takes a second. The run happens
// in a temporary current directory holding a copy of the shipped language
// and help files, so the configuration file it writes stays there.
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

// Moving about the list screen and in and out of the menu bar; no key that
// saves, ends the program or hands over.
const char* const kCycle[] = {"Down", "Down", "Down", "Right", "Right", "Left", "Up",
                              "PgDn", "PgUp", "End", "Home", "Shift", "Alt", "Right",
                              "Down", "Esc"};

std::string make_script(int keys) {
    std::string s = "Enter\n";  // leaves the title screen
    int n = 1;
    while (n < keys)
        for (const char* k : kCycle) {
            if (n++ == keys) break;
            s += k;
            s += '\n';
        }
    return s;
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "vrd72m-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = pattern;
    for (const auto& e : fs::directory_iterator(fs::path(VRD_SOURCE_DIR) / "share")) {
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".LNG" || ext == ".HLP")) fs::copy_file(e.path(), dir / e.path().filename());
    }
    fs::path script = dir / "keys.txt";
    std::ofstream(script) << make_script(kKeys);
    fs::path previous = fs::current_path();
    fs::current_path(dir);

    std::vector<std::string> words = {"vrd72m", "--keys", script.string(), "--screen", (dir / "screen.txt").string(),
                                      "--clock", "2001-05-22 12:00:00"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    auto t0 = std::chrono::steady_clock::now();
    int status = vrd::vrd_main(int(words.size()), argv.data());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    fs::current_path(previous);
    std::printf("%d keys in %.3f s: %.0f keys/s (exit status %d)\n", kKeys, seconds, kKeys / seconds, status);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
