// The PC enhanced keyboard as BIOS function 0x10 reports it: one row per
// key with its (scan code, character) word plain, with Shift, with Ctrl and
// with Alt. Both back-ends turn their input into these words, so a key
// reaches the program exactly as it would from the BIOS.
#pragma once

#include <cstdint>
#include <string_view>

namespace vrd::plat {

struct BiosKey {
    const char* name;  // the key-script name ("F1", "Up", "KP8", "A", ...)
    uint16_t plain, shift, ctrl, alt;  // 0 where the BIOS reports nothing
};

enum Modifier : uint8_t { mod_none = 0, mod_shift = 1, mod_ctrl = 2, mod_alt = 3 };

// The row for a key-script name (case-sensitive), or nullptr.
const BiosKey* bios_key_by_name(std::string_view name);

// The key word of a row with a modifier held; 0 when that combination
// gives nothing on the PC.
uint16_t bios_key_word(const BiosKey& key, Modifier mod);

// The key word of a typed character (CP437 code): the main-keyboard key
// that produces it, with Shift where needed (shift_needed is set), or
// (0, ch) for characters no key produces.
uint16_t bios_key_for_char(uint8_t ch, bool* shift_needed = nullptr);

}  // namespace vrd::plat
