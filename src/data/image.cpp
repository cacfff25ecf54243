#include "data/image.h"

#include <cstring>

#include "data/data_file.h"

namespace vrd {
namespace {

Image g_saved;

}  // namespace

void reset_image_and_state() {
    std::memset(g_image.bytes, 0xFF, sizeof g_image.bytes);
    g_edit = EditState{};
    mark_image_saved();
}

void mark_image_saved() {
    g_saved = g_image;
    // A file saved may have taken the next rescue name.
    refresh_rescue_file();
}

const Image& saved_image() { return g_saved; }

void set_saved_image(const Image& saved) { g_saved = saved; }

bool image_unsaved() { return std::memcmp(g_saved.bytes, g_image.bytes, kImageSize) != 0; }

uint8_t signalling_bits() { return g_image.bits(kSignallingBits); }

uint8_t system_type() { return g_image.bits(kSystemTypeBits); }

void derive_flags() {
    g_edit.option1 = signalling_bits() == kSignalOption1 ? 1 : 0;
    g_edit.option2 = signalling_bits() == kSignalOption2 ? 1 : 0;
}

void clear_serial() {
    g_edit.serial_valid = 0;
    std::memset(g_edit.serial, 0, sizeof g_edit.serial);
}

void name_default_data_file() {
    // The name is stated once, in the editing state's start-up value.
    std::memcpy(g_edit.data_file, EditState{}.data_file, sizeof g_edit.data_file);
}

void reset_list_position() {
    g_edit.list_row = 0;
    g_edit.list_column = 0;
    g_edit.channel_index = 0;
    g_edit.group_index = 0;
}

}  // namespace vrd
