/*
 * Runs command lines through parse_options and checks which words are taken as options and which
 * stay in args for the program. It also checks that malformed options fail with a message, that
 * the help text names the keys and variables a user needs, and that an environment variable can
 * override the serial port count. The parsing tests share a helper that builds an argv as main
 * would get it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

namespace vrd::plat {
namespace {

bool parse(std::vector<std::string> words, Options& o, std::string& error) {
    std::vector<char*> argv;
    // The loop goes by reference because argv points into the strings themselves; pointers into
    // copies would dangle. They stay valid until parse() returns, as words is its own copy.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return parse_options(int(words.size()), argv.data(), o, error);
}

using Args = std::vector<std::string>;

TEST(Options, LayerWordsAreTakenOutBeforeTheProgramSeesItsArguments) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"vrd72m", "--keys", "s.txt", "memmap"}, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keys_file, "s.txt");
    EXPECT_EQ(o.args, (Args{"vrd72m", "memmap"}));

    ASSERT_TRUE(parse({"./vrd72m", "step", "--screen", "out.txt", "--keys", "-", "MEMMAP", "extra"}, o, error));
    EXPECT_EQ(o.keys_file, "-");
    EXPECT_EQ(o.screen_file, "out.txt");
    EXPECT_EQ(o.args, (Args{"./vrd72m", "step", "MEMMAP", "extra"}));
    EXPECT_FALSE(o.clock_fixed);

    ASSERT_TRUE(parse({"vrd72m", "--clock", "2024-02-29 23:59:58", "--help", "--version"}, o, error));
    // The same Options was headless after the calls above, so this also checks that each parse
    // starts afresh and keeps nothing from the last one.
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.clock_fixed);
    EXPECT_EQ(o.clock.year, 2024);
    EXPECT_EQ(o.clock.month, 2);
    EXPECT_EQ(o.clock.day, 29);
    EXPECT_EQ(o.clock.hour, 23);
    EXPECT_EQ(o.clock.minute, 59);
    EXPECT_EQ(o.clock.second, 58);
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    EXPECT_EQ(o.args, (Args{"vrd72m"}));

    ASSERT_TRUE(parse({"vrd72m", "-", "-x"}, o, error));
    // A lone dash and an unknown word with one dash pass through to the program, while an unknown
    // word with two dashes, such as --colour, is an error.
    EXPECT_EQ(o.args, (Args{"vrd72m", "-", "-x"}));
    EXPECT_FALSE(o.help);

    // -h is --help, wherever it stands.
    ASSERT_TRUE(parse({"vrd72m", "memmap", "-h"}, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.args, (Args{"vrd72m", "memmap"}));
}

TEST(Options, MalformedOptionsAreErrors) {
    // The clock needs its exact width and a real date: 2023 has no 29 February, and "+024" has
    // four characters but not four digits. 1979 is refused although the date exists.
    const std::vector<Args> cases = {
        {"vrd72m", "--keys"},
        {"vrd72m", "--keys", ""},
        {"vrd72m", "--keys", "k", "--screen"},
        {"vrd72m", "--screen", "out.txt"},  // without a script there is nothing to snap
        {"vrd72m", "--frames", "out.bin"},
        {"vrd72m", "--keys", "k", "--frames"},
        {"vrd72m", "--clock"},
        {"vrd72m", "--clock", "2024-02-30 10:00:00"},
        {"vrd72m", "--clock", "2023-02-29 10:00:00"},
        {"vrd72m", "--clock", "2024-1-01 10:00:00"},
        {"vrd72m", "--clock", "2024-01-01 24:00:00"},
        {"vrd72m", "--clock", "2024-01-01 10:60:00"},
        {"vrd72m", "--clock", "1979-12-31 10:00:00"},
        {"vrd72m", "--clock", "2024-01-01T10:00:00"},
        {"vrd72m", "--clock", "2024-01-01 10:00:00 "},
        {"vrd72m", "--clock", "+024-01-01 10:00:00"},
        {"vrd72m", "--colour"},
        {"vrd72m", "--"},
    };
    for (const Args& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c, o, error)) << c.back();
        EXPECT_FALSE(error.empty()) << c.back();
    }
}

TEST(Options, HelpListsTheKeyboardFallbacksAndTheEnvironment) {
    std::string help = help_text();
    for (const char* s : {"--keys", "--screen", "--frames", "--clock", "Alt-E", "Alt-X", "Shift-F12", "tmux", "xterm",
                          "VRD72M_KEYBOARD=kitty|legacy", "VRD72M_SERIAL_PORTS", "NO_COLOR", "KPEnter",
                          "VRD72M_PRINTER", "-h, --help", "FILE.DAT"})
        EXPECT_NE(help.find(s), std::string::npos) << s;
}

TEST(Options, SerialPortCountCanBeForced) {
    setenv("VRD72M_SERIAL_PORTS", "3", 1);
    EXPECT_EQ(serial_ports(), 3);
    // Zero is a forced count like any other and must not be taken for an unset variable.
    setenv("VRD72M_SERIAL_PORTS", "0", 1);
    EXPECT_EQ(serial_ports(), 0);
    // The real count depends on the machine, so it is read once without the variable and serves as
    // the expected value below.
    unsetenv("VRD72M_SERIAL_PORTS");
    int counted = serial_ports();
    setenv("VRD72M_SERIAL_PORTS", "two", 1);  // not a number: the devices are counted
    EXPECT_EQ(serial_ports(), counted);
    unsetenv("VRD72M_SERIAL_PORTS");
    EXPECT_GE(counted, 0);
}

}  // namespace
}  // namespace vrd::plat
