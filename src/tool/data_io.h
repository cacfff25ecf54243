// Reading and writing data files as the tool takes them: the whole file
// byte for byte, into a file of the caller's, nothing repaired or upgraded on
// the way (the text shows the file as it is); written as the program
// saves, through a temporary file renamed over the old one.
#pragma once

#include <string>

#include "tool/image_text.h"

namespace vrd::tool {

// Empty on success, else why the file cannot be read.
// The image's model facts are taken from its model block.
std::string read_data(const std::string& path, DataFile& file);
std::string write_data(const std::string& path, const DataFile& file);

// A text of up to kTextLimit bytes read whole, from the file or, for "-",
// from standard input: empty on success, else why not ("no such file").
constexpr size_t kTextLimit = size_t(8) << 20;
std::string read_text(const std::string& path, std::string& out);

}  // namespace vrd::tool
