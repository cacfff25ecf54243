// The new-data command of the file menu: the question whether the current
// data may go, then a fresh image for the same model.
#pragma once

namespace vrd {

// Asks with message 83; on the left answer the image becomes the default
// data of its model, the menu tables are rebuilt and the command code is
// CMD_ESC, which closes the menu bar. Any other answer changes nothing.
void new_data_command();

}  // namespace vrd
