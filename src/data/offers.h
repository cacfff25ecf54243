// What the model offers on the option screens: whether a common option,
// or a sub-screen row that depends on the model, can be changed, and which
// selection code a selection port may hold. The screens draw and lock
// their rows by these rules; the text tool refuses and reports by them.
#pragma once

#include <cstdint>

#include "data/image.h"

namespace vrd {

// A field offered for change, not offered for the model (shown as "-"),
// or offered but locked by another setting (shown as "*").
enum OptionOffer : uint8_t { option_offered, option_not_offered, option_locked };

// Common options items 0 to 23 (the sub-screen entries are always offered).
OptionOffer common_item_offer(const RadioView& r, int item);

// Which selection code (0xFF, "0" to "6") item 13, 14 or 15 may hold
// beside the codes the other two hold now.
bool selection_allowed(const RadioView& r, int item, uint8_t code);

// The rows of the sub-screens that depend on the model: the external
// alarm timer of the control options, port 3's inversion and the site
// roaming of the other options, and the alert rows 6 to 8 of the mode
// sub-screen.
OptionOffer ext_alarm_timer_offer(const RadioView& r);
OptionOffer port3_inverted_offer(const RadioView& r);
OptionOffer site_roaming_offer(const RadioView& r);
OptionOffer alert_rows_offer(const RadioView& r);

// The top knob of the key assignment (portables), and the automatic
// keypad lock, which the keypad lock above it unlocks.
OptionOffer top_knob_offer(const RadioView& r);
OptionOffer auto_keypad_lock_offer(const RadioView& r);

// The PTT ID rows that its type locks: sending it, and the two codes.
OptionOffer send_ptt_id_offer(const RadioView& r);
OptionOffer ptt_codes_offer(const RadioView& r);

// The mode sub-screen's rows that its mode (and the call time bit) lock:
// the response and retry times, the call times, the display name, the
// DTMF ID and the fleet and ID numbers.
OptionOffer mode_times_offer(const RadioView& r);
OptionOffer call_times_offer(const RadioView& r);
OptionOffer display_name_offer(const RadioView& r);
OptionOffer dtmf_id_offer(const RadioView& r);
OptionOffer fleet_id_offer(const RadioView& r);

// The tone list's choice by DTMF, which needs DTMF option bits 5 and 11.
OptionOffer tone_list_by_dtmf_offer(const RadioView& r);

// The DTMF rows that its codes and options lock: each code's mode (code
// 1, 2, 3), the reset of codes 1 and 2, and the tone choices by code and
// by remote.
template <int Code>
OptionOffer dtmf_code_offer(const RadioView& r);
OptionOffer dtmf_reset_offer(const RadioView& r);
OptionOffer tone_by_code_offer(const RadioView& r);
OptionOffer remote_tone_offer(const RadioView& r);

// The header options' priority times, which a scan type of none locks.
OptionOffer priority_times_offer(const RadioView& r);

// The highest number byte a channel may hold (1 up to it, or 0xFF for
// none): the portables number fewer channels than the mobiles.
uint8_t channel_number_most(bool mobile);

}  // namespace vrd
