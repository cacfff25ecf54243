/*
 * Feeds terminal byte strings to the key decoder and compares the events it returns with an
 * expected line of text. The table tests go through decode(), which makes a new decoder for each
 * row, so nothing pending or held carries over. Tests of split reads and query answers keep one
 * KeyDecoder across feeds, because they check the state left between reads. The Esc timeout is a
 * plain call, so no test waits for a clock.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vrd::plat;

namespace {

// Events written as "f02" (new shift flags), "f00/E" (the flags with the
// letter of Alt with a letter) and "k5400" (a key word).
std::string show(const std::vector<KeyEvent>& events) {
    std::string s;
    char buf[8];
    for (const KeyEvent& e : events) {
        if (!s.empty()) s += ' ';
        if (e.kind == KeyEvent::flags && e.word)
            std::snprintf(buf, sizeof buf, "f%02X/%c", e.shift, char(e.word));
        else if (e.kind == KeyEvent::flags)
            std::snprintf(buf, sizeof buf, "f%02X", e.shift);
        else
            std::snprintf(buf, sizeof buf, "k%04X", e.word);
        s += buf;
    }
    return s;
}

struct Case {
    const char* what;
    std::string bytes;
    const char* events;
};

// The timeout settles what the feed had to leave open: for a lone ESC the feed returns nothing,
// and the timeout then adds k011B. Its events go after those of the feed.
std::string decode(KeyMode mode, const std::string& bytes, bool timeout = true) {
    KeyDecoder d;
    d.mode = mode;
    std::vector<KeyEvent> events = key_decoder_feed(d, bytes);
    if (timeout) {
        std::vector<KeyEvent> more = key_decoder_timeout(d);
        events.insert(events.end(), more.begin(), more.end());
    }
    return show(events);
}

}  // namespace

// Bytes as tmux 3.3 (and xterm, the Linux console) send them.
TEST(KeyDecoder, LegacyTerminals) {
    // The modifier number is one more than a sum of Shift 1, Alt 2 and Ctrl 4: in ESC [1;5A, 5 - 1
    // = 4 is Ctrl, shown as f04. These bytes carry no release, so the flags return to f00 right
    // after the key. Literals such as "\x1b" "a" are in two parts because a hex escape takes in
    // every hex digit after it.
    const Case cases[] = {
        {"F1 (SS3)", "\x1bOP", "k3B00"},
        {"F2", "\x1bOQ", "k3C00"},
        {"F5", "\x1b[15~", "k3F00"},
        {"F10", "\x1b[21~", "k4400"},
        {"F12", "\x1b[24~", "k8600"},
        {"F1 on the Linux console", "\x1b[[A", "k3B00"},
        {"Shift-F1", "\x1b[1;2P", "f02 k5400 f00"},
        {"Shift-F3, not a position report", "\x1b[1;2R", "f02 k5600 f00"},
        {"Ctrl-F3", "\x1b[1;5R", "f04 k6000 f00"},
        {"Alt-F1", "\x1b[1;3P", "f08 k6800 f00"},
        {"Shift-F10", "\x1b[21;2~", "f02 k5D00 f00"},
        {"Up", "\x1b[A", "k48E0"},
        {"Up in application mode", "\x1bOA", "k48E0"},
        {"Ctrl-Up", "\x1b[1;5A", "f04 k8DE0 f00"},
        {"Home (tmux)", "\x1b[1~", "k47E0"},
        {"Home (xterm)", "\x1b[H", "k47E0"},
        {"End", "\x1b[4~", "k4FE0"},
        {"Ctrl-Del", "\x1b[3;5~", "f04 k93E0 f00"},
        {"Shift-Tab", "\x1b[Z", "f02 k0F00 f00"},
        {"Tab, Enter, Backspace", "\t\r\x7f", "k0F09 k1C0D k0E08"},
        {"keypad Enter (tmux sends LF)", "\n", "kE00D"},
        {"Ctrl-R", "\x12", "f04 k1312 f00"},
        {"Ctrl-W", "\x17", "f04 k1117 f00"},
        {"Ctrl-Space", std::string(1, '\0'), "f04 k0300 f00"},
        {"text", "aB8", "k1E61 k3042 k0938"},
        {"UTF-8 text in CP437", "\xc3\xa9\xe2\x94\x82", "k0082 k00B3"},
        {"Alt-a: Alt tapped alone, with its letter", "\x1b" "a", "f08 f00/A"},
        {"Alt-Shift-f: Alt tapped alone", "\x1b" "F", "f08 f00/F"},
        {"Alt-1", "\x1b" "1", "f08 k7800 f00"},
        {"Alt-Enter", "\x1b\r", "f08 k1C00 f00"},
        {"Alt-Backspace, undo (DEL, and BS where Backspace sends it)", "\x1b\x7f\x1b\x08", "f08 k0E00 f00 f08 k0E00 f00"},
        {"Alt-=, redo", "\x1b=", "f08 k8300 f00"},
        {"Esc alone, after the timeout", "\x1b", "k011B"},
        {"Esc twice", "\x1b\x1b", "k011B k011B"},
        {"Esc then a character no Alt key has", "\x1b\xc3\xa9", "k011B k0082"},
        {"an unfinished CSI at the timeout", "\x1b[1;", ""},
        {"a cursor position report", "\x1b[12;40R", ""},
        {"an unknown function key", "\x1b[99~", ""},
        {"bytes that are not UTF-8", "\xff\xc3(", "k0A28"},
        {"a sequence broken by ESC", "\x1b[1\x1b[A", "k48E0"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(KeyMode::legacy, c.bytes), c.events) << c.what;
}

// Legacy terminals cannot report Shift held: Shift-F12 puts it down until
// the next key, which comes as with Shift held, and Shift then goes up.
TEST(KeyDecoder, ShiftF12HoldsShiftForTheNextKey) {
    // The held Shift joins the modifiers of the next key: for Ctrl-F1, 02 + 04 gives f06, and one
    // f00 lifts both. The word stays that of Ctrl-F1, 5E00. Before an Alt letter Shift goes up
    // first. In the Esc row the key comes only from the timeout, and Shift must go up after it
    // too.
    const Case cases[] = {
        {"Shift-F12 alone", "\x1b[24;2~", "f02"},
        {"then F2: Shift-F2", "\x1b[24;2~\x1bOQ", "f02 k5500 f00"},
        {"then Tab: Shift-Tab", "\x1b[24;2~\t", "f02 k0F00 f00"},
        {"then Space, with Shift down", "\x1b[24;2~ ", "f02 k3920 f00"},
        {"then text, as typed", "\x1b[24;2~a", "f02 k1E61 f00"},
        {"then Ctrl-F1", "\x1b[24;2~\x1b[1;5P", "f02 f06 k5E00 f00"},
        {"twice: Shift up again", "\x1b[24;2~\x1b[24;2~\x1bOQ", "f02 f00 k3C00"},
        {"then Alt-letter: the menu, Shift up", "\x1b[24;2~\x1bm", "f02 f00 f08 f00/M"},
        {"then Esc after the timeout", "\x1b[24;2~\x1b", "f02 k011B f00"},
        {"only after it", "\x1bOQ\x1b[24;2~", "k3C00 f02"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(KeyMode::legacy, c.bytes), c.events) << c.what;
    // Kitty reports Shift itself: there Shift-F12 is only that key.
    EXPECT_EQ(decode(KeyMode::kitty, "\x1b[57441u\x1b[24;2~\x1b[57441;2:3u"), "f02 k8800 f00");
}

// Bytes kitty 0.26.5 sends with flags 11 pushed.
TEST(KeyDecoder, KittyProtocol) {
    // Fields are code;modifiers:event;text, where event 2 is a repeat and 3 a release. Modifiers
    // again count from 1: 129 - 1 = 128 is NumLock, 65 - 1 = 64 is CapsLock. No f00 follows a key
    // by itself, so a row without a release ends with the flags still down. With both Shift keys
    // 01 + 02 gives f03, and the first release leaves f02. The release of a modifier still lists
    // it among the modifiers, so that field alone can't give the new flags.
    const Case cases[] = {
        {"Alt pressed and released alone", "\x1b[57443;3u\x1b[57443;3:3u", "f08 f00"},
        {"Shift-F2 with Shift held around it", "\x1b[57441u\x1b[1;2Q\x1b[1;2:3Q\x1b[57441;2:3u",
         "f02 k5500 f00"},
        {"F2", "\x1b[Q", "k3C00"},
        {"F3", "\x1b[13~", "k3D00"},
        {"Ctrl-R with Ctrl held", "\x1b[57442u\x1b[114;5u\x1b[114;5:3u\x1b[57442;5:3u", "f04 k1312 f00"},
        {"Ctrl-R alone corrects the flags", "\x1b[114;5u", "f04 k1312"},
        {"a missed release is corrected", "\x1b[57442u\x1b[97u", "f04 f00 k1E61"},
        {"both Shift keys", "\x1b[57447u\x1b[57441;2u\x1b[57447;2:3u\x1b[57441;2:3u", "f01 f03 f02 f00"},
        {"keypad 8 with NumLock", "\x1b[57407;129u", "k4838"},
        {"keypad 8 without NumLock", "\x1b[57407u\x1b[57419u", "k4800 k4800"},
        {"keypad Enter", "\x1b[57414;129u", "kE00D"},
        {"keypad . with NumLock", "\x1b[57409;129u", "k532E"},
        {"a repeat gives the key again", "\x1b[97u\x1b[97;1:2u\x1b[97;1:3u", "k1E61 k1E61"},
        {"Shift-a", "\x1b[57441u\x1b[97;2u", "f02 k1E41"},
        {"CapsLock", "\x1b[97;65u", "k1E41"},
        {"reported text", "\x1b[50;2;64u", "f02 k0340"},
        {"Shift-Tab", "\x1b[9;2u", "f02 k0F00"},
        {"Esc, Enter, Backspace", "\x1b[27u\x1b[13u\x1b[127u", "k011B k1C0D k0E08"},
        {"Alt-x gives its key word", "\x1b[57443;3u\x1b[120;3u", "f08 k2D00"},
        {"Alt-Backspace, undo", "\x1b[57443;3u\x1b[127;3u\x1b[127;3:3u\x1b[57443;3:3u", "f08 k0E00 f00"},
        {"Alt-=, redo", "\x1b[57443;3u\x1b[61;3u\x1b[61;3:3u\x1b[57443;3:3u", "f08 k8300 f00"},
        {"raw text leaves the flags alone", "\x1b[57442u" "a", "f04 k1E61"},
        {"a key without a PC word", "\x1b[57376u", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(KeyMode::kitty, c.bytes), c.events) << c.what;
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    // One decoder takes all the reads and no timeout is called between them, so a lone ESC stays
    // undecided instead of becoming the Esc key.
    KeyDecoder d;
    EXPECT_EQ(show(key_decoder_feed(d, "\x1b")), "");
    EXPECT_EQ(show(key_decoder_feed(d, "[1;")), "");
    // This read ends Ctrl-F3 and begins a three-byte character, whose last byte, 82, comes with
    // the next read and completes B3 in CP437.
    EXPECT_EQ(show(key_decoder_feed(d, "5R\xe2\x94")), "f04 k6000 f00");
    EXPECT_EQ(show(key_decoder_feed(d, "\x82")), "k00B3");
    EXPECT_TRUE(d.pending.empty());
    // A sequence that never ends is given up, and what follows is read.
    EXPECT_EQ(show(key_decoder_feed(d, "\x1b[" + std::string(100, '1'))), "");
    // The letter a is itself a valid final byte of a CSI sequence. A decoder still collecting
    // digits would swallow it, so k1E61 shows that the sequence was dropped before this read.
    EXPECT_EQ(show(key_decoder_feed(d, "a")), "k1E61");
    EXPECT_EQ(show(key_decoder_feed(d, "\x1bO" + std::string(100, '1'))), "");
    EXPECT_EQ(show(key_decoder_feed(d, "a")), "k1E61");
    EXPECT_TRUE(d.pending.empty());
}

// Bytes no terminal sends for a key: they give no key, or the keys of the
// valid bytes among them, and never hold up what follows.
TEST(KeyDecoder, HostileBytes) {
    // Several rows end with a plain a to show that just the bad bytes were consumed: in ESC [1 A
    // the A ends the sequence and is not text, so only k1E61 comes out. F4 90 80 80 would be
    // 110000 hex, one past the last code point 10FFFF, and 1114112 is the same number in decimal.
    const Case cases[] = {
        {"NUL inside text", std::string("a\0b", 3), "k1E61 f04 k0300 f00 k3062"},
        {"a lone continuation byte", "\x82" "a", "k1E61"},
        {"a UTF-8 sequence cut short", "\xe2\x94" "a", "k1E61"},
        {"an overlong encoding of 'A'", "\xe0\x81\x81", ""},
        {"an overlong four-byte encoding of '/'", "\xf0\x80\x80\xaf", ""},
        {"a surrogate", "\xed\xa0\x80", ""},
        {"past the last code point", "\xf4\x90\x80\x80", ""},
        {"an 8-bit CSI", "\x9b" "A", "k1E41"},
        {"parameters past any number", "\x1b[99999999999999999999;5A" "a", "k1E61"},
        {"more parameters than a key has", "\x1b[1;1;1;1;1;1;1;1;1u" "a", "k1E61"},
        {"a kitty code past the last code point", "\x1b[1114112u\x1b[97;1;1114112u", ""},
        {"intermediate bytes", "\x1b[1 A" "a", "k1E61"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(KeyMode::legacy, c.bytes), c.events) << c.what;
}

// The answers to the start-up query type nothing, in whatever order they
// come and however they are split; ESC P begins a version answer only
// while one is due, and then only with ">|" after it.
TEST(KeyDecoder, StartUpQueryAnswersInAnyOrder) {
    struct Answers {
        const char* what;
        // Each string is fed as a read of its own, so a row can cut an answer anywhere, even
        // between the ESC and the backslash that end it.
        std::vector<std::string> reads;
        // The flags answer, ESC [?0u, is enough for kitty even without a version. The tmux row has
        // a version answer too, but must set neither.
        bool kitty, xterm;
    } const cases[] = {
        {"xterm: version, attributes", {"\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, false, true},
        {"the version after the attributes", {"\x1b[?64;1;2c\x1bP>|XTerm(379)\x1b\\"}, false, true},
        {"the version in a later read", {"\x1b[?64;1;2c", "\x1bP>|XTe", "rm(379)\x1b", "\\"}, false, true},
        {"kitty: flags, version, attributes", {"\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c"}, true, false},
        {"the flags after the attributes", {"\x1b[?62;c\x1b[?0u"}, true, false},
        {"tmux names itself", {"\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c"}, false, false},
        {"no version answer", {"\x1b[?1;2c"}, false, false},
    };
    for (const Answers& c : cases) {
        KeyDecoder d;
        // Must be set before the first feed: without it ESC P is read as Alt-Shift-P and the rest
        // of the version answer is typed as text.
        d.version_due = true;
        std::string typed;
        for (const std::string& r : c.reads) typed += show(key_decoder_feed(d, r));
        EXPECT_EQ(typed, "") << c.what;
        EXPECT_TRUE(d.pending.empty()) << c.what;
        EXPECT_TRUE(d.attributes_reply) << c.what;
        EXPECT_EQ(d.kitty_reply, c.kitty) << c.what;
        EXPECT_EQ(d.xterm_reply, c.xterm) << c.what;
        EXPECT_EQ(repeats_any_glyph(d), c.kitty || c.xterm) << c.what;
    }

    struct AltP {
        const char* what;
        // While an answer is due, ESC P with nothing after it stays open until the timeout; a next
        // byte other than > rules the answer out, and both keys come.
        bool due;
        std::string bytes;
        const char* events;
    } const keys[] = {
        {"Alt-Shift-P with no answer due", false, "\x1bP", "f08 f00/P"},
        {"Alt-Shift-P while one is due, after the Esc timeout", true, "\x1bP", "f08 f00/P"},
        {"Alt-Shift-P, then a key", true, "\x1bPa", "f08 f00/P k1E61"},
        {"a version answer when none is due", false, "\x1bP>|", "f08 f00/P k343E k2B7C"},
    };
    for (const AltP& k : keys) {
        KeyDecoder d;
        d.version_due = k.due;
        std::vector<KeyEvent> events = key_decoder_feed(d, k.bytes);
        std::vector<KeyEvent> more = key_decoder_timeout(d);
        events.insert(events.end(), more.begin(), more.end());
        EXPECT_EQ(show(events), k.events) << k.what;
    }
    // Once the answer has come, ESC P is Alt-Shift-P at once.
    KeyDecoder answered;
    answered.version_due = true;
    key_decoder_feed(answered, "\x1bP>|XTerm(379)\x1b\\");
    EXPECT_FALSE(answered.version_due);
    // No timeout follows here, so the feed itself has to return the key.
    EXPECT_EQ(show(key_decoder_feed(answered, "\x1bP")), "f08 f00/P");
}
