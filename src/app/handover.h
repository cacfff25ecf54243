// Hand-over to the companion programs and the restore of the state they
// leave: the state files in the current directory carry the image and the
// editing state across.
#pragma once

#include "data/data_file.h"

namespace vrd {

// Starts companion program `type` (1 to 9) after the open of kind `kind`
// (0 none, 1 data file, 2 system data file). Returns only when the
// hand-over did not take place.
void hand_over(int type, int kind);

// Start-up: the state left in VRD72M.TMP, or in SYSED.TMP.
void restore_from_state_file();
void restore_from_system_state_file();

}  // namespace vrd
