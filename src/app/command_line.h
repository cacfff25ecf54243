// The program's own words of the command line beside "memmap" and "step":
// a data file to open at start. Every other word is told on standard error
// and ignored.
#pragma once

#include <string>
#include <vector>

namespace vrd {

struct StartFile {
    std::string dir;   // the data directory of the run, as a directory text
    std::string name;  // empty: no file to open
};

// Sorts the words after argv[0] (the platform's "--" options already
// taken out). Each word that is ignored gets one line in told, for
// standard error; the file is kept only when the run starts cold, since
// a run that resumes from a companion's state file carries its own data.
StartFile read_start_words(const std::vector<std::string>& args, std::vector<std::string>& told);

// Once the run has begun cold: the file becomes the data directory and
// name and is opened as the file menu's Open opens it.
void open_start_file(const StartFile& file);

}  // namespace vrd
