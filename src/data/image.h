// The radio's memory image (32,768 bytes, mirroring the radio byte for
// byte) and the editing state kept beside it. Both live for the whole run
// at a fixed place; the state file carries them across a hand-over.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kImageSize = 32768;

// Region offsets inside the image.
constexpr uint16_t kCommonBlock = 0x0080;
constexpr uint16_t kModelBlock = 0x00A7;  // 8 bytes
constexpr uint16_t kModelBlockSize = 8;
constexpr uint16_t kToneSets = 0x0800;
constexpr uint16_t kBlock5800 = 0x5800;
constexpr uint16_t kBlock6000 = 0x6000;
constexpr uint16_t kBlock6100 = 0x6100;

// A frequency pair: receive, transmit, and their step codes; the channel
// record holds one from its byte 12, the test table sixteen.
enum PairByte : int { pair_rx = 0, pair_tx = 4, pair_rx_step = 8, pair_tx_step = 9 };
constexpr int kPairSize = 10;

constexpr uint16_t kTestTable = 0x0140;
constexpr int kTestEntries = 16;

struct Image {
    alignas(4) uint8_t bytes[kImageSize];

    // Region pointers, set once the image exists and again by every
    // default initialisation.
    uint8_t* common = nullptr;
    uint8_t* tone_sets = nullptr;
    uint8_t* block_5800 = nullptr;
    uint8_t* block_6000 = nullptr;
    uint8_t* block_6100 = nullptr;

    uint16_t word(uint16_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
    void set_word(uint16_t at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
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

// The one image and the one editing state of the program.
inline Image g_image;
inline EditState g_edit;

// Points the region pointers at their regions.
void set_region_pointers();

// Every byte 0xFF, region pointers set, editing state as at start-up;
// for tests.
void reset_image_and_state();

// Signalling option bits (bits 5 to 7 of 0x00AD).
constexpr uint8_t kSignalOption1 = 0x3;
constexpr uint8_t kSignalOption2 = 0x6;
constexpr uint8_t kSignalNone = 0x7;
uint8_t signalling_bits();

// System type: the low nibble of 0x00AE; any value but 1 counts as trunked.
uint8_t system_type();

// The option-1 and option-2 flags from the signalling bits of a loaded image.
void derive_flags();

// The radio's serial number is no longer known.
void clear_serial();

}  // namespace vrd
