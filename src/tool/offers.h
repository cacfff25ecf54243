// What the model offers, as the text sees it: a field of a section that
// the screens would show as not offered (or locked) for the model, or
// holding a value that no row of the model offers. dump writes such a
// field raw, apply refuses a readable value for it, check reports the
// stored values that the screens could not have left there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool/check.h"
#include "tool/fields.h"

namespace vrd::tool {

// The flags the rules read (mobile, signalling options, trunked), taken
// from the image's model block as on reading a file.
void derive_model_flags();

// Why the image's model does not offer the field of the section as the
// image now holds it; empty when it does.
std::string not_offered(const char* section, const Field& f);

// Why the image's model does not offer a channel's number byte (0xFF, none,
// aside); empty when it does, or when the image names no model.
std::string number_not_offered(uint8_t number);

// The image's model by name, for messages; "no model" when it names none.
std::string model_label();

// One finding per stored value that the model's screens would not offer.
void check_offers(std::vector<Finding>& out);

}  // namespace vrd::tool
