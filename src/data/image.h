// The radio's memory image (32,768 bytes, mirroring the radio byte for
// byte) and the editing state kept beside it. Both live for the whole run
// at a fixed place; the state file carries them across a hand-over.
#pragma once

#include <cstdint>

#include "data/image_map.h"

namespace vrd {

struct Image {
    alignas(4) uint8_t bytes[kImageSize];

    uint16_t word(uint16_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
    void set_word(uint16_t at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
    }

    // The fields of the image map.
    uint8_t& byte(ImageByte f) { return bytes[f.at]; }
    uint8_t byte(ImageByte f) const { return bytes[f.at]; }
    uint16_t word(ImageWord f) const { return word(f.at); }
    void set_word(ImageWord f, uint16_t v) { set_word(f.at, v); }
    uint8_t* run(ImageRun f) { return bytes + f.at; }
    const uint8_t* run(ImageRun f) const { return bytes + f.at; }
    void fill(ImageRun f, uint8_t v) {
        for (uint16_t i = 0; i < f.size; ++i) bytes[f.at + i] = v;
    }
    // Bits read and written as the value they hold, shifted down to bit 0.
    uint8_t bits(ImageBits f) const { return uint8_t((bytes[f.at] & f.mask) >> shift(f.mask)); }
    void set_bits(ImageBits f, uint8_t v) {
        bytes[f.at] = uint8_t((bytes[f.at] & ~f.mask) | ((v << shift(f.mask)) & f.mask));
    }
    // A single bit, or every bit of the mask at once.
    bool bit(ImageBits f) const { return (bytes[f.at] & f.mask) != 0; }
    void set_bit(ImageBits f, bool on) {
        bytes[f.at] = uint8_t(on ? bytes[f.at] | f.mask : bytes[f.at] & ~f.mask);
    }

private:
    static constexpr int shift(uint8_t mask) {
        int n = 0;
        while (mask && !(mask & 1)) {
            mask = uint8_t(mask >> 1);
            ++n;
        }
        return n;
    }
};

// The editing state, in the order of the state file.
struct EditState {
    char data_file[15] = "VRD72M.DAT";  // current data file name
    char system_file[15] = {};          // last ".SDT" chosen
    uint8_t handover_type = 0;
    uint8_t memmap_option = 0;
    uint8_t step_option = 0;
    uint8_t pass_a = 0;
    uint8_t list_column = 0;
    uint8_t list_row = 0;        // cursor row in the 16-row list
    uint8_t channel_index = 0;   // 0..249
    uint8_t group_index = 0;     // 0..249
    uint8_t main_mode = 0;       // 0 list screen, 1 menu bar
    uint8_t menu_bar_pos = 0;
    uint8_t menu_pos[6] = {};    // file, model, edit, transfer, setup, help
    uint8_t trunked = 0;
    uint8_t mobile = 0;
    uint8_t option1 = 0;
    uint8_t option2 = 0;
    uint8_t handover_return = 0;
    uint8_t type3 = 0;
    uint8_t serial_valid = 0;
    uint8_t serial[4] = {};      // most significant byte first
    uint8_t header_option = 0;
    uint8_t edit_menu = 0;
    uint8_t pass_b = 0;
    uint8_t pass_c = 0;
    uint8_t v100_mode = 0;
    uint8_t pass_d = 0;
};

// The facts that belong to an image and are not all read from its bytes:
// a model code the program does not know keeps the kind it had, and the
// V1.00 mode and the finest VHF step are the program's choices. The
// program keeps its image's facts in the editing state; vrdtool keeps
// them beside each file it holds.
struct ModelFacts {
    uint8_t trunked = 0;
    uint8_t mobile = 0;
    uint8_t option1 = 0;
    uint8_t option2 = 0;
    uint8_t v100_mode = 0;
    uint8_t step_option = 0;  // typed VHF frequencies may take the finest step
};

// An image with its model facts: what the core's rules that depend on the
// model work on, so that two images of different models can be held at
// once. The facts are referred to where they are kept, so a model change
// through the view changes them there.
struct RadioView {
    Image& image;
    uint8_t& trunked;
    uint8_t& mobile;
    uint8_t& option1;
    uint8_t& option2;
    uint8_t& v100_mode;
    uint8_t& step_option;
};

inline RadioView view_of(Image& image, ModelFacts& facts) {
    return {image, facts.trunked, facts.mobile, facts.option1, facts.option2, facts.v100_mode, facts.step_option};
}

// The image's model is a mobile.
inline bool mobile(const RadioView& r) { return r.mobile != 0; }

// The one image and the one editing state of the program.
inline Image g_image;
inline EditState g_edit;

// The program's image with the facts its editing state keeps.
inline RadioView program_view() {
    return {g_image, g_edit.trunked, g_edit.mobile, g_edit.option1, g_edit.option2, g_edit.v100_mode, g_edit.step_option};
}

// The program's image is a mobile.
inline bool mobile() { return mobile(program_view()); }

// Every byte 0xFF, editing state as at start-up; for tests.
void reset_image_and_state();

// The list back on group 1, channel 1, first row and column.
void reset_list_position();

// The image as last opened, saved or newly made is kept, so that the
// program knows whether it holds changes that no file has.
void mark_image_saved();
bool image_unsaved();
// That image itself, and setting it: a hand-over carries it beside the
// state file, since the image handed back need not be the one saved.
const Image& saved_image();
void set_saved_image(const Image& saved);

// The signalling option bits of the model block (kSignalOption1, ...).
uint8_t signalling_bits(const Image& image);

// System type of the model block; any value but 1 counts as trunked.
uint8_t system_type(const Image& image);

// The option-1 and option-2 flags from the signalling bits of a loaded image.
void derive_flags(const RadioView& r);

// The current data file name becomes "VRD72M.DAT", as at start-up and
// for new data.
void name_default_data_file();

// The radio's serial number is no longer known.
void clear_serial();

// The defaults of the core in the program's image and facts, and the
// editing state that goes with them: the header option and the edit menu
// reset, and with_default_model the serial number cleared.
void default_data(bool with_default_model);

// New data once the user has agreed: keeps the model, clears the image,
// writes the defaults, names the data "VRD72M.DAT", clears the serial
// number. The caller ends its command with CMD_ESC and rebuilds the menu
// tables afterwards.
void new_data();

}  // namespace vrd
