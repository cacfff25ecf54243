/*
 * Reads and writes data files, state files and system headers in a scratch directory and checks
 * the bytes on both sides. A data file is a 50-byte header and the 32768-byte image, a state file
 * a 63-byte header and the same image. Most tests build the bytes by hand, put them under a name,
 * call the reader and then look at g_image, g_edit and the recorded messages in g_shown. These
 * globals are shared by the cases of a table, so the tables that expect an untouched image or
 * state reset them before each read.
 */
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "data/defaults.h"
#include "data/model.h"
#include "platform/files.h"
#include "support/data_fixture.h"

namespace vrd::data_test {
namespace {

using DataFileTest = ImageFixture;

// Lays out the 50 bytes: signature at 0, four fill bytes at 6, version at 10, model code at 15,
// and the three bytes that follow the code in the image too. What isn't set stays 0xFF. The copies
// take exactly 6 and 5 characters, so neither text is terminated and a shorter argument would be
// read past its end.
std::vector<uint8_t> header(const char* signature6, uint8_t fill, const char* code5) {
    std::vector<uint8_t> h(kHeaderSize, 0xFF);
    std::memcpy(h.data(), signature6, 6);
    std::memset(h.data() + 6, fill, 4);
    std::memcpy(h.data() + 10, "V0301", 5);
    std::memcpy(h.data() + 15, code5, 5);
    h[20] = 0x04;
    h[21] = 0xFF;
    h[22] = 0x81;
    return h;
}

// A byte of the image outside the group and channel tables.
constexpr int kPlainByte = 0x0010;

// A data file built byte by byte around an image whose every byte is 0x5A
// but for empty group and channel tables, and whose version text is
// "V3.01".
std::vector<uint8_t> data_file(const char* signature6 = "VRD72m", uint8_t fill = 0xFF,
                               const char* code5 = "M0612") {
    // The header carries the model code, but the image keeps the filler at its own copy from
    // 0x00A7. The version stands twice as well, "V0301" in the header and "V3.01" in the image.
    std::vector<uint8_t> f = header(signature6, fill, code5);
    std::vector<uint8_t> image(kImageSize, 0x5A);
    std::memset(image.data(), 0xFF, 16);              // directory and counters
    std::memset(image.data() + 0x0300, 0xFF, 0x400);  // entries
    std::memset(image.data() + 0x1000, 0xFF, 0x4000);  // group and channel records
    std::memcpy(image.data() + 0x00BB, "V3.01", 5);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}

// After a refused read this is asked for 0xFF, the value the reset leaves in the image, so a
// single byte copied before the refusal is enough to fail it.
bool image_is(uint8_t value) {
    for (uint8_t b : g_image.bytes)
        if (b != value) return false;
    return true;
}

TEST_F(DataFileTest, DataFileRoundTripIsByteForByte) {
    default_data(true);
    // The area behind the channel records gets all 256 byte values in turn, so data shifted by
    // less than 256 bytes can't compare equal. The factor matters: the reader replaces 0xFF at
    // 0x6000 + 27 and + 67, and here these hold 27 * 7 = 0xBD and 67 * 7 = 0xD5 (low byte), which
    // it leaves alone.
    for (int i = 0x5000; i < 0x8000; ++i) g_image.bytes[i] = uint8_t(i * 7);
    std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);

    ASSERT_EQ(write_data_file("ROUND.DAT", 0), file_done);
    std::vector<uint8_t> f = file_bytes("ROUND.DAT");
    // 50 header bytes and 32768 of image.
    ASSERT_EQ(f.size(), 32818u);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 15),
              (std::vector<uint8_t>{'V', 'R', 'D', '7', '2', 'm', 0xFF, 0xFF, 0xFF, 0xFF, 'V', '0', '3', '0', '1'}));
    // The model block goes out twice: the image bytes 0x00A7 to 0x00AE are repeated in the header
    // at 15 to 22.
    EXPECT_EQ(0, std::memcmp(f.data() + 15, g_image.bytes + 0x00A7, 8));
    EXPECT_EQ(f[23], 0xFF);
    EXPECT_EQ(f[24], 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 25, f.begin() + 50), std::vector<uint8_t>(25, 0xFF));

    // Wiped so that a match can only come from the file; serial_valid is raised likewise, to see
    // the read clear it.
    std::memset(g_image.bytes, 0, kImageSize);
    g_edit.serial_valid = 1;
    ASSERT_EQ(read_data_file("ROUND.DAT", false), file_done);
    EXPECT_EQ(std::vector<uint8_t>(g_image.bytes, g_image.bytes + kImageSize), before);
    EXPECT_STREQ(g_edit.data_file, "ROUND.DAT");
    EXPECT_EQ(g_edit.serial_valid, 0);
    EXPECT_EQ(g_edit.header_option, 0);  // option bytes written as 0xFF
    EXPECT_EQ(g_shown.calls, 0);
}

// The items get mostly distinct values, so that one stored at another's offset shows up. The
// pass-through bytes have no meaning here beyond coming back unchanged.
TEST_F(DataFileTest, StateFileCarriesEveryItemAndThePassThroughBytes) {
    default_data(true);
    // The image's last byte, which must land on the last byte of the file: 63 + 0x7FFF = 32830.
    g_image.bytes[0x7FFF] = 0x42;
    std::strcpy(g_edit.data_file, "RADIO1.DAT");
    std::strcpy(g_edit.system_file, "SYS.SDT");
    g_edit.memmap_option = 1;
    g_edit.step_option = 1;
    g_edit.pass_a = 0xA1;
    g_edit.list_column = 8;
    g_edit.list_row = 15;
    g_edit.channel_index = 200;
    g_edit.group_index = 249;
    g_edit.main_mode = 1;
    g_edit.menu_bar_pos = 3;
    for (int i = 0; i < 6; ++i) g_edit.menu_pos[i] = uint8_t(i + 1);
    g_edit.trunked = 1;
    g_edit.handover_return = 2;
    g_edit.type3 = 1;
    g_edit.serial_valid = 1;
    const uint8_t serial[4] = {0x12, 0x34, 0x56, 0x78};
    std::memcpy(g_edit.serial, serial, 4);
    g_edit.pass_b = 0xB2;
    g_edit.pass_c = 0xC3;
    g_edit.pass_d = 0xD4;
    std::vector<uint8_t> before(g_image.bytes, g_image.bytes + kImageSize);

    const std::string name = path("VRD72M.TMP");
    // A nonzero second argument selects the state layout and is itself stored, at byte 30. State
    // files are named by full path, data files by bare name.
    ASSERT_EQ(write_data_file(name.c_str(), 7), file_done);
    // Taken after the write, because the write itself changes the state: handover_type is 7 from
    // here on, though the test never assigns it.
    const EditState before_state = g_edit;
    std::vector<uint8_t> f = file_bytes("VRD72M.TMP");
    ASSERT_EQ(f.size(), 32831u);
    EXPECT_STREQ(reinterpret_cast<const char*>(f.data()), "RADIO1.DAT");
    EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + 15), "SYS.SDT");
    EXPECT_EQ(f[30], 7);
    EXPECT_EQ(f[33], 0xA1);
    EXPECT_EQ(f[34], 8);   // column
    EXPECT_EQ(f[37], 249); // group
    EXPECT_EQ(f[45], 6);   // help menu position
    EXPECT_EQ(f[52], 1);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 53, f.begin() + 57), std::vector<uint8_t>(serial, serial + 4));
    EXPECT_EQ(f[59], 0xB2);
    EXPECT_EQ(f[60], 0xC3);
    EXPECT_EQ(f[62], 0xD4);
    EXPECT_EQ(f[63 + 0x7FFF], 0x42);
    EXPECT_STREQ(g_edit.data_file, "RADIO1.DAT");  // a state file names no data file

    reset_image_and_state();
    ASSERT_EQ(read_data_file(name.c_str(), true), file_done);
    EXPECT_EQ(std::vector<uint8_t>(g_image.bytes, g_image.bytes + kImageSize), before);
    // Compares the whole struct, so a new EditState field that the state file doesn't carry fails
    // here as soon as the test gives it a value the reset and read don't restore.
    EXPECT_EQ(0, std::memcmp(&g_edit, &before_state, sizeof g_edit));
    EXPECT_EQ(g_edit.handover_type, 7);
    EXPECT_EQ(g_edit.serial_valid, 1);
}

// The signature is accepted in two spellings, "VRD72m" and "VRD72M", and only with 0xFF in the
// four bytes behind it. The model code is checked as well, and which codes pass can depend on
// v100_mode.
TEST_F(DataFileTest, SignaturesAndModelCheck) {
    struct Case {
        const char* signature;
        uint8_t fill;
        const char* code;
        uint8_t v100;
        int result;
    };
    const Case cases[] = {
        {"VRD72m", 0xFF, "M0612", 0, file_done},
        {"VRD72M", 0xFF, "M0612", 0, file_done},
        {"VRD72M", 0x00, "M0612", 0, file_invalid},
        {"vrd72m", 0xFF, "M0612", 0, file_invalid},
        {"VRD72m", 0xFF, "MG616", 0, file_done},
        {"VRD72m", 0xFF, "M0616", 1, file_invalid},  // outside the table in V1.00 mode
        {"VRD72m", 0xFF, "PG216", 1, file_done},
        {"VRD72m", 0xFF, "X9999", 0, file_invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.code);
        reset_image_and_state();
        g_shown = Shown{};
        g_edit.v100_mode = c.v100;
        put_file("A.DAT", data_file(c.signature, c.fill, c.code));
        EXPECT_EQ(read_data_file("A.DAT", false), c.result);
        if (c.result == file_done) {
            EXPECT_EQ(g_image.bytes[kPlainByte], 0x5A);
            EXPECT_EQ(g_shown.calls, 0);
        } else {
            // Refusal has to come before the first byte is copied into the image.
            EXPECT_TRUE(image_is(0xFF));
            EXPECT_EQ(g_shown.message, 95);
        }
    }
}

// Data files and system headers with bad content are refused with message 95, state files
// silently. A missing file is refused without a message in both forms, while a directory or an
// unreadable file is reported as a critical error.
TEST_F(DataFileTest, BadFilesLeaveImageAndStateAsTheyWere) {
    // What stands under the name: the first bytes of a valid file (and
    // more), or something that is no file of the program's.
    enum class Kind { bytes, random, directory, fifo, unreadable };
    struct Case {
        const char* what;
        size_t size;  // bytes of a valid file kept; SIZE_MAX: none written
        size_t extra;
        bool state_file;
        int result;
        // -1 where no message is expected.
        int message;
        Kind kind = Kind::bytes;
        bool system_header = false;
        uint8_t crit = 0;  // the critical error shown
    };
    // The sizes sit at the edges: 32817 and 32830 are one byte short of a data file and a state
    // file. Surplus bytes alone are no reason to refuse, only a length beyond plat::kReadLimit is.
    const Case cases[] = {
        {"missing", SIZE_MAX, 0, false, file_invalid, -1},
        {"empty", 0, 0, false, file_invalid, 95},
        {"header only", 50, 0, false, file_invalid, 95},
        {"one byte short", 32817, 0, false, file_invalid, 95},
        {"past the read limit", 32818, plat::kReadLimit, false, file_invalid, 95},
        {"random bytes", 32818, 0, false, file_invalid, 95, Kind::random},
        {"a FIFO", 0, 0, false, file_invalid, 95, Kind::fifo},
        {"a directory", 0, 0, false, file_reported, -1, Kind::directory, false, plat::crit_other},
        {"missing state", SIZE_MAX, 0, true, file_invalid, -1},
        {"empty state", 0, 0, true, file_invalid, -1},
        {"short state", 32830, 0, true, file_invalid, -1},
        {"state past the read limit", 32831, plat::kReadLimit, true, file_invalid, -1},
        {"state from a FIFO", 0, 0, true, file_invalid, -1, Kind::fifo},
        {"state in a directory", 0, 0, true, file_reported, -1, Kind::directory, false, plat::crit_other},
        {"empty system header", 0, 0, false, file_invalid, 95, Kind::bytes, true},
        {"random system header", 32818, 0, false, file_invalid, 95, Kind::random, true},
        {"system header from a FIFO", 0, 0, false, file_invalid, 95, Kind::fifo, true},
        {"system header in a directory", 0, 0, false, file_reported, -1, Kind::directory, true, plat::crit_other},
        // Root reads it anyway: skipped when run as root.
        {"unreadable", 32818, 0, false, file_reported, -1, Kind::unreadable, false, plat::crit_other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == Kind::unreadable && ::geteuid() == 0) continue;
        reset_image_and_state();
        // A value that differs from the default, so that a reader which resets or fills g_edit
        // before it has checked the file is noticed.
        g_edit.group_index = 9;
        g_shown = Shown{};
        // The previous case may have left a directory or a FIFO under this name. Creating the next
        // one would fail on it, and writing a plain file into a FIFO would block.
        std::filesystem::remove_all(path("B.DAT"));
        if (c.kind == Kind::directory) {
            std::filesystem::create_directory(path("B.DAT"));
        } else if (c.kind == Kind::fifo) {
            // Nothing ever writes to it, so a reader that opens it in the ordinary blocking way
            // hangs the test instead of failing it.
            ASSERT_EQ(::mkfifo(path("B.DAT").c_str(), 0600), 0);
        } else if (c.size != SIZE_MAX) {
            std::vector<uint8_t> f = data_file();
            // Stretched to the longer of the two formats first, then cut to the case's size.
            // "short state" is thus the 32818 bytes of a data file and 12 of 0x11, 32830 in all.
            f.resize(std::max(f.size(), size_t(kStateFileSize)), 0x11);
            f.resize(c.size);
            f.insert(f.end(), c.extra, 0x22);
            // A fixed seed gives the same bytes on every run. The first is 0x6C, not the "V" of
            // the signature, so a file of exactly the right length is refused for its content.
            uint32_t seed = 7;
            if (c.kind == Kind::random)
                for (uint8_t& b : f) b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
            put_file("B.DAT", f);
            // Only after the file is written; its content is valid, so the missing permission is
            // the one thing wrong with it.
            if (c.kind == Kind::unreadable) std::filesystem::permissions(path("B.DAT"), std::filesystem::perms::none);
        }
        const std::string name = c.state_file ? path("B.DAT") : "B.DAT";
        const int result = c.system_header ? read_system_header(name.c_str(), false)
                                           : read_data_file(name.c_str(), c.state_file);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g_shown.message, c.message);
        EXPECT_EQ(g_shown.crit, c.crit);
        EXPECT_TRUE(image_is(0xFF));
        EXPECT_EQ(g_edit.group_index, 9);
        EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
        EXPECT_STREQ(g_edit.system_file, "");
    }
}

// The name fields of a companion's state file need not hold a terminated
// name: what is read is at most 14 characters, up to a NUL.
TEST_F(DataFileTest, StateFileNamesAreCutToTheirField) {
    struct Case {
        std::string field;  // the 15 bytes
        const char* name;
    } cases[] = {
        {std::string("ABCDEFGHIJ.DAT") + '\0', "ABCDEFGHIJ.DAT"},
        {"ABCDEFGHIJK.DAT", "ABCDEFGHIJK.DA"},
        {std::string("AB\0CD.DAT\0\0\0\0\0", 15), "AB"},
        {std::string(15, '\xFF'), "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeros everywhere but in the names are accepted, so a state file is judged by its length
        // and not by a signature or model code.
        std::vector<uint8_t> f(kStateFileSize, 0);
        std::memcpy(f.data(), c.field.data(), 15);
        // The two fields adjoin, at 0 and 15. Read as a plain C string, a full first field would
        // run on into the second.
        std::memcpy(f.data() + 15, c.field.data(), 15);
        put_file("VRD72M.TMP", f);
        ASSERT_EQ(read_data_file(path("VRD72M.TMP").c_str(), true), file_done);
        EXPECT_STREQ(g_edit.data_file, c.name);
        EXPECT_STREQ(g_edit.system_file, c.name);
    }
}

// The image is taken from its place behind the header and whatever follows it is ignored, from one
// surplus byte upwards.
TEST_F(DataFileTest, PaddedFilesAreReadAsFarAsTheirFormatGoes) {
    struct Case {
        bool state_file;
        size_t padded_to;
    };
    for (const Case& c : {Case{false, 32819}, Case{false, 32896}, Case{true, 32832}, Case{true, 33024}}) {
        SCOPED_TRACE(c.padded_to);
        reset_image_and_state();
        g_shown = Shown{};
        std::vector<uint8_t> f = data_file();
        if (c.state_file) {
            // Makes a state file of a data file: 63 - 50 = 13 zeros in front move the image to
            // offset 63. The old header ends up in the state items, where its values don't matter
            // here, and the zero at byte 9 ends the name copied in next.
            f.insert(f.begin(), kStateHeaderSize - kHeaderSize, 0);
            std::memcpy(f.data(), "NAMED.DAT", 9);
        }
        f.resize(c.padded_to, 0x1A);
        put_file("PAD.DAT", f);
        const std::string name = c.state_file ? path("PAD.DAT") : "PAD.DAT";
        ASSERT_EQ(read_data_file(name.c_str(), c.state_file), file_done);
        EXPECT_EQ(g_image.bytes[kPlainByte], 0x5A);
        EXPECT_EQ(g_image.bytes[kImageSize - 1], 0x5A) << "the padding stays out of the image";
        EXPECT_STREQ(g_edit.data_file, c.state_file ? "NAMED.DAT" : "PAD.DAT");
        EXPECT_EQ(g_shown.calls, 0);
    }
}

// The flag is stored inverted: a clear bit 0 means the option is on. The two values are
// complements, 0xFE giving 1 and 0x01 giving 0, so the other seven bits are shown to have no say.
TEST_F(DataFileTest, HeaderOptionFlagFromBitZeroOfByte25) {
    std::vector<uint8_t> f = data_file();
    f[25] = 0xFE;
    put_file("C.DAT", f);
    ASSERT_EQ(read_data_file("C.DAT", false), file_done);
    EXPECT_EQ(g_edit.header_option, 1);
    f[25] = 0x01;
    put_file("C.DAT", f);
    ASSERT_EQ(read_data_file("C.DAT", false), file_done);
    EXPECT_EQ(g_edit.header_option, 0);
}

// 0xFF counts as unset in these three bytes, and the read puts a default in its place in the
// image.
TEST_F(DataFileTest, ReaderDerivesOptionFlagsAndRepairsUnsetValues) {
    std::vector<uint8_t> f = data_file();
    uint8_t* image = f.data() + kHeaderSize;
    image[0x00AD] = 0x6A;  // signalling bits 011
    image[0x6000 + 27] = 0xFF;
    image[0x01E9] = 0xFF;
    image[0x6000 + 67] = 0xFF;
    put_file("D.DAT", f);
    ASSERT_EQ(read_data_file("D.DAT", false), file_done);
    EXPECT_EQ(g_edit.option1, 1);
    EXPECT_EQ(g_edit.option2, 0);
    EXPECT_EQ(g_image.bytes[0x6000 + 27], 0);
    EXPECT_EQ(g_image.bytes[0x01E9], 0);
    // The default is 90, which is also the filler 0x5A; this byte was set to 0xFF above, so the
    // value does come from the repair.
    EXPECT_EQ(g_image.bytes[0x6000 + 67], 90);
}

TEST_F(DataFileTest, OldVersionDataShowsMessages512To516AndIsUpgraded) {
    std::vector<uint8_t> f = data_file();
    uint8_t* image = f.data() + kHeaderSize;
    // The image's own version text decides on the upgrade; the header still says "V0301".
    std::memcpy(image + 0x00BB, "V1.00", 5);
    image[0x00AE] = 0x81;  // conventional
    put_file("OLD.DAT", f);
    ASSERT_EQ(read_data_file("old.dat", false), file_done);  // found case-insensitively
    EXPECT_EQ(g_shown.lines_first, 512);
    EXPECT_EQ(g_shown.lines_count, 5);
    // This and the places checked below held the filler 0x5A in the file, so their values come
    // from the upgrade.
    EXPECT_EQ(g_image.bytes[0x01E6], 0xFF);
    EXPECT_EQ(g_image.word(0x0250), 5);
    EXPECT_EQ(g_image.word(0x0800), 0x0C51);  // tone sets of conventional data
    EXPECT_EQ(g_image.bytes[0x002F], 0xF7);
}

// v100_mode chooses the version text written to the header, "V0100" instead of "V0301", but does
// not limit which of the two can be read.
TEST_F(DataFileTest, V100DataCarriesItsVersionAndReadsBackInEitherMode) {
    default_data(true);
    g_edit.v100_mode = 1;
    ASSERT_EQ(write_data_file("V1.DAT", 0), file_done);
    std::vector<uint8_t> f = file_bytes("V1.DAT");
    EXPECT_EQ(std::string(f.begin() + 10, f.begin() + 15), "V0100");
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        g_edit.v100_mode = mode;
        EXPECT_EQ(read_data_file("V1.DAT", false), file_done);
    }
}

// An error from the system is reported as a critical error, while a directory that doesn't exist
// gives plain file_invalid. After both, the current file name is still the old one.
TEST_F(DataFileTest, WriteFailures) {
    default_data(true);
    plat::inject_write_failure(EROFS);
    EXPECT_EQ(write_data_file("W.DAT", 0), file_reported);
    EXPECT_EQ(g_shown.crit, 1);
    EXPECT_EQ(g_settings.crit, 0);

    std::strcpy(g_settings.data_dir, path("no/such/dir").c_str());
    EXPECT_EQ(write_data_file("W.DAT", 0), file_invalid);
    EXPECT_STREQ(g_edit.data_file, "VRD72M.DAT");
}

// Only the 50-byte header matters, so what follows may have any content and needn't reach the
// length of a data file.
TEST_F(DataFileTest, SystemHeaderTakesOnlyTheModelBlockAsTrunked) {
    std::vector<uint8_t> f = header("VRD72M", 0xFF, "P0214");
    f.insert(f.end(), 5000, 0x33);  // the companion's own data
    put_file("TRUNK.SDT", f);
    ASSERT_EQ(read_system_header("TRUNK.SDT", false), file_done);
    EXPECT_EQ(0, std::memcmp(g_image.bytes + 0x00A7, "P0214\x04\xFF", 7));
    // The header holds 0x81 here; the reader stores 0x82 whatever it took from the file for the
    // rest of the block.
    EXPECT_EQ(g_image.bytes[0x00AE], 0x82);
    EXPECT_EQ(g_image.bytes[0x0000], 0xFF);
    EXPECT_STREQ(g_edit.system_file, "TRUNK.SDT");
    EXPECT_EQ(g_file_cmd.open_kind, 2);

    reset_image_and_state();
    // 49 bytes, one short of the header.
    put_file("BAD.SDT", std::vector<uint8_t>(f.begin(), f.begin() + 49));
    EXPECT_EQ(read_system_header("BAD.SDT", false), file_invalid);
    EXPECT_EQ(g_shown.message, 95);
    EXPECT_TRUE(image_is(0xFF));
}

// Deleting a name that isn't there returns 1 and shows nothing; telling the user is left to the
// caller.
TEST_F(DataFileTest, DeleteFile) {
    put_file("GONE.DAT", {1});
    EXPECT_EQ(delete_data_file("GONE.DAT", false), 0);
    EXPECT_FALSE(std::filesystem::exists(path("GONE.DAT")));
    EXPECT_EQ(delete_data_file("GONE.DAT", false), 1);
    EXPECT_EQ(g_shown.calls, 0);
}

}  // namespace
}  // namespace vrd::data_test
