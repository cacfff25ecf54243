// The channel plan of one radio for its owner: the model and band, the
// key assignment, and every group with its channels, as text on standard
// output or, when asked, as a PDF of the same lines.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/image.h"
#include "platform/files.h"
#include "data/key_functions.h"
#include "data/model.h"
#include "data/tables.h"
#include "radio/frequency.h"
#include "tool/commands.h"
#include "tool/data_io.h"
#include "text/language.h"
#include "radio/setting_codec.h"

namespace vrd::tool {
namespace {


std::string text_of(const uint8_t* p, int n) {
    std::string s;
    for (int i = 0; i < n && p[i] != kUnset; ++i) s += p[i] >= 0x20 && p[i] < 0x7F ? char(p[i]) : '?';
    // Names are padded with spaces.
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string frequency_cell(const uint8_t* field) {
    char t[kFrequencyText + 1];
    return format_frequency(field, t) ? t : "";
}

std::string tone_cell(const uint8_t* p) {
    std::string s;
    const uint16_t w = uint16_t(p[0] | p[1] << 8);
    return tone_readable(w, s) && s != "none" ? s : "";
}

// The labels and function names come from the program's language file,
// where the program finds it (beside the tool in a build tree, in
// ../share/vrd72m when installed); without one the plan shows the slots
// and the function codes.
bool load_names() {
    const std::string dir = plat::install_dir("VRD72M.LNG");
    return memory_check() == 0 && load_language(dir.c_str(), false) == load_ok;
}

std::string function_text(const RadioView& radio, uint8_t code, bool names) {
    std::string s = names ? msg(function_name(radio, code)) : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.empty() ? std::string("function ") + char(code) : s;
}

std::vector<std::string> plan_lines(const RadioView& radio, const std::string& file) {
    const Image& image = radio.image;
    const bool names = load_names();
    std::vector<std::string> lines;
    char line[160];
    char model[16] = "", band[32] = "";
    model_name(radio, model);
    band_text(radio, band);
    lines.push_back("Channel plan of " + file);
    // A model word this program does not know is shown as it is, so that
    // the owner can still have the plan and tell which radio it came from.
    const std::string model_text = model[0] ? model : "unknown (model word " + hex_text(image.run(kModelCode), kModelCode.size) + ")";
    std::snprintf(line, sizeof line, "Model %s, %s", model_text.c_str(), band[0] ? band : "unknown band");
    lines.emplace_back(line);
    lines.emplace_back("");
    lines.emplace_back("Key assignment");
    derive_model_flags(radio);
    // The rows as the key assignment screen shows them for the model, by
    // their labels; without the language file, by the slot they edit.
    auto key_line = [&](int label, const std::string& fallback, const std::string& value) {
        std::string name = names && label >= 0 ? msg(label) : fallback;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        std::snprintf(line, sizeof line, "  %-18s %s", name.c_str(), value.c_str());
        lines.emplace_back(line);
    };
    const bool keypad = !image.bit(kKeypadNotInUse);
    for (const KeyRow& r : key_rows(mobile(radio))) {
        if (r.kind == key_slot) {
            key_line(r.label, "slot " + std::to_string(r.slot), function_text(radio, image.bytes[kKeyFunctions + r.slot], names));
        } else if (r.kind == key_three_way) {
            const uint8_t v = image.byte(kThreeWaySetting);
            key_line(r.label, "three-way", names ? msg(three_way_name(v)) : std::string("function ") + char(v));
        } else if (r.kind == key_two_keys) {
            const uint8_t two[2] = {image.byte(kTwoKeySlot0), image.byte(kTwoKeySlot1)};
            for (int k = 0; k < 2; ++k)
                key_line(kTwoKeyLabels[k], "two keys " + std::to_string(k + 1), function_text(radio, two[k], names));
        } else if (r.kind == key_keypad && keypad) {
            for (int k = 0; k < kKeypadRows; ++k)
                key_line(-1, std::string("keypad ") + kKeypadKeyNames[k],
                         function_text(radio, image.bytes[kKeypadList + keypad_byte(k)], names));
        }
    }
    int total = 0;
    for (int g = 0; g < kMaxGroups; ++g) {
        const uint16_t group_at = group_record_offset(image, uint8_t(g));
        if (!group_at) continue;
        const uint8_t* gr = image.bytes + group_at;
        lines.emplace_back("");
        std::snprintf(line, sizeof line, "Group %d  %s", g + 1, text_of(gr + group_name, kNameSize).c_str());
        lines.emplace_back(line);
        lines.emplace_back("   Ch  Name        Receive    Transmit   Rx tone  Tx tone");
        for (int c = 0; c < kMaxChannels; ++c) {
            const uint16_t at = channel_record_offset(image, uint8_t(g), uint8_t(c));
            if (!at) continue;
            const uint8_t* r = image.bytes + at;
            std::snprintf(line, sizeof line, "  %3d  %-10s  %-9s  %-9s  %-7s  %-7s", c + 1, text_of(r + channel_name, kNameSize).c_str(),
                          frequency_cell(r + channel_rx_freq).c_str(), frequency_cell(r + channel_tx_freq).c_str(),
                          tone_cell(r + channel_rx_tone).c_str(), tone_cell(r + channel_tx_tone).c_str());
            lines.emplace_back(line);
            ++total;
        }
    }
    lines.emplace_back("");
    lines.push_back(std::to_string(total) + " channels");
    return lines;
}

// The PDF goes through a file of our own, so that a failure has the
// system's reason.
struct PdfOut {
    std::FILE* file = nullptr;
    int err = 0;
};

cairo_status_t write_to(void* closure, const unsigned char* data, unsigned int length) {
    PdfOut& out = *static_cast<PdfOut*>(closure);
    if (out.err) return CAIRO_STATUS_WRITE_ERROR;
    if (std::fwrite(data, 1, length, out.file) != length) {
        out.err = errno ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// A4 pages of the lines in a fixed-width face. Empty when written, else
// why not.
std::string write_pdf(const std::string& path, const std::vector<std::string>& lines) {
    constexpr double kWidth = 595, kHeight = 842, kMargin = 50, kSize = 9.5, kLead = 12;
    PdfOut out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) return std::strerror(errno);
    // Unbuffered, each failed write is seen with its reason where it happens.
    std::setvbuf(out.file, nullptr, _IONBF, 0);
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_to, &out, kWidth, kHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        std::fclose(out.file);
        if (plat::file_exists(path)) std::remove(path.c_str());
        return why;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kSize);
    double y = kMargin;
    for (const std::string& l : lines) {
        if (y > kHeight - kMargin) {
            cairo_show_page(cr);
            y = kMargin;
        }
        cairo_move_to(cr, kMargin, y);
        cairo_show_text(cr, l.c_str());
        y += kLead;
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    std::string why;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        why = out.err ? std::strerror(out.err) : cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    if (std::fclose(out.file) != 0 && why.empty()) why = std::strerror(errno);
    // Half a PDF is no plan; a device or pipe named by -o stays.
    if (!why.empty() && plat::file_exists(path)) std::remove(path.c_str());
    // The font caches are given back, so that a leak check of the tool
    // sees only its own memory.
    cairo_debug_reset_static_data();
    FcFini();
    return why;
}

}  // namespace

int print_command(const std::string& data, const std::string& pdf) {
    DataFile file;
    if (const std::string e = read_data(data, file); !e.empty()) {
        std::fprintf(stderr, "vrdtool: %s: %s\n", data.c_str(), e.c_str());
        return 2;
    }
    const std::vector<std::string> lines = plan_lines(file.view(), data);
    // With -o the plan goes to the file only.
    if (pdf.empty()) {
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    if (const std::string why = write_pdf(pdf, lines); !why.empty()) {
        std::fprintf(stderr, "vrdtool: %s: the PDF cannot be written: %s\n", pdf.c_str(), why.c_str());
        return 2;
    }
    return 0;
}

}  // namespace vrd::tool
