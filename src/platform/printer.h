// The first parallel printer, as a byte sink named by VRD72M_PRINTER: a
// path (a device, or a file that is appended to) or "|command", a pipe to
// a print command; "|lp" when the variable is unset or empty. The printer
// is ready when the sink can be opened or the command started.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrd::plat {

// Opens the sink for one print job; false when the printer is not ready.
// An open sink stays open until printer_close.
bool printer_open();

// Sends bytes to the open sink; a sink that fails on the way loses them,
// as a printer that goes off line does.
void printer_send(const uint8_t* bytes, size_t count);

// Ends the job: the bytes are flushed, the file closed or the command
// waited for.
void printer_close();

}  // namespace vrd::plat
