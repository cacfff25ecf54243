// The model table and what follows from the model: the model index of a
// code, the texts naming a model and its band, the model menu's row order,
// the flags derived from the model block, and the model change (its check
// and its application to the image). The menu and the dialogs of the
// change flow draw nothing from here; they pass their selections in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/image.h"

namespace vrd {

constexpr uint8_t kNoModel = 255;
constexpr int kModelCount = 8;
constexpr uint8_t kModelQm214 = 5;  // the UHF portable, with a band split of its own
constexpr uint8_t kDefaultModel = 2;  // QM-612, which the defaults install

// Which screen edits the test frequencies of a model.
enum TestScreen : uint8_t { test_by_frequency, test_by_fcc_channel };

struct ModelEntry {
    const char* name;         // "QM-612"
    const char* code;         // first code, written into the model block
    const char* second_code;  // also recognised
    bool mobile;
    const char* band_word;    // "VHF", "UHF", "800MHz", "900MHz"
    uint8_t band_rows;        // rows of the band step (0: no band step)
    uint8_t first_band_type;  // band type of row 0
    TestScreen test_screen;
};

// In model index order; indices 0 to 3 are the mobiles.
extern const ModelEntry kModels[kModelCount];

// Whether model index m is a mobile; false for 255.
bool model_is_mobile(uint8_t m);

// The VHF and UHF models (those with a band step and a system type
// choice).
bool vhf_or_uhf_model(uint8_t m);

// A default test frequency entry, its frequencies written as the packed
// decimal digits they are stored as (10 Hz units): 0x16005000 is
// 160.05000 MHz.
struct TestEntry {
    uint32_t rx;
    uint32_t tx;
    char codes[3];
};
struct TestTable {
    const TestEntry* entries;
    int count;
};

enum BandKind : uint8_t { band_vhf, band_uhf, band_800, band_900 };

// Sanity bounds of typed frequencies in MHz: a value below `low` becomes
// `low_to`, one above `high` becomes `high_to`.
struct BandBounds {
    double low, low_to, high, high_to;
};

// The channel steps a typed frequency of a band may lie on, as indices of
// the step table (radio/frequency.h): the finest one, the finer one the
// step option lets through, and the one a value on no step is cut down to.
struct StepRule {
    uint8_t finest, finest_with_option, coarse;
};

// A band type and everything that follows from it.
struct BandEntry {
    uint8_t type;
    BandKind kind;
    const char* word;   // "VHF", "UHF", "800MHz", "900MHz"
    const char* range;  // nullptr: the band word stands alone
    BandBounds bounds;
    StepRule steps;
    TestTable mobile_tests;    // the default test frequency table
    TestTable portable_tests;
    int8_t fcc_band;           // FCC channel plan: 0 800 MHz, 1 900 MHz, -1 none
    // QM-214 on this band: its own range text and lower bound (nullptr
    // and 0 when it has none).
    const char* qm214_range;
    double qm214_low_to;
};

// The entry of a band type, or nullptr for a type outside 4..10.
const BandEntry* band_entry(uint8_t type);

// The step rule of a band type; a type outside the table has the UHF one.
StepRule band_steps(uint8_t type);

// Whether band type `type` is a VHF band.
bool vhf_band(uint8_t type);

// The FCC channel plan of a band type: 0 800 MHz, 1 900 MHz; the 800 MHz
// plan for a type without one.
int fcc_plan_of_band(uint8_t type);

// The band kind of model index m (that of its first band type); band_vhf
// for 255.
BandKind model_band_kind(uint8_t m);

// Whether model index m sets its test frequencies by FCC channel (the 800
// and 900 MHz models); false for 255.
bool fcc_model(uint8_t m);

// The sanity bounds of a band type for a model: the band's, with QM-214's
// own lower bound on its split, or those of every other type (100 and 550
// MHz) for a type outside the table.
BandBounds band_bounds(uint8_t model, uint8_t type);

// Model index of the 4 characters after the first of a model code: 0..7,
// or 255 when no model matches. In V1.00 mode indices 0 and 1 are skipped.
uint8_t model_index(const RadioView& r, const uint8_t* code4);

// Model index of the image's model block.
uint8_t image_model_index(const RadioView& r);

// Band type of the model block.
uint8_t band_type(const Image& image);

// Range text of a band type for a model ("470 - 512MHz" for QM-214 with
// type 7); nullptr for a type without a range (9, 10, others).
const char* range_text(uint8_t model, uint8_t type);

// Name of the image's model, "H" appended for QM-612 and QM-614 while the
// no-H bit of the model block is clear; empty for model index 255. out
// holds at least 8.
void model_name(const RadioView& r, char* out);

// "VHF : 146 - 174MHz", "800MHz", ... of the image's band type and model;
// out (at least 24) is left unchanged for a band type outside 4..10.
void band_text(const RadioView& r, char* out);

// "%d.%s[%s:%s]": index + 1, name, message 2 (mobile) or 1 (portable),
// band word.
void menu_line(char* out, size_t size, int index);

// Model menu: 4 rows in V1.00 mode, else 8.
int model_menu_rows(const RadioView& r);
uint8_t model_of_row(int row);       // row 0..7 -> model index
int row_of_model(uint8_t index);     // index 0..7 -> row; 255 -> row 0
int model_menu_start_row(const RadioView& r);  // the image's model's row, within the rows shown

// Mobile flag from the model index (unchanged for 255), trunked flag from
// the system type; true when the trunked flag changed.
bool derive_model_facts(const RadioView& r);

// What the model change flow collected.
struct ModelChange {
    uint8_t model = 0;        // chosen model index
    uint8_t band_row = 0;     // VHF and UHF models only
    uint8_t signalling = 0;   // 0 none, 1 option 1, 2 option 2
    uint8_t answer = 0;       // yes/no step: 0 first button, 1 second
    uint8_t system_type = 1;  // 0 conventional, 1 trunked
    bool was_trunked = false; // the image's system type when the flow began
};

// First selections of the flow's steps, taken from the image.
int band_row_of_image(const Image& image, uint8_t model);  // row of the image's band type, else 0
int signalling_of_image(const Image& image);               // 011 -> 1, 110 -> 2, else 0
int answer_of_image(const Image& image);                   // 0 when the answer byte is 0, else 1
int system_type_of_image(const Image& image);              // the system type nibble minus 1

// Band type that the change writes.
uint8_t new_band_type(const ModelChange& sel);

// Band line of the confirmation: the range text for VHF and UHF, else the
// band word.
const char* new_band_text(const ModelChange& sel);

// The change check: message numbers of the warning lines (130 band, 928
// kind, 932 answer; or 83 alone), and whether the left answer deletes all
// groups and channels.
struct ChangeCheck {
    int lines[3] = {};
    int count = 0;
    bool delete_tables = false;
};
ChangeCheck model_change_check(const RadioView& r, const ModelChange& sel);

// Writes the change into the image and its facts (steps 1 to 12).
void apply_model_change(const RadioView& r, const ModelChange& sel);

// The program's change of its own image: check, ask (through the dialog
// hooks), delete every group and channel and forget the serial number
// when needed, apply. Returns false when the user cancelled (nothing
// changed); the caller ends its command with CMD_ESC after a change.
bool commit_model_change(const ModelChange& sel);

// The program's facts after its image's model block changed: those of
// derive_model_facts, and the hand-over return flag set when newly_loaded
// and the trunked flag changed, else cleared.
void derived_flags_after_change(bool newly_loaded);

}  // namespace vrd
