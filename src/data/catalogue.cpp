/*
 * Describes the radio's memory image as constant tables: each setting has a name, kind, byte
 * position and size, and may have value rules, a test of whether the model offers it and a place
 * on a screen. Small builder functions turn image addresses into settings, the settings are
 * grouped into sections and record lists, and the accessors hand out views of these tables. The
 * functions at the end read an image through a RadioView and put into words which stored codes its
 * model does not offer. Table order matters where a later entry overwrites bytes of an earlier
 * one.
 */
#include "data/catalogue.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "data/derived.h"
#include "data/image.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "text/messages.h"
#include "text/legend_sets.h"

namespace vrd {
namespace {

// Values for the unit_text of the rules below, used beside the written units "s" and "hour". The
// dial speed and digit delay rules give their own numbers, 3 and 2, in place.
constexpr int kUnitSeconds = 1;
constexpr int kUnitHours = 7;

// ---- what the models offer ---------------------------------------------------

template <int Item>
OptionOffer item_offer(const RadioView& r) {
    // The item number is a template argument so that each item gets a plain function of its own,
    // whose address can stand in a constexpr Offering.
    return common_item_offer(r, Item);
}
template <int Item>
bool port_fits(const RadioView& r, unsigned code) {
    // The cast keeps the low eight bits, so a caller must pass a code that fits a byte: 0x130
    // would be judged as 0x30.
    return selection_allowed(r, Item, uint8_t(code));
}
// These texts follow the setting's name in a finding, as in "option port 2 is not offered on ...",
// so they start in lower case and have no full stop.
std::string port_2_why(const RadioView&) { return "not offered on portables with signalling option 2"; }
std::string port_3_why(const RadioView& r) { return mobile(r) ? "not offered with signalling option 2" : "not offered on portables"; }
std::string conventional_why(const RadioView&) { return "not offered on conventional radios"; }

// An offering with one function has no reason text of its own, and why_not then blames the radio's
// being a mobile or a portable. A rule that depends on something else needs a second function, as
// the two ports and roaming have.
constexpr Offering kMobilesOnly4{item_offer<4>}, kMobilesOnly5{item_offer<5>}, kAlarmTimeOffer{item_offer<6>},
    kPort2Offer{item_offer<14>, port_2_why}, kPort3Offer{item_offer<15>, port_3_why}, kPortablesOnly20{item_offer<20>},
    kPortablesOnly21{item_offer<21>}, kMobilesOnly23{item_offer<23>}, kAlarmTimerOffer{ext_alarm_timer_offer},
    kPort3InvertedOffer{port3_inverted_offer}, kRoamingOffer{site_roaming_offer, conventional_why},
    kAlertRowsOffer{alert_rows_offer}, kTopKnobOffer{top_knob_offer}, kAutoLockOffer{auto_keypad_lock_offer},
    kSendPttIdOffer{send_ptt_id_offer}, kPttCodesOffer{ptt_codes_offer}, kModeTimesOffer{mode_times_offer},
    kCallTimesOffer{call_times_offer}, kDisplayNameOffer{display_name_offer}, kDtmfIdOffer{dtmf_id_offer},
    kFleetIdOffer{fleet_id_offer}, kToneListByDtmfOffer{tone_list_by_dtmf_offer};

// ---- the named values, as the screens show them ------------------------------

constexpr uint16_t kCodeUnset = kUnset;
// Each choice gives the stored code, the word for it in the text and the number of the message for
// the screen. The codes must match the image and the words must stay as they are for texts already
// written to be read back.
constexpr Choice kOnOffSet[] = {{0, "on", 664}, {1, "off", kMsgOff}};  // a set bit switches it off
// kOffOn, kOffOnAck and kOffOnTone agree in codes and words and differ only in message numbers.
// Exchanging one for another changes what the screen says, not what the image holds.
constexpr Choice kOffOn[] = {{0, "off", 671}, {1, "on", 672}};
constexpr Choice kOffOnAck[] = {{0, "off", 733}, {1, "on", 734}};
constexpr Choice kOffOnTone[] = {{0, "off", 742}, {1, "on", 741}};
constexpr Choice kYesNo[] = {{0, "no", kMsgNo}, {1, "yes", kMsgYes}};
constexpr Choice kNoSet[] = {{0, "yes", kMsgYes}, {1, "no", kMsgNo}};  // a set bit says no
// This set and kEnableSet use the same words with opposite codes: a set bit means enable here and
// disable there. Giving a setting the wrong one of the two reverses its meaning without any error.
constexpr Choice kDisableEnable[] = {{0, "disable", 673}, {1, "enable", 674}};
constexpr Choice kEnableSet[] = {{0, "enable", 674}, {1, "disable", 673}};
constexpr Choice kNormalInverted[] = {{0, "normal", 698}, {1, "inverted", 697}};
constexpr Choice kNormalSpecial[] = {{0, "normal", 690}, {1, "special", 692}};
constexpr Choice kStandardExtended[] = {{0, "standard", 699}, {1, "extended", 700}};
constexpr Choice kFixedAuto[] = {{0, "fixed", 701}, {1, "auto", 702}};
constexpr Choice kNumberName[] = {{0, "number", 706}, {1, "name", 707}};
constexpr Choice kOff[] = {{0, "off", kMsgOff}};
// The codes of this set are characters, so "channel" is stored as the digit '0', which is 0x30,
// and not as the number 0. The unset code stands for none.
constexpr Choice kStartUpDisplay[] = {{'0', "channel", 719}, {'1', "message", 720}, {kCodeUnset, "none", kMsgNone}};
constexpr Choice kBatterySave[] = {{'0', "short", 694}, {'1', "medium", 695}, {'2', "long", 696}, {kCodeUnset, "off", kMsgOff}};
constexpr Choice kPortCodes[] = {{'0', "horn_alert", 610}, {'1', "option_unit", 418}, {'2', "ignition", 693},
                                 {'3', "emergency", 713},  {'4', "ext_alarm", 748},    {'5', "ptt_input", 749},
                                 {'6', "ext_switch", 750}, {kCodeUnset, "none", kMsgNone}};
// Auto is the unset code, which the alert duration needs because its plain numbers already start
// at 0.
constexpr Choice kAuto[] = {{kCodeUnset, "auto", 702}};
constexpr Choice kPttIdType[] = {{0, "dtmf", 338}, {1, "fleet_id", 714}, {2, "status", 715}};
// The entries follow the order of the F2 key, here 0, 2, 1. Sorting them by code would leave the
// image alone but change the steps the user sees.
constexpr Choice kSendPttId[] = {{0, "off", 710}, {2, "begin", 711}, {1, "begin_and_end", 712}};  // in F2 order
constexpr Choice kSignalingMode[] = {{0, "fleet_id", 714}, {1, "dtmf", 338}, {2, "status", 715}, {3, "none", kMsgNone}};
// The code for none fills the whole field, so a byte and a word need separate sets: 0xFF in a word
// would be the ordinary number 255.
constexpr Choice kByteNone[] = {{0xFF, "none"}};
constexpr Choice kWordNone[] = {{0xFFFF, "none"}};
constexpr Choice kWordOff[] = {{0xFFFF, "off", kMsgOff}};
// Takes code, word and message from the shared kThreeWay table, so that the top knob's names
// cannot drift away from it.
constexpr Choice three_way(int i) { return {kThreeWay[i].code, kThreeWay[i].text, kThreeWay[i].name}; }
constexpr Choice kTopKnob[] = {three_way(0), three_way(1), three_way(2)};
// The three entries above are listed by hand; this stops the build when kThreeWay grows or shrinks
// and the list has not followed.
static_assert(std::size(kTopKnob) == kThreeWayCount);
constexpr Choice kScanType[] = {{'0', "mode_0", 679}, {'1', "mode_3", 682}, {kCodeUnset, "none", kMsgNone}};
constexpr Choice kScanResume[] = {{'0', "mode_1", 680}, {'1', "mode_2", 681}, {'2', "mode_3", 682},
                                  {'3', "mode_4", 683}, {'4', "mode_5", 684}, {'5', "mode_6", 685}};
constexpr Choice kScanRange[] = {{'0', "all", 686}, {'1', "selected", 687}};
constexpr Choice kFirstTone[] = {{'0', "a+b", 735}, {'1', "a+c", 736}, {'2', "b+c", 737},
                                 {'3', "a", 738},   {'4', "b", 739},   {'5', "c", 740}};
// None stands in the middle, between the codes '2' and '3', because the list is ordered for F2 and
// not by code.
constexpr Choice kSecondTone[] = {{'0', "a+b", 735}, {'1', "a+c", 736}, {'2', "b+c", 737}, {kCodeUnset, "none", kMsgNone},
                                  {'3', "a", 738},   {'4', "b", 739},   {'5', "c", 740}};  // in F2 order
constexpr Choice kResetMode[] = {{'0', "manual", 709}, {'1', "auto", 702}, {kCodeUnset, "no", kMsgNo}};
constexpr Choice kFlagSet[] = {{0, "no"}, {0xFF, "yes"}};
// The code joins two bits, so 3 means both are set. Code 1 has no entry, which leaves that
// combination without a word.
constexpr Choice kCodeMode[] = {{0, "off", 670}, {3, "enc_dec", 667}, {2, "decode", 666}};  // in F2 order; (1, 0) is no screen's
constexpr Choice kCallType[] = {{0, "type_1", 675}, {1, "type_2", 676}};
constexpr Choice kAutoManual[] = {{0, "auto", 702}, {1, "manual", 709}};
// Both level lists are in rising order and serve rules that round down to the nearest listed
// value.
constexpr uint16_t kDialSpeeds[] = {6, 8, 10, 15};
constexpr uint16_t kDigitDelays[] = {0, 100, 500, 1000};

// Makes rules for a setting that takes named values and no typed number. The span refers to the
// choice array without copying it, which is why the arrays stand at namespace scope.
constexpr Rules shown(std::span<const Choice> c) { return {c}; }
// The rules need names of their own because the row builders store their address in the setting;
// one object can then serve many settings, as kShowNoSet does.
constexpr Rules kShowOnOffSet = shown(kOnOffSet), kShowOffOn = shown(kOffOn), kShowOffOnAck = shown(kOffOnAck),
                kShowOffOnTone = shown(kOffOnTone), kShowYesNo = shown(kYesNo), kShowNoSet = shown(kNoSet),
                kShowDisableEnable = shown(kDisableEnable), kShowEnableSet = shown(kEnableSet),
                kShowNormalInverted = shown(kNormalInverted), kShowNormalSpecial = shown(kNormalSpecial),
                kShowStandardExtended = shown(kStandardExtended), kShowFixedAuto = shown(kFixedAuto),
                kShowNumberName = shown(kNumberName), kShowStartUp = shown(kStartUpDisplay),
                kShowBattery = shown(kBatterySave), kShowPorts = shown(kPortCodes), kShowPttIdType = shown(kPttIdType),
                kShowSendPttId = shown(kSendPttId), kShowSignalingMode = shown(kSignalingMode),
                kShowTopKnob = shown(kTopKnob), kShowScanType = shown(kScanType), kShowScanResume = shown(kScanResume),
                kShowScanRange = shown(kScanRange), kShowFirstTone = shown(kFirstTone),
                kShowSecondTone = shown(kSecondTone), kShowResetMode = shown(kResetMode),
                kShowCodeMode = shown(kCodeMode), kShowFlagSet = shown(kFlagSet), kShowCallType = shown(kCallType),
                kShowAutoManual = shown(kAutoManual);

// Seconds from 0 to max, 0 shown as off.
constexpr Rules seconds_or_off(uint16_t max, uint8_t width) {
    // The range starts at 0 and kOff gives 0 its name, so 0 is a proper value here and not an
    // error. The width is passed separately and need not be the digit count of max: the alert time
    // has a max of 70 and a width of 3.
    return {.choices = kOff, .min = 0, .max = max, .unit = "s", .width = width, .unit_text = kUnitSeconds};
}

constexpr Rules kMinimumVolume{.choices = kOff, .max = 10, .width = 2};
// The image holds milliseconds while the screen shows seconds: a stored 30000 divided by the scale
// of 1000 is shown as 30, which fits the width of 2. The step of 1000 keeps the stored value on
// whole seconds.
constexpr Rules kAlarmTime{.choices = kOff, .max = 30000, .step = 1000, .scale = 1000, .unit = "s", .width = 2, .unit_text = kUnitSeconds};
// Off is stored as 0, below the minimum of 15, and is legal only because kOff names it. Other
// values lie on steps of 15 and are rounded down, so a typed 100 becomes 90.
constexpr Rules kTimeOut{.choices = kOff, .min = 15, .max = 600, .step = 15, .unit = "s", .round_down = true, .width = 3,
                         .unit_text = kUnitSeconds};
constexpr Rules kPreAlert = seconds_or_off(10, 2), kPenalty = seconds_or_off(60, 2), kResetTime = seconds_or_off(15, 2);
constexpr Rules kPowerOff{.choices = kOff, .max = 8, .unit = "hour", .width = 1, .unit_text = kUnitHours};
constexpr Rules kAlertLevel{.choices = kOff, .max = 31, .width = 2};
// The numbers 0 to 31 are the same as for the alert level, but here 0 is a plain number and not
// off.
constexpr Rules kAlertDuration{.choices = kAuto, .max = 31, .width = 2};
// The field holds one decimal, and its point never comes first: every
// delay the screen takes is on the step of 100 ms.
constexpr Rules kSendDelay{.choices = kOff, .max = 5000, .step = 100, .scale = 1000, .decimals = 1, .unit = "s", .width = 3,
                           .unit_text = kUnitSeconds};
constexpr Rules kResponseTime{.min = 1, .max = 60, .unit = "s", .width = 2, .unit_text = kUnitSeconds};
constexpr Rules kRetryInterval{.min = 30, .max = 180, .unit = "s", .width = 3, .unit_text = kUnitSeconds};
constexpr Rules kCallTime{.max = 255, .unit = "s", .width = 3, .unit_text = kUnitSeconds};
constexpr Rules kAlertTime = seconds_or_off(70, 3);
// The limits are those of the stored byte and the offset is added for display: a stored 1 is shown
// as 100 and a stored 250 as 349. The shown number would not fit a byte, the stored one does.
constexpr Rules kFleetNumber{.choices = kByteNone, .min = 1, .max = 250, .offset = 99, .width = 3};
// Works like the fleet number but in a word: stored 1 to 4000 is shown as 1000 to 4999, which
// keeps the number at four digits throughout. None is 0xFFFF, well outside that range.
constexpr Rules kIdNumber{.choices = kWordNone, .min = 1, .max = 4000, .offset = 999, .width = 4};
// Typed seconds are cut to milliseconds on the step of 50.
constexpr Rules kSampleTime{.min = 350, .max = 5000, .step = 50, .scale = 1000, .decimals = 2, .unit = "s", .round_down = true,
                            .width = 4, .unit_text = kUnitSeconds};
// Differs from the sample time only in its minimum of 500. A typed 1.23 is first 1230 ms and then
// rounded down to 1200, shown as 1.20.
constexpr Rules kHoldTime{.min = 500, .max = 5000, .step = 50, .scale = 1000, .decimals = 2, .unit = "s", .round_down = true,
                          .width = 4, .unit_text = kUnitSeconds};
constexpr Rules kScanDelay{.max = 300, .unit = "s", .width = 3, .unit_text = kUnitSeconds};
// Off is stored as 0xFFFF here, not as 0 as in the rules with kOff, and the smallest real time is
// 1 second. The DTMF reset time, the tone set reset time and its header copy share these rules and
// so agree on what off looks like.
constexpr Rules kResetSeconds{.choices = kWordOff, .min = 1, .max = 300, .unit = "s", .zero_is_choice = true, .width = 3,
                              .unit_text = kUnitSeconds};
// A typed speed or delay between the listed ones is reduced to the one below.
constexpr Rules kDialSpeed{.min = 6, .max = 15, .unit = "dps", .round_down = true, .levels = kDialSpeeds, .width = 2, .unit_text = 3};
// The levels are 0, 100, 500 and 1000, so a typed 700 becomes 500 and a typed 99 becomes 0.
constexpr Rules kDigitDelay{.max = 1000, .unit = "ms", .round_down = true, .levels = kDigitDelays, .width = 4, .unit_text = 2};
// The image holds tenths of a second: 5 is shown as 0.5 and 20 as 2.0. The width of 3 counts the
// decimal point. Off is 0, below the minimum.
constexpr Rules kTxDelay{.choices = kOff, .min = 5, .max = 20, .scale = 10, .decimals = 1, .unit = "s", .width = 3,
                         .unit_text = kUnitSeconds};

// ---- settings ------------------------------------------------------------------

constexpr Setting byte_field(const char* name, ImageByte f) { return {name, kind_byte, f.at, 1}; }
// The type of the image address fixes the kind and the size, so a word cannot be described as a
// byte by mistake. These short builders set neither rules nor a screen row; the value is then a
// bare number in the text.
constexpr Setting word_field(const char* name, ImageWord f) { return {name, kind_word, f.at, 2}; }
// The mask comes with the address and limits the setting to its own bits, since several settings
// can share one byte.
constexpr Setting bits_field(const char* name, ImageBits f) { return {name, kind_bits, f.at, 1, f.mask}; }
constexpr Setting hex_field(const char* name, ImageRun f) { return {name, kind_hex, f.at, f.size}; }
constexpr Setting hz_field(const char* name, ImageWord f) { return {name, kind_hz, f.at, 2}; }
// The pad is the byte that fills the space after a short text. It has to match what the field
// already uses: the names here pad with spaces, the version text and the DTMF codes with kUnset.
constexpr Setting text_field(const char* name, ImageRun f, uint8_t pad, Charset chars = chars_printable) {
    return {.name = name, .kind = kind_text, .at = f.at, .size = f.size, .pad = pad, .chars = chars};
}
constexpr Setting code_field(const char* name, ImageRun f) { return text_field(name, f, kUnset, chars_dtmf); }

// A setting of a screen row: its rules, what offers it, and where it stands.
constexpr Setting byte_row(const char* name, ImageByte f, const Rules& r, ScreenRow row, Offering o = {}) {
    // The setting keeps the address of r and not a copy, so r must be an object that lives as long
    // as the tables. Leaving out the offering means that no rule is asked and the setting counts
    // as offered.
    return {.name = name, .kind = kind_byte, .at = f.at, .size = 1, .rules = &r, .offer = o, .row = row};
}
constexpr Setting word_row(const char* name, ImageWord f, const Rules& r, ScreenRow row, Offering o = {}) {
    return {.name = name, .kind = kind_word, .at = f.at, .size = 2, .rules = &r, .offer = o, .row = row};
}
constexpr Setting bits_row(const char* name, ImageBits f, const Rules& r, ScreenRow row, Offering o = {}) {
    return {.name = name, .kind = kind_bits, .at = f.at, .size = 1, .mask = f.mask, .rules = &r, .offer = o, .row = row};
}
// For a value that has named choices or limits but no screen row: the empty braces leave the row
// at its defaults.
constexpr Setting byte_shown(const char* name, ImageByte f, const Rules& r) { return byte_row(name, f, r, {}); }
constexpr Setting word_shown(const char* name, ImageWord f, const Rules& r) { return word_row(name, f, r, {}); }
// The fits test is what marks a setting as an option port, because offer_findings picks the ports
// out of the common options by it. Giving it to another common option would make that option count
// as a port.
constexpr Setting port_row(const char* name, ImageByte f, ScreenRow row, Offering o, bool (*fits)(const RadioView&, unsigned)) {
    Setting s = byte_row(name, f, kShowPorts, row, o);
    s.fits = fits;
    return s;
}

// No entry here has an offer rule, and not_offered has nothing to say without a known model, so
// these settings are never refused by it.
constexpr Setting kModelFields[] = {
    {"model", kind_model, kModelCode.at, kModelCode.size},
    bits_field("band_type", kBandTypeBits),
    bits_field("signalling", kSignallingBits),
    bits_field("system_type", kSystemTypeBits),
    bits_field("no_h_variant", kNoHBit),
    bits_field("second_digits_empty", kSecondDigitsEmpty),
    byte_field("answer", kAnswerByte),
    bits_field("property", kPropertyBit),
    text_field("version", kVersionText, kUnset),
};

// The common options screen's items: label, help chapter 120 and topic
// item + 18.
constexpr ScreenRow item(int i) { return {.label = 144 + i, .help_chapter = 120, .help_topic = uint16_t(i + 18)}; }

// The radio reads the byte beside the transmit delay to know one is set.
void mark_tx_delay(uint8_t* at) { at[kDtmfRow16Set.at - kDtmfRow16.at] = at[0] != 0 ? 0xFF : 0; }

// Keep the three option ports in the order 1, 2, 3: offer_findings numbers them by counting as it
// walks this table. Watch the polarity of each bit as well; a set bit turns the key beep off but
// turns the DTMF sidetone on. The power-off row is written out because it also needs align_left,
// yet its label 167 and topic 41 are what item(23) would give.
constexpr Setting kCommonFields[] = {
    byte_row("minimum_volume", kCommonItem0, kMinimumVolume, item(0)),
    byte_row("start_up_display", kCommonItem1, kShowStartUp, item(1)),
    bits_row("key_beep", kCommonItem2, kShowOnOffSet, item(2)),
    bits_row("operation_mode", kCommonItem3, kShowNormalSpecial, item(3)),
    bits_row("horn_alert", kCommonItem4, kShowDisableEnable, item(4), kMobilesOnly4),
    bits_row("ext_speaker", kCommonItem5, kShowDisableEnable, item(5), kMobilesOnly5),
    word_row("ext_alarm_time", kCommonItem6, kAlarmTime, item(6), kAlarmTimeOffer),
    {.name = "unit_id", .kind = kind_text, .at = kCommonItem7.at, .size = kCommonItem7.size, .chars = chars_digits, .row = item(7)},
    {.name = "password", .kind = kind_text, .at = kCommonItem8.at, .size = kCommonItem8.size, .chars = chars_digits, .row = item(8)},
    {.name = "radio_name", .kind = kind_text, .at = kCommonItem9.at, .size = kCommonItem9.size, .pad = ' ', .row = item(9)},
    bits_row("dtmf_sidetone", kCommonItem10, kShowOffOn, item(10)),
    bits_row("busy_lockout", kCommonItem11, kShowYesNo, item(11)),
    bits_row("scan_at_power_up", kCommonItem12, kShowNoSet, item(12)),
    port_row("option_port_1", kCommonItem13, item(13), {}, port_fits<13>),
    port_row("option_port_2", kCommonItem14, item(14), kPort2Offer, port_fits<14>),
    port_row("option_port_3", kCommonItem15, item(15), kPort3Offer, port_fits<15>),
    word_row("time_out_timer", kCommonItem16, kTimeOut, item(16)),
    word_row("tot_pre_alert", kCommonItem17, kPreAlert, item(17)),
    word_row("tot_penalty", kCommonItem18, kPenalty, item(18)),
    word_row("tot_reset_time", kCommonItem19, kResetTime, item(19)),
    byte_row("battery_save", kCommonItem20, kShowBattery, item(20), kPortablesOnly20),
    bits_row("low_battery_tone", kCommonItem21, kShowDisableEnable, item(21), kPortablesOnly21),
    bits_row("group_display", kCommonItem22, kShowNoSet, item(22)),
    byte_row("auto_power_off", kCommonItem23, kPowerOff, {.label = 167, .help_chapter = 120, .help_topic = 41, .align_left = true},
             kMobilesOnly23),
    bits_field("word_bit_9", kCommonWordBit9),
    bits_field("word_bit_10", kCommonWordBit10),
};

// A row of a sub-screen: its label, the screen's help chapter and the
// topic of its row, and the legend of a toggle or of a
// typed number (set 18 variant 4).
constexpr ScreenRow sub_row(int label, uint16_t chapter, uint16_t topic, bool typed = false) {
    // One flag picks both the legend and its variant, so the two cannot disagree: a typed row gets
    // the store legend and a toggle row the select legend.
    return {.label = label, .help_chapter = chapter, .help_topic = topic, .legend_set = typed ? legend_move_store_next : legend_move_select,
            .legend_variant = typed ? shift_previous : shift_select};
}
// Row 4 is the alert duration, which takes numbers as well as auto. It alone is set to the left
// and marked for an answer by letter.
constexpr ScreenRow alert(int row, bool typed = false) {
    ScreenRow r = sub_row(189 + row, 1200, uint16_t(54 + row), typed);
    r.align_left = row == 4;
    r.answer = row == 4;
    return r;
}
// The codes' rows show the legend of a typed text.
constexpr ScreenRow ptt(int row) {
    // Rows 2 and 3 hold the two codes. The toggle legend that sub_row gave them is replaced, and
    // the variant is changed with it.
    ScreenRow r = sub_row(195 + row, 1201, uint16_t(59 + row));
    if (row == 2 || row == 3) r.legend_set = legend_move_store, r.legend_variant = shift_none;
    return r;
}
// In this and the next two builders the label and the help topic rise together with the row:
// lock(2) has label 210 and topic 75. A row put in between would shift both numbers for the rows
// after it.
constexpr ScreenRow control(int row) { return sub_row(202 + row, 1203, uint16_t(68 + row)); }
constexpr ScreenRow lock(int row) { return sub_row(208 + row, 1204, uint16_t(73 + row)); }
constexpr ScreenRow other(int row) { return sub_row(247 + row, 1207, uint16_t(100 + row)); }

constexpr Setting kFirstSubFields[] = {
    bits_row("power_on_tone", kFirstSubScreenRow0, kShowYesNo, alert(0)),
    bits_row("ringing_tone", kFirstSubScreenRow1, kShowYesNo, alert(1)),
    bits_row("call_tone", kFirstSubScreenRow2, kShowYesNo, alert(2)),
    byte_row("alert_level", kFirstSubScreenRow3, kAlertLevel, alert(3, true)),
    byte_row("alert_duration", kFirstSubScreenRow4, kAlertDuration, alert(4, true)),  // answered with the letter of auto
};
// The two codes share one offer rule, so they are offered or refused together, while send_ptt_id
// has a rule of its own.
constexpr Setting kSecondSubFields[] = {
    byte_row("ptt_id_type", kSecondSubScreenMode, kShowPttIdType, ptt(0)),
    bits_row("send_ptt_id", kSecondSubScreenRow1, kShowSendPttId, ptt(1), kSendPttIdOffer),
    {.name = "begin_of_tx_code", .kind = kind_text, .at = kSecondSubScreenRow2.at, .size = kSecondSubScreenRow2.size, .chars = chars_dtmf,
     .offer = kPttCodesOffer, .row = ptt(2)},
    {.name = "end_of_tx_code", .kind = kind_text, .at = kSecondSubScreenRow3.at, .size = kSecondSubScreenRow3.size, .chars = chars_dtmf,
     .offer = kPttCodesOffer, .row = ptt(3)},
    bits_row("id_sidetone", kSecondSubScreenRow4, kShowNoSet, ptt(4)),
};
// The last row alone depends on the model; the four above have no offering and so are never
// refused.
constexpr Setting kThirdSubFields[] = {
    bits_row("ignition_sense", kThirdSubScreenRow0, kShowNormalInverted, control(0)),
    bits_row("audio_range", kThirdSubScreenRow1, kShowStandardExtended, control(1)),
    bits_row("alarm_output", kThirdSubScreenRow2, kShowNormalInverted, control(2)),
    bits_row("mic_gain", kThirdSubScreenRow3, kShowFixedAuto, control(3)),
    bits_row("ext_alarm_timer", kThirdSubScreenRow4, kShowFixedAuto, control(4), kAlarmTimerOffer),
};
// All five locks use kShowEnableSet, so a clear bit means that the lock is on. An image byte full
// of ones therefore has every lock in it disabled.
constexpr Setting kFourthSubFields[] = {
    bits_row("keypad_lock", kFourthSubScreenRow0, kShowEnableSet, lock(0)),
    bits_row("auto_keypad_lock", kFourthSubScreenRow1, kShowEnableSet, lock(1), kAutoLockOffer),
    bits_row("channel_lock", kFourthSubScreenRow2, kShowEnableSet, lock(2)),
    bits_row("password_lock", kFourthSubScreenRow3, kShowEnableSet, lock(3)),
    bits_row("volume_lock", kFourthSubScreenRow4, kShowEnableSet, lock(4)),
};
// The polarity changes inside this table: a set bit says no in the first two rows but enables
// roaming in the third.
constexpr Setting kFifthSubFields[] = {
    bits_row("port_3_inverted", kFifthSubScreenRow0, kShowNoSet, other(0), kPort3InvertedOffer),
    bits_row("channel_wrap_around", kFifthSubScreenRow1, kShowNoSet, other(1)),
    bits_row("site_roaming", kFifthSubScreenRow2, kShowDisableEnable, other(2), kRoamingOffer),
};

// The two function lists have kinds of their own, because each of their bytes is judged separately
// by slot_reasons and keypad_reasons. The entry top_knob is fetched by its name in offer_findings,
// which also calls its offer rule, so the name, the section's key and the rule must all stay. The
// hex entries carry bytes that no row here explains.
constexpr Setting kKeyFields[] = {
    hex_field("key_numbers", kKeyNumbers),
    {"key_functions", kind_keys, kKeyFunctions, kKeyFunctionsSize},
    hex_field("key_functions_rest", kKeyFunctionsRest),
    byte_row("top_knob", kThreeWaySetting, kShowTopKnob, {}, kTopKnobOffer),
    byte_field("key_function_last", kKeyFunctionLast),
    {"keypad_functions", kind_keypad, kKeypadList, kKeypadListSize},
    bits_field("keypad_not_in_use", kKeypadNotInUse),
};

// The header options' rows: label 325 + row, help chapter 122, topic 169 + row.
constexpr ScreenRow header(int row) { return {.label = 325 + row, .help_chapter = 122, .help_topic = uint16_t(169 + row)}; }
// The sample and hold times share this offering, so both are offered or neither is.
constexpr Offering kPriorityTimesOffer{priority_times_offer};
// The portables have no ignition to scan on.
OptionOffer ignition_offer(const RadioView& r) { return mobile(r) ? option_offered : option_not_offered; }
// No reason function is needed: the rule refuses portables alone, and the fallback text in why_not
// names just those.
constexpr Offering kIgnitionOffer{.rule = ignition_offer, .named_earlier = true};

// The last two rows have opposite polarity: a clear bit means that talkback is on, while scanning
// on ignition needs a set bit. The two priority times are words in milliseconds, the two delays
// below them words in seconds.
constexpr Setting kHeaderFields[] = {
    byte_row("scan_type", kModeByte, kShowScanType, header(0)),
    word_row("priority_sample_time", kHeaderRow1, kSampleTime, header(1), kPriorityTimesOffer),
    word_row("priority_hold_time", kHeaderRow2, kHoldTime, header(2), kPriorityTimesOffer),
    byte_row("scan_resume", kHeaderRow3, kShowScanResume, header(3)),
    word_row("dropout_delay", kHeaderRow4, kScanDelay, header(4)),
    word_row("dwell_time", kHeaderRow5, kScanDelay, header(5)),
    byte_row("scan_range", kHeaderRow6, kShowScanRange, header(6)),
    bits_row("talkback", kHeaderRow7, kShowOnOffSet, header(7)),
    bits_row("scan_on_ignition", kHeaderRow8, kShowDisableEnable, header(8), kIgnitionOffer),
};

// The high four bits of the tone bits byte are no copy: they travel as
// loose bits.
constexpr Setting kToneSetCopies[] = {
    bits_field("tone_bits", ImageBits{kHeaderToneBits.at, 0x0F}),
    hz_field("tone_a_nominal", kHeaderToneANominal),
    hz_field("tone_a_upper", kHeaderToneAUpper),
    hz_field("tone_a_lower", kHeaderToneALower),
    hz_field("tone_b_nominal", kHeaderToneBNominal),
    hz_field("tone_b_upper", kHeaderToneBUpper),
    hz_field("tone_b_lower", kHeaderToneBLower),
    word_shown("tone_time", kHeaderToneTime, kResetSeconds),
};

// Bits of the DTMF option word, by the rows that edit them.
constexpr ImageBits dtmf_option(int bit) { return {uint16_t(kDtmfOptions.at + bit / 8), uint8_t(1 << bit % 8)}; }

// The DTMF screen's rows: label 339 + row, help chapter 123, topic 181 + row.
constexpr ScreenRow dtmf(int row) { return {.label = 339 + row, .help_chapter = 123, .help_topic = uint16_t(181 + row)}; }
// The template argument counts from 0 while the names count from 1, so kCode1Offer asks about code
// 0. Each of the three guards the one row that works with its code.
constexpr Offering kCode1Offer{dtmf_code_offer<0>}, kCode2Offer{dtmf_code_offer<1>}, kCode3Offer{dtmf_code_offer<2>},
    kResetOffer{dtmf_reset_offer}, kToneByCodeOffer{tone_by_code_offer}, kRemoteToneOffer{remote_tone_offer};
// Builds the code field first and adds the row afterwards, since code_field itself has no
// parameter for a row.
constexpr Setting dtmf_code(const char* name, ImageRun f, int row) {
    Setting s = code_field(name, f);
    s.row = dtmf(row);
    return s;
}

// dtmf_option turns a bit number of the option word into byte and mask: bit 14 gives the second
// byte with mask 0x40, bit 11 the second byte with 0x08. The two modes instead span both bytes
// with one mask, taking bits 0 and 8 or bits 1 and 9, which no single-bit row uses. For the
// transmit delay, a stored 5 makes mark_tx_delay write 0xFF to the flag and a stored 0 clears it.
constexpr Setting kDtmfFields[] = {
    dtmf_code("code_1", kDtmfCode1, 0),
    dtmf_code("code_2", kDtmfCode2, 1),
    dtmf_code("code_3", kDtmfCode3, 2),
    {.name = "individual_mode", .kind = kind_pair, .at = kDtmfOptions.at, .size = 2, .mask = 0x01, .rules = &kShowCodeMode,
     .offer = kCode1Offer, .row = dtmf(3)},
    {.name = "group_mode", .kind = kind_pair, .at = kDtmfOptions.at, .size = 2, .mask = 0x02, .rules = &kShowCodeMode,
     .offer = kCode2Offer, .row = dtmf(4)},
    bits_row("all_call_type", dtmf_option(2), kShowCallType, dtmf(5), kCode3Offer),
    bits_row("reset_mode", dtmf_option(14), kShowAutoManual, dtmf(6), kResetOffer),
    word_row("reset_time", kDtmfRow7, kResetSeconds, dtmf(7), kResetOffer),
    bits_row("key_sidetone", dtmf_option(3), kShowEnableSet, dtmf(8)),
    bits_row("auto_mute", dtmf_option(4), kShowEnableSet, dtmf(9)),
    bits_row("tone_by_code", dtmf_option(11), kShowDisableEnable, dtmf(10), kToneByCodeOffer),
    bits_row("remote_tone_select", dtmf_option(5), kShowDisableEnable, dtmf(11), kRemoteToneOffer),
    bits_row("dial_lock", dtmf_option(7), kShowDisableEnable, dtmf(12)),
    word_row("dial_speed", kDtmfRow13, kDialSpeed, dtmf(13)),
    word_row("first_digit_delay", kDtmfRow14, kDigitDelay, dtmf(14)),
    word_row("star_hash_delay", kDtmfRow15, kDigitDelay, dtmf(15)),
    // The flag follows the delay, so that a flag the text gives wins.
    {.name = "tx_delay", .kind = kind_byte, .at = kDtmfRow16.at, .size = 1, .rules = &kTxDelay, .after = mark_tx_delay, .row = dtmf(16)},
    byte_shown("tx_delay_set", kDtmfRow16Set, kShowFlagSet),
};

// The two-line text's screen: titled 432, help topic 259 of chapter 12,
// a topic whose fields keep lower case.
constexpr Setting two_line_text() {
    // Starts from the plain text field, padded with spaces, and adds the row with the legend of a
    // typed text.
    Setting s = text_field("text", kTwoLineText, ' ');
    s.row = {.label = 432, .help_chapter = 12, .help_topic = 259, .legend_set = legend_move_store, .legend_variant = shift_none};
    return s;
}
constexpr Setting kTwoLineFields[] = {two_line_text()};

constexpr ScreenRow mode(int row) { return {.label = 214 + row, .help_chapter = 1205, .help_topic = uint16_t(78 + row)}; }

// The position in this table is not the screen row. Row 12 comes first, and row 10 is absent
// because it stands in kModeNameFields, so code that needs the row must take it from the setting.
constexpr Setting kModeFields[] = {
    bits_row("signaling_mode", kOptionMode, kShowSignalingMode, mode(12)),
    word_row("send_delay", kModeRow1, kSendDelay, mode(1)),
    word_row("response_time", kModeRow2, kResponseTime, mode(2), kModeTimesOffer),
    word_row("retry_interval", kModeRow3, kRetryInterval, mode(3), kModeTimesOffer),
    word_row("call_time_1", kModeRow4, kCallTime, mode(4), kCallTimesOffer),
    word_row("call_time_2", kModeRow5, kCallTime, mode(5), kCallTimesOffer),
    byte_row("alert_time", kModeRow6, kAlertTime, mode(6), kAlertRowsOffer),
    byte_row("pre_alert_time", kModeRow7, kAlertTime, mode(7), kAlertRowsOffer),
    bits_row("alert_output", kModeRow8, kShowNormalInverted, mode(8), kAlertRowsOffer),
    bits_row("caller_display", kModeRow9, kShowNumberName, mode(9)),
    bits_row("auto_acknowledge", kModeRow11, kShowOffOnAck, mode(11)),
    {.name = "dtmf_id", .kind = kind_text, .at = kModeRow13.at, .size = kModeRow13.size, .chars = chars_dtmf,
     .offer = kDtmfIdOffer, .row = mode(13)},
    byte_row("fleet_number", kModeRow14, kFleetNumber, mode(14), kFleetIdOffer),
    word_row("id_number", kModeRow15, kIdNumber, mode(15), kFleetIdOffer),
};

// The first row has no offering; only the choice by DTMF depends on the radio.
constexpr Setting kToneListFields[] = {
    bits_row("use_tone_list", kToneListRow0, kShowDisableEnable, {.label = 236, .help_chapter = 1206, .help_topic = 95}),
    bits_row("tone_list_by_dtmf", kToneListRow1, kShowDisableEnable, {.label = 237, .help_chapter = 1206, .help_topic = 96},
             kToneListByDtmfOffer),
};

// Raw bytes and words named after their place, without rules, rows or offer rules. They are
// carried through the text as plain numbers, and nothing here limits them.
constexpr Setting kRadioFields[] = {
    word_field("b6000_word_3", kB6000Word3),   word_field("b6000_word_5", kB6000Word5),
    word_field("b6000_word_7", kB6000Word7),   byte_field("b6000_byte_9", kB6000Byte9),
    byte_field("b6000_byte_14", kB6000Byte14), word_field("b6000_word_15", kB6000Word15),
    word_field("b6000_word_17", kB6000Word17), byte_field("b6000_byte_19", kB6000Byte19),
    word_field("b6000_word_20", kB6000Word20), word_field("b6000_word_22", kB6000Word22),
    byte_field("b6000_byte_24", kB6000Byte24), byte_field("b6000_byte_27", kB6000Byte27),
    byte_field("b6000_byte_32", kB6000Byte32), byte_field("b6000_byte_67", kB6000Byte67),
    byte_field("b6100_byte_1", kB6100Byte1),   byte_field("b6100_byte_2", kB6100Byte2),
    word_field("b6100_word_3", kB6100Word3),   word_field("b6100_word_5", kB6100Word5),
    byte_field("b6100_byte_7", kB6100Byte7),   word_field("b6100_word_8", kB6100Word8),
    byte_field("b6100_byte_14", kB6100Byte14), byte_field("b6100_byte_15", kB6100Byte15),
};

// The mode sub-screen's row 10 lies inside the test frequency table, so
// it comes after it in the text: a name given there wins.
constexpr Setting kModeNameFields[] = {
    {.name = "display_name", .kind = kind_text, .at = kModeRow10.at, .size = kModeRow10.size, .pad = ' ', .offer = kDisplayNameOffer,
     .row = mode(10)}};

// Each entry has a key for lookups, a title for people and the settings. The lookups stop at the
// first equal key, so keys must be unique; titles need not be, and mode_name shares one with
// signaling_mode because its row is on the same screen. Keep mode_name last, as its bytes must be
// written after those they overlap.
constexpr Section kSections[] = {
    {"model", "model", kModelFields},
    {"common_options", "common options", kCommonFields},
    {"alert_tones", "alert tones", kFirstSubFields},
    {"ptt_id", "PTT ID", kSecondSubFields},
    {"control_options", "control options", kThirdSubFields},
    {"lock_options", "lock options", kFourthSubFields},
    {"other_options", "other options", kFifthSubFields},
    {"key_assignment", "key assignment", kKeyFields},
    {"header_options", "header options", kHeaderFields},
    {"dtmf", "DTMF", kDtmfFields},
    {"two_line_text", "two-line text", kTwoLineFields},
    {"signaling_mode", "signaling mode", kModeFields},
    {"tone_list_options", "tone list", kToneListFields},
    {"radio_settings", "radio settings", kRadioFields},
    {"mode_name", "signaling mode", kModeNameFields},
};

// In this and the other record tables the position counts from the start of a record, not of the
// image. Reading the image at such a position directly would hit an unrelated byte.
constexpr Setting kDialFields[] = {
    {"used", kind_byte, dial_used, 1},
    text_field("name", ImageRun{dial_name, kNameSize}, ' '),  // bytes 2..11; 12..15 are no name
    {"number", kind_dial, dial_number, kDialNumberBytes},
};

// A typed tone sets its limits as well; limits the text gives come after
// it and win.
// The tone set screen's rows: label 437 + row, help chapter 124, topic 199 + row.
constexpr ScreenRow tone_set(int row) { return {.label = 437 + row, .help_chapter = 124, .help_topic = uint16_t(199 + row)}; }
// Adds the screen row to a setting written as a plain list, which saves spelling out the fields in
// between.
constexpr Setting tone_set_row(Setting s, int row) {
    s.row = tone_set(row);
    return s;
}

// The masks 0x01, 0x02, 0x04 and 0xF8 split the bits byte without overlap, so other_bits keeps
// what the named settings do not cover. Tones A and B and their limits name a copy function
// because the header holds copies of them; tone C has no such copy and so names none. Each tone
// must stand above its limits, since entering the tone recalculates them and would otherwise undo
// limits that the text gives.
constexpr Setting kToneSetFields[] = {
    tone_set_row({"first_tone", kind_byte, tone_set_byte18, 1, 0xFF, &kShowFirstTone}, 0),
    tone_set_row({"first_tone_alert", kind_bits, tone_set_bits, 1, 0x01, &kShowOffOnTone}, 1),
    tone_set_row({"second_tone", kind_byte, tone_set_byte19, 1, 0xFF, &kShowSecondTone, nullptr, tone_copy_bits}, 2),
    tone_set_row({"second_tone_alert", kind_bits, tone_set_bits, 1, 0x02, &kShowOffOnTone}, 3),
    tone_set_row({"tone_a", kind_tone_hz, tone_set_a, 2, 0xFF, nullptr, nullptr, tone_copy_a}, 4),
    tone_set_row({"tone_b", kind_tone_hz, tone_set_b, 2, 0xFF, nullptr, nullptr, tone_copy_b}, 5),
    tone_set_row({"tone_c", kind_tone_hz, tone_set_c, 2}, 6),
    {"tone_a_lower", kind_hz, tone_set_a_lower, 2, 0xFF, nullptr, nullptr, tone_copy_a},
    {"tone_a_upper", kind_hz, tone_set_a_upper, 2, 0xFF, nullptr, nullptr, tone_copy_a},
    {"tone_b_lower", kind_hz, tone_set_b_lower, 2, 0xFF, nullptr, nullptr, tone_copy_b},
    {"tone_b_upper", kind_hz, tone_set_b_upper, 2, 0xFF, nullptr, nullptr, tone_copy_b},
    {"tone_c_lower", kind_hz, tone_set_c_lower, 2},
    {"tone_c_upper", kind_hz, tone_set_c_upper, 2},
    tone_set_row({"reset_mode", kind_byte, tone_set_byte20, 1, 0xFF, &kShowResetMode, nullptr, tone_copy_bits}, 7),
    tone_set_row({"horn_alert", kind_bits, tone_set_bits, 1, 0x04, &kShowNoSet, nullptr, tone_copy_bits}, 8),
    tone_set_row({"reset_time", kind_word, tone_set_time, 2, 0xFF, &kResetSeconds, nullptr, tone_copy_time}, 9),
    {"other_bits", kind_bits, tone_set_bits, 1, 0xF8},
};

// The tone list's columns: the name (help topic 97, which keeps the case
// typed) and the two tones.
constexpr ScreenRow tone_column(uint16_t topic) { return {.help_chapter = 1206, .help_topic = topic}; }
// The order here is that of the bytes, with the name last, while the help topics put the name
// first with 97.
constexpr Setting kToneRecordFields[] = {
    {.name = "tone_a", .kind = kind_tone, .at = tone_list_a, .size = 2, .row = tone_column(98)},
    {.name = "tone_b", .kind = kind_tone, .at = tone_list_b, .size = 2, .row = tone_column(99)},
    {.name = "name", .kind = kind_text, .at = tone_list_name, .size = kNameSize, .pad = ' ',  // bytes 4..13
     .row = tone_column(97)},
};

// Every cell of the two test frequency screens has help topic 258 of
// chapter 12 and the screens' title.
constexpr ScreenRow kTestCell{.label = 856, .help_chapter = 12, .help_topic = 258};
// The two frequencies of a pair are separate settings of equal size, so each can be given without
// the other.
constexpr Setting kTestFrequencyFields[] = {
    {.name = "receive", .kind = kind_frequency, .at = pair_rx, .size = kFrequencySize, .row = kTestCell},
    {.name = "transmit", .kind = kind_frequency, .at = pair_tx, .size = kFrequencySize, .row = kTestCell},
};
// The band's FCC channel plan, which the channel numbers and offsets lie on.
OptionOffer fcc_offer(const RadioView& r) {
    // A band with no entry gives a null pointer and a band without a plan has a negative fcc_band;
    // both mean not offered. The pointer has to be tested first.
    const BandEntry* band = band_entry(band_type(r.image));
    return band && band->fcc_band >= 0 ? option_offered : option_not_offered;
}
std::string fcc_why(const RadioView&) { return "offered only on the 800 and 900 MHz bands, which have an FCC channel plan"; }
// The reason is given here because the fallback in why_not speaks of mobiles and portables, while
// this rule depends on the band alone.
constexpr Offering kFccOffer{fcc_offer, fcc_why};
// Each of the two settings covers the whole pair from the receive frequency on, since a channel
// and its offset describe both frequencies together.
constexpr Setting kFccTestFields[] = {
    {.name = "channel", .kind = kind_fcc_channel, .at = pair_rx, .size = kPairSize, .offer = kFccOffer, .row = kTestCell},
    {.name = "offset", .kind = kind_fcc_offset, .at = pair_rx, .size = kPairSize, .offer = kFccOffer, .row = kTestCell},
};
// This list and kFccTestList describe the same bytes of the test table in two ways, as frequencies
// and as channels with offsets. Neither is in kRecordLists, so record_settings does not find their
// common key and callers use the two accessors.
constexpr RecordList kTestFrequencyList{"test_frequencies", "test frequency", kTestTable, kTestEntries, kPairSize,
                                        kTestFrequencyFields};
constexpr RecordList kFccTestList{"test_frequencies", "test frequency", kTestTable, kTestEntries, kPairSize, kFccTestFields};

// After key and title come the start in the image, the number of records and the size of one. The
// size and the positions in the field tables belong together: a field must end within its record.
constexpr RecordList kRecordLists[] = {
    {"dial_memory", "dial memory", kDialMemory, kDialEntries, kDialRecordSize, kDialFields},
    {"tone_sets", "tone set", kToneSets, kToneSetCount, kToneSetSize, kToneSetFields},
    {"tone_list", "tone list", kToneList, kToneListRecords, kToneListRecordSize, kToneRecordFields},
};

// The group and channel records' fields that the text names one by one;
// their names pad with spaces, as the list screen and the group dialog
// store them.
constexpr Setting kGroupFields[] = {{.name = "name", .kind = kind_text, .at = group_name, .size = kNameSize, .pad = ' ',
                                     .row = {.label = 476, .help_chapter = 128, .help_topic = 277}}};
// The channel options as the detail screen names them: the six-state
// signaling, the four-state channel mode, the flag byte's bits and the sub
// value's bits that no option holds. The bytes an earlier text gave whole
// (six_state, flag_byte, sub_value) are still read, before the options.
constexpr Choice kSignaling[] = {{0, "none", kMsgNone}, {1, "dtmf", 338},       {2, "tone_set_1", 447},
                                 {3, "tone_set_2", 448}, {4, "tone_set_3", 449}, {5, "fleet_id", 714}};
// The codes 0, 7, 3 and 1 leave gaps. Because kShowChannelMode sets others_as_first, the first
// entry also answers for a code such as 2, so type_3 must stay in front.
constexpr Choice kChannelMode[] = {{0, "type_3", 745}, {7, "no", kMsgNo}, {3, "type_1", 746}, {1, "type_2", 747}};  // in F2 order
constexpr Choice kPower[] = {{0, "high", 605, 663}, {1, "low", 608, 662}};
constexpr Choice kBandwidth[] = {{0, "wide", 659, 661}, {1, "narrow", 658, 660}};
// Two bits can hold four codes but only 3, 2 and 0 have a word; code 1 has none.
constexpr Choice kChannelPttId[] = {{3, "off", kMsgOff}, {2, "begin", 743}, {0, "begin_and_end", 744}};  // in F2 order
constexpr Rules kShowSignaling = shown(kSignaling), kShowChannelMode{.choices = kChannelMode, .others_as_first = true}, kShowPower = shown(kPower),
                kShowBandwidth = shown(kBandwidth), kShowChannelPttId = shown(kChannelPttId);

// The field number is that of the detail screen, not the place in kChannelFields: field 5 has
// label 463 and topic 265.
constexpr ScreenRow detail(int field) { return {.label = 458 + field, .help_chapter = 128, .help_topic = uint16_t(260 + field)}; }
// For the options that share the channel's flag byte, which differ only in mask, rules and field
// number.
constexpr Setting flag_bits(const char* name, uint8_t mask, const Rules& r, int field) {
    return {.name = name, .kind = kind_bits, .at = channel_flag_byte, .size = 1, .mask = mask, .rules = &r, .row = detail(field)};
}

constexpr Choice kScanFlag[] = {{0, "off", 703}, {1, "on", 704}};
constexpr Rules kShowScanFlag = shown(kScanFlag);
// The group scan flag is kept out of kGroupFields and reached through group_scan_flag, so code
// that walks the group's settings does not meet it.
constexpr Setting kGroupScan{.name = "group_scan", .kind = kind_bits, .at = 0, .size = 1, .mask = 0x01, .rules = &kShowScanFlag,
                             .row = {.label = 477, .help_chapter = 128, .help_topic = 278}};
// Not in the record: the bit is the byte's bit 0, as the group scan's.
constexpr Setting kScanList{.name = "scan_list", .kind = kind_bits, .at = 0, .size = 1, .mask = 0x01, .rules = &kShowScanFlag, .row = detail(10)};

// The index of six_state in the table below, after name, two tones and number. Adding or removing
// an entry before it means changing this number, or the two accessors that split the table cut it
// in the wrong place.
constexpr size_t kFirstEarlierByte = 4;  // six_state, flag_byte, sub_value
// The three whole bytes stand before the options made from them, so an option given in the text
// wins over its bits in the byte. The mask 0xF3 leaves out bits 2 and 3 of the sub value, 0x0C,
// which belong to the tone set that the signaling chooses. A new option has to go below sub_value.
constexpr Setting kChannelFields[] = {
    text_field("name", ImageRun{channel_name, kNameSize}, ' '),
    {"receive_tone", kind_tone, channel_rx_tone, 2},
    {"transmit_tone", kind_tone, channel_tx_tone, 2},
    {"number", kind_byte, channel_number_byte, 1},
    {"six_state", kind_byte, channel_six_state, 1},
    {"flag_byte", kind_byte, channel_flag_byte, 1},
    {"sub_value", kind_byte, channel_sub_value, 1},
    // The sub value's bits that no option holds come first, so that a tone
    // set the signaling gives wins over its bits.
    {.name = "sub_bits", .kind = kind_bits, .at = channel_sub_value, .size = 1, .mask = 0xF3},
    {.name = "signaling", .kind = kind_signaling, .at = channel_six_state, .size = 1, .rules = &kShowSignaling, .row = detail(5)},
    {.name = "channel_mode", .kind = kind_mode, .at = channel_flag_byte, .size = 2, .mask = kChannelFlagBit4, .rules = &kShowChannelMode,
     .row = detail(6)},
    flag_bits("busy_lockout", kChannelFlagBit5, kShowNoSet, 7),
    flag_bits("tx_power", 0x04, kShowPower, 8),
    flag_bits("bandwidth", 0x01, kShowBandwidth, 9),
    flag_bits("talk_around", kChannelFlagBit1, kShowNoSet, 13),
    flag_bits("ptt_id", kChannelFlagBits67, kShowChannelPttId, 15),
    flag_bits("receive_only", kChannelFlagBit3, kShowNoSet, 16),
};

// ---- what the model offers -----------------------------------------------------

std::string code_text(uint8_t code) {
    // Printable ASCII is shown as a quoted character and the rest in hex: 0x4F becomes "O" with
    // its quotes, 0x07 becomes 0x07. The upper limit leaves out 0x7F, which is a control
    // character.
    if (code >= 0x20 && code < 0x7F) return std::string{'"', char(code), '"'};
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", code);
    return t;
}

// Where a key slot is edited; row has a meaning only when list is not 0.
struct SlotRow {
    int row;
    int list;
};

// The row and list that edit slot s of the key list; list 0 for a slot
// on no row of the model.
SlotRow row_of_slot(const RadioView& radio, int s) {
    // key_row_slots lists the slots in row order for this kind of radio, so the index of the match
    // is the row itself.
    const auto slots = key_row_slots(mobile(radio));
    for (size_t r = 0; r < slots.size(); ++r)
        if (slots[r] == s) return {int(r), list_keys};
    // Only portables have this second list. Subtracting the first slot's offset turns the slot
    // number into a row, so the first of the two slots gives row 0.
    if (!mobile(radio) && (s == kTwoKeySlot0.at - kKeyFunctions || s == kTwoKeySlot1.at - kKeyFunctions))
        return {s - (kTwoKeySlot0.at - kKeyFunctions), list_two_keys};
    // List 0 says that no row was found, so callers must test the list before using the row, which
    // is 0 here as well.
    return {0, 0};
}

// Each key slot whose function its row does not offer; a slot on no row
// keeps the no function the defaults give it.
std::vector<std::string> slot_reasons(const RadioView& r) {
    // Collects a reason for each offending slot, in slot order. An empty result means that the
    // whole list fits the model.
    std::vector<std::string> out;
    for (int s = 0; s < kKeyFunctionsSize; ++s) {
        const uint8_t code = r.image.bytes[kKeyFunctions + s];
        const SlotRow at = row_of_slot(r, s);
        const std::string slot = "slot " + std::to_string(s);
        // This test has to come before code_offered, because the row and list of a slot without a
        // row are placeholders. Such a slot may hold kNoFunction and nothing else.
        if (at.list == 0) {
            if (code != kNoFunction) out.push_back(slot + " is on no row of a portable and holds only \"O\", not " + code_text(code));
        } else if (!code_offered(r, code, at.row, at.list)) {
            out.push_back(slot + " holds " + code_text(code) + ", which its row does not offer");
        }
    }
    return out;
}

// Does for the keypad what slot_reasons does for the keys. It is simpler because each keypad row
// has a key, so no row can be missing.
std::vector<std::string> keypad_reasons(const RadioView& r) {
    std::vector<std::string> out;
    for (int k = 0; k < kKeypadRows; ++k) {
        // The loop counts rows, and keypad_byte turns a row into its place in the stored list. The
        // row k is still what code_offered and the key names need.
        const uint8_t code = r.image.bytes[kKeypadList + keypad_byte(k)];
        if (!code_offered(r, code, k, list_keypad))
            out.push_back(std::string("key ") + kKeypadKeyNames[k] + " holds " + code_text(code) + ", which the keypad does not offer");
    }
    return out;
}

// An empty string means that there is nothing to object to, the convention that not_offered and
// number_not_offered follow too.
std::string first(const std::vector<std::string>& reasons) { return reasons.empty() ? "" : reasons.front(); }

// Call this only once a setting is known to be refused: it explains a refusal and does not check
// for one. The setting's own reason wins over the general one.
std::string why_not(const RadioView& r, const Setting& s) {
    if (s.offer.why) return s.offer.why(r);
    return mobile(r) ? "not offered on mobiles" : "not offered on portables";
}

}  // namespace

// The accessors from here on return views of or references to constant tables that last for the
// whole run, so callers may keep them and have nothing to release.
std::span<const Section> catalogue_sections() { return kSections; }
std::span<const RecordList> catalogue_record_lists() { return kRecordLists; }
std::span<const Setting> tone_set_copies() { return kToneSetCopies; }
std::span<const Setting> group_settings() { return kGroupFields; }
const RecordList& test_frequency_list() { return kTestFrequencyList; }
const RecordList& fcc_test_list() { return kFccTestList; }
std::span<const Setting> channel_settings() { return kChannelFields; }
const Setting& group_scan_flag() { return kGroupScan; }
const Setting& scan_list_flag() { return kScanList; }
// Takes entries 4 to 6 of the channel table, the three bytes given whole. channel_options starts
// right behind at entry 7, so the two never overlap.
std::span<const Setting> earlier_channel_bytes() { return std::span<const Setting>(kChannelFields).subspan(kFirstEarlierByte, 3); }
std::span<const Setting> channel_options() { return std::span<const Setting>(kChannelFields).subspan(kFirstEarlierByte + 3); }

// Compares names exactly, including case, and returns the first match or null. The pointer leads
// into the list that was passed in, so it lasts as long as that list.
const Setting* find_setting(std::span<const Setting> list, const char* name) {
    for (const Setting& s : list)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// An unknown key gives an empty span, so a caller can loop over the result without a test but
// cannot tell an unknown key from a list without settings.
std::span<const Setting> record_settings(const char* key) {
    for (const RecordList& l : kRecordLists)
        if (std::strcmp(l.key, key) == 0) return l.settings;
    return {};
}

std::span<const Setting> section_settings(const char* key) {
    for (const Section& sec : kSections)
        if (std::strcmp(sec.key, key) == 0) return sec.settings;
    return {};
}

// Searches in two steps, section and then name, and returns null if either is unknown. A name
// needs its section: busy_lockout, for one, is used for the common options and for a channel.
const Setting* find_setting(const char* section, const char* name) {
    for (const Section& sec : kSections)
        if (std::strcmp(sec.key, section) == 0) return find_setting(sec.settings, name);
    return nullptr;
}

// Goes from code to message to word, because the name of a function can depend on the radio. On
// false, name is left as it was.
bool function_code_name(const RadioView& r, uint8_t code, std::string& name) {
    bool known = false;
    // Codes that are not in the table are turned away here, so that function_name is asked only
    // about codes that exist.
    for (const KeyFunction& k : kFunctions) known = known || k.code == code;
    if (!known) return false;
    const int message = function_name(r, code);
    // Searches by message and not by code, so the word may come from a different entry than the
    // code did when function_name picks another entry's message for this radio.
    for (const KeyFunction& f : kFunctions)
        if (f.name == message) {
            name = f.text;
            return true;
        }
    return false;
}

// The way back from word to code. It takes no radio, so it accepts a function that the model does
// not offer; that is judged later by the offer checks. On false, code is unchanged.
bool function_code_of(const std::string& name, uint8_t& code) {
    for (const KeyFunction& f : kFunctions)
        if (name == f.text) {
            code = f.code;
            return true;
        }
    return false;
}

void derive_model_flags(const RadioView& r) {
    derive_flags(r);
    derive_model_facts(r);
}

// An index at or beyond kModelCount stands for an image without a known model, so it has to be
// tested before it is used on kModels.
std::string model_label(const RadioView& r) {
    const uint8_t m = image_model_index(r);
    return m < kModelCount ? kModels[m].name : "no model";
}

// Returns an empty string when the number may stay. That includes kUnset, a channel without a
// number, and any number while the model is unknown. Otherwise both ends of the range from 1 to
// the model's highest number are allowed.
std::string number_not_offered(const RadioView& r, uint8_t number) {
    if (image_model_index(r) >= kModelCount || number == kUnset) return "";
    const uint8_t most = channel_number_most(mobile(r));
    if (number >= 1 && number <= most) return "";
    return std::string("not offered on ") + (mobile(r) ? "mobiles" : "portables") + ", which number channels 1 to " + std::to_string(most) +
           " or none";
}

// A locked setting keeps what it held before the lock was set, so any
// value its row offers stays readable.
std::string not_offered(const RadioView& r, const Setting& s) {
    // Without a model there is nothing the screens would offer or refuse.
    if (image_model_index(r) >= kModelCount) return "";
    // The two lists are judged byte by byte, and just the first objection is returned;
    // offer_findings reports them all.
    if (s.kind == kind_keys) return first(slot_reasons(r));
    if (s.kind == kind_keypad) return first(keypad_reasons(r));
    // Only option_not_offered refuses. A setting whose rule gives some other answer than
    // option_offered still passes here, unlike the ports in offer_findings.
    if (s.offer.rule && s.offer.rule(r) == option_not_offered) return why_not(r, s);
    if (s.fits) {
        // Reads the code from the image, not from an argument, so the new value must already be
        // stored before this is called. The other ports must be stored too, since the test
        // compares against them.
        const uint8_t code = r.image.bytes[s.at];
        if (!s.fits(r, code)) return code_text(code) + " is a code this port does not offer beside the other ports";
    }
    return "";
}

// Goes through the keys, the keypad, the top knob and the option ports and returns every finding,
// each with the title of the section it belongs to. Without a known model the result is empty.
std::vector<OfferFinding> offer_findings(const RadioView& r) {
    std::vector<OfferFinding> out;
    if (image_model_index(r) >= kModelCount) return out;
    const std::string on = " on " + model_label(r);
    for (const std::string& why : slot_reasons(r)) out.push_back({"key assignment", why + on});
    for (const std::string& why : keypad_reasons(r)) out.push_back({"key assignment", why + on});
    // The lookup is dereferenced straight away and its rule called below, which relies on the
    // entry top_knob in kKeyFields and on the offering it has there.
    const Setting& knob = *find_setting("key_assignment", "top_knob");
    // A knob that is not offered is accepted as long as it holds kNoFunction; the finding is about
    // a leftover function, not about the missing knob.
    if (knob.offer.rule(r) == option_not_offered && r.image.bytes[knob.at] != kNoFunction)
        out.push_back({"key assignment", "the top knob is not offered on mobiles and holds only \"O\", not " + code_text(r.image.bytes[knob.at])});
    int port = 0;
    for (const Setting& s : kCommonFields) {
        // Common options without a fits test are not ports and must not be counted.
        if (!s.fits) continue;
        const uint8_t code = r.image.bytes[s.at];
        // The counter goes up for each port, whether or not there is a finding, so a fault in the
        // second port alone is still reported as option port 2.
        const std::string name = "option port " + std::to_string(++port);
        // Anything but a full offer counts here, and the port must then hold kUnset. The fits test
        // is skipped in that case, so a port gives at most one finding.
        if (s.offer.rule && s.offer.rule(r) != option_offered) {
            if (code != kUnset) out.push_back({"common options", name + " is " + why_not(r, s) + " and holds only none, not " + code_text(code)});
        } else if (!s.fits(r, code)) {
            out.push_back({"common options", name + " holds " + code_text(code) + ", which it does not offer beside the other ports" + on});
        }
    }
    return out;
}

}  // namespace vrd
