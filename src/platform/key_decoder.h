// The key decoder of the terminal back-end: turns the bytes a terminal
// sends into BIOS keyboard events (shift-flag changes and key words), as
// the PC's keyboard would have produced them. Pure and table-driven; the
// decoder keeps only the bytes of an unfinished sequence, the protocol
// mode and the modifier keys held.
//
// Kitty mode (the terminal reports every key, modifiers alone included,
// and their releases) gives full fidelity. In legacy mode (VT and xterm
// sequences; tmux, xterm) a modified key arrives as one sequence, so it is
// delivered as on the PC: the shift flags go down, the key comes, the flags
// come up. Modifiers pressed alone cannot be seen there; as a fallback,
// Alt with a letter (ESC and a letter), which the program otherwise
// ignores, is delivered as Alt tapped alone, which opens the menu bar,
// and the change of the shift flags that ends it carries the letter, so
// that the program can open the menu the letter names; Shift-F12, which the program ignores too, puts Shift down until the
// next key (or a second Shift-F12), so that the Shift legend can be seen
// and the next key is taken as with Shift held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"

namespace vrd::plat {

enum class KeyMode : uint8_t { legacy, kitty };

struct KeyDecoder {
    KeyMode mode = KeyMode::legacy;
    std::string pending;   // an unfinished sequence, waiting for more bytes
    uint8_t held = 0;      // kitty: the modifier keys held (left and right apart)
    uint8_t shift = 0;     // the shift-flag byte last delivered
    // Legacy: Shift-F12 put Shift down until the next key, which is then
    // taken with Shift held (the Shift legend stays up meanwhile).
    bool sticky_shift = false;
    // Answers to the start-up query, taken by their form in whatever order
    // they come: the kitty protocol's flags (CSI ? n u) and the device
    // attributes (CSI ? ... c), which no key sends, and the version
    // (DCS > | text ST), whose ESC P is also Alt-Shift-P, so it is looked
    // for only while version_due: asked for and not yet answered.
    bool kitty_reply = false;
    bool attributes_reply = false;
    bool version_due = false;
    // The terminal named itself xterm in its version answer.
    bool xterm_reply = false;
};

// Whether the terminal's answers say that REP (repeat the last character)
// repeats any glyph: the kitty protocol's terminals and xterm do; tmux,
// which answers with its own name, repeats ASCII only.
bool repeats_any_glyph(const KeyDecoder& d);

// How long a lone Esc (or an unfinished sequence) waits for more bytes
// before key_decoder_timeout is due.
constexpr int kEscTimeoutMs = 50;

// Decodes the bytes; an unfinished sequence stays in pending.
std::vector<KeyEvent> key_decoder_feed(KeyDecoder& d, std::string_view bytes);

// No more bytes came: a lone ESC is the Esc key, ESC with one byte is
// that byte with Alt, anything else unfinished is dropped.
std::vector<KeyEvent> key_decoder_timeout(KeyDecoder& d);

}  // namespace vrd::plat
