// The numbers of the language texts that more than one module shows,
// named once. A text that only one screen shows keeps its number beside
// that screen.
#pragma once

namespace vrd {

constexpr int kMsgPortable = 1;
constexpr int kMsgMobile = 2;
constexpr int kMsgYes = 32;
constexpr int kMsgNo = 33;
constexpr int kMsgWarning = 82;            // title of the warning boxes
constexpr int kMsgDataChanges = 83;        // the question before data is replaced
constexpr int kMsgLeftAnswer = 84;         // the two answers of a question box
constexpr int kMsgRightAnswer = 85;
constexpr int kMsgError = 88;
constexpr int kMsgPathNotFound = 89;
constexpr int kMsgFileNotFound = 90;
constexpr int kMsgDiskError = 91;          // any critical error but the next
constexpr int kMsgNotDataFile = 95;
constexpr int kMsgFileExists = 98;
constexpr int kMsgWriteProtected = 99;
constexpr int kMsgDecode = 240;            // a received tone, a tone list's tone A
constexpr int kMsgEncode = 241;            // a transmitted tone, a tone list's tone B
constexpr int kMsgOldVersion = 512;         // first of the lines on opening an earlier version's file
constexpr int kMsgNoHelpOrLanguage = 654;  // a help or language file is missing
constexpr int kMsgSpaceInText = 655;       // a typed text holds a space
constexpr int kMsgOff = 665;               // a number at 0, or a setting not in use
constexpr int kMsgNone = 669;              // no code chosen
constexpr int kMsgPressKey = 722;
constexpr int kMsgNoReceive = 725;         // a transmit frequency without a receive one
constexpr int kMsgNoTransmit = 726;
constexpr int kMsgUndone = 757;            // the legend line after an undo, before what it undid
constexpr int kMsgRedone = 758;
constexpr int kMsgUnsavedChanges = 759;    // the quit question's line while changes are unsaved
constexpr int kMsgDamagedTables = 770;     // first of the lines on opening damaged tables

}  // namespace vrd
