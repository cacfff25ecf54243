// The configuration file VRD72M.BK in the current directory: one record
// of 110 bytes with the colours, the port, the three directories and the
// model block of the data in use, read at start-up and written at shutdown.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kConfigSize = 110;

// Shows a critical-error class as its message box and waits for a key;
// set by the dialog layer. Nothing is shown while it is unset.
inline void (*g_config_critical_hook)(uint8_t crit) = nullptr;

// Reads the file and applies it. A missing, short or malformed file
// leaves every setting as it was. A critical error is shown with its
// message when report is set; otherwise its class is returned, for start-up
// to show once the language texts are there.
uint8_t read_config_file(bool report = true);

// Builds the record from the current settings and the image, and writes it.
void write_config_file();

// The record as it would be written; for tests.
void build_config_record(uint8_t* record);

}  // namespace vrd
