// The configuration file VRD72M.BK in the current directory: one record
// of 110 bytes with the colours, the port, the three directories and the
// model block of the data in use, read at start-up and written at shutdown.
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kConfigSize = 110;
inline constexpr const char* kConfigName = "VRD72M.BK";

struct ConfigRead {
    uint8_t unshown_crit = 0;  // a critical error not yet shown
    bool applied = false;      // the record replaced the settings
};

// Reads the file into the settings. A missing, short or malformed file
// leaves every setting as it was. A critical error is shown (through the
// dialog hooks) when report is set; otherwise its class is returned, for
// start-up to show once the language texts are there. The caller brings
// the colour table in line with applied settings.
ConfigRead read_config_file(bool report = true);

// Builds the record from the current settings and the image, and writes
// it. A critical error is shown; failure, when given, receives the errno
// of any failure (0 when written) before that.
void write_config_file(int* failure = nullptr);

// The record as it would be written; for tests.
void build_config_record(uint8_t* record);

}  // namespace vrd
