// Measures the terminal renderer on a recorded sequence of screens: the
// bytes it writes and the time it takes, frame by frame, plus the three
// figures that matter most (an unchanged screen, one changed cell, a whole
// screen from nothing).
#include "platform/renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vrd::plat;

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : VRD_SOURCE_DIR "/tests/fixtures/frames.bin";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || data.size() % kFrameBytes != 0) {
        std::fprintf(stderr, "%s: not a file of %d-byte frames\n", path.c_str(), kFrameBytes);
        return 1;
    }
    size_t frames = data.size() / kFrameBytes;
    RenderOptions opt;

    constexpr int kRounds = 50;
    size_t total = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        ShownScreen shown;
        total = 0;
        for (size_t f = 0; f < frames; ++f)
            total += render(shown, &data[f * kFrameBytes], CursorShape::hidden, 0, 0, opt).size();
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

    // The whole-screen figure is that of the busiest frame. The single-cell
    // figures start from a frame already shown, with the pen its drawing
    // left: the first list screen (frame 2) and the busiest frame.
    size_t busiest = 0, whole = 0;
    for (size_t f = 0; f < frames; ++f) {
        ShownScreen fresh;
        size_t n = render(fresh, &data[f * kFrameBytes], CursorShape::hidden, 0, 0, opt).size();
        if (n > whole) whole = n, busiest = f;
    }
    auto one_cell = [&](size_t f, size_t& same) {
        std::vector<uint8_t> frame(data.begin() + long(f * kFrameBytes), data.begin() + long((f + 1) * kFrameBytes));
        ShownScreen shown;
        render(shown, frame.data(), CursorShape::hidden, 0, 0, opt);
        same = render(shown, frame.data(), CursorShape::hidden, 0, 0, opt).size();
        frame[2 * (12 * kCols + 40)] = 'X';
        return render(shown, frame.data(), CursorShape::hidden, 0, 0, opt).size();
    };
    size_t same = 0, same_busiest = 0;
    size_t one = one_cell(2, same), one_busiest = one_cell(busiest, same_busiest);
    same = std::max(same, same_busiest);

    std::printf("frames:            %zu\n", frames);
    std::printf("total bytes:       %zu\n", total);
    std::printf("bytes per frame:   %.1f\n", double(total) / double(frames));
    std::printf("time per frame:    %.2f us\n", us / double(kRounds * frames));
    std::printf("unchanged screen:  %zu bytes\n", same);
    std::printf("one changed cell:  %zu bytes (frame 2), %zu bytes (frame %zu)\n", one, one_busiest, busiest);
    std::printf("whole screen:      %zu bytes (frame %zu from nothing)\n", whole, busiest);
    return 0;
}
