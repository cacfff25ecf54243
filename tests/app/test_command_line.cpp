// The data file named on the command line, and the words that are neither
// it nor an option: run in-process on key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "data/image.h"
#include "data/settings.h"
#include "support/program_run.h"

namespace vrd {
namespace {

namespace fs = std::filesystem;

// Each test gets its own instance of this fixture, and each path built with at lies under that
// instance's dir.path.
struct CommandLine : ProgramRun {
    std::string at(const std::string& name) const { return (dir.path / name).string(); }

    // A data file with one channel at 146.52 MHz, saved by the program
    // itself, then moved to name.
    void make_data_file(const std::string& name) {
        run("Enter \"146.52\" Enter F4 \"y\"");
        // ASSERT_EQ returns from the function it stands in, so this helper must stay void; a
        // failure ends the helper and not the test that called it.
        ASSERT_EQ(status, 0);
        // rename creates no directories: for radios/R1.DAT, radios must exist first. For a bare
        // name the parent is dir.path itself and nothing is created.
        fs::create_directories(fs::path(at(name)).parent_path());
        fs::rename(at("VRD72M.DAT"), at(name));
        // Removed so that the run under test does not find what this first run left; a missing
        // file is no error here.
        fs::remove(at("VRD72M.BK"));
    }

    // Looks for text within one screen line at any column; text broken over two lines is not
    // found, and a snapshot without lines gives false.
    bool shows(const std::string& text, int n) const {
        for (const std::string& line : snap(n))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CommandLine, TheNamedDataFileIsOpenedAndItsDirectoryIsTheDataDirectory) {
    make_data_file("radios/R1.DAT");
    ::testing::internal::CaptureStderr();
    // This is the second run of the test, as make_data_file has already made one. The snapshot is
    // taken before F4, so it shows the data as opened, not as saved.
    run("Enter snap F4 \"y\"", {"radios/R1.DAT"});
    // Fetching the text also ends the capture, so it comes before the ASSERT that could leave the
    // test.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(shows("File : R1.DAT", 1));
    EXPECT_TRUE(shows("146.52000", 1));
    EXPECT_STREQ(g_settings.data_dir, "./radios");
    EXPECT_STREQ(g_edit.data_file, "R1.DAT");
    // F4 saves it where it came from.
    EXPECT_FALSE(fs::exists(at("R1.DAT")));
    // make_data_file moved this file away, so finding it here would mean that F4 saved under the
    // default name.
    EXPECT_FALSE(fs::exists(at("VRD72M.DAT")));
    EXPECT_EQ(fs::file_size(at("radios/R1.DAT")), 32818u);
}

TEST_F(CommandLine, AFileThatIsNoDataFileShowsTheMessageOfOpenAndTheDefaultDataStays) {
    write_file_bytes(at("BAD.DAT"), std::string(1024, '\0'));
    // The first snapshot holds the message; the second Enter dismisses it, and the second snapshot
    // shows the default file.
    run("Enter snap Enter snap", {"BAD.DAT"});
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(shows("This is not a data file for this radio.", 1));
    EXPECT_FALSE(shows("This is not a data file for this radio.", 2));
    EXPECT_TRUE(shows("File : VRD72M.DAT", 2));
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
}

// The words after the program name, sorted: each that is ignored is told
// once, with why.
TEST_F(CommandLine, WordsThatAreNoFileToOpenAreToldAndIgnored) {
    fs::create_directories(at("sub"));
    // One byte is enough, since read_start_words is expected to choose R1.DAT although it holds
    // only "x": name and kind decide here, content only on opening.
    for (const char* f : {"R1.DAT", "sub/R2.dat", "sub/S.SDT", "LONGNAME1.DAT", "notes.txt", "A.B.DAT"})
        write_file_bytes(at(f), "x");
    // An empty dir and name mean that no file was chosen. A bare name gives ".", and sub/R2.dat
    // and ./sub/R2.dat both give "./sub".
    struct Case {
        std::vector<std::string> words;
        std::string dir, name;
        std::vector<std::string> told;
    } cases[] = {
        {{}, "", "", {}},
        {{"memmap", "step"}, "", "", {}},
        {{"R1.DAT"}, ".", "R1.DAT", {}},
        {{"memmap", "sub/R2.dat"}, "./sub", "R2.dat", {}},
        {{at("sub/S.SDT")}, at("sub"), "S.SDT", {}},
        {{"./sub/R2.dat", "R1.DAT"}, "./sub", "R2.dat",
         {"ignored \"R1.DAT\": only one data file is opened, and R2.dat came first"}},
        {{"bogus", "x", "memmap"}, "", "",
         {"ignored \"bogus\": no such file, and no option (see --help)",
          "ignored \"x\": no such file, and no option (see --help)",
          "ignored \"memmap\": memmap and step count only as the first two words"}},
        {{"sub"}, "", "", {"ignored \"sub\": a directory, not a data file"}},
        {{"LONGNAME1.DAT", "notes.txt", "A.B.DAT"}, "", "",
         {"ignored \"LONGNAME1.DAT\": a data file is named with 1 to 8 characters and .DAT (.SDT for system data)",
          "ignored \"notes.txt\": a data file is named with 1 to 8 characters and .DAT (.SDT for system data)",
          "ignored \"A.B.DAT\": a data file is named with 1 to 8 characters and .DAT (.SDT for system data)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"vrd72m"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        std::vector<std::string> told;
        // The table's relative words are found only while the current directory is dir.path, where
        // the files were written.
        const StartFile f = read_start_words(args, told);
        // Only the first word is shown, so the two cases that begin with memmap share a label.
        const std::string label = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(f.dir, c.dir) << label;
        EXPECT_EQ(f.name, c.name) << label;
        EXPECT_EQ(told, c.told) << label;
    }

    // A run that resumes from a companion's state file keeps its data.
    write_file_bytes(at("VRD72M.TMP"), "x");
    // The state file is written after the table has run because its presence changes the answer:
    // R1.DAT, accepted above, now gives an empty name.
    std::vector<std::string> told;
    EXPECT_EQ(read_start_words({"vrd72m", "R1.DAT"}, told).name, "");
    EXPECT_EQ(told, std::vector<std::string>{
                        "\"R1.DAT\" is not opened: the run goes on from VRD72M.TMP, which a companion program left"});
}

TEST_F(CommandLine, IgnoredWordsGoToStandardErrorAndTheRunGoesOn) {
    ::testing::internal::CaptureStderr();
    run("Enter snap", {"bogus"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vrd72m: ignored \"bogus\": no such file, and no option (see --help)\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shows("File : VRD72M.DAT", 1));
}

}  // namespace
}  // namespace vrd
