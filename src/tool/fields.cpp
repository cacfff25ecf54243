/*
 * Translates between bytes of the data image and the text that stands for them. Constant tables
 * give each setting a key, a kind, a position and, where a screen limits it, a Shown with its
 * words and number range; three accessors hand the tables out. field_text turns stored bytes into
 * text and falls back to a raw form when no plain text fits. store_field goes the other way and
 * returns an empty string or the reason for refusal. Table order matters, because storing some
 * fields also writes neighbouring bytes that a later field may override.
 */
#include "tool/fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/derived.h"
#include "data/model.h"
#include "radio/decimal.h"
#include "radio/tone.h"

namespace vrd::tool {
namespace {

constexpr uint8_t kUnset = 0xFF;

constexpr Field kModelFields[] = {
    {"model", kind_model, kModelCode.at, kModelCode.size},
    bits_field("band_type", kBandTypeBits),
    bits_field("signalling", kSignallingBits),
    bits_field("system_type", kSystemTypeBits),
    bits_field("no_h_variant", kNoHBit),
    bits_field("second_digits_empty", kSecondDigitsEmpty),
    byte_field("answer", kAnswerByte),
    bits_field("property", kPropertyBit),
    text_field("version", kVersionText),
};

// The values of the edit screens, as their shipped English texts name them.
constexpr uint16_t kCodeUnset = 0xFF;
constexpr Choice kOnOffSet[] = {{0, "on"}, {1, "off"}};   // a set bit switches it off
constexpr Choice kOffOn[] = {{0, "off"}, {1, "on"}};
constexpr Choice kYesNo[] = {{0, "no"}, {1, "yes"}};
constexpr Choice kNoSet[] = {{0, "yes"}, {1, "no"}};       // a set bit says no
constexpr Choice kDisableEnable[] = {{0, "disable"}, {1, "enable"}};
constexpr Choice kEnableSet[] = {{0, "enable"}, {1, "disable"}};
constexpr Choice kNormalInverted[] = {{0, "normal"}, {1, "inverted"}};
constexpr Choice kNormalSpecial[] = {{0, "normal"}, {1, "special"}};
constexpr Choice kStandardExtended[] = {{0, "standard"}, {1, "extended"}};
constexpr Choice kFixedAuto[] = {{0, "fixed"}, {1, "auto"}};
constexpr Choice kNumberName[] = {{0, "number"}, {1, "name"}};
constexpr Choice kOff[] = {{0, "off"}};
// The stored codes are characters: '0' is the byte 0x30, not zero. A zero byte therefore matches
// no choice here, while an unset byte, 0xFF, reads as none.
constexpr Choice kStartUpDisplay[] = {{'0', "channel"}, {'1', "message"}, {kCodeUnset, "none"}};
constexpr Choice kBatterySave[] = {{'0', "short"}, {'1', "medium"}, {'2', "long"}, {kCodeUnset, "off"}};
constexpr Choice kPortCodes[] = {{'0', "horn_alert"}, {'1', "option_unit"}, {'2', "ignition"}, {'3', "emergency"},
                                 {'4', "ext_alarm"},  {'5', "ptt_input"},   {'6', "ext_switch"}, {kCodeUnset, "none"}};
constexpr Choice kAuto[] = {{kCodeUnset, "auto"}};
constexpr Choice kPttIdType[] = {{0, "dtmf"}, {1, "fleet_id"}, {2, "status"}};
constexpr Choice kSendPttId[] = {{0, "off"}, {1, "begin_and_end"}, {2, "begin"}};
constexpr Choice kSignalingMode[] = {{0, "fleet_id"}, {1, "dtmf"}, {2, "status"}, {3, "none"}};
constexpr Choice kByteNone[] = {{0xFF, "none"}};
// Word fields need a 16-bit marker, because two unset bytes read as 0xFFFF; 0xFF in a word would
// be the plain number 255.
constexpr Choice kWordNone[] = {{0xFFFF, "none"}};
constexpr Choice kWordOff[] = {{0xFFFF, "off"}};
// The last code is the letter O, not the digit zero.
constexpr Choice kTopKnob[] = {{0xA1, "channel"}, {0xA2, "volume"}, {'O', "no_function"}};
// The number in a key is not the stored digit: '1' is mode_3 here, and in kScanResume '0' is
// mode_1.
constexpr Choice kScanType[] = {{'0', "mode_0"}, {'1', "mode_3"}, {kCodeUnset, "none"}};
constexpr Choice kScanResume[] = {{'0', "mode_1"}, {'1', "mode_2"}, {'2', "mode_3"},
                                  {'3', "mode_4"}, {'4', "mode_5"}, {'5', "mode_6"}};
constexpr Choice kScanRange[] = {{'0', "all"}, {'1', "selected"}};
constexpr Choice kFirstTone[] = {{'0', "a+b"}, {'1', "a+c"}, {'2', "b+c"}, {'3', "a"}, {'4', "b"}, {'5', "c"}};
// The codes of the first tone with none added. An unset first tone has no word in its own table,
// but an unset second tone does.
constexpr Choice kSecondTone[] = {{'0', "a+b"}, {'1', "a+c"}, {'2', "b+c"}, {'3', "a"},
                                  {'4', "b"},   {'5', "c"},   {kCodeUnset, "none"}};
constexpr Choice kResetMode[] = {{'0', "manual"}, {'1', "auto"}, {kCodeUnset, "no"}};
// Levels must stand in ascending order, because shown_store walks them and keeps the last one that
// is not above the typed number.
constexpr uint16_t kDialSpeeds[] = {6, 8, 10, 15};
constexpr uint16_t kDigitDelays[] = {0, 100, 500, 1000};

constexpr Shown shown(std::span<const Choice> c) { return {c}; }
// Field rows hold pointers to these objects, and the objects hold spans over the choice arrays, so
// both must live as long as the tables do.
constexpr Shown kShowOnOffSet = shown(kOnOffSet), kShowOffOn = shown(kOffOn), kShowYesNo = shown(kYesNo),
                kShowNoSet = shown(kNoSet), kShowDisableEnable = shown(kDisableEnable), kShowEnableSet = shown(kEnableSet),
                kShowNormalInverted = shown(kNormalInverted), kShowNormalSpecial = shown(kNormalSpecial),
                kShowStandardExtended = shown(kStandardExtended), kShowFixedAuto = shown(kFixedAuto),
                kShowNumberName = shown(kNumberName), kShowStartUp = shown(kStartUpDisplay),
                kShowBattery = shown(kBatterySave), kShowPorts = shown(kPortCodes), kShowPttIdType = shown(kPttIdType),
                kShowSendPttId = shown(kSendPttId), kShowSignalingMode = shown(kSignalingMode),
                kShowTopKnob = shown(kTopKnob), kShowScanType = shown(kScanType), kShowScanResume = shown(kScanResume),
                kShowScanRange = shown(kScanRange), kShowFirstTone = shown(kFirstTone),
                kShowSecondTone = shown(kSecondTone), kShowResetMode = shown(kResetMode);

// Seconds from 0 to max, 0 shown as off.
constexpr Shown seconds_or_off(uint16_t max) { return {kOff, 0, max, 1, 1, 0, 0, "s"}; }

// After the choices come lowest, highest, step, scale, offset, decimals and unit; lowest, highest
// and step are in stored units. Zero lies within this range but still reads as off, because
// choices are tried before numbers.
constexpr Shown kMinimumVolume{kOff, 0, 10};
constexpr Shown kAlarmTime{kOff, 0, 30000, 1000, 1000, 0, 0, "s"};
// Rounding down counts from the minimum: "100 s" is 85 above 15, 10 past a step, and is stored as
// 90. Numbers outside 15 to 600 are refused, not clamped.
constexpr Shown kTimeOut{kOff, 15, 600, 15, 1, 0, 0, "s", true};
constexpr Shown kPreAlert = seconds_or_off(10), kPenalty = seconds_or_off(60), kResetTime = seconds_or_off(15);
constexpr Shown kPowerOff{kOff, 0, 8, 1, 1, 0, 0, "hour"};
constexpr Shown kAlertLevel{kOff, 0, 31};
constexpr Shown kAlertDuration{kAuto, 0, 31};
// Stored in thousandths and shown with one decimal: 1500 reads "1.5 s". The step of 100 matches
// that decimal, so no accepted value loses digits in the text.
constexpr Shown kSendDelay{kOff, 0, 5000, 100, 1000, 0, 1, "s"};
constexpr Shown kResponseTime{{}, 1, 60, 1, 1, 0, 0, "s"};
constexpr Shown kRetryInterval{{}, 30, 180, 1, 1, 0, 0, "s"};
constexpr Shown kCallTime{{}, 0, 255, 1, 1, 0, 0, "s"};
constexpr Shown kAlertTime = seconds_or_off(70);
// The offset of 99 is added for display and taken off on storing, so 1 reads "100" and 250 reads
// "349". An unset byte reads none.
constexpr Shown kFleetNumber{kByteNone, 1, 250, 1, 1, 99};
// With the offset of 999, stored 1 reads "1000" and stored 4000 reads "4999".
constexpr Shown kIdNumber{kWordNone, 1, 4000, 1, 1, 999};
// Typed seconds are cut to milliseconds on the step of 50.
constexpr Shown kSampleTime{{}, 350, 5000, 50, 1000, 0, 2, "s", true};
// Same step as the sample time but a higher floor: "0.52 s" is cut to 500, while "0.4 s" is
// refused.
constexpr Shown kHoldTime{{}, 500, 5000, 50, 1000, 0, 2, "s", true};
constexpr Shown kScanDelay{{}, 0, 300, 1, 1, 0, 0, "s"};
// The final true lets a typed zero stand for the first choice: "0 s" is stored as 0xFFFF, just as
// "off" is, although 0 lies below the minimum of 1.
constexpr Shown kResetSeconds{kWordOff, 1, 300, 1, 1, 0, 0, "s", false, {}, true};
// A typed speed or delay between the listed ones is reduced to the one below.
constexpr Shown kDialSpeed{{}, 6, 15, 1, 1, 0, 0, "dps", true, kDialSpeeds};
// "700 ms" lies between 500 and 1000 and is stored as 500.
constexpr Shown kDigitDelay{{}, 0, 1000, 1, 1, 0, 0, "ms", true, kDigitDelays};
// Tenths of a second: 5 reads "0.5 s" and 20 reads "2.0 s". Zero is stored by the word off alone;
// a typed "0 s" is below the minimum and refused.
constexpr Shown kTxDelay{kOff, 5, 20, 1, 10, 0, 1, "s"};
constexpr Choice kFlagSet[] = {{0, "no"}, {0xFF, "yes"}};
// The values are those stored_value builds for a kind_pair: the first byte's bit counts 1, the
// second byte's counts 2. So decode sets just the second bit, enc_dec sets both, and a lone first
// bit has no word and comes out raw as 1.
constexpr Choice kCodeMode[] = {{0, "off"}, {2, "decode"}, {3, "enc_dec"}};  // (1, 0) is no screen's
constexpr Choice kCallType[] = {{0, "type_1"}, {1, "type_2"}};
constexpr Choice kAutoManual[] = {{0, "auto"}, {1, "manual"}};
constexpr Shown kShowCodeMode = shown(kCodeMode), kShowFlagSet = shown(kFlagSet), kShowCallType = shown(kCallType), kShowAutoManual = shown(kAutoManual);

// Bits of the DTMF option word, by the rows that edit them.
constexpr ImageBits dtmf_option(int bit) { return {uint16_t(kDtmfOptions.at + bit / 8), uint8_t(1 << bit % 8)}; }

// The radio reads the byte beside the transmit delay to know one is set.
void mark_tx_delay(uint8_t* at) { at[kDtmfRow16Set.at - kDtmfRow16.at] = at[0] != 0 ? 0xFF : 0; }

// Each row must use the Shown that fits the polarity of its bit: key_beep takes kShowOnOffSet
// since a set bit means off, dtmf_sidetone takes kShowOffOn. Swapping the two would invert the
// setting without any error.
constexpr Field kCommonFields[] = {
    byte_shown("minimum_volume", kCommonItem0, kMinimumVolume),
    byte_shown("start_up_display", kCommonItem1, kShowStartUp),
    bits_shown("key_beep", kCommonItem2, kShowOnOffSet),
    bits_shown("operation_mode", kCommonItem3, kShowNormalSpecial),
    bits_shown("horn_alert", kCommonItem4, kShowDisableEnable),
    bits_shown("ext_speaker", kCommonItem5, kShowDisableEnable),
    word_shown("ext_alarm_time", kCommonItem6, kAlarmTime),
    text_field("unit_id", kCommonItem7),
    text_field("password", kCommonItem8),
    text_field("radio_name", kCommonItem9),
    bits_shown("dtmf_sidetone", kCommonItem10, kShowOffOn),
    bits_shown("busy_lockout", kCommonItem11, kShowYesNo),
    bits_shown("scan_at_power_up", kCommonItem12, kShowNoSet),
    byte_shown("option_port_1", kCommonItem13, kShowPorts),
    byte_shown("option_port_2", kCommonItem14, kShowPorts),
    byte_shown("option_port_3", kCommonItem15, kShowPorts),
    word_shown("time_out_timer", kCommonItem16, kTimeOut),
    word_shown("tot_pre_alert", kCommonItem17, kPreAlert),
    word_shown("tot_penalty", kCommonItem18, kPenalty),
    word_shown("tot_reset_time", kCommonItem19, kResetTime),
    byte_shown("battery_save", kCommonItem20, kShowBattery),
    bits_shown("low_battery_tone", kCommonItem21, kShowDisableEnable),
    bits_shown("group_display", kCommonItem22, kShowNoSet),
    byte_shown("auto_power_off", kCommonItem23, kPowerOff),
    bits_field("word_bit_9", kCommonWordBit9),
    bits_field("word_bit_10", kCommonWordBit10),
};

constexpr Field kFirstSubFields[] = {
    bits_shown("power_on_tone", kFirstSubScreenRow0, kShowYesNo),
    bits_shown("ringing_tone", kFirstSubScreenRow1, kShowYesNo),
    bits_shown("call_tone", kFirstSubScreenRow2, kShowYesNo),
    byte_shown("alert_level", kFirstSubScreenRow3, kAlertLevel),
    byte_shown("alert_duration", kFirstSubScreenRow4, kAlertDuration),
};
constexpr Field kSecondSubFields[] = {
    byte_shown("ptt_id_type", kSecondSubScreenMode, kShowPttIdType),
    bits_shown("send_ptt_id", kSecondSubScreenRow1, kShowSendPttId),
    text_field("begin_of_tx_code", kSecondSubScreenRow2),
    text_field("end_of_tx_code", kSecondSubScreenRow3),
    bits_shown("id_sidetone", kSecondSubScreenRow4, kShowNoSet),
};
constexpr Field kThirdSubFields[] = {
    bits_shown("ignition_sense", kThirdSubScreenRow0, kShowNormalInverted),
    bits_shown("audio_range", kThirdSubScreenRow1, kShowStandardExtended),
    bits_shown("alarm_output", kThirdSubScreenRow2, kShowNormalInverted),
    bits_shown("mic_gain", kThirdSubScreenRow3, kShowFixedAuto),
    bits_shown("ext_alarm_timer", kThirdSubScreenRow4, kShowFixedAuto),
};
constexpr Field kFourthSubFields[] = {
    bits_shown("keypad_lock", kFourthSubScreenRow0, kShowEnableSet),
    bits_shown("auto_keypad_lock", kFourthSubScreenRow1, kShowEnableSet),
    bits_shown("channel_lock", kFourthSubScreenRow2, kShowEnableSet),
    bits_shown("password_lock", kFourthSubScreenRow3, kShowEnableSet),
    bits_shown("volume_lock", kFourthSubScreenRow4, kShowEnableSet),
};
constexpr Field kFifthSubFields[] = {
    bits_shown("port_3_inverted", kFifthSubScreenRow0, kShowNoSet),
    bits_shown("channel_wrap_around", kFifthSubScreenRow1, kShowNoSet),
    bits_shown("site_roaming", kFifthSubScreenRow2, kShowDisableEnable),
};

// The function lists are read as characters. One byte outside the printable range, or a character
// behind an unset byte, makes the whole run come out as raw hex.
constexpr Field kKeyFields[] = {
    hex_field("key_numbers", kKeyNumbers),
    text_field("key_functions", ImageRun{kKeyFunctions, kKeyFunctionsSize}),
    hex_field("key_functions_rest", kKeyFunctionsRest),
    byte_shown("top_knob", kThreeWaySetting, kShowTopKnob),
    byte_field("key_function_last", kKeyFunctionLast),
    text_field("keypad_functions", ImageRun{kKeypadList, kKeypadListSize}),
    bits_field("keypad_not_in_use", kKeypadNotInUse),
};

constexpr Field kHeaderFields[] = {
    byte_shown("scan_type", kModeByte, kShowScanType),
    word_shown("priority_sample_time", kHeaderRow1, kSampleTime),
    word_shown("priority_hold_time", kHeaderRow2, kHoldTime),
    byte_shown("scan_resume", kHeaderRow3, kShowScanResume),
    word_shown("dropout_delay", kHeaderRow4, kScanDelay),
    word_shown("dwell_time", kHeaderRow5, kScanDelay),
    byte_shown("scan_range", kHeaderRow6, kShowScanRange),
    bits_shown("talkback", kHeaderRow7, kShowOnOffSet),
    bits_shown("scan_on_ignition", kHeaderRow8, kShowDisableEnable),
};

// The high four bits of the tone bits byte are no copy: they travel as
// loose bits.
constexpr Field kToneSetCopies[] = {
    bits_field("tone_bits", ImageBits{kHeaderToneBits.at, 0x0F}),
    hz_field("tone_a_nominal", kHeaderToneANominal),
    hz_field("tone_a_upper", kHeaderToneAUpper),
    hz_field("tone_a_lower", kHeaderToneALower),
    hz_field("tone_b_nominal", kHeaderToneBNominal),
    hz_field("tone_b_upper", kHeaderToneBUpper),
    hz_field("tone_b_lower", kHeaderToneBLower),
    word_shown("tone_time", kHeaderToneTime, kResetSeconds),
};

// The two modes give the mask of their bit in the first option byte; the partner bit is four
// places higher in the second byte. So 0x01 goes with 0x10 and 0x02 with 0x20, which are bits 0,
// 12, 1 and 13 of the option word. The dtmf_option rows must stay off these four.
constexpr Field kDtmfFields[] = {
    code_field("code_1", kDtmfCode1),
    code_field("code_2", kDtmfCode2),
    code_field("code_3", kDtmfCode3),
    {"individual_mode", kind_pair, kDtmfOptions.at, 2, 0x01, &kShowCodeMode},
    {"group_mode", kind_pair, kDtmfOptions.at, 2, 0x02, &kShowCodeMode},
    bits_shown("all_call_type", dtmf_option(2), kShowCallType),
    bits_shown("reset_mode", dtmf_option(14), kShowAutoManual),
    word_shown("reset_time", kDtmfRow7, kResetSeconds),
    bits_shown("key_sidetone", dtmf_option(3), kShowEnableSet),
    bits_shown("auto_mute", dtmf_option(4), kShowEnableSet),
    bits_shown("tone_by_code", dtmf_option(11), kShowDisableEnable),
    bits_shown("remote_tone_select", dtmf_option(5), kShowDisableEnable),
    bits_shown("dial_lock", dtmf_option(7), kShowDisableEnable),
    word_shown("dial_speed", kDtmfRow13, kDialSpeed),
    word_shown("first_digit_delay", kDtmfRow14, kDigitDelay),
    word_shown("star_hash_delay", kDtmfRow15, kDigitDelay),
    // The flag follows the delay, so that a flag the text gives wins.
    {"tx_delay", kind_byte, kDtmfRow16.at, 1, 0xFF, &kTxDelay, mark_tx_delay},
    byte_shown("tx_delay_set", kDtmfRow16Set, kShowFlagSet),
};

constexpr Field kTwoLineFields[] = {text_field("text", kTwoLineText)};

constexpr Field kModeFields[] = {
    bits_shown("signaling_mode", kOptionMode, kShowSignalingMode),
    word_shown("send_delay", kModeRow1, kSendDelay),
    word_shown("response_time", kModeRow2, kResponseTime),
    word_shown("retry_interval", kModeRow3, kRetryInterval),
    word_shown("call_time_1", kModeRow4, kCallTime),
    word_shown("call_time_2", kModeRow5, kCallTime),
    byte_shown("alert_time", kModeRow6, kAlertTime),
    byte_shown("pre_alert_time", kModeRow7, kAlertTime),
    bits_shown("alert_output", kModeRow8, kShowNormalInverted),
    bits_shown("caller_display", kModeRow9, kShowNumberName),
    bits_shown("auto_acknowledge", kModeRow11, kShowOffOn),
    text_field("dtmf_id", kModeRow13),
    byte_shown("fleet_number", kModeRow14, kFleetNumber),
    word_shown("id_number", kModeRow15, kIdNumber),
};

constexpr Field kToneListFields[] = {
    bits_shown("use_tone_list", kToneListRow0, kShowDisableEnable),
    bits_shown("tone_list_by_dtmf", kToneListRow1, kShowDisableEnable),
};

// No Shown is attached to these rows, so each takes whatever its width can hold: 0 to 255 for a
// byte, 0 to 65535 for a word.
constexpr Field kRadioFields[] = {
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
constexpr Field kModeNameFields[] = {text_field("display_name", kModeRow10)};

// Each row has a key, a title and its fields. Keys are unique but titles are not: "signaling mode"
// stands twice, so a title cannot identify a section.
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

// Positions here count from the start of a record, not of the image. The name takes all bytes up
// to the number, so its length follows from the two offsets.
constexpr Field kDialFields[] = {
    {"used", kind_byte, dial_used, 1},
    {"name", kind_text, dial_name, dial_number - dial_name},
    {"number", kind_dial, dial_number, kDialNumberBytes},
};

// A typed tone sets its limits as well; limits the text gives come after
// it and win.
constexpr Field kToneSetFields[] = {
    {"first_tone", kind_byte, tone_set_byte18, 1, 0xFF, &kShowFirstTone},
    {"first_tone_alert", kind_bits, tone_set_bits, 1, 0x01, &kShowOffOn},
    {"second_tone", kind_byte, tone_set_byte19, 1, 0xFF, &kShowSecondTone, nullptr, tone_copy_bits},
    {"second_tone_alert", kind_bits, tone_set_bits, 1, 0x02, &kShowOffOn},
    {"tone_a", kind_tone_hz, tone_set_a, 2, 0xFF, nullptr, nullptr, tone_copy_a},
    {"tone_b", kind_tone_hz, tone_set_b, 2, 0xFF, nullptr, nullptr, tone_copy_b},
    {"tone_c", kind_tone_hz, tone_set_c, 2},
    {"tone_a_lower", kind_hz, tone_set_a_lower, 2, 0xFF, nullptr, nullptr, tone_copy_a},
    {"tone_a_upper", kind_hz, tone_set_a_upper, 2, 0xFF, nullptr, nullptr, tone_copy_a},
    {"tone_b_lower", kind_hz, tone_set_b_lower, 2, 0xFF, nullptr, nullptr, tone_copy_b},
    {"tone_b_upper", kind_hz, tone_set_b_upper, 2, 0xFF, nullptr, nullptr, tone_copy_b},
    {"tone_c_lower", kind_hz, tone_set_c_lower, 2},
    {"tone_c_upper", kind_hz, tone_set_c_upper, 2},
    {"reset_mode", kind_byte, tone_set_byte20, 1, 0xFF, &kShowResetMode, nullptr, tone_copy_bits},
    {"horn_alert", kind_bits, tone_set_bits, 1, 0x04, &kShowNoSet, nullptr, tone_copy_bits},
    {"reset_time", kind_word, tone_set_time, 2, 0xFF, &kResetSeconds, nullptr, tone_copy_time},
    {"other_bits", kind_bits, tone_set_bits, 1, 0xF8},
};

// The name runs to the end of the record; its length changes with the record size or the name's
// offset.
constexpr Field kToneRecordFields[] = {
    {"tone_a", kind_tone, tone_list_a, 2},
    {"tone_b", kind_tone, tone_list_b, 2},
    {"name", kind_text, tone_list_name, kToneListRecordSize - tone_list_name},
};

// A row ties the start of a list, its number of records and the record size to the fields of one
// record. The same fields serve all records, since the address of the bytes is passed in
// separately.
constexpr RecordList kRecordLists[] = {
    {"dial_memory", "dial memory", kDialMemory, kDialEntries, kDialRecordSize, kDialFields},
    {"tone_sets", "tone set", kToneSets, kToneSetCount, kToneSetSize, kToneSetFields},
    {"tone_list", "tone list", kToneList, kToneListRecords, kToneListRecordSize, kToneRecordFields},
};

// Counts the zero bits below the mask's lowest set bit: 0xF8 gives 3, so such a field holds 0 to
// 31. The test for a zero mask ends the loop, which would otherwise never meet a set bit.
int shift_of(uint8_t mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask = uint8_t(mask >> 1);
        ++n;
    }
    return n;
}

// Space to tilde; 0x7F and everything above it are left out, so the unset byte is never printable.
bool printable(uint8_t b) { return b >= 0x20 && b < 0x7F; }

// Characters, then nothing but unset bytes.
bool text_readable(const uint8_t* p, int n, std::string& text) {
    // The text ends at the first unset byte, or fills the field with no end mark. An entirely
    // unset field gives an empty text.
    int len = 0;
    while (len < n && p[len] != kUnset) ++len;
    // A character after the first unset byte refuses the field: "AB", 0xFF, "C" would lose its
    // last byte if it were shown as "AB".
    for (int i = 0; i < n; ++i)
        if (i < len ? !printable(p[i]) : p[i] != kUnset) return false;
    text.assign(reinterpret_cast<const char*>(p), size_t(len));
    return true;
}

// Words are stored low byte first: 1000 is 0x03E8 and lies in the image as E8 03. Going byte by
// byte makes this independent of the host's byte order and of alignment.
uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put_word(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Gives the number that a Shown is matched against. Bits are moved down to start at 0, and a pair
// gives 0 to 3 from one bit in each of two adjacent bytes. The default branch reads a single byte.
unsigned stored_value(const Field& f, const uint8_t* at) {
    switch (f.kind) {
    case kind_word: return word_at(at);
    case kind_pair: return unsigned((at[0] & f.mask ? 1 : 0) | (at[1] & f.mask << 4 ? 2 : 0));
    case kind_bits: return unsigned((at[0] & f.mask) >> shift_of(f.mask));
    default: return at[0];
    }
}

// The reverse of stored_value. Bits and pairs share their bytes with other fields, so everything
// outside the mask is kept. The caller must have checked the range, because excess high bits are
// dropped silently.
void put_value(const Field& f, uint8_t* at, unsigned v) {
    switch (f.kind) {
    case kind_word: put_word(at, uint16_t(v)); break;
    case kind_pair:
        at[0] = uint8_t(v & 1 ? at[0] | f.mask : at[0] & ~f.mask);
        at[1] = uint8_t(v & 2 ? at[1] | f.mask << 4 : at[1] & ~(f.mask << 4));
        break;
    case kind_bits: {
        const int sh = shift_of(f.mask);
        at[0] = uint8_t((at[0] & ~f.mask) | ((v << sh) & f.mask));
        break;
    }
    default: at[0] = uint8_t(v);
    }
}

// A highest value above zero marks a Shown that takes numbers besides its choices.
bool numbered(const Shown& s) { return s.max > 0; }

// Divides by the scale, adds the offset, then prints the fixed decimals and the unit: 5 at scale
// 10 with one decimal gives "0.5 s". shown_store undoes these steps in reverse, so the two must
// change together.
std::string shown_number(const Shown& s, unsigned v) {
    char t[32];
    const double x = double(v) / s.scale + s.offset;
    std::snprintf(t, sizeof t, "%.*f", int(s.decimals), x);
    std::string text = t;
    if (s.unit) text += std::string(" ") + s.unit;
    return text;
}

// The value as the screen shows it, or false when the screen could not
// have stored it.
bool listed(const Shown& s, unsigned v) {
    // Without levels nothing is restricted beyond range and step.
    if (s.levels.empty()) return true;
    for (uint16_t l : s.levels)
        if (l == v) return true;
    return false;
}

// Choices are tried first, so a number that is also a choice is given by its word. False sends
// field_text to the raw form, which keeps an unusual value as it is.
bool shown_text(const Shown& s, unsigned v, std::string& text) {
    for (const Choice& c : s.choices)
        if (c.value == v) {
            text = c.key;
            return true;
        }
    // The test against the minimum must come before the subtraction, as the unsigned difference
    // would wrap for a smaller value.
    if (!numbered(s) || v < s.min || v > s.max || (v - s.min) % s.step != 0 || !listed(s, v)) return false;
    text = shown_number(s, v);
    return true;
}

// Lists the accepted forms for a refusal message. kAlarmTime gives "off, 0 s to 30 s in steps of
// 1". The step is left out where typed numbers are rounded down, since numbers between steps are
// accepted there.
std::string shown_forms(const Shown& s) {
    std::string forms;
    for (const Choice& c : s.choices) forms += (forms.empty() ? "" : ", ") + std::string(c.key);
    if (!s.levels.empty()) {
        for (uint16_t l : s.levels) forms += (forms.empty() ? "" : ", ") + shown_number(s, l);
    } else if (numbered(s)) {
        std::string range = shown_number(s, s.min) + " to " + shown_number(s, s.max);
        if (s.step != 1 && !s.round_down) {
            char t[32];
            std::snprintf(t, sizeof t, "%.*f", int(s.decimals), double(s.step) / s.scale);
            range += std::string(" in steps of ") + t;
        }
        forms += (forms.empty() ? "" : ", ") + range;
    }
    return forms;
}

// A text of the screen's forms into a stored value, with the screen's
// rounding; empty on success, else the rule.
std::string shown_store(const Shown& s, const std::string& text, unsigned& v) {
    // Keys must match exactly, including case, and are compared before the text is looked at as a
    // number.
    for (const Choice& c : s.choices)
        if (text == c.key) {
            v = c.value;
            return "";
        }
    const std::string refused = "\"" + text + "\" is none of " + shown_forms(s);
    if (!numbered(s)) return refused;
    std::string number = text;
    // The unit may be left out. If typed, it must follow one space, as in "90 s"; a text that is
    // just the unit is not cut to nothing and fails the character test below.
    if (s.unit) {
        const std::string unit = std::string(" ") + s.unit;
        if (number.size() > unit.size() && number.compare(number.size() - unit.size(), unit.size(), unit) == 0)
            number.resize(number.size() - unit.size());
    }
    // Digits and the point alone are let through, because strtod would also take signs, exponents,
    // hex and words such as inf.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return refused;
    const size_t dot = number.find('.');
    // More decimals than the screen shows are refused rather than rounded. A leading point and a
    // second point are refused too, while "5." passes.
    if (dot != std::string::npos && (number.size() - dot - 1 > s.decimals || dot == 0 || number.find('.', dot + 1) != std::string::npos))
        return refused;
    if (number.size() > 9) return refused;
    // Takes the offset off before scaling: a typed fleet number of 349 becomes 250, and "1.5" at
    // scale 1000 becomes 1500.
    const double x = (std::strtod(number.c_str(), nullptr) - s.offset) * s.scale;
    if (s.zero_is_choice && x == 0) {
        v = s.choices.front().value;
        return "";
    }
    // The range is tested while the value is still a double, since turning a negative or too large
    // double into an unsigned is undefined. The margin of a half absorbs tiny errors of the
    // scaling.
    if (x < s.min - 0.5 || x > s.max + 0.5) return refused;
    unsigned n = unsigned(x + 0.5);
    if ((n - s.min) % s.step != 0) {
        if (!s.round_down) return refused;
        // Cuts to the step below, counted from the minimum: "1.23 s" as a sample time is 1230, 30
        // past a step from 350, and becomes 1200.
        n -= (n - s.min) % s.step;
    }
    if (!listed(s, n)) {
        if (!s.round_down) return refused;
        // Picks the highest level not above the number: "12 dps" is stored as 10. The first level
        // is the starting value, so the result is always one of the list.
        unsigned below = s.levels.front();
        for (uint16_t l : s.levels)
            if (l <= n) below = l;
        n = below;
    }
    v = n;
    return "";
}

// Takes decimal or 0x numbers, as parse_number does, and checks them against the field's limit.
// The caller writes v to the image only when the returned text is empty.
std::string number_store(const std::string& text, long max, long& v) {
    if (!parse_number(text, v) || v < 0 || v > max) return "\"" + text + "\" is no number from 0 to " + std::to_string(max);
    return "";
}

// Frequencies are stored in tenths of a hertz, and this value, which would be 6553.5 Hz, is
// reserved for none. That is why hz_store stops at 6553.4 Hz.
constexpr uint16_t kNoHz = 0xFFFF;
constexpr double kLowestTone = 288.5, kHighestTone = 2840.0;

// Hertz with one decimal, the unit optional; false for anything else.
bool hz_of_text(const std::string& text, double& hz) {
    // Checks the form alone; the callers test the range. More than one decimal is refused, because
    // tenths are the finest unit a word can hold.
    std::string number = text;
    if (number.size() > 3 && number.compare(number.size() - 3, 3, " Hz") == 0) number.resize(number.size() - 3);
    if (number.empty() || number.size() > 8 || number.find_first_not_of("0123456789.") != std::string::npos) return false;
    const size_t dot = number.find('.');
    if (dot != std::string::npos && (dot == 0 || number.size() - dot - 1 > 1 || number.find('.', dot + 1) != std::string::npos))
        return false;
    hz = std::strtod(number.c_str(), nullptr);
    return true;
}

// Adding a half before the cut rounds to the nearest tenth, which matters because a decimal such
// as 1000.1 times ten may land just below the whole number.
std::string hz_store(const std::string& text, uint16_t& word) {
    double hz = 0;
    if (text == "none") word = kNoHz;
    else if (hz_of_text(text, hz) && hz < 6553.45) word = uint16_t(hz * 10 + 0.5);
    else return "\"" + text + "\" is no frequency (\"1000.0 Hz\") from 0.0 Hz to 6553.4 Hz, nor none";
    return "";
}

// A typed tone with the limits 2 % around it, as the radio's tables were
// computed: the factors in single precision, the products wider.
std::string tone_hz_store(const Field& f, uint8_t* at, const std::string& text) {
    double hz = 0;
    if (!hz_of_text(text, hz) || hz < kLowestTone || hz > kHighestTone)
        return "\"" + text + "\" is no tone from 288.5 Hz to 2840.0 Hz";
    // Subtracting the field's own offset leads back to the start of the record, so this may be
    // called only with an address inside a tone set and the matching field.
    uint8_t* record = at - f.at;
    // Tones lie two bytes apart, giving 0, 1 or 2, while their limits come as lower and upper
    // pairs four bytes apart. For 1000.0 Hz the three words are 10000, 9800 and 10200.
    const int k = (f.at - tone_set_a) / 2;
    put_word(at, uint16_t(hz * 10 + 0.5));
    put_word(record + tone_set_a_lower + 4 * k, uint16_t(hz * double(0.98f) * 10 + 0.5));
    put_word(record + tone_set_a_upper + 4 * k, uint16_t(hz * double(1.02f) * 10 + 0.5));
    return "";
}

// Whole-number arithmetic keeps the tenth exact: 10005 gives "1000.5 Hz". Every word has a text
// here, so a kind_hz field is never raw.
std::string hz_text(uint16_t w) {
    if (w == kNoHz) return "none";
    return std::to_string(w / 10) + "." + std::to_string(w % 10) + " Hz";
}

// The sixteen DTMF symbols by value.
constexpr char kSymbols[] = "0123456789ABCD*#";

// The zero character needs its own test, because strchr also finds the terminator and would give
// 16, which does not fit in four bits.
int symbol_value(char ch) {
    const char* p = ch ? std::strchr(kSymbols, ch) : nullptr;
    return p ? int(p - kSymbols) : -1;
}

bool symbols_only(const std::string& text) {
    for (char ch : text)
        if (symbol_value(ch) < 0) return false;
    return true;
}

// Symbols, then the spaces the defaults pad with, then unset bytes.
bool code_symbols(const std::string& text) {
    // Trailing spaces are left out of the check, and a text of spaces alone passes. A space
    // between two symbols is refused.
    const size_t end = text.find_last_not_of(' ');
    return symbols_only(text.substr(0, end == std::string::npos ? 0 : end + 1));
}

bool code_readable(const uint8_t* p, int n, std::string& text) { return text_readable(p, n, text) && code_symbols(text); }

// The text is checked before the field is cleared. Filling with unset bytes first leaves the tail
// in the state text_readable expects; typed trailing spaces are kept.
std::string code_store(const Field& f, uint8_t* at, const std::string& text) {
    if (int(text.size()) > f.size || !code_symbols(text))
        return "\"" + text + "\" is no DTMF code of up to " + std::to_string(f.size) + " of 0-9, A-D, * and #";
    std::memset(at, kUnset, f.size);
    std::memcpy(at, text.data(), text.size());
    return "";
}

// The count before the packed symbols says how many there are; the rest
// of the positions hold 15. No number is all unset.
constexpr int kDialSymbols = 2 * kDialNumberBytes;

// The low half of a byte comes first: 0x21 holds 1 and then 2.
int nibble(const uint8_t* p, int i) { return i % 2 == 0 ? p[i / 2] & 0x0F : p[i / 2] >> 4; }

bool dial_readable(const uint8_t* at, std::string& text) {
    const uint8_t count = at[-kDialCountBefore];
    text.clear();
    // Only when the count and all number bytes are unset is this an empty number. An unset count
    // beside other bytes fails the range test below and leads to the raw form.
    bool unset = count == kUnset;
    for (int i = 0; i < kDialNumberBytes; ++i) unset = unset && at[i] == kUnset;
    if (unset) return true;
    if (count < 1 || count > kDialSymbols) return false;
    for (int i = 0; i < kDialSymbols; ++i) {
        // The filler 15 is also the value of #, so just the count can tell them apart: "12#" has
        // count 3, then 0x21, and 0xFF from there on. Any other value past the count refuses the
        // number, because the text could not carry it.
        if (i < count) text += kSymbols[nibble(at, i)];
        else if (nibble(at, i) != 15) return false;
    }
    return true;
}

std::string dial_store(uint8_t* at, const std::string& text) {
    if (int(text.size()) > kDialSymbols || !symbols_only(text))
        return "\"" + text + "\" is no number of up to 16 of 0-9, A-D, * and #";
    // The count lies before the number, outside the field's own size, so whoever passes the
    // address must provide the bytes in front of it too.
    uint8_t& count = at[-kDialCountBefore];
    if (text.empty()) {
        count = kUnset;
        std::memset(at, kUnset, kDialNumberBytes);
        return "";
    }
    count = uint8_t(text.size());
    for (int i = 0; i < kDialSymbols; ++i) {
        const int v = i < int(text.size()) ? symbol_value(text[size_t(i)]) : 15;
        // Replaces one half of the byte and keeps the other. The loop covers every position, so
        // nothing of an earlier, longer number remains.
        at[i / 2] = uint8_t(i % 2 == 0 ? (at[i / 2] & 0xF0) | v : (at[i / 2] & 0x0F) | v << 4);
    }
    return "";
}

// Stores the whole code of the model whose name matches exactly; field_text compares the same
// number of bytes to find the name again.
std::string model_store(const std::string& text, uint8_t* at) {
    for (const ModelEntry& m : kModels)
        if (text == m.name) {
            std::memcpy(at, m.code, kModelCode.size);
            return "";
        }
    return "\"" + text + "\" is no model (QM-612, QM-614, QM-616, QM-617, QM-212, QM-214, QM-216, QM-217)";
}

}  // namespace

// The spans refer to constant tables that last for the whole program, so callers may keep them.
std::span<const Section> sections() { return kSections; }
std::span<const RecordList> record_lists() { return kRecordLists; }
std::span<const Field> tone_set_copies() { return kToneSetCopies; }

// Two capital digits for each byte with single spaces between, and an empty string for no bytes.
std::string hex_text(const uint8_t* p, int n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Spaces may stand between whole bytes but not inside one: "4142" and "41 42" are the same, "4 1"
// is refused. An empty text succeeds with no bytes. The string serves as a byte buffer and may
// hold zeros.
bool parse_hex_any(const std::string& text, std::string& out) {
    out.clear();
    int nibbles = 0;
    unsigned v = 0;
    for (char ch : text) {
        if (ch == ' ') {
            if (nibbles % 2) return false;
            continue;
        }
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | unsigned(d);
        if (++nibbles % 2 == 0) {
            out += char(v & 0xFF);
            v = 0;
        }
    }
    return nibbles % 2 == 0;
}

// The bytes are gathered aside first, so the target is left alone unless exactly n of them were
// read.
bool parse_hex(const std::string& text, uint8_t* out, int n) {
    std::string bytes;
    if (!parse_hex_any(text, bytes) || int(bytes.size()) != n) return false;
    std::memcpy(out, bytes.data(), size_t(n));
    return true;
}

bool parse_number(const std::string& text, long& out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    // Base 10 is chosen for everything without the 0x prefix, so "010" is ten and not an octal
    // eight.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    out = std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // The whole text must be used up. The digit test refuses leading blanks and signs, which
    // strtol would skip or accept.
    return *end == '\0' && (hex || std::isdigit(static_cast<unsigned char>(text[0])));
}

bool tone_readable(uint16_t word, std::string& text) {
    if (word == kToneNone) {
        text = "none";
        return true;
    }
    char t[kToneText + 1];
    // A word counts as readable only if its text, turned back by tone_of_text, gives the very same
    // word. Otherwise writing the text again would change the stored value, so the field goes out
    // raw.
    tone_text(word, t);
    std::string s = t;
    s.erase(0, s.find_first_not_of(' '));
    uint16_t back = 0;
    if (s.empty() || !tone_of_text(s, back).empty() || back != word) return false;
    text = s;
    return true;
}

std::string tone_of_text(const std::string& text, uint16_t& word) {
    if (text == "none") {
        word = kToneNone;
        return "";
    }
    // Five characters at most go into this zeroed buffer, so it stays terminated for strtod and
    // tone_word_of_text.
    char buf[16] = {};
    if (text.empty() || text.size() > 5) return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
    std::memcpy(buf, text.data(), text.size());
    // A text that does not start with a capital D is taken as a CTCSS tone and must be a plain
    // number in range before it reaches the conversion. DCS codes go straight there, and its
    // result code picks the message.
    if (text[0] != 'D') {
        char* end = nullptr;
        const double v = std::strtod(buf, &end);
        if (*end != '\0' || text.find_first_not_of("0123456789.") != std::string::npos)
            return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
        if (v < kCtcssLow || v > kCtcssHigh) return "CTCSS tone " + text + " is outside 67.0 to 250.3";
    }
    const int r = tone_word_of_text(buf, &word);
    switch (r) {
    case tone_ok: return "";
    case tone_bad_digit: return "DCS code \"" + text + "\" needs three octal digits";
    case tone_bad_polarity: return "DCS code \"" + text + "\" ends in N or I";
    default: return "\"" + text + "\" is no tone (\"100.0\", \"D023N\", none)";
    }
}

// Sets raw to say how the returned text must be read; store_field needs the same flag to take it
// back. With a Shown, the kind just decides how the number is fetched and what the raw form looks
// like.
std::string field_text(const Field& f, const uint8_t* at, bool& raw) {
    raw = false;
    std::string s;
    if (f.shown) {
        if (shown_text(*f.shown, stored_value(f, at), s)) return s;
        raw = true;
        return raw_field_text(f, at);
    }
    switch (f.kind) {
    case kind_byte: return std::to_string(at[0]);
    case kind_word: return std::to_string(word_at(at));
    case kind_bits: return std::to_string((at[0] & f.mask) >> shift_of(f.mask));
    case kind_pair: return std::to_string(stored_value(f, at));
    case kind_text:
        if (text_readable(at, f.size, s)) return s;
        break;
    case kind_tone:
        if (tone_readable(word_at(at), s)) return s;
        break;
    case kind_hz: return hz_text(word_at(at));
    case kind_tone_hz: {
        const uint16_t w = word_at(at);
        // The comparison is in tenths of a hertz, so the bounds are 2885 and 28400. A word outside
        // them goes out raw, since tone_hz_store would refuse its text.
        if (w == kNoHz || (w >= kLowestTone * 10 && w <= kHighestTone * 10)) return hz_text(w);
        break;
    }
    case kind_code:
        if (code_readable(at, f.size, s)) return s;
        break;
    case kind_dial:
        if (dial_readable(at, s)) return s;
        raw = true;
        return raw_field_text(f, at);
    case kind_model:
        // Without a matching code the loop falls through to the raw bytes, so an unknown model is
        // kept and not replaced.
        for (const ModelEntry& m : kModels)
            if (std::memcmp(at, m.code, kModelCode.size) == 0) return m.name;
        break;
    case kind_hex: break;
    }
    raw = true;
    return hex_text(at, f.size);
}

std::string raw_field_text(const Field& f, const uint8_t* at) {
    // Bits share their byte with other fields: their raw form is the number.
    if ((f.kind == kind_bits || f.kind == kind_pair) && f.shown) return std::to_string(stored_value(f, at));
    // The count goes in front of the number bytes, since it lies outside the field and the number
    // cannot be restored without it.
    if (f.kind == kind_dial) return hex_text(at - kDialCountBefore, 1) + " " + hex_text(at, f.size);
    return hex_text(at, f.size);
}

// Each branch checks its text before it writes, so a refusal leaves the stored bytes unchanged.
// The raw branches come first and bypass the Shown, which lets values through that no screen
// offers.
std::string store_field(const Field& f, uint8_t* at, const std::string& text, bool raw) {
    if (raw && (f.kind == kind_bits || f.kind == kind_pair) && f.shown) {
        long v = 0;
        const int sh = shift_of(f.mask);
        // The limit is the largest number the mask can hold, for example 15 for 0x0F, and 3 for a
        // pair.
        std::string err = number_store(text, f.kind == kind_pair ? 3 : f.mask >> sh, v);
        if (err.empty()) put_value(f, at, unsigned(v));
        return err;
    }
    if (raw && f.kind == kind_dial) {
        // Count and number are parsed into a local buffer first, so that a bad text cannot change
        // one without the other.
        uint8_t bytes[1 + kDialNumberBytes];
        if (!parse_hex(text, bytes, 1 + kDialNumberBytes)) return "\"" + text + "\" is not the count and 8 hex bytes";
        at[-kDialCountBefore] = bytes[0];
        std::memcpy(at, bytes + 1, kDialNumberBytes);
        return "";
    }
    if (raw) {
        // Writing a whole byte here would overwrite the other fields that share it.
        if (f.kind == kind_bits) return "takes a number, not bytes";
        return parse_hex(text, at, f.size) ? "" : "\"" + text + "\" is not " + std::to_string(f.size) + " hex bytes";
    }
    if (f.shown) {
        unsigned v = 0;
        std::string err = shown_store(*f.shown, text, v);
        if (err.empty()) put_value(f, at, v);
        // The follow-up runs only after a successful value in screen form. A raw value skips it: a
        // raw tx_delay leaves the flag beside it as it was.
        if (err.empty() && f.after) f.after(at);
        return err;
    }
    long v = 0;
    std::string err;
    switch (f.kind) {
    case kind_byte:
        if ((err = number_store(text, 255, v)).empty()) at[0] = uint8_t(v);
        return err;
    case kind_word:
        if ((err = number_store(text, 65535, v)).empty()) put_word(at, uint16_t(v));
        return err;
    case kind_bits: {
        const int sh = shift_of(f.mask);
        if ((err = number_store(text, f.mask >> sh, v)).empty()) at[0] = uint8_t((at[0] & ~f.mask) | ((v << sh) & f.mask));
        return err;
    }
    case kind_text:
        if (int(text.size()) > f.size) return "\"" + text + "\" is longer than " + std::to_string(f.size) + " characters";
        // The cast matters where char is signed: a byte of 0x80 or more must be compared as a
        // large number, not a negative one.
        for (char ch : text)
            if (!printable(uint8_t(ch))) return "\"" + text + "\" holds a character the radio cannot show";
        // Clearing the whole field first removes the tail of a longer earlier text.
        std::memset(at, kUnset, f.size);
        std::memcpy(at, text.data(), text.size());
        return "";
    case kind_tone: {
        uint16_t w = 0;
        if ((err = tone_of_text(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_hz: {
        uint16_t w = 0;
        if ((err = hz_store(text, w)).empty()) put_word(at, w);
        return err;
    }
    case kind_tone_hz:
        // Writes the tone word alone; the limits keep their values, unlike with a typed frequency,
        // where tone_hz_store sets them as well.
        if (text == "none") {
            put_word(at, kNoHz);
            return "";
        }
        return tone_hz_store(f, at, text);
    case kind_code: return code_store(f, at, text);
    case kind_dial: return dial_store(at, text);
    case kind_model: return model_store(text, at);
    case kind_pair:
        if ((err = number_store(text, 3, v)).empty()) put_value(f, at, unsigned(v));
        return err;
    // Such a field has no plain form: field_text marks it raw each time, and it is accepted back
    // only that way.
    case kind_hex: return "takes hex bytes (!raw 41 42 ...)";
    }
    return "";
}

}  // namespace vrd::tool
