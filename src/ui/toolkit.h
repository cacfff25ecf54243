// The toolkit's state as at start-up, in one call: no windows, the key
// layer idle with the quit flag clear and no global tasks, an empty colour
// table, F2 stepping a field.
#pragma once

namespace vrd {

void reset_toolkit();

}  // namespace vrd
