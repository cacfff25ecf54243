// The radio-wide settings in the text: each by the name and value text of
// its screen, read back with the screen's ranges and rounding, and shown
// raw where the screen could not have stored the value.
#include <gtest/gtest.h>

#include <string>

#include "data/image.h"
#include "data/tables.h"
#include "tool/image_text.h"
#include "tool/new_image.h"
#include "tool/tool_support.h"

namespace vrd {
namespace {

std::string settings_text(const std::string& section, const std::string& line, const std::string& model = "QM-214") {
    return "base: defaults\nmodel:\n  model: " + model + "\n" + section + ":\n  " + line + "\n";
}

std::vector<tool::TextError> apply(const std::string& text) {
    tool::FileExtras extras;
    return tool::apply_text(program_view(), text, extras);
}

TEST(Settings, HandWrittenValuesGiveTheScreensBytes) {
    struct Case {
        const char* section;
        const char* line;
        uint16_t at;
        // True reads two bytes at the address as one word, false reads one byte.
        bool word;
        // Picks the bits under test, so that neighbours sharing the byte or word do not matter.
        // The expected value is given in place, not shifted down: send_ptt_id "begin" is 0x04
        // under mask 0x06.
        uint16_t mask;
        unsigned expected;
        const char* model = "QM-214";
    };
    // Values between two steps go down, never to the nearest: 47 s becomes 3 x 15 = 45, and 2.27 s
    // becomes 45 x 50 = 2250 ms. A !raw number for a bit field counts the field's own bits, low
    // one first. So send_ptt_id 3 fills bits 1 and 2 as 0x06, and group_mode 1 sets only bit 1,
    // the lower of its two bits 1 and 13. Tones are kept in tenths of a hertz, so 1000 Hz is
    // 10000.
    const Case cases[] = {
        {"common_options", "time_out_timer: 47 s", 0x0010, true, 0xFFFF, 45},  // down to a multiple of 15
        {"common_options", "time_out_timer: 600", 0x0010, true, 0xFFFF, 600},  // the unit may be left out
        {"common_options", "time_out_timer: off", 0x0010, true, 0xFFFF, 0},
        {"common_options", "ext_alarm_time: 12 s", 0x008E, true, 0xFFFF, 12000, "QM-612"},
        // A locked row keeps a value stored before the lock came.
        {"control_options", "ext_alarm_timer: fixed\ncommon_options:\n  ext_alarm_time: 12 s", 0x008E, true, 0xFFFF, 12000, "QM-612"},
        {"common_options", "option_port_1: emergency", 0x01EB, false, 0xFF, '3'},
        {"common_options", "battery_save: off", 0x001F, false, 0xFF, 0xFF},
        {"common_options", "key_beep: off", 0x0080, false, 0x02, 0x02},
        {"common_options", "auto_power_off: 3 hour", 0x01EA, false, 0xFF, 3, "QM-612"},
        {"common_options", "auto_power_off: !raw 0A", 0x01EA, false, 0xFF, 10},
        {"alert_tones", "alert_duration: auto", 0x008B, false, 0xFF, 0xFF},
        {"ptt_id", "send_ptt_id: begin", 0x00FE, false, 0x06, 0x04},
        {"ptt_id", "send_ptt_id: !raw 3", 0x00FE, false, 0x06, 0x06},
        {"signaling_mode", "send_delay: 2.5 s", 0x01F0, true, 0xFFFF, 2500},
        {"signaling_mode", "signaling_mode: status", 0x0091, false, 0x0C, 0x08},
        {"signaling_mode", "fleet_number: 100", 0x6040, false, 0xFF, 1},
        {"signaling_mode", "id_number: 4999", 0x6041, true, 0xFFFF, 4000},
        {"signaling_mode", "id_number: none", 0x6041, true, 0xFFFF, 0xFFFF},
        {"header_options", "priority_sample_time: 2.27", 0x0021, true, 0xFFFF, 2250},  // down onto the 50 ms step
        {"header_options", "priority_hold_time: 5.00 s", 0x0023, true, 0xFFFF, 5000},
        {"header_options", "scan_type: mode_3", 0x0020, false, 0xFF, '1'},
        {"header_options", "scan_resume: mode_6", 0x0029, false, 0xFF, '5'},
        {"header_options", "talkback: off", 0x002D, false, 0x10, 0x10},
        {"dtmf", "dial_speed: 12", 0x00F7, true, 0xFFFF, 10},  // down to the next listed speed
        {"dtmf", "first_digit_delay: 499 ms", 0x00F9, true, 0xFFFF, 100},
        {"dtmf", "star_hash_delay: 50", 0x00FB, true, 0xFFFF, 0},
        {"dtmf", "reset_time: 0 s", 0x00F5, true, 0xFFFF, 0xFFFF},  // a typed 0 is off
        {"dtmf", "reset_mode: manual", 0x00FE, false, 0x40, 0x40},
        {"dtmf", "individual_mode: decode", 0x00FD, true, 0x1001, 0x1000},  // bits 0 and 12 of the option word
        {"dtmf", "group_mode: enc_dec", 0x00FD, true, 0x2002, 0x2002},
        {"dtmf", "group_mode: !raw 1", 0x00FD, true, 0x2002, 0x0002},
        {"dtmf", "tone_by_code: disable", 0x00FE, false, 0x08, 0},
        {"dtmf", "key_sidetone: disable", 0x00FD, false, 0x08, 0x08},
        {"dtmf", "tx_delay: 1.5 s", 0x01E7, false, 0xFF, 15},
        {"dtmf", "tx_delay: off", 0x00FF, false, 0xFF, 0},  // the flag beside it follows
        {"dtmf", "code_1: \"12A*#\"", 0x00C4, false, 0xFF, '#'},
        {"dtmf", "code_1: \"12A*#\"", 0x00C5, false, 0xFF, 0xFF},
        {"dtmf", "code_2: \"9  \"", 0x00C8, false, 0xFF, ' '},  // the defaults' padding
        {"key_assignment", "top_knob: volume", 0x0124, false, 0xFF, 0xA2},
        // Tone set 1 sets the header's copy of it, as its screen does; the other sets have none.
        {"tone_sets", "- entry: 1\n    tone_a: 1000 Hz", 0x0030, true, 0xFFFF, 10000},
        {"tone_sets", "- entry: 1\n    tone_a: 1000 Hz", 0x0034, true, 0xFFFF, 9800},
        {"tone_sets", "- entry: 1\n    tone_b: 500 Hz", 0x0038, true, 0xFFFF, 5100},
        {"tone_sets", "- entry: 1\n    reset_time: 6 s", 0x003C, true, 0xFFFF, 6},
        {"tone_sets", "- entry: 1\n    second_tone: b", 0x002F, false, 0x03, 2},
        {"tone_sets", "- entry: 1\n    horn_alert: yes", 0x002F, false, 0x0C, 0x08},
        {"tone_sets", "- entry: 2\n    second_tone: b", 0x002F, false, 0xFF, 0xF7},
        {"tone_sets", "- entry: 2\n    tone_a: 1000 Hz", 0x0030, true, 0xFFFF, 0x0C91},
        {"header_options", "tone_a_nominal: 400.0 Hz", 0x0030, true, 0xFFFF, 4000},  // a copy given apart
        // The used byte follows the name and number.
        {"dial_memory", "- entry: 3\n    name: \"HOME\"", 0x5040, false, 0xFF, 3},
        {"dial_memory", "- entry: 3\n    name: \"HOME\"\n    used: 9", 0x5040, false, 0xFF, 9},
        {"key_assignment", "key_functions: \"O78:O@O_OOO\"", 0x0117, false, 0xFF, '_'},  // the two-key screen's own
    };
    // Each text starts from the defaults, so a case sees nothing of the one before it and the
    // order of the table is free.
    for (const Case& c : cases) {
        const auto errors = apply(settings_text(c.section, c.line, c.model));
        // The message is built only when the check fails, so errors[0] is not touched while the
        // list is empty.
        ASSERT_TRUE(errors.empty()) << c.line << ": " << errors[0].message;
        const unsigned got = (c.word ? g_image.word(c.at) : g_image.bytes[c.at]) & c.mask;
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST(Settings, ValuesTheScreensRefuseAreToldWithLineAndColumn) {
    struct Case {
        const char* section;
        const char* line;
        // Counted from 1 and pointing at the start of the value. For "time_out_timer: 700 s" that
        // is 2 for the indent, 14 for the name and 2 for the colon and space, so the value starts
        // at 19. A quoted value counts from its quote, and a raw one from its "!raw".
        int column;
        // Only the start of the message, so long lists of allowed values can be cut short here.
        const char* message;
        const char* model = "QM-214";
        int line_number = 5;
    };
    // Three kinds of refusal are kept apart: a value the screen does not know ("siren"), a known
    // one that this port lacks ("ptt_input", reported by its code 5), and a setting that the model
    // does not have at all. The last kind depends on the model, so its message names it.
    const Case cases[] = {
        {"common_options", "time_out_timer: 700 s", 19, "time_out_timer: \"700 s\" is none of off, 15 s to 600 s"},
        {"common_options", "minimum_volume: 11", 19, "minimum_volume: \"11\" is none of off, 0 to 10"},
        {"common_options", "option_port_1: siren", 18, "option_port_1: \"siren\" is none of horn_alert, option_unit"},
        {"common_options", "ext_alarm_time: 2.5 s", 19, "ext_alarm_time: \"2.5 s\" is none of off, 0 s to 30 s in steps of 1", "QM-612"},
        {"signaling_mode", "send_delay: 2.55 s", 15, "send_delay: \"2.55 s\" is none of off, 0.0 s to 5.0 s in steps of 0.1"},
        {"signaling_mode", "fleet_number: 99", 17, "fleet_number: \"99\" is none of none, 100 to 349"},
        {"ptt_id", "send_ptt_id: !raw 4", 16, "send_ptt_id: \"4\" is no number from 0 to 3"},
        {"header_options", "priority_sample_time: 0.3 s", 25, "priority_sample_time: \"0.3 s\" is none of 0.35 s to 5.00 s"},
        {"header_options", "scan_resume: mode_7", 16, "scan_resume: \"mode_7\" is none of mode_1"},
        {"dtmf", "dial_speed: 16", 15, "dial_speed: \"16\" is none of 6 dps, 8 dps, 10 dps, 15 dps"},
        {"dtmf", "tx_delay: 0.3 s", 13, "tx_delay: \"0.3 s\" is none of off, 0.5 s to 2.0 s"},
        {"dtmf", "code_1: \"1 2\"", 11, "code_1: \"1 2\" is no DTMF code of up to 7"},
        {"key_assignment", "top_knob: light", 13, "top_knob: \"light\" is none of channel, volume, no_function"},
        {"common_options", "horn_alert: enable", 15, "horn_alert: not offered on portables (QM-214)"},
        {"common_options", "auto_power_off: 3 hour", 19, "auto_power_off: not offered on portables (QM-214)"},
        {"common_options", "option_port_3: emergency", 18, "option_port_3: not offered on portables (QM-214)"},
        {"common_options", "option_port_1: ptt_input", 18, "option_port_1: \"5\" is a code this port does not offer"},
        {"common_options", "battery_save: short", 17, "battery_save: not offered on mobiles (QM-612)", "QM-612"},
        {"control_options", "ext_alarm_timer: auto", 20, "ext_alarm_timer: not offered on portables (QM-214)"},
        {"signaling_mode", "alert_time: 5 s", 15, "alert_time: not offered on mobiles (QM-612)", "QM-612"},
        {"other_options", "site_roaming: enable", 17, "site_roaming: not offered on conventional radios (QM-612)", "QM-612"},
        {"key_assignment", "top_knob: volume", 13, "top_knob: not offered on mobiles (QM-612)", "QM-612"},
        {"key_assignment", "key_functions: \"O78:O@OOOOK\"", 18, "key_functions: slot 10 is on no row of a portable"},
        {"key_assignment", "key_functions: \"4O78O@OKJQP\"", 18, "key_functions: slot 0 holds \"4\", which its row does not offer (QM-612)", "QM-612"},
        {"key_assignment", "keypad_functions: \"6OOOOOOOOOOOOOOO\"", 21, "keypad_functions: key 0 holds \"6\", which the keypad does not offer"},
        {"groups", "- group: 1\n    channels:\n      - channel: 1\n        number: 5", 17,
         "number: 5 is not offered on portables, which number channels 1 to 4 or none (QM-214)", "QM-214", 8},
        // The 800 MHz test screen gives the transmit frequency the receive set's step code.
        {"test_frequencies", "- entry: 1\n    receive: 851.01250\n    transmit: 806.01250\n    transmit_step: 2", 20,
         "transmit_step: step code \"2\" does not fit 806.01250 MHz (the screens store \"5\")", "QM-616", 8},
    };
    for (const Case& c : cases) {
        const auto errors = apply(settings_text(c.section, c.line, c.model));
        // Exactly one error: a single mistake must not draw others after it. It also guards the
        // reads of errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].line, c.line_number) << c.line;
        EXPECT_EQ(errors[0].column, c.column) << c.line;
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(errors[0].message.rfind(c.message, 0), 0u) << errors[0].message;
    }
}

TEST(Settings, DumpShowsTheScreensTextsAndRawWhatTheyCouldNotStore) {
    tool::new_image(program_view(), 0);
    g_image.set_word(0x0010, 45);    // time-out timer
    g_image.set_word(0x008E, 1500);  // alarm time off the whole seconds
    g_image.bytes[0x01EB] = '3';     // option port 1
    g_image.bytes[0x01EC] = 'x';     // option port 2: no code
    g_image.set_word(0x01F0, 2500);  // send delay
    g_image.set_word(0x00F7, 7);     // dial speed off the list
    g_image.bytes[0x0124] = 0x50;    // top knob: no function of its own
    g_image.set_word(0x00FD, 0x0001);  // individual mode: bit 0 without bit 12
    g_image.set_word(0x080C, 1000);  // tone set 1 tone A below the lowest tone
    g_image.set_word(0x0030, 1000);  // and its copy with it
    g_image.set_word(0x0038, 4000);  // tone B's upper limit copied apart from the set
    g_image.bytes[0x002F] = 0x1A;    // the tone bits, and loose bits beside them
    g_image.bytes[0x5080] = 7;       // dial memory 5 empty, yet marked used
    tool::FileExtras extras;
    tool::standard_header(g_image, extras.header);
    const std::string text = tool::yaml_of(tool::outline(program_view(), extras));
    for (const char* line : {"  time_out_timer: 45 s\n", "  ext_alarm_time: !raw DC 05\n", "  option_port_1: emergency\n",
                             "  option_port_2: !raw 78\n", "  send_delay: 2.5 s\n", "  dial_speed: !raw 07 00\n",
                             "  top_knob: !raw 50\n", "  individual_mode: !raw 1\n", "  group_mode: off\n", "    tone_a: !raw E8 03\n",
                             "    tone_b: 928.1 Hz\n", "  tone_b_upper: 400.0 Hz\n", "  tone_bits: 10\n", "    used: 7\n",
                             "  - at: 0x002F\n    bytes: !raw 1F\n", "  battery_save: !raw FF\n", "  alert_time: !raw 0A\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Copies and used bytes that agree with what they follow are not told.
    for (const char* line : {"\n  tone_a_nominal", "\n  tone_a_upper", "\n  tone_time", "    used: 1\n", "    used: 255\n"})
        EXPECT_EQ(text.find(line), std::string::npos) << line;
    EXPECT_EQ(tool_test::round_trip_fault(program_view(), extras), "");
}

// A typed tone sets its limits 2 % around it, and a dial number is packed
// two symbols a byte after its count, as the screens store them.
TEST(Settings, ToneSetsAndDialNumbersAsTheScreensStoreThem) {
    const std::string text =
        "base: defaults\nmodel:\n  model: QM-214\ntone_sets:\n  - entry: 2\n    tone_b: 1000 Hz\n"
        "dial_memory:\n  - entry: 1\n    number: \"12A*#\"\n";
    auto errors = apply(text);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    EXPECT_EQ(g_image.word(0x0820 + 14), 10000);
    EXPECT_EQ(g_image.word(0x0820 + 6), 10200);
    EXPECT_EQ(g_image.word(0x0820 + 4), 9800);
    const uint8_t packed[] = {5, 0x21, 0xEA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(g_image.bytes[0x5001], packed[0]);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(g_image.bytes[0x500F + i], packed[i]) << i;
    tool::FileExtras extras;
    tool::standard_header(g_image, extras.header);
    EXPECT_NE(tool::yaml_of(tool::outline(program_view(), extras)).find("    number: \"12A*#\"\n"), std::string::npos);

    struct Bad {
        const char* lines;
        int column;
        const char* message;
    };
    const Bad bad[] = {
        {"tone_sets:\n  - entry: 1\n    tone_a: 100", 13, "tone_a: \"100\" is no tone from 288.5 Hz to 2840.0 Hz"},
        {"tone_sets:\n  - entry: 1\n    tone_a: 1000.25 Hz", 13, "tone_a: \"1000.25 Hz\" is no tone"},
        {"dial_memory:\n  - entry: 1\n    number: \"12E\"", 13, "number: \"12E\" is no number of up to 16"},
        {"dial_memory:\n  - entry: 1\n    number: \"12345678901234567\"", 13, "number: \"12345678901234567\" is no number"},
    };
    for (const Bad& b : bad) {
        errors = apply("base: defaults\nmodel:\n  model: QM-214\n" + std::string(b.lines) + "\n");
        ASSERT_EQ(errors.size(), 1u) << b.lines;
        EXPECT_EQ(errors[0].line, 6) << b.lines;
        EXPECT_EQ(errors[0].column, b.column) << b.lines;
        EXPECT_EQ(errors[0].message.rfind(b.message, 0), 0u) << errors[0].message;
    }
}

}  // namespace
}  // namespace vrd

namespace vrd {
namespace {

// The channel options go by the detail screen's names and values, and
// back into the bits of the option, flag and sub value bytes.
TEST(Settings, ChannelOptionsByTheirNames) {
    struct Case {
        const char* line;
        int byte;  // of the record
        uint8_t mask;
        uint8_t expected;
    };
    const Case cases[] = {
        {"signaling: tone_set_2", channel_six_state, 0xFF, '1'},
        {"signaling: tone_set_2", channel_sub_value, 0x03, 1},
        {"signaling: fleet_id", channel_six_state, 0xFF, '2'},
        {"signaling: !raw 31 03", channel_sub_value, 0x03, 3},  // "1" with no tone set, as a damaged record holds it
        {"channel_mode: type_1", channel_flag_byte, 0x10, 0},
        {"channel_mode: type_1", channel_sub_value, 0x0C, 0x0C},
        {"channel_mode: no", channel_flag_byte, 0x10, 0x10},
        {"tx_power: low", channel_flag_byte, 0x04, 0x04},
        {"bandwidth: wide", channel_flag_byte, 0x01, 0},
        {"busy_lockout: yes", channel_flag_byte, 0x20, 0},
        {"ptt_id: begin", channel_flag_byte, 0xC0, 0x80},
        {"ptt_id: !raw 1", channel_flag_byte, 0xC0, 0x40},
        {"receive_only: yes", channel_flag_byte, 0x08, 0},
        {"sub_bits: 80", channel_sub_value, 0xF0, 0x50},  // the byte's bits that no option holds, as a number
        {"sub_bits: 1\n        signaling: dtmf", channel_sub_value, 0x03, 1},  // kept beside a state but "1"
        {"flag_byte: 250\n        tx_power: low", channel_flag_byte, 0xFF, 0xFE},  // the earlier whole byte first
    };
    for (const Case& c : cases) {
        const std::string text = "base: defaults\nmodel:\n  model: QM-612\ngroups:\n  - group: 1\n    channels:\n"
                                 "      - channel: 1\n        receive: 146.52000\n        " +
                                 std::string(c.line) + "\n";
        tool::FileExtras extras;
        const auto errors = tool::apply_text(program_view(), text, extras);
        ASSERT_TRUE(errors.empty()) << c.line << ": " << errors[0].message;
        EXPECT_EQ(g_image.bytes[channel_record_offset(g_image, 0, 0) + c.byte] & c.mask, c.expected) << c.line;
        EXPECT_EQ(tool_test::round_trip_fault(program_view(), extras), "") << c.line;
    }
    tool::FileExtras extras;
    const auto errors = tool::apply_text(program_view(), "base: defaults\ngroups:\n  - group: 1\n    channels:\n      - channel: 1\n"
                                         "        receive: 146.52000\n        tx_power: medium\n",
                                         extras);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "tx_power: \"medium\" is none of high, low");

    // The flag bitmaps' bits go by the group dialog's and the detail screen's
    // names too; an earlier text's "flag: 0" still reads.
    for (const char* lines : {"    group_scan: on\n    channels:\n      - channel: 1\n        receive: 146.52000\n        scan_list: off\n",
                              "    flag: 1\n    channels:\n      - channel: 1\n        receive: 146.52000\n        flag: 0\n"}) {
        ASSERT_TRUE(tool::apply_text(program_view(), "base: defaults\ngroups:\n  - group: 1\n" + std::string(lines), extras).empty()) << lines;
        EXPECT_EQ(group_flag(g_image, 0), 1) << lines;
        EXPECT_EQ(channel_flag(g_image, 0, 0), 0) << lines;
    }
    const std::string dumped = tool::yaml_of(tool::outline(program_view(), extras));
    EXPECT_NE(dumped.find("    group_scan: on\n"), std::string::npos);
    EXPECT_NE(dumped.find("        scan_list: off\n"), std::string::npos);
}

}  // namespace
}  // namespace vrd
