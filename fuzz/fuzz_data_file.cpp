#include "data/data_file.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    fuzz::put_input("FUZZ.DAT", data, size);
    reset_image_and_state();
    // The model check depends on the mode; the last byte chooses it.
    g_edit.v100_mode = size && (data[size - 1] & 1);
    if (read_data_file("fuzz.dat", false) != file_done) fuzz::expect_unchanged_image();
    return 0;
}
