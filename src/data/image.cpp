/*
 * Manages the working image as a whole: start-up reset, new data, the saved baseline and the model
 * change. The baseline is a second full image, and unsaved work is a byte difference between the
 * two. Reset and new data move the baseline after their last image write, so the fresh state
 * counts as saved.
 */
#include "data/image.h"

#include <cstring>

#include "data/data_file.h"
#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/history.h"
#include "data/model.h"
#include "data/tables.h"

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

// Edits that bring every byte back to its saved value read as saved again; g_edit takes no part.
bool image_unsaved() { return std::memcmp(g_saved.bytes, g_image.bytes, kImageSize) != 0; }

uint8_t signalling_bits(const Image& image) { return image.bits(kSignallingBits); }

uint8_t system_type(const Image& image) { return image.bits(kSystemTypeBits); }

void derive_flags(const RadioView& r) {
    r.option1 = signalling_bits(r.image) == kSignalOption1 ? 1 : 0;
    r.option2 = signalling_bits(r.image) == kSignalOption2 ? 1 : 0;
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

void default_data(bool with_default_model) {
    if (with_default_model) clear_serial();
    default_data(program_view(), with_default_model);
    g_edit.header_option = 0;
    g_edit.edit_menu = 1;
}

void new_data() {
    uint8_t model[kModelBlockSize];
    // clear_image overwrites this block too, so it is held here and put back before the defaults
    // are written.
    std::memcpy(model, g_image.run(kModelBlock), kModelBlockSize);
    clear_image(g_image);
    std::memcpy(g_image.run(kModelBlock), model, kModelBlockSize);
    g_image.set_bit(kSecondDigitsEmpty, true);
    name_default_data_file();
    default_data(false);
    // default_data(false) skips the serial, so it is cleared separately.
    clear_serial();
    mark_image_saved();
    history_clear();
}

// The model change and the facts after it are defined with the program's
// image, which they work on; their declarations stand with the model's.
bool commit_model_change(const ModelChange& sel) {
    if (sel.model >= kModelCount) return false;
    const ChangeCheck check = model_change_check(program_view(), sel);
    // The question comes before the tables are cleared or the model applied, so a refusal leaves
    // both steps undone.
    if (check.count > 0 && !dialog_confirm_model_change(check.lines, check.count)) return false;
    if (check.delete_tables) {
        clear_all_tables(g_image);
        clear_serial();
    }
    apply_model_change(program_view(), sel);
    return true;
}

void derived_flags_after_change(bool newly_loaded) {
    // The facts are derived on every call; a trunked change without a fresh load still stores 0 in
    // the flag.
    const bool trunked_changed = derive_model_facts(program_view());
    g_edit.handover_return = newly_loaded && trunked_changed ? 1 : 0;
}

}  // namespace vrd
