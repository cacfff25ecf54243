// The radio data as readable text: the outline of an image (every field
// by its name and the value the screens show, the bytes no field owns as
// hex) written as YAML, and the image built back from such a text by the
// core's own rules. The outline also feeds the field-level diff.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/image.h"

namespace vrd::tool {

// What a data file holds beside its image: its header, and what lies
// beyond the image (padding that transfer programs add), both carried
// unchanged.
struct FileExtras {
    uint8_t header[kHeaderSize] = {};
    std::vector<uint8_t> trailer;
};

// A data file as the tool holds it: the image with its model facts, and
// its extras. Every command works on files of its own, never on the
// program's image, so it can hold several at once.
struct DataFile {
    Image image;
    ModelFacts facts;
    FileExtras extras;
    RadioView view() { return view_of(image, facts); }
};

// One line of the outline. A section opens with an empty value; `item`
// starts an element of a list; `raw` values are hex bytes (the "!raw" tag
// of the text). `where` names the place for messages and the diff
// ("group 2 channel 5").
struct Item {
    int depth = 0;
    bool item = false;
    bool section = false;
    bool raw = false;
    bool quote = false;  // texts are quoted whatever they hold
    std::string key;
    std::string value;
    std::string where;
};

// The outline of an image and its file's extras.
std::vector<Item> outline(const RadioView& r, const FileExtras& extras);

// The outline as YAML text.
std::string yaml_of(const std::vector<Item>& items);

// One error of a text: where it is and the rule it breaks.
struct TextError {
    int line = 0;
    int column = 0;
    std::string message;
};

// Builds an image, its facts and extras from YAML text; on any error the
// list is not empty and the image is not to be used. With finest_step, typed VHF
// frequencies take the step codes the program gives them with its step
// word; without it, a frequency whose step code is given as "/" does.
std::vector<TextError> apply_text(const RadioView& r, const std::string& text, FileExtras& extras, bool finest_step = false);

// A text as a message shows it: a long one cut after its first
// characters, with how many it has; and a message with every copy of a
// long value in it cut so (and itself cut, should it still be long).
constexpr size_t kValueShown = 40, kMessageShown = 240;
std::string cut_text(const std::string& text, size_t shown = kValueShown);
std::string value_cut_in(std::string message, const std::string& value);

// A text as a JSON string: quoted, with quotes, backslashes and control
// characters escaped (check's and diff's --json).
std::string json_string(const std::string& s);

// The header the program writes for an image.
void standard_header(const Image& image, uint8_t* out);

// The image's band bounds and step rules allow this frequency field with
// this step code (step set 0 receive, 1 transmit): the screens could have
// stored it so, the finest VHF step ("/") counting as the program's step
// word allows it.
bool frequency_as_screens_store(const RadioView& r, const uint8_t* field, uint8_t step, uint8_t step_set);

// A typed frequency (MHz) stored into a field as the screens store it:
// within the band's bounds, on a channel step; code is its step code.
// Empty on success, else the rule broken (the field is then untouched).
std::string store_typed_frequency(const RadioView& r, const std::string& text, uint8_t step_set, uint8_t* field, uint8_t& code, bool finest);

}  // namespace vrd::tool
