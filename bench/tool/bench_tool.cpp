// vrdtool's dump and check over a fleet of data files: 10,000 files of
// every model, from new data to 250 channels with names and tones, are
// written to a temporary directory, then each is read and dumped as text,
// and read and checked, on one core. Prints files per second for each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/image.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "tool/check.h"
#include "tool/data_io.h"
#include "tool/image_text.h"
#include "tool/new_image.h"

namespace {

using namespace vrd;
namespace fs = std::filesystem;

constexpr int kFiles = 10000;

// A radio of model m with n channels spread over a few groups.
void fill(uint8_t m, int n, std::mt19937& rng) {
    // The image has to be built first, because the frequency typed into every channel below is
    // read out of its own test table. If that entry can't be formatted, the radio stays without
    // channels.
    tool::new_image(program_view(), m);
    char f[kFrequencyText + 1];
    if (!format_frequency(g_image.bytes + kTestTable + pair_rx, f)) return;
    for (int i = 0; i < n; ++i) {
        // Groups fill in order, 50 channels each: i = 49 is group 0, channel 49, and i = 50 is
        // group 1, channel 0, so 250 channels take groups 0 to 4.
        const uint8_t g = uint8_t(i / 50), c = uint8_t(i % 50);
        // A refused channel ends the filling and keeps those already added, so the image may hold
        // fewer than n.
        if (add_channel(g_image, g, c) != 0) break;
        uint8_t* r = g_image.bytes + channel_record_offset(g_image, g, c);
        uint8_t code = 0;
        (void)tool::store_typed_frequency(program_view(), f, step_set_rx, r + channel_rx_freq, code, false);
        r[channel_rx_step] = code;
        (void)tool::store_typed_frequency(program_view(), f, step_set_tx, r + channel_tx_freq, code, false);
        r[channel_tx_step] = code;
        std::snprintf(reinterpret_cast<char*>(r + channel_name), kNameSize, "CH %u", unsigned(rng() % 1000));
        // set_word takes an offset into the image, hence the subtraction of its start; the value
        // runs from 670 to 1669.
        g_image.set_word(uint16_t(r - g_image.bytes + channel_tx_tone), uint16_t(670 + rng() % 1000));
    }
}

double per_second(int files, std::chrono::steady_clock::duration d) {
    return files / std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("vrdtool_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The fixed seed gives the same fleet on each run, so rates can be compared between runs.
    std::mt19937 rng(10000);
    std::vector<std::string> files;
    long channels = 0;
    for (int i = 0; i < kFiles; ++i) {
        // Files 0, 10, 20 and so on ask for 250 channels, 1,000 files in all; the others ask for 0
        // to 39.
        const int n = i % 10 == 0 ? 250 : int(rng() % 40);
        fill(uint8_t(i % kModelCount), n, rng);
        // Counted from the image fill left in g_image, not from n, which is only what was asked
        // for.
        channels += total_channels(g_image);
        std::string name = "R";
        name += std::to_string(i);
        name += ".DAT";
        files.push_back((dir / name).string());
        tool::DataFile file;
        file.image = g_image;
        // The header is made from the copied image, so the copy comes first.
        tool::standard_header(file.image, file.extras.header);
        if (!tool::write_data(files.back(), file).empty()) {
            std::fprintf(stderr, "cannot write %s\n", files.back().c_str());
            return 1;
        }
    }
    std::printf("%d files, %ld channels in all\n", kFiles, channels);

    size_t text_bytes = 0;
    // The clock starts once the whole fleet is written, so only reading and dumping are timed.
    auto start = std::chrono::steady_clock::now();
    for (const std::string& f : files) {
        tool::DataFile file;
        if (!tool::read_data(f, file).empty()) return 1;
        text_bytes += tool::yaml_of(tool::outline(file.view(), file.extras)).size();
    }
    const double dump_rate = per_second(kFiles, std::chrono::steady_clock::now() - start);

    size_t findings = 0;
    start = std::chrono::steady_clock::now();
    for (const std::string& f : files) {
        tool::DataFile file;
        if (!tool::read_data(f, file).empty()) return 1;
        findings += tool::check_image(file.view()).size();
    }
    const double check_rate = per_second(kFiles, std::chrono::steady_clock::now() - start);

    std::printf("dump:  %.0f files/s (%zu bytes of text)\n", dump_rate, text_bytes);
    std::printf("check: %.0f files/s (%zu findings)\n", check_rate, findings);
    fs::remove_all(dir);
    // Either rate below 2,000 files a second, which is more than 5 seconds for the 10,000 files,
    // makes the run fail.
    return dump_rate >= 2000 && check_rate >= 2000 ? 0 : 1;
}
