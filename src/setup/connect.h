// Connects the message interfaces of the lower layers (language loader,
// configuration file, file readers, image and radio operations, the model
// change) to the dialog boxes, and installs the F3 task. Called once at
// start-up, before anything can report.
#pragma once

namespace vrd {

void connect_dialogs();

}  // namespace vrd
