// The map of the memory image: every region, record layout, field, bit
// and field length that the program reads or writes, each named once.
// Offsets are image offsets; words are little-endian. Fields are named by
// what they are, or, where their meaning belongs to the radio, by the row
// of the screen that edits them. Only this header spells an image offset;
// everything else reaches the image through these names and the typed
// accessors of Image (data/image.h).
#pragma once

#include <cstdint>

namespace vrd {

constexpr int kImageSize = 32768;

// A byte that holds no value: every unset field, and a cleared image.
constexpr uint8_t kUnset = 0xFF;

// A field of one byte, a little-endian word, some bits of one byte, or a
// run of bytes. The byte, word and run forms convert to their offset for
// arithmetic on records and regions.
struct ImageByte {
    uint16_t at;
    constexpr operator uint16_t() const { return at; }
};
struct ImageWord {
    uint16_t at;
    constexpr operator uint16_t() const { return at; }
};
struct ImageBits {
    uint16_t at;
    uint8_t mask;
};
struct ImageRun {
    uint16_t at;
    uint16_t size;
    constexpr operator uint16_t() const { return at; }
};

// ---- group and channel tables ----------------------------------------------

constexpr ImageRun kDirectory{0x0000, 12};  // six words
constexpr int kDirectoryWords = 6;
constexpr ImageByte kGroupCounter{0x000E};
constexpr ImageByte kChannelCounter{0x000F};
constexpr ImageByte kModeByte{0x0020};  // also the first row of the header options
constexpr ImageByte kFirstMarkGroup{0x002B};
constexpr ImageByte kFirstMarkChannel{0x002C};
constexpr ImageRun kFlagBitmaps{0x0040, 64};  // groups, then channels
constexpr uint16_t kGroupFlags = 0x0040;
constexpr uint16_t kChannelFlags = 0x0060;
constexpr ImageByte kSecondMarkChannel{0x0088};
constexpr ImageByte kSecondMarkGroup{0x0089};
constexpr ImageByte kDefaultGroup{0x01EE};
constexpr ImageByte kDefaultChannel{0x01EF};

constexpr int kMaxChannels = 250;
constexpr int kMaxGroups = 250;

constexpr int kEntrySize = 4;
constexpr int kGroupRecordSize = 16;
constexpr int kChannelRecordSize = 48;

// The table regions, each with the room it has beyond its records.
constexpr uint16_t kEntryTable = 0x0300;
constexpr ImageRun kEntryRegion{0x0300, 0x0400};
constexpr uint16_t kGroupTable = 0x1000;
constexpr ImageRun kGroupRegion{0x1000, 0x1000};
constexpr uint16_t kChannelTable = 0x2000;
constexpr ImageRun kChannelRegion{0x2000, 0x3000};

// Bytes of an entry.
enum EntryByte : int { entry_group = 0, entry_channel = 1, entry_group_record = 2, entry_channel_record = 3 };

// Bytes of a group record.
enum GroupByte : int { group_number = 0, group_count = 1, group_name = 2, group_ref_group = 12, group_ref_channel = 13 };

// Bytes of a channel record; the receive/transmit frequency pair starts at
// channel_rx_freq.
enum ChannelByte : int {
    channel_number = 0, channel_group = 1, channel_name = 2,
    channel_rx_freq = 12, channel_tx_freq = 16, channel_rx_step = 20, channel_tx_step = 21,
    channel_rx_tone = 22, channel_tx_tone = 24,
    channel_number_byte = 30, channel_six_state = 31, channel_flag_byte = 32, channel_sub_value = 33,
};

constexpr int kNameSize = 10;

// ---- frequencies and the test frequency table ------------------------------

constexpr int kFrequencySize = 4;

// A frequency pair: receive, transmit, and their step codes; the channel
// record holds one from its byte 12, the test table sixteen.
enum PairByte : int { pair_rx = 0, pair_tx = 4, pair_rx_step = 8, pair_tx_step = 9 };
constexpr int kPairSize = 10;

constexpr uint16_t kTestTable = 0x0140;
constexpr int kTestEntries = 16;
constexpr ImageRun kTestTableRun{kTestTable, kTestEntries * kPairSize};

// ---- common options and their sub-screens ---------------------------------

// The four timer words of the common options (items 16, 18, 19, 17).
constexpr ImageWord kCommonItem16{0x0010};
constexpr ImageWord kCommonItem18{0x0012};
constexpr ImageWord kCommonItem19{0x0014};
constexpr ImageWord kCommonItem17{0x0016};

// Bits of the common option word at 0x0080.
constexpr ImageBits kCommonItem2{0x0080, 0x02};   // bit 1
constexpr ImageBits kCommonItem21{0x0080, 0x10};  // bit 4
constexpr ImageBits kCommonWordBit9{0x0081, 0x02};
constexpr ImageBits kCommonWordBit10{0x0081, 0x04};

constexpr ImageBits kFourthSubScreenBits{0x0082, 0x1F};  // bits 0 to 4
constexpr ImageByte kFirstSubScreenRow3{0x008A};
constexpr ImageByte kCommonItem0{0x008D};
constexpr ImageWord kCommonItem6{0x008E};

// The option word at 0x0090.
constexpr ImageWord kOptionWord{0x0090};
constexpr ImageBits kKeypadNotInUse{0x0090, 0x40};  // bit 6
constexpr ImageBits kModeRow9{0x0091, 0x01};        // bit 8
constexpr ImageBits kOptionMode{0x0091, 0x0C};      // bits 10 and 11: the mode sub-screen's mode
constexpr uint8_t kOptionModeTwo = 2;

// The selection codes of the common options (items 13, 14, 15).
constexpr ImageRun kSelectionCodes{0x01EB, 3};
constexpr ImageByte kCommonItem13{0x01EB};
constexpr ImageByte kCommonItem14{0x01EC};
constexpr ImageByte kCommonItem15{0x01ED};

constexpr ImageByte kSecondSubScreenMode{0x01E9};
constexpr ImageByte kCommonItem23{0x01EA};

// Rows of the mode sub-screen.
constexpr ImageWord kModeRow1{0x01F0};
constexpr ImageWord kModeRow2{0x01F2};
constexpr ImageWord kModeRow3{0x01F4};
constexpr ImageWord kModeRow4{0x0250};
constexpr ImageWord kModeRow5{0x0252};
constexpr ImageByte kModeRow6{0x01E8};
constexpr ImageByte kModeRow7{0x01E6};

// ---- header options ---------------------------------------------------------

constexpr ImageWord kHeaderRow1{0x0021};
constexpr ImageWord kHeaderRow2{0x0023};
constexpr ImageWord kHeaderRow4{0x0025};
constexpr ImageWord kHeaderRow5{0x0027};
constexpr ImageByte kHeaderRow3{0x0029};
constexpr ImageByte kHeaderRow6{0x002A};

// The header's copies of tone set page 0 and their bits.
constexpr ImageByte kHeaderToneBits{0x002F};
constexpr ImageWord kHeaderToneANominal{0x0030};
constexpr ImageWord kHeaderToneAUpper{0x0032};
constexpr ImageWord kHeaderToneALower{0x0034};
constexpr ImageWord kHeaderToneBNominal{0x0036};
constexpr ImageWord kHeaderToneBUpper{0x0038};
constexpr ImageWord kHeaderToneBLower{0x003A};
constexpr ImageWord kHeaderToneTime{0x003C};

// ---- the list screen's group dialog and channel detail form ----------------

// Bit 0 of the option byte lets the group dialog change the group flag.
constexpr ImageBits kGroupFlagEnabled{kHeaderRow6.at, 0x01};
// The setting that gives field 15 of the detail form its two or three states.
constexpr ImageByte kDetailField15Setting = kSecondSubScreenMode;

// Bits of the channel flag byte and of the byte after it that only the
// detail form shows.
constexpr uint8_t kChannelFlagBit1 = 0x02;
constexpr uint8_t kChannelFlagBit3 = 0x08;  // field 16, cleared on a group's reference channel
constexpr uint8_t kChannelFlagBit4 = 0x10;  // the high bit of field 6
constexpr uint8_t kChannelFlagBit5 = 0x20;
constexpr uint8_t kChannelFlagBits67 = 0xC0;
constexpr uint8_t kSubValueBits23 = 0x0C;  // the low bits of field 6

// ---- model block -------------------------------------------------------------

// Yes/no answer of the model change, mirrored by the property bit.
constexpr ImageByte kAnswerByte{0x00A6};
constexpr ImageBits kPropertyBit{0x5800, 0x08};

// The model block: its code (recognised by its last 4 characters), the
// band type, the signalling option and the system type.
constexpr ImageRun kModelBlock{0x00A7, 8};
constexpr uint16_t kModelBlockSize = 8;
constexpr ImageRun kModelCode{0x00A7, 5};
constexpr ImageRun kModelCodeAndBand{0x00A7, 6};
constexpr uint16_t kModelCodeKey = 0x00A8;  // the 4 characters the model is recognised by
constexpr ImageBits kBandTypeBits{0x00AC, 0x0F};
constexpr ImageByte kBandByte{0x00AC};
constexpr ImageBits kSignallingBits{0x00AD, 0xE0};
constexpr ImageBits kSystemTypeBits{0x00AE, 0x0F};
constexpr ImageBits kSecondDigitsEmpty{0x00AE, 0x40};  // common options item 8
constexpr ImageBits kNoHBit{0x00AE, 0x80};  // clear: the "H" variant of QM-612 and QM-614

// Signalling option values (bits 5 to 7 of 0x00AD).
constexpr uint8_t kSignalOption1 = 0x3;
constexpr uint8_t kSignalOption2 = 0x6;
constexpr uint8_t kSignalNone = 0x7;

// System type values.
constexpr uint8_t kConventional = 1;
constexpr uint8_t kTrunked = 2;

// ---- version -----------------------------------------------------------------

constexpr ImageRun kVersionText{0x00BB, 5};  // "V3.01" or "V1.00"
constexpr ImageByte kVersionDigit{0x00BC};

// ---- DTMF --------------------------------------------------------------------

constexpr ImageRun kDtmfCode1{0x00C0, 7};
constexpr ImageRun kDtmfCode2{0x00C7, 7};
constexpr ImageWord kDtmfRow7{0x00F5};
constexpr ImageWord kDtmfRow13{0x00F7};
constexpr ImageWord kDtmfRow14{0x00F9};
constexpr ImageWord kDtmfRow15{0x00FB};
constexpr ImageByte kDtmfRow16Set{0x00FF};  // 0xFF while row 16 is not 0
constexpr ImageByte kDtmfRow16{0x01E7};

// ---- key functions -----------------------------------------------------------

constexpr ImageRun kKeyNumbers{0x0100, 16};  // byte n holds 0x20 + n
constexpr uint16_t kKeyFunctions = 0x0110;
constexpr int kKeyFunctionsSize = 11;
constexpr ImageRun kKeyFunctionsRest{0x011B, 9};
constexpr ImageByte kThreeWaySetting{0x0124};  // portables
constexpr ImageByte kKeyFunctionLast{0x0125};
constexpr uint16_t kKeypadList = 0x0130;
constexpr int kKeypadListSize = 16;
constexpr ImageByte kKeypadOption{0x0090};  // its bit 6 is kKeypadNotInUse

// ---- tones ------------------------------------------------------------------

constexpr uint16_t kToneList = 0x0700;  // two tone words first in each record
constexpr int kToneListRecords = 16;
constexpr int kToneListRecordSize = 16;

// Three tone set records of 32 bytes.
constexpr uint16_t kToneSets = 0x0800;
constexpr int kToneSetCount = 3;
constexpr int kToneSetSize = 32;
enum ToneSetByte : int { tone_set_byte18 = 18, tone_set_byte19 = 19, tone_set_byte20 = 20, tone_set_bits = 23 };

// ---- settings blocks ---------------------------------------------------------

// The blocks at 0x6000 and 0x6100 are settings of the radio; their bytes
// are named by their place in the block.
constexpr ImageWord kB6000Word3{0x6003};
constexpr ImageWord kB6000Word5{0x6005};
constexpr ImageWord kB6000Word7{0x6007};
constexpr ImageByte kB6000Byte9{0x6009};
constexpr ImageByte kB6000Byte14{0x600E};
constexpr ImageWord kB6000Word15{0x600F};
constexpr ImageWord kB6000Word17{0x6011};
constexpr ImageByte kB6000Byte19{0x6013};
constexpr ImageWord kB6000Word20{0x6014};
constexpr ImageWord kB6000Word22{0x6016};
constexpr ImageByte kB6000Byte24{0x6018};
constexpr ImageByte kB6000Byte27{0x601B};
constexpr ImageByte kB6000Byte32{0x6020};
constexpr ImageByte kB6000Byte33{0x6021};
constexpr ImageByte kB6000Byte67{0x6043};

constexpr ImageByte kB6100Byte1{0x6101};
constexpr ImageByte kB6100Byte2{0x6102};
constexpr ImageWord kB6100Word3{0x6103};
constexpr ImageWord kB6100Word5{0x6105};
constexpr ImageByte kB6100Byte7{0x6107};
constexpr ImageWord kB6100Word8{0x6108};
constexpr ImageByte kB6100Byte14{0x610E};
constexpr ImageByte kB6100Byte15{0x610F};

// ---- header options, DTMF, dial memory, tone list, two-line text, mode ------

// Bits of header byte 0x002D: header options rows 7 and 8, tone list rows 0
// and 1 (row 1 also gates DTMF rows 10 and 11).
constexpr ImageBits kHeaderRow7{0x002D, 0x10};
constexpr ImageBits kHeaderRow8{0x002D, 0x01};
constexpr ImageBits kToneListRow0{0x002D, 0x02};
constexpr ImageBits kToneListRow1{0x002D, 0x04};

constexpr ImageRun kDtmfCode3{0x00CE, 7};
constexpr ImageWord kDtmfOptions{0x00FD};  // bits named by the DTMF rows that edit them

// The dial memory: 32 records of 32 bytes.
constexpr uint16_t kDialMemory = 0x5000;
constexpr int kDialEntries = 32;
constexpr int kDialRecordSize = 32;
enum DialByte : int { dial_used = 0, dial_count = 1, dial_name = 2, dial_number = 16 };
constexpr int kDialNumberBytes = 8;

// Tone set record words, in 0.1 Hz.
enum ToneSetWord : int {
    tone_set_a_lower = 0, tone_set_a_upper = 2, tone_set_b_lower = 4, tone_set_b_upper = 6,
    tone_set_c_lower = 8, tone_set_c_upper = 10, tone_set_a = 12, tone_set_b = 14, tone_set_c = 16,
    tone_set_time = 21,
};

// Tone list record bytes.
enum ToneListByte : int { tone_list_a = 0, tone_list_b = 2, tone_list_name = 4 };

constexpr ImageRun kTwoLineText{0x0200, 64};

// Rows of the mode sub-screen beyond the first seven. Row 10's name lies
// inside the test frequency table (entries 6 and 7), where the radio reads it.
constexpr ImageBits kModeRow8{0x0091, 0x20};   // word 0x0090 bit 13
constexpr ImageBits kModeRow11{0x0091, 0x02};  // word 0x0090 bit 9
constexpr ImageRun kModeRow10{0x0176, 10};
constexpr ImageRun kModeRow13{0x0240, 16};
constexpr ImageByte kModeRow14{0x6040};
constexpr ImageWord kModeRow15{0x6041};

// ---- common options, key assignment and the option sub-screens -------------

// The common option word at 0x0080 (items 3, 5, 4, 11 and the second
// sub-screen's row 4; items 2 and 21 are named above).
constexpr ImageBits kCommonItem3{0x0080, 0x01};   // bit 0
constexpr ImageBits kCommonItem5{0x0080, 0x04};   // bit 2
constexpr ImageBits kCommonItem4{0x0080, 0x08};   // bit 3
constexpr ImageBits kCommonItem11{0x0080, 0x20};  // bit 5
constexpr ImageBits kSecondSubScreenRow4{0x0080, 0x40};  // bit 6

constexpr ImageBits kFirstSubScreenRow0{0x0084, 0x01};
constexpr ImageBits kFirstSubScreenRow1{0x0084, 0x02};
constexpr ImageBits kFirstSubScreenRow2{0x0084, 0x04};
constexpr ImageByte kFirstSubScreenRow4{0x008B};

// The fourth sub-screen's bits of 0x0082, one per row.
constexpr ImageBits kFourthSubScreenRow0{0x0082, 0x01};
constexpr ImageBits kFourthSubScreenRow1{0x0082, 0x02};
constexpr ImageBits kFourthSubScreenRow2{0x0082, 0x04};
constexpr ImageBits kFourthSubScreenRow3{0x0082, 0x08};
constexpr ImageBits kFourthSubScreenRow4{0x0082, 0x10};

constexpr ImageByte kCommonItem1{0x008C};

// The third sub-screen's bits of 0x0090; its row 4 (bit 5) offers item 6.
constexpr ImageBits kThirdSubScreenRow0{0x0090, 0x01};
constexpr ImageBits kThirdSubScreenRow2{0x0090, 0x02};
constexpr ImageBits kThirdSubScreenRow1{0x0090, 0x08};
constexpr ImageBits kThirdSubScreenRow3{0x0090, 0x10};
constexpr ImageBits kThirdSubScreenRow4{0x0090, 0x20};
constexpr ImageBits kFifthSubScreenRow0{0x0091, 0x10};  // bit 12 of the word at 0x0090

constexpr ImageRun kCommonItem9{0x0094, 12};
constexpr ImageRun kCommonItem7{0x00AF, 6};
constexpr ImageRun kCommonItem8{0x00B5, 6};

constexpr ImageRun kSecondSubScreenRow2{0x00D5, 16};
constexpr ImageRun kSecondSubScreenRow3{0x00E5, 16};
constexpr ImageBits kCommonItem10{0x00FE, 0x01};
constexpr ImageBits kSecondSubScreenRow1{0x00FE, 0x06};  // bits 9 and 10 of the word at 0x00FD

constexpr ImageByte kCommonItem20{0x001F};
constexpr ImageBits kCommonItem12{0x002D, 0x08};  // bit 3
constexpr ImageBits kCommonItem22{0x002D, 0x20};  // bit 5

// Bits 11 and 14 of the settings word at 0x6020.
constexpr ImageBits kFifthSubScreenRow1{0x6021, 0x08};
constexpr ImageBits kFifthSubScreenRow2{0x6021, 0x40};

// The two-key screen's slots of the key-function list.
constexpr ImageByte kTwoKeySlot0{0x0117};
constexpr ImageByte kTwoKeySlot1{0x0118};
constexpr int kKeypadKeys = 12;
constexpr int kKeypadStarIndex = 14;  // the * key; # follows it

}  // namespace vrd
