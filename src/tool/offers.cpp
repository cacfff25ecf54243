/*
 * Tells which values of an image the screens of its model would not offer, and why, with an empty
 * text or list meaning no objection. not_offered answers for one field by section and key, while
 * check_offers gathers findings over the key assignment and the option ports; both draw on the
 * same slot and keypad lists. The answers rest on the shared g_image and g_edit.mobile, so both
 * must describe the same radio before anything is asked. An image without a known model gets no
 * objections at all.
 */
#include "tool/offers.h"

#include <cstdio>
#include <cstring>

#include "data/image.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "data/offers.h"

namespace vrd::tool {
namespace {

// Stands for none both in a channel number and in an option port's selection.
constexpr uint8_t kUnset = 0xFF;
// Items 13 to 15 are option ports 1 to 3, so an item's distance from this one gives its port and
// its byte.
constexpr int kFirstPortItem = 13;

bool mobile() { return g_edit.mobile != 0; }

std::string code_text(uint8_t code) {
    // Printable ASCII, the space included, is shown as a quoted character and the rest as hex:
    // 0x41 gives "A" in quotes, 0x7F gives 0x7F.
    if (code >= 0x20 && code < 0x7F) return std::string{'"', char(code), '"'};
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", code);
    return t;
}

// Why a common options item is not offered. A locked item keeps what it
// held before the lock was set, so any value its row offers stays readable.
std::string item_reason(int item) {
    const OptionOffer o = common_item_offer(item);
    if (o != option_not_offered) return "";
    if (item == 14) return "not offered on portables with signalling option 2";
    // Only a mobile gets this reason for item 15; a portable falls through to the general one
    // below.
    if (item == 15 && mobile()) return "not offered with signalling option 2";
    return mobile() ? "not offered on mobiles" : "not offered on portables";
}

std::string row_reason(OptionOffer o, const char* not_offered) { return o == option_not_offered ? not_offered : ""; }

// The common options the model decides on, by their item.
struct ItemField {
    const char* key;
    int item;
};
// The keys must equal the catalogue's field keys exactly, since not_offered finds the item by
// comparing them; a common option without an entry here counts as offered.
constexpr ItemField kItemFields[] = {
    {"horn_alert", 4},         {"ext_speaker", 5},   {"ext_alarm_time", 6}, {"option_port_1", 13}, {"option_port_2", 14},
    {"option_port_3", 15},     {"battery_save", 20}, {"low_battery_tone", 21}, {"auto_power_off", 23},
};

// Row 0 is a real row, so list must be tested before row is used.
struct SlotRow {
    int row;
    int list;
};

// The row and list that edit slot s of the key list; list 0 for a slot
// on no row of the model.
SlotRow row_of_slot(int s) {
    // The table gives the slot for each row, so the row is found by searching it backwards; the
    // first match wins.
    const auto slots = key_row_slots(mobile());
    for (size_t r = 0; r < slots.size(); ++r)
        if (slots[r] == s) return {int(r), list_keys};
    // The two key fields are known by their place in the image; taking off kKeyFunctions turns
    // that into a slot number. The row is then the distance from the first of them, so the first
    // gets row 0.
    if (!mobile() && (s == kTwoKeySlot0.at - kKeyFunctions || s == kTwoKeySlot1.at - kKeyFunctions))
        return {s - (kTwoKeySlot0.at - kKeyFunctions), list_two_keys};
    return {0, 0};
}

// Each key slot whose function its row does not offer; a slot on no row
// keeps the no function the defaults give it.
std::vector<std::string> slot_reasons() {
    std::vector<std::string> out;
    for (int s = 0; s < kKeyFunctionsSize; ++s) {
        const uint8_t code = g_image.bytes[kKeyFunctions + s];
        const SlotRow at = row_of_slot(s);
        const std::string slot = "slot " + std::to_string(s);
        if (at.list == 0) {
            if (code != kNoFunction) out.push_back(slot + " is on no row of a portable and holds only \"O\", not " + code_text(code));
        } else if (!code_offered(code, at.row, at.list)) {
            out.push_back(slot + " holds " + code_text(code) + ", which its row does not offer");
        }
    }
    return out;
}

std::vector<std::string> keypad_reasons() {
    std::vector<std::string> out;
    for (int r = 0; r < kKeypadRows; ++r) {
        // The index r is the keypad row and also picks the key's name, but the byte's place in the
        // list comes from keypad_byte.
        const uint8_t code = g_image.bytes[kKeypadList + keypad_byte(r)];
        if (!code_offered(code, r, list_keypad))
            out.push_back(std::string("key ") + kKeypadKeyNames[r] + " holds " + code_text(code) + ", which the keypad does not offer");
    }
    return out;
}

// A whole key list is a single field with room for one reason; check_offers reports them all.
std::string first(const std::vector<std::string>& reasons) { return reasons.empty() ? "" : reasons.front(); }

}  // namespace

void derive_model_flags() {
    derive_flags();
    derived_flags_after_change(false);
}

std::string model_label() {
    // An index at or past kModelCount means no model and must not reach kModels.
    const uint8_t m = image_model_index();
    return m < kModelCount ? kModels[m].name : "no model";
}

std::string number_not_offered(uint8_t number) {
    // No number at all is fine on any model, but 0 is not: where the highest is 16, 1 to 16 pass
    // and 0 and 17 are refused.
    if (image_model_index() >= kModelCount || number == kUnset) return "";
    const uint8_t most = channel_number_most(mobile());
    if (number >= 1 && number <= most) return "";
    return std::string("not offered on ") + (mobile() ? "mobiles" : "portables") + ", which number channels 1 to " + std::to_string(most) +
           " or none";
}

std::string not_offered(const char* section, const Field& f) {
    // Without a model there is nothing the screens would offer or refuse.
    if (image_model_index() >= kModelCount) return "";
    const auto is = [&](const char* s, const char* k) { return std::strcmp(section, s) == 0 && std::strcmp(f.key, k) == 0; };
    if (std::strcmp(section, "common_options") == 0) {
        for (const ItemField& i : kItemFields) {
            if (std::strcmp(f.key, i.key) != 0) continue;
            const std::string why = item_reason(i.item);
            // Ends here with the reason, or with none for an item that is no port; only an offered
            // port goes on to have its code checked.
            if (!why.empty() || i.item < kFirstPortItem || i.item > 15) return why;
            const uint8_t code = g_image.bytes[f.at];
            // What a port may hold depends on the other ports, so this answer can change when one
            // of them does, though this byte stays the same.
            return selection_allowed(i.item, code) ? "" : code_text(code) + " is a code this port does not offer beside the other ports";
        }
        return "";
    }
    if (is("control_options", "ext_alarm_timer")) return row_reason(ext_alarm_timer_offer(), "not offered on portables");
    if (is("other_options", "port_3_inverted")) return row_reason(port3_inverted_offer(), "not offered on portables");
    if (is("other_options", "site_roaming")) return row_reason(site_roaming_offer(), "not offered on conventional radios");
    if (is("signaling_mode", "alert_time") || is("signaling_mode", "pre_alert_time") || is("signaling_mode", "alert_output"))
        return row_reason(alert_rows_offer(), "not offered on mobiles");
    if (is("key_assignment", "top_knob")) return mobile() ? "not offered on mobiles" : "";
    if (is("key_assignment", "key_functions")) return first(slot_reasons());
    if (is("key_assignment", "keypad_functions")) return first(keypad_reasons());
    return "";
}

void check_offers(std::vector<Finding>& out) {
    if (image_model_index() >= kModelCount) return;
    const std::string on = " on " + model_label();
    // Unlike not_offered, which stops at the first reason, this makes one finding for each slot or
    // key.
    for (const std::string& why : slot_reasons()) out.push_back({"key assignment", why + on});
    for (const std::string& why : keypad_reasons()) out.push_back({"key assignment", why + on});
    if (mobile() && g_image.byte(kThreeWaySetting) != kNoFunction)
        out.push_back({"key assignment", "the top knob is not offered on mobiles and holds only \"O\", not " +
                                             code_text(g_image.byte(kThreeWaySetting))});
    for (int item = kFirstPortItem; item <= 15; ++item) {
        // The ports' bytes lie side by side from item 13's: item 14 is read one byte on and
        // reported as option port 2.
        const uint8_t code = g_image.bytes[kCommonItem13.at + item - kFirstPortItem];
        const std::string port = "option port " + std::to_string(item - kFirstPortItem + 1);
        if (common_item_offer(item) != option_offered) {
            if (code != kUnset) out.push_back({"common options", port + " is " + item_reason(item) + " and holds only none, not " + code_text(code)});
        } else if (!selection_allowed(item, code)) {
            out.push_back({"common options", port + " holds " + code_text(code) + ", which it does not offer beside the other ports" + on});
        }
    }
}

}  // namespace vrd::tool
