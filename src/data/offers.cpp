/*
 * Decides from the model facts and the image whether each option row may be changed, and which
 * code a selection port may hold. Nothing here writes: each call reads the image afresh, so an
 * answer can change as soon as another setting does. Rows that depend on the model mostly go
 * through offered_if, rows held by another setting through locked_unless; where both apply, the
 * model is usually asked first, so a row the model lacks does not show as locked.
 */
#include "data/offers.h"

#include "data/image.h"
#include "data/image_map.h"

namespace vrd {
namespace {

constexpr uint8_t kIgnitionOnPort3 = '2';
constexpr uint8_t kAlertRowsCode = '6';  // item 14 that opens the mode sub-screen's alert rows

OptionOffer offered_if(bool yes) { return yes ? option_offered : option_not_offered; }
OptionOffer locked_unless(bool open) { return open ? option_offered : option_locked; }
uint8_t option_mode(const Image& image) { return image.bits(kOptionMode); }

// "0", "3" and "5" may each be held by one selection port only.
bool shared(uint8_t code) { return code == '0' || code == '3' || code == '5'; }

}  // namespace

// Items 14 and 15 also depend on option 2: it takes item 14 from a portable and item 15 from a
// mobile, while a mobile keeps item 14 either way. Item 6 can give all three answers, since on a
// mobile a sub-screen bit still locks it.
OptionOffer common_item_offer(const RadioView& r, int item) {
    switch (item) {
    case 4:
    case 5:
    case 23: return offered_if(mobile(r));
    case 6:
        if (!mobile(r)) return option_not_offered;
        return r.image.bit(kThirdSubScreenRow4) ? option_offered : option_locked;
    case 14: return offered_if(mobile(r) || !r.option2);
    case 15: return offered_if(mobile(r) && !r.option2);
    case 20:
    case 21: return offered_if(!mobile(r));
    default: return option_offered;
    }
}

// The port's own present code is not looked at, only those of the other two, so asking again about
// the code a port already holds gives a meaningful answer. The property bit rules out "0", "1" and
// "5" everywhere.
bool selection_allowed(const RadioView& r, int item, uint8_t code) {
    if (code == kUnset) return true;
    const uint8_t s13 = r.image.byte(kCommonItem13);
    const uint8_t s14 = r.image.byte(kCommonItem14);
    const uint8_t s15 = r.image.byte(kCommonItem15);
    const bool m = mobile(r);
    const bool property = r.image.bit(kPropertyBit);
    // The other two ports, as far as they block a shared code here.
    bool others_shared = false;
    if (item == 13) others_shared = shared(s14) || shared(s15);
    // Item 15 is not offered on portables, so there its byte does not block item 14.
    if (item == 14) others_shared = shared(s13) || (m && shared(s15));
    if (item == 15) others_shared = shared(s13) || shared(s14);
    switch (code) {
    case '0': return !property && !others_shared;
    // "1" and "5" exclude each other across the ports: this line refuses "1" beside a "5", and the
    // "5" case refuses items 13 and 15 beside a "1" in item 14.
    case '1': return item == 14 && m && !property && s15 != '1' && s13 != '5' && s15 != '5';
    case '2':
    case '4': return item == 15;
    case '3': return !others_shared;
    // With item 13 at "0", for example, others_shared is true for items 14 and 15 and "5" is
    // refused there at once.
    case '5':
        if (property || others_shared) return false;
        if (item == 13) return m && s14 != '1';
        if (item == 14) return m;
        return s14 != '1';
    case '6': return item == 14 && !m;
    default: return false;
    }
}

OptionOffer ext_alarm_timer_offer(const RadioView& r) { return offered_if(mobile(r)); }

OptionOffer port3_inverted_offer(const RadioView& r) {
    if (!mobile(r)) return option_not_offered;
    return r.image.byte(kCommonItem15) == kIgnitionOnPort3 ? option_offered : option_locked;
}

OptionOffer site_roaming_offer(const RadioView& r) { return offered_if(r.trunked != 0); }

// The code is tested before the model, so an image holding "6" in item 14 opens the rows even on a
// mobile.
OptionOffer alert_rows_offer(const RadioView& r) {
    if (r.image.byte(kCommonItem14) == kAlertRowsCode) return option_offered;
    return mobile(r) ? option_not_offered : option_locked;
}

OptionOffer top_knob_offer(const RadioView& r) { return offered_if(!mobile(r)); }

OptionOffer auto_keypad_lock_offer(const RadioView& r) { return r.image.bit(kFourthSubScreenRow0) ? option_offered : option_locked; }

// Only type 2 locks the sending, whereas ptt_codes_offer opens for type 0 alone; with type 1 the
// ID can be sent but its codes stay locked.
OptionOffer send_ptt_id_offer(const RadioView& r) { return r.image.byte(kSecondSubScreenMode) == 2 ? option_locked : option_offered; }

OptionOffer ptt_codes_offer(const RadioView& r) { return r.image.byte(kSecondSubScreenMode) == 0 ? option_offered : option_locked; }

OptionOffer mode_times_offer(const RadioView& r) { return locked_unless(option_mode(r.image) != kOptionModeTwo); }
OptionOffer call_times_offer(const RadioView& r) { return locked_unless(!r.image.bit(kModeRow11) && option_mode(r.image) != kOptionModeTwo); }
OptionOffer display_name_offer(const RadioView& r) { return locked_unless(r.image.bit(kModeRow9)); }
OptionOffer dtmf_id_offer(const RadioView& r) { return locked_unless(option_mode(r.image) == 1); }
OptionOffer fleet_id_offer(const RadioView& r) { return locked_unless(option_mode(r.image) == 0); }

namespace {

// The first byte of the code decides; code must be 0 to 2, as it indexes the array unchecked.
bool code_set(const Image& image, int code) {
    static constexpr ImageRun kCodes[] = {kDtmfCode1, kDtmfCode2, kDtmfCode3};
    return image.bytes[kCodes[code].at] != kUnset;
}
bool dtmf_option(const Image& image, int bit) { return (image.word(kDtmfOptions) & (1u << bit)) != 0; }

}  // namespace

template <int Code>
OptionOffer dtmf_code_offer(const RadioView& r) {
    return locked_unless(code_set(r.image, Code));
}
// The template's body is not in the header, so other sources can link only to the instances made
// here. Code counts from 0: instance 0 is for code 1.
template OptionOffer dtmf_code_offer<0>(const RadioView& r);
template OptionOffer dtmf_code_offer<1>(const RadioView& r);
template OptionOffer dtmf_code_offer<2>(const RadioView& r);

OptionOffer dtmf_reset_offer(const RadioView& r) { return locked_unless(code_set(r.image, 0) || code_set(r.image, 1)); }

// Both need the tone list's choice by DTMF; the tone choice by code needs
// DTMF options 4 and 5 as well, which lock the remote choice while it is off.
OptionOffer tone_by_code_offer(const RadioView& r) { return locked_unless(dtmf_option(r.image, 4) && dtmf_option(r.image, 5) && r.image.bit(kToneListRow1)); }
OptionOffer remote_tone_offer(const RadioView& r) {
    // With the tone list row set, an options word of 0x0030 locks this row, 0x0830 opens it
    // through bit 11, and 0x0010 opens it because bit 5 is off.
    return locked_unless(r.image.bit(kToneListRow1) && !(!dtmf_option(r.image, 11) && dtmf_option(r.image, 4) && dtmf_option(r.image, 5)));
}

OptionOffer tone_list_by_dtmf_offer(const RadioView& r) {
    const uint16_t w = r.image.word(kDtmfOptions);
    return locked_unless((w & (1u << 5)) && (w & (1u << 11)));
}

OptionOffer priority_times_offer(const RadioView& r) { return r.image.byte(kModeByte) == kUnset ? option_locked : option_offered; }

uint8_t channel_number_most(bool mobile) { return mobile ? 16 : 4; }

}  // namespace vrd
