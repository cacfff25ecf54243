#include "platform/key_decoder.h"

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>

namespace vrd::plat {
namespace {

constexpr char kEsc = '\x1b';

// Modifier bits as terminals send them (the parameter minus one).
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModCapsLock = 64, kModNumLock = 128;

// Modifier keys held, left and right apart (kitty mode).
constexpr uint8_t kHeldLeftShift = 1, kHeldRightShift = 2, kHeldLeftCtrl = 4, kHeldRightCtrl = 8,
                  kHeldLeftAlt = 16, kHeldRightAlt = 32;

struct ModifierKey {
    int code;
    uint8_t held;
};
constexpr ModifierKey kModifierKeys[] = {
    {57441, kHeldLeftShift}, {57442, kHeldLeftCtrl},  {57443, kHeldLeftAlt},
    {57447, kHeldRightShift}, {57448, kHeldRightCtrl}, {57449, kHeldRightAlt},
};

struct Numbered {
    int n;
    const char* key;  // a row of the BIOS key table
};

// CSI n ~ (VT220 and xterm; 7 and 8 are rxvt's Home and End).
constexpr Numbered kTildeKeys[] = {
    {1, "Home"}, {2, "Ins"},  {3, "Del"},  {4, "End"},  {5, "PgUp"}, {6, "PgDn"}, {7, "Home"},
    {8, "End"},  {11, "F1"},  {12, "F2"},  {13, "F3"},  {14, "F4"},  {15, "F5"},  {17, "F6"},
    {18, "F7"},  {19, "F8"},  {20, "F9"},  {21, "F10"}, {23, "F11"}, {24, "F12"},
};

// Kitty's codes for keys that are not text.
constexpr Numbered kKittyKeys[] = {
    {27, "Esc"},    {13, "Enter"},  {9, "Tab"},      {127, "Bksp"},       {32, "Space"},
    {57410, "KP/"}, {57411, "KP*"}, {57412, "KP-"}, {57413, "KP+"}, {57414, "KPEnter"}, {57415, "="},
};

struct Final {
    char c;
    const char* key;
    int mods;  // modifiers the sequence implies
};

// CSI [1;m] X. A modified F3 (CSI 1;m R) looks like a cursor position
// report, but the back-end never asks for one.
constexpr Final kCsiFinals[] = {
    {'A', "Up", 0},   {'B', "Down", 0}, {'C', "Right", 0}, {'D', "Left", 0}, {'H', "Home", 0},
    {'F', "End", 0},  {'P', "F1", 0},   {'Q', "F2", 0},    {'R', "F3", 0},   {'S', "F4", 0},
    {'Z', "Tab", kModShift},
};

// SS3 X: cursor and function keys in application mode, the keypad in
// application keypad mode.
constexpr Final kSs3Finals[] = {
    {'A', "Up", 0},    {'B', "Down", 0}, {'C', "Right", 0}, {'D', "Left", 0}, {'H', "Home", 0},
    {'F', "End", 0},   {'P', "F1", 0},   {'Q', "F2", 0},    {'R', "F3", 0},   {'S', "F4", 0},
    {'M', "KPEnter", 0}, {'j', "KP*", 0}, {'k', "KP+", 0},  {'m', "KP-", 0},  {'n', "KP.", 0},
    {'o', "KP/", 0},   {'p', "KP0", 0},  {'q', "KP1", 0},   {'r', "KP2", 0},  {'s', "KP3", 0},
    {'t', "KP4", 0},   {'u', "KP5", 0},  {'v', "KP6", 0},   {'w', "KP7", 0},  {'x', "KP8", 0},
    {'y', "KP9", 0},
};

// CSI [ X: the Linux console's F1 to F5.
constexpr Final kLinuxFinals[] = {
    {'A', "F1", 0}, {'B', "F2", 0}, {'C', "F3", 0}, {'D', "F4", 0}, {'E', "F5", 0},
};

// Kitty's keypad keys: the digit with NumLock, else the cursor key of the
// same place, which the PC's keypad reports without a character.
struct KeypadKey {
    int code;
    const char* digit;
    const char* nav;  // nullptr for the middle key
};
constexpr KeypadKey kKeypad[] = {
    {57399, "KP0", "Ins"},   {57400, "KP1", "End"},  {57401, "KP2", "Down"}, {57402, "KP3", "PgDn"},
    {57403, "KP4", "Left"},  {57404, "KP5", nullptr}, {57405, "KP6", "Right"}, {57406, "KP7", "Home"},
    {57407, "KP8", "Up"},    {57408, "KP9", "PgUp"}, {57409, "KP.", "Del"},  {57417, nullptr, "Left"},
    {57418, nullptr, "Right"}, {57419, nullptr, "Up"}, {57420, nullptr, "Down"}, {57421, nullptr, "PgUp"},
    {57422, nullptr, "PgDn"}, {57423, nullptr, "Home"}, {57424, nullptr, "End"}, {57425, nullptr, "Ins"},
    {57426, nullptr, "Del"}, {57427, nullptr, nullptr},
};
constexpr uint16_t kKeypadMiddle = 0x4C00, kKeypadMiddleCtrl = 0x8F00;

// Control characters that are keys of their own; the others are Ctrl with
// a letter. LF comes from the keypad's Enter in tmux.
struct ControlKey {
    uint8_t byte;
    const char* key;
    bool ctrl;
};
constexpr ControlKey kControlKeys[] = {
    {0x00, "2", true},  {0x08, "Bksp", false}, {0x09, "Tab", false}, {0x0A, "KPEnter", false},
    {0x0D, "Enter", false}, {0x1C, "\\", true}, {0x1D, "]", true},   {0x1E, "6", true},
    {0x1F, "-", true},  {0x7F, "Bksp", false},
};

// Alt with these (ESC and the byte) has a key word of its own.
constexpr ControlKey kAltControlKeys[] = {
    {0x0D, "Enter", false}, {0x09, "Tab", false}, {0x7F, "Bksp", false}, {0x08, "Bksp", false},
};

uint16_t word_of(const char* name, Modifier m) {
    const BiosKey* row = name ? bios_key_by_name(name) : nullptr;
    return row ? bios_key_word(*row, m) : 0;
}

Modifier modifier_of(int mods) {
    if (mods & kModAlt) return mod_alt;
    if (mods & kModCtrl) return mod_ctrl;
    if (mods & kModShift) return mod_shift;
    return mod_none;
}

uint8_t flags_of_held(uint8_t held) {
    uint8_t f = 0;
    if (held & kHeldRightShift) f |= kRightShift;
    if (held & kHeldLeftShift) f |= kLeftShift;
    if (held & (kHeldLeftCtrl | kHeldRightCtrl)) f |= kCtrl;
    if (held & (kHeldLeftAlt | kHeldRightAlt)) f |= kAlt;
    return f;
}

uint8_t flags_of_mods(int mods) {
    return uint8_t((mods & kModShift ? kLeftShift : 0) | (mods & kModCtrl ? kCtrl : 0) |
                   (mods & kModAlt ? kAlt : 0));
}

struct Out {
    KeyDecoder& d;
    std::vector<KeyEvent>& events;

    // letter: the letter of Alt with a letter, on the change that ends its
    // stand-in for Alt tapped alone.
    void flags(uint8_t f, uint16_t letter = 0) {
        if (f == d.shift) return;
        events.push_back(KeyEvent{KeyEvent::flags, f, letter});
        d.shift = f;
    }
    void key(uint16_t word) {
        if (word) events.push_back(KeyEvent{KeyEvent::key, 0, word});
    }
};

// The modifier field of a kitty event says which modifiers are held; it
// corrects the flags should a press or release of a modifier key have been
// missed (focus changes).
void sync_held(Out& o, int mods) {
    struct Pair {
        int mod;
        uint8_t both, left;
    } pairs[] = {
        {kModShift, kHeldLeftShift | kHeldRightShift, kHeldLeftShift},
        {kModCtrl, kHeldLeftCtrl | kHeldRightCtrl, kHeldLeftCtrl},
        {kModAlt, kHeldLeftAlt | kHeldRightAlt, kHeldLeftAlt},
    };
    for (const Pair& p : pairs) {
        if (!(mods & p.mod))
            o.d.held &= uint8_t(~p.both);
        else if (!(o.d.held & p.both))
            o.d.held |= p.left;
    }
    o.flags(flags_of_held(o.d.held));
}

// A key with the modifiers it came with. In kitty mode the flags already
// follow the modifier keys; in legacy mode they go down around the key,
// as the PC reports a modified key. Raw bytes (text, control characters)
// carry no modifier field in kitty mode, so they leave the flags alone.
void deliver(Out& o, uint16_t word, int mods, bool from_sequence) {
    if (o.d.mode == KeyMode::kitty) {
        if (from_sequence) sync_held(o, mods);
        o.key(word);
        return;
    }
    if (!word) return;
    uint8_t base = o.d.shift, f = flags_of_mods(mods);
    if (o.d.sticky_shift) {
        base &= uint8_t(~kLeftShift);
        o.d.sticky_shift = false;
    }
    if (f) o.flags(uint8_t(o.d.shift | f));
    o.key(word);
    o.flags(base);
}

// Legacy Shift-F12: Shift goes down and stays down for the next key; a
// second Shift-F12 lets it go.
bool sticky_shift_key(Out& o, const char* key, int mods) {
    if (o.d.mode != KeyMode::legacy || mods != kModShift || std::string_view(key) != "F12") return false;
    o.d.sticky_shift = !o.d.sticky_shift;
    o.flags(o.d.sticky_shift ? uint8_t(o.d.shift | kLeftShift) : uint8_t(o.d.shift & ~kLeftShift));
    return true;
}

void named(Out& o, const char* key, int mods, int event) {
    if (event == 3) {  // a release
        if (o.d.mode == KeyMode::kitty) sync_held(o, mods);
        return;
    }
    if (sticky_shift_key(o, key, mods)) return;
    if (o.d.sticky_shift) mods |= kModShift;
    deliver(o, word_of(key, modifier_of(mods)), mods, true);
}

uint16_t keypad_word(const KeypadKey& k, int mods) {
    if (k.digit && (mods & kModNumLock) && !(mods & (kModShift | kModCtrl | kModAlt)))
        return word_of(k.digit, mod_none);
    if (mods & kModAlt) return 0;
    if (!k.nav) return mods & kModCtrl ? kKeypadMiddleCtrl : kKeypadMiddle;
    return uint16_t(word_of(k.nav, mods & kModCtrl ? mod_ctrl : mod_none) & 0xFF00);
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The key word of a text key: its row of the key table with the
// modifiers, CapsLock turning letters to capitals; the text the terminal
// reports, when it does, for keys without Ctrl or Alt.
uint16_t text_word(int code, int mods, int text) {
    if (text > 0 && !(mods & (kModCtrl | kModAlt))) {
        int c = unicode_to_cp437(char32_t(text));
        return c > 0 ? bios_key_for_char(uint8_t(c)) : 0;
    }
    if (code > 0x20 && code < 0x7F) {
        char name[2] = {char(code >= 'a' && code <= 'z' ? code - 32 : code), 0};
        Modifier m = modifier_of(mods);
        if (is_letter(code) && (mods & kModCapsLock) && (m == mod_none || m == mod_shift))
            m = m == mod_none ? mod_shift : mod_none;
        return word_of(name, m);
    }
    if (mods & (kModCtrl | kModAlt)) return 0;
    int c = unicode_to_cp437(char32_t(code));
    return c > 0x7F ? bios_key_for_char(uint8_t(c)) : 0;
}

void kitty_key(Out& o, int code, int mods, int event, int text) {
    for (const ModifierKey& m : kModifierKeys) {
        if (m.code != code) continue;
        if (event == 3)
            o.d.held &= uint8_t(~m.held);
        else
            o.d.held |= m.held;
        o.flags(flags_of_held(o.d.held));
        return;
    }
    if (event == 3) {
        if (o.d.mode == KeyMode::kitty) sync_held(o, mods);
        return;
    }
    for (const KeypadKey& k : kKeypad)
        if (k.code == code) return deliver(o, keypad_word(k, mods), mods, true);
    for (const Numbered& k : kKittyKeys)
        if (k.n == code) return deliver(o, word_of(k.key, modifier_of(mods)), mods, true);
    deliver(o, text_word(code, mods, text), mods, true);
}

// Up to four parameters of up to four parts (kitty separates parts by
// ':'), -1 where absent.
struct Params {
    int v[4][4];
    int get(int i, int j, int fallback) const { return v[i][j] < 0 ? fallback : v[i][j]; }
};

Params parse_params(std::string_view s) {
    Params p;
    for (auto& row : p.v)
        for (int& x : row) x = -1;
    int i = 0, j = 0;
    for (char c : s) {
        if (c == ';') {
            ++i, j = 0;
        } else if (c == ':') {
            ++j;
        } else if (c >= '0' && c <= '9' && i < 4 && j < 4) {
            int& x = p.v[i][j];
            x = x < 0 ? c - '0' : x < 10000000 ? x * 10 + (c - '0') : x;
        }
    }
    return p;
}

template <class Row, size_t N>
const Row* by_final(const Row (&table)[N], char c) {
    for (const Row& r : table)
        if (r.c == c) return &r;
    return nullptr;
}

void csi(Out& o, std::string_view body, char final) {
    char prefix = body.empty() ? 0 : body[0];
    if (prefix == '?') {  // answers to the start-up query
        if (final == 'u') o.d.kitty_reply = true;
        if (final == 'c') o.d.attributes_reply = true;
        return;
    }
    if (prefix == '<' || prefix == '=' || prefix == '>') return;
    for (char c : body)
        if (c >= 0x20 && c <= 0x2F) return;  // intermediates: no key has them
    Params p = parse_params(body);
    int mods = p.get(1, 0, 1) - 1, event = p.get(1, 1, 1);
    if (mods < 0) mods = 0;
    if (final == 'u') {
        if (p.v[0][0] > 0) kitty_key(o, p.v[0][0], mods, event, p.get(2, 0, 0));
    } else if (final == '~') {
        int n = p.get(0, 0, 0);
        if (n == 27 && p.v[2][0] > 0)  // xterm's modifyOtherKeys form
            return kitty_key(o, p.v[2][0], mods, 1, 0);
        for (const Numbered& k : kTildeKeys)
            if (k.n == n) return named(o, k.key, mods, event);
    } else if (const Final* f = by_final(kCsiFinals, final)) {
        if (p.get(0, 0, 1) != 1) return;  // a report, not a key
        named(o, f->key, mods | f->mods, event);
    }
}

// ESC and one byte: Alt with that key. Alt with a letter has no meaning in
// the program, so it stands for Alt tapped alone (legacy fallback), and
// Alt's release carries the letter (upper case).
bool alt_prefixed(Out& o, uint8_t b) {
    if (is_letter(b)) {
        if (o.d.sticky_shift) {
            o.d.sticky_shift = false;
            o.flags(uint8_t(o.d.shift & ~kLeftShift));
        }
        o.flags(uint8_t(o.d.shift | kAlt));
        o.flags(uint8_t(o.d.shift & ~kAlt), uint16_t(b >= 'a' ? b - 32 : b));
        return true;
    }
    for (const ControlKey& k : kAltControlKeys)
        if (k.byte == b) return deliver(o, word_of(k.key, mod_alt), kModAlt, false), true;
    if (b > 0x20 && b < 0x7F) {
        char name[2] = {char(b), 0};
        uint16_t w = word_of(name, mod_alt);
        if (w) return deliver(o, w, kModAlt, false), true;
    }
    return false;
}

void control(Out& o, uint8_t b) {
    for (const ControlKey& k : kControlKeys)
        if (k.byte == b) {
            Modifier m = k.ctrl ? mod_ctrl : o.d.sticky_shift ? mod_shift : mod_none;
            return deliver(o, word_of(k.key, m), k.ctrl ? kModCtrl : 0, false);
        }
    if (b >= 0x01 && b <= 0x1A) {
        char name[2] = {char('A' + b - 1), 0};
        deliver(o, word_of(name, mod_ctrl), kModCtrl, false);
    }
}

void text(Out& o, char32_t c) {
    int code = unicode_to_cp437(c);
    if (code > 0) deliver(o, bios_key_for_char(uint8_t(code)), 0, false);
}

void esc_key(Out& o) { deliver(o, word_of("Esc", mod_none), 0, false); }

size_t utf8_length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A sequence longer than this is garbage, not a key still arriving.
constexpr size_t kMaxSequence = 64;

constexpr size_t kNoAnswer = SIZE_MAX;

// The answer to the version query, ESC P > | name ST, while it is due.
// Returns the bytes used, 0 while the answer (or what may begin one) is
// unfinished, kNoAnswer when the bytes are no version answer.
size_t version_reply(Out& o, std::string_view s) {
    constexpr std::string_view kLead = "\x1bP>|";
    if (s.substr(0, kLead.size()) != kLead.substr(0, std::min(s.size(), kLead.size()))) return kNoAnswer;
    if (s.size() < kLead.size()) return 0;
    size_t end = s.find("\x1b\\", kLead.size());
    if (end == std::string_view::npos && s.size() <= 4 * kMaxSequence) return 0;
    o.d.version_due = false;
    if (end == std::string_view::npos) return s.size();  // never ended: given up
    if (s.substr(kLead.size(), 6) == "XTerm(") o.d.xterm_reply = true;
    return end + 2;
}

// Decodes the first key of s; returns the bytes used, 0 when s is the
// beginning of a sequence that needs more bytes.
size_t decode_one(Out& o, std::string_view s) {
    uint8_t b = uint8_t(s[0]);
    if (b == uint8_t(kEsc)) {
        if (s.size() < 2) return 0;
        if (s[1] == '[') {
            if (s.size() >= 3 && s[2] == '[') {
                if (s.size() < 4) return 0;
                if (const Final* f = by_final(kLinuxFinals, s[3])) named(o, f->key, 0, 1);
                return 4;
            }
            size_t i = 2;
            while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
            if (i == s.size()) return s.size() > kMaxSequence ? s.size() : 0;
            if (s[i] >= 0x40 && s[i] <= 0x7E) {
                csi(o, s.substr(2, i - 2), s[i]);
                return i + 1;
            }
            return i;  // broken off; the byte that broke it starts afresh
        }
        if (s[1] == 'O') {
            size_t i = 2;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            if (i == s.size()) return s.size() > kMaxSequence ? s.size() : 0;
            int mods = i > 2 ? parse_params(s.substr(2, i - 2)).get(0, 0, 1) - 1 : 0;
            if (const Final* f = by_final(kSs3Finals, s[i])) named(o, f->key, mods < 0 ? 0 : mods, 1);
            return i + 1;
        }
        if (s[1] == 'P' && o.d.version_due) {
            size_t used = version_reply(o, s);
            if (used != kNoAnswer) return used;
        }
        if (uint8_t(s[1]) < 0x80 && s[1] != kEsc && alt_prefixed(o, uint8_t(s[1]))) return 2;
        esc_key(o);
        return 1;
    }
    if (b < 0x20 || b == 0x7F) {
        control(o, b);
        return 1;
    }
    if (b < 0x80) {
        text(o, b);
        return 1;
    }
    size_t n = utf8_length(b);
    if (n == 0) return 1;
    if (s.size() < n) {
        for (size_t i = 1; i < s.size(); ++i)
            if ((uint8_t(s[i]) & 0xC0) != 0x80) return 1;
        return 0;
    }
    char32_t c = b & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; ++i) {
        if ((uint8_t(s[i]) & 0xC0) != 0x80) return 1;
        c = c << 6 | (uint8_t(s[i]) & 0x3F);
    }
    // An overlong form is no character: it would type a key the bytes do
    // not spell.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[n]) return n;
    text(o, c);
    return n;
}

}  // namespace

bool repeats_any_glyph(const KeyDecoder& d) { return d.kitty_reply || d.xterm_reply; }

std::vector<KeyEvent> key_decoder_feed(KeyDecoder& d, std::string_view bytes) {
    std::vector<KeyEvent> events;
    Out o{d, events};
    d.pending.append(bytes);
    size_t at = 0;
    while (at < d.pending.size()) {
        size_t used = decode_one(o, std::string_view(d.pending).substr(at));
        if (used == 0) break;
        at += used;
    }
    d.pending.erase(0, at);
    return events;
}

std::vector<KeyEvent> key_decoder_timeout(KeyDecoder& d) {
    std::vector<KeyEvent> events;
    Out o{d, events};
    std::string rest;
    rest.swap(d.pending);
    if (rest.size() == 1 && rest[0] == kEsc) {
        esc_key(o);
    } else if (rest.size() == 2 && rest[0] == kEsc && !alt_prefixed(o, uint8_t(rest[1]))) {
        esc_key(o);
    }
    return events;
}

}  // namespace vrd::plat
