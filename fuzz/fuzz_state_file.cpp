/*
 * Reads arbitrary bytes as a state file: a refusal must leave each image byte at 0xFF, and an
 * accepted file must leave both file names ending inside their arrays.
 */
#include "data/data_file.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    const std::string path = fuzz::put_input("VRD72M.TMP", data, size);
    reset_image_and_state();
    if (read_data_file(path.c_str(), true) != file_done) {
        fuzz::expect_unchanged_image();
        return 0;
    }
    // Whatever a companion left, the names stay terminated.
    if (std::strlen(g_edit.data_file) >= sizeof g_edit.data_file) std::abort();
    if (std::strlen(g_edit.system_file) >= sizeof g_edit.system_file) std::abort();
    return 0;
}
