// The field catalogue: every radio-wide setting, the model block, and the
// fields of the group and channel records and of the record lists, each
// declared once as data. A setting has its name (by meaning), its place
// in the image map, its kind and rules (bounds, step, unit, rounding, the
// named choices with the message each shows and the name the text gives
// it, width, characters and pad byte), what each model offers and what
// locks it, and, where a screen row edits it, its label, help words and
// legend. The screens make their rows from it and vrdtool its text; the
// codec below turns a value into text and back for both.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/image.h"
#include "data/image_map.h"
#include "data/offers.h"

namespace vrd {

enum Kind : uint8_t {
    kind_byte,     // a number 0..255
    kind_word,     // a number 0..65535
    kind_bits,     // a number that fits the bits
    kind_text,     // characters of the setting's set, the rest the pad byte
    kind_hex,      // bytes shown as they are
    kind_tone,     // a tone word: "100.0", "D023N", none
    kind_model,    // the model code: the model's name
    kind_hz,       // a word in tenths of a hertz: "1000.0 Hz", none
    kind_tone_hz,  // a tone set's nominal frequency, its limits set with it
    kind_dial,     // a dial memory number: its symbols, packed
    kind_pair,     // two bits: the mask's in the first byte (low), mask << 4 in the next
    kind_keys,     // the key-function list: a function name per slot
    kind_keypad,   // the keypad list: a function name per key
    kind_signaling,  // a channel's six-state option: its byte, and the tone set in the sub value while it is "1"
    kind_mode,       // a channel's four-state option: the mask's bit of its byte (4), bits 2 and 3 of the next byte but one
    kind_frequency,  // a test entry's receive (pair_rx) or transmit (pair_tx) frequency: "146.52000", none; its step code with it
    kind_fcc_channel,  // the FCC channel a test entry's receive frequency lies on; a typed one sets both frequencies at offset 0
    kind_fcc_offset,   // the offset from that channel, stepped, both frequencies with it
};

// The characters a text setting holds.
enum Charset : uint8_t { chars_printable, chars_digits, chars_dtmf };

// A named value: the stored value, the name the text gives it (the
// screen's English text in lower case, fixed so that a translated
// language file leaves the text unchanged) and the message the screen
// shows for it (0 where no screen shows it).
struct Choice {
    uint16_t value;
    const char* name;
    int message = 0;
    int short_message = 0;  // in a list column, where the screen has less room (0: the message)
};

// The rules of a number or choice: first the named values, else a number
// from min to max (stored units) on the step, shown as stored / scale +
// offset with its unit. A value that is neither could not have been
// stored by the screen.
struct Rules {
    std::span<const Choice> choices = {};
    uint16_t min = 0, max = 0, step = 1, scale = 1;
    int16_t offset = 0;
    uint8_t decimals = 0;
    const char* unit = nullptr;
    bool round_down = false;                // a typed value off the step is reduced onto it
    std::span<const uint16_t> levels = {};  // when given, the only numbers shown
    bool zero_is_choice = false;            // a typed 0 stores the first named value
    uint8_t width = 0;                      // the screen's least value width
    int unit_text = 0;                      // the screen's unit table entry (0 none)
    bool others_as_first = false;           // the screen shows a value that is none of the choices as the first
};

// What a model offers: a rule of data/offers and, when it says no, why
// (null: "not offered on mobiles" or "on portables", by the image's kind).
// An earlier vrdtool gave some settings by name on every model (scan on
// ignition on the portables); such a text is still read, though the dump
// now gives the value as it is stored.
struct Offering {
    OptionOffer (*rule)(const RadioView& r) = nullptr;
    std::string (*why)(const RadioView& r) = nullptr;
    bool named_earlier = false;
};

// Where a screen shows a setting: its label, its help words and its
// legend (set and variant; -1 where the screen decides per state).
struct ScreenRow {
    int label = 0;
    uint16_t help_chapter = 0, help_topic = 0;
    int legend_set = -1, legend_variant = 0;
    bool align_left = false;  // a number shown from the left of its field
    bool answer = false;      // the first letter of the named value above the numbers stores it
};

struct Setting {
    const char* name;
    Kind kind;
    uint16_t at;  // image offset, or offset in its record
    uint16_t size;
    uint8_t mask = 0xFF;
    const Rules* rules = nullptr;
    void (*after)(uint8_t* at) = nullptr;  // what the screen sets along with a stored value
    uint8_t copies = 0;     // of tone set 1: the header copies (ToneCopy) that follow it
    uint8_t pad = 0xFF;     // texts: the byte after the characters (all unset is the empty text)
    Charset chars = chars_printable;
    Offering offer = {};
    // The value must also fit the other settings (the selection ports).
    bool (*fits)(const RadioView& r, unsigned value) = nullptr;
    ScreenRow row = {};
};

// A dial memory number's symbol count lies this far before its packed
// symbols; its raw form is the count and then the symbols' bytes.
constexpr int kDialCountBefore = dial_number - dial_count;

// A section of single settings, named as the text names it and as
// messages and the diff name its place.
struct Section {
    const char* key;
    const char* where;
    std::span<const Setting> settings;
};

// A list of records of one layout: element n (1-based) of the list is the
// record at base + (n - 1) * size.
struct RecordList {
    const char* key;
    const char* where;  // "dial memory" -> "dial memory 3"
    uint16_t base;
    int count;
    int size;
    std::span<const Setting> settings;
};

std::span<const Section> catalogue_sections();

// The settings of a section by its key; empty when there is none.
std::span<const Setting> section_settings(const char* key);
std::span<const RecordList> catalogue_record_lists();

// The settings of a record list's records by its key; empty when there is none.
std::span<const Setting> record_settings(const char* key);

// The setting of a section, or of a list, by its name; null when there is none.
const Setting* find_setting(const char* section, const char* name);
const Setting* find_setting(std::span<const Setting> list, const char* name);

// The header's copies of tone set 1, in the header options section. The
// screens keep them in step with the set, so the text gives one only where
// it differs from what the set gives it (a damaged or hand-made image).
std::span<const Setting> tone_set_copies();

// The test frequency table as the two test frequency screens edit it: by
// receive and transmit frequency, and on the FCC models by channel number
// and offset. Neither list is in catalogue_record_lists(): vrdtool gives
// the table by its frequencies and step codes.
const RecordList& test_frequency_list();
const RecordList& fcc_test_list();

// The fields of a group record and of a channel record, by record offset.
std::span<const Setting> group_settings();
std::span<const Setting> channel_settings();

// A group's and a channel's bit of the flag bitmaps, the group dialog's
// group scan and the detail screen's scan list, as a setting of bit 0 of
// one byte that holds the bit.
const Setting& group_scan_flag();
const Setting& scan_list_flag();

// The channel options by the detail screen's names, in its order, and the
// whole bytes an earlier text gave them in (read before the options).
std::span<const Setting> channel_options();
std::span<const Setting> earlier_channel_bytes();

// Why the image's model does not offer the setting as the image now holds
// it; empty when it does.
std::string not_offered(const RadioView& r, const Setting& s);

// One reason per stored value that the model's screens would not offer.
struct OfferFinding {
    std::string where;
    std::string what;
};
std::vector<OfferFinding> offer_findings(const RadioView& r);

// Why the image's model does not offer a channel's number byte (0xFF,
// none, aside); empty when it does, or when the image names no model.
std::string number_not_offered(const RadioView& r, uint8_t number);

// The image's model by name, for messages; "no model" when it names none.
std::string model_label(const RadioView& r);

// The flags the rules read (mobile, signalling options, trunked), taken
// from the image's model block as on reading a file.
void derive_model_flags(const RadioView& r);

// The text name of a key function code for the image's kind ("scan"),
// and the code of a name; false for none.
bool function_code_name(const RadioView& r, uint8_t code, std::string& name);
bool function_code_of(const std::string& name, uint8_t& code);

}  // namespace vrd
