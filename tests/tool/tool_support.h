// Images for the tool's tests: a model's defaults with channels, images
// damaged or filled at random, and the round trip through the text.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tool/image_text.h"

namespace vrd::tool_test {

// New data of model m with a few groups and channels, as the text makes them.
void image_with_channels(uint8_t m);

// The whole data file of an image and the extras.
std::string file_bytes(const Image& image, const tool::FileExtras& extras);

// dump, then apply of the dump into a file of its own: empty when the
// bytes and the second dump are the same, else what went wrong.
std::string round_trip_fault(const RadioView& r, const tool::FileExtras& extras);

// Writes g_image with a standard header to path.
void save(const std::string& path);

// Runs vrdtool with the words given; its exit status, and what it wrote.
struct ToolRun {
    int status = -1;
    std::string out, err;
};
ToolRun run_tool(const std::string& words, const std::string& dir);

}  // namespace vrd::tool_test
