#include "support/program_run_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "data/data_file.h"
#include "data/defaults.h"
#include "data/image.h"
#include "data/tables.h"
#include "radio/frequency.h"

namespace vrd {

void begin_start_image() {
    reset_image_and_state();
    clear_image(g_image);
    default_data(true);
}

bool add_start_channel(uint8_t g, uint8_t c) {
    if (add_channel(g_image, g, c) != 0) return false;
    uint8_t* rec = g_image.bytes + channel_record_offset(g_image, g, c);
    char name[kNameSize + 1];
    std::snprintf(name, sizeof name, "  CH %3d  ", c + 1);
    std::memcpy(rec + channel_name, name, kNameSize);
    pack_frequency(rec + channel_rx_freq, 14652000);
    rec[channel_rx_step] = '6';
    return true;
}

void write_start_state(const StartPosition& at) {
    g_edit.group_index = at.group;
    g_edit.channel_index = at.channel;
    g_edit.list_row = at.row;
    g_edit.list_column = at.column;
    g_edit.main_mode = 0;
    // A return from a companion program keeps the editing state.
    g_edit.handover_return = 1;
    ASSERT_EQ(write_data_file(kStateFile, 1), 0);
}

}  // namespace vrd
