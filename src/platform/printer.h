// The first parallel printer, as a byte sink named by VRD72M_PRINTER: a
// path (a device, a FIFO, or a file that is appended to) or "|command", a
// pipe to a print command; "|lp" when the variable is unset or empty. The
// printer is ready when the sink can be opened now or the command
// started: a FIFO that nobody reads is not ready.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vrd::plat {

// Opens the sink for one print job; false when the printer is not ready.
// An open sink stays open until printer_close.
bool printer_open();

// Sends bytes to the open sink. A pipe or FIFO whose reader takes nothing
// for the stall time, or goes away, loses the rest of the job, as a
// printer that goes off line does; printer_close tells.
void printer_send(const uint8_t* bytes, size_t count);

// Ends the job: the bytes are flushed, the file closed or the command
// waited for. True when every byte was delivered (and the command ended
// well).
bool printer_close();

// The first line a print command wrote on its standard error during the
// last job (control characters as blanks), empty when it wrote none. The
// command's output never reaches the terminal.
std::string printer_error();

// Test hook: how long a pipe or FIFO may take no bytes before the job is
// given up (milliseconds; 0 restores the default).
void printer_stall_time(int ms);

}  // namespace vrd::plat
