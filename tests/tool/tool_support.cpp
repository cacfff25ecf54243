/*
 * Builds images for the tool's tests, compares data files byte by byte and runs the tool as a
 * child process. image_with_channels fills the shared g_image and save writes a copy of it, so the
 * image must be built before it is saved. round_trip_fault works on the view it is given and uses
 * file_bytes for both sides of its comparison.
 */
#include "tool/tool_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "data/image.h"
#include "data/model.h"
#include "radio/frequency.h"
#include "tool/data_io.h"
#include "tool/new_image.h"

namespace vrd::tool_test {
namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// A failed ASSERT returns from this function only, so the caller runs on with whatever g_image
// then holds.
void image_with_channels(uint8_t m) {
    // The band's first default test frequency lies in the band, on a step.
    tool::new_image(program_view(), m);
    char f[kFrequencyText + 1];
    ASSERT_TRUE(format_frequency(g_image.bytes + kTestTable + pair_rx, f)) << kModels[m].name;
    const std::string mhz = f;
    // The gaps are deliberate cases: channel 3 has no transmit frequency, channel 250 has only a
    // name, and group 7's name is empty. Both 2/1 links point at a channel this text defines.
    const std::string text = std::string("base: defaults\nmodel:\n  model: ") + kModels[m].name +
                             "\ngroups:\n"
                             "  - group: 2\n    name: \"FIRE\"\n    reference: 2/1\n    channels:\n"
                             "      - channel: 1\n        name: \"DISPATCH\"\n        receive: " + mhz + "\n        transmit: " + mhz +
                             "\n        receive_tone: 100.0\n        transmit_tone: D023N\n"
                             "      - channel: 3\n        name: \"TAC\"\n        receive: " + mhz + "\n"
                             "  - group: 7\n    name: \"\"\n    channels:\n      - channel: 250\n        name: \"LAST\"\n"
                             "marks:\n  default_channel: 2/1\n";
    tool::FileExtras extras;
    const std::vector<tool::TextError> errors = tool::apply_text(program_view(), text, extras);
    ASSERT_TRUE(errors.empty()) << kModels[m].name << " " << errors[0].line << ": " << errors[0].message;
}

std::string file_bytes(const Image& image, const tool::FileExtras& extras) {
    std::string s(reinterpret_cast<const char*>(extras.header), kHeaderSize);
    s.append(reinterpret_cast<const char*>(image.bytes), kImageSize);
    s.append(extras.trailer.begin(), extras.trailer.end());
    return s;
}

std::string round_trip_fault(const RadioView& r, const tool::FileExtras& extras) {
    const std::string before = file_bytes(r.image, extras);
    const std::string text = tool::yaml_of(tool::outline(r, extras));
    tool::DataFile back;
    const std::vector<tool::TextError> errors = tool::apply_text(back.view(), text, back.extras);
    if (!errors.empty())
        return "apply refused its own dump: line " + std::to_string(errors[0].line) + ": " + errors[0].message;
    const std::string after = file_bytes(back.image, back.extras);
    // Running to the longer size catches a length difference too: 100 and 103 bytes that agree as
    // far as they go give offset 100. Offsets count from the header, so image byte 0 is at
    // kHeaderSize.
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            return "the bytes differ first at file offset " + std::to_string(i);
    const std::string again = tool::yaml_of(tool::outline(back.view(), back.extras));
    if (again != text) return "the second dump differs from the first";
    return "";
}

void save(const std::string& path) {
    tool::DataFile file;
    file.image = g_image;
    tool::standard_header(file.image, file.extras.header);
    ASSERT_EQ(tool::write_data(path, file), "");
}

ToolRun run_tool(const std::string& words, const std::string& dir) {
    ToolRun r;
    const std::string out = dir + "/tool.out", err = dir + "/tool.err";
    // The redirections are opened after the cd but slurp reads from the test's own directory, so
    // dir must be absolute. It may hold spaces but no single quote; words is left for the shell to
    // split.
    const std::string cmd = "cd '" + dir + "' && '" VRD_TOOL_EXE "' " + words + " >'" + out + "' 2>'" + err + "'";
    const int st = std::system(cmd.c_str());
    // system returns a wait status, not the exit code; -1 marks a shell that could not be started
    // or did not exit normally.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace vrd::tool_test
