// A valid image from nothing: clearing it, the default values of the
// common block and the settings blocks, the band's default test
// frequencies, the default key functions, new data for the file menu, and
// the upgrade of data that an older version wrote.
#pragma once

#include <cstdint>

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {

constexpr int kTestTableSize = kTestTableRun.size;

// Default characters of the 11 key-function slots, slot n taking the n-th.
inline constexpr char kMobileKeyDefaults[] = "OO78O@OKJQP";
inline constexpr char kPortableKeyDefaults[] = "O78:O@OOOOO";
const char* key_function_slot_defaults(bool mobile);

// Every byte 0xFF except the answer byte and the property bit.
void clear_image(Image& image);

// Writes every default value into the image and its facts;
// with_default_model also installs QM-612 on band type 4. The group and
// channel tables are left as they are.
void default_data(const RadioView& r, bool with_default_model);

// The test frequency table of the image's band type (all 0xFF for a type
// outside 4 to 10).
void band_default_table(const RadioView& r);

// The key-function lists of the kind (mobile flag).
void key_function_defaults(const RadioView& r);

// The three tone set records.
void tone_set_defaults(Image& image);

// Brings data of a version before 3 up to date, after a data file is read.
void upgrade_older_data(Image& image);

}  // namespace vrd
