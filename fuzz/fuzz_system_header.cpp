/*
 * Runs the system header reader on arbitrary bytes; a refused file must leave the image all 0xFF.
 */
#include "data/data_file.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    fuzz::put_input("FUZZ.SDT", data, size);
    reset_image_and_state();
    // A last byte of 0x03 turns the mode on; 0x02 or an empty input leaves it off.
    g_edit.v100_mode = size && (data[size - 1] & 1);
    if (read_system_header("FUZZ.SDT", false) != file_done) fuzz::expect_unchanged_image();
    return 0;
}
