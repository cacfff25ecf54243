// The model change flow behind the model menu: the band, signalling,
// yes/no and system type steps, the confirmation, and the change check
// that asks before anything is written. The selections live only while
// the flow runs; the image changes only once the check has passed.
#pragma once

#include <cstdint>

namespace vrd {

// Runs the flow for model index m (0 to 7; any other index does nothing).
// The command code is 0 once the change was made, and also when the user
// left with Esc; any other code means the model menu goes on.
void model_change_flow(uint8_t m);

}  // namespace vrd
