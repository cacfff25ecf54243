// The channel plan of a radio for its owner: the model and band, the key
// assignment, and every group with its channels, in pages headed by the
// file, model, date and page number, as text on standard output or, when
// asked, as a PDF of the same pages; the plans of many files in one run.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// A titled part of the plan: on a page break inside it, the next page
// starts with its title again, marked continued, and its column heads.
struct Block {
    std::string title;
    std::vector<std::string> heads, rows;
};

struct Plan {
    std::string file, model;
    std::vector<Block> blocks;
    std::string total;
};

std::string option_text(const RadioView& radio, const char* name, const uint8_t* rec) {
    const Setting& s = *find_setting(channel_settings(), name);
    bool raw = false;
    const std::string t = setting_text(radio, s, rec + s.at, raw);
    return raw ? "?" : t;
}

Block key_block(const RadioView& radio, bool names) {
    const Image& image = radio.image;
    Block b{"Key assignment", {}, {}};
    char line[160];
    derive_model_flags(radio);
    // The rows as the key assignment screen shows them for the model, by
    // their labels; without the language file, by the slot they edit.
    auto key_line = [&](int label, const std::string& fallback, const std::string& value) {
        std::string name = names && label >= 0 ? msg(label) : fallback;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        std::snprintf(line, sizeof line, "  %-18s %s", name.c_str(), value.c_str());
        b.rows.emplace_back(line);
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
    return b;
}

Plan make_plan(const RadioView& radio, const std::string& file, bool names) {
    const Image& image = radio.image;
    Plan plan;
    plan.file = file;
    char line[160];
    char model[16] = "", band[32] = "";
    model_name(radio, model);
    band_text(radio, band);
    // A model word this program does not know is shown as it is, so that
    // the owner can still have the plan and tell which radio it came from.
    const std::string model_text = model[0] ? model : "unknown (model word " + hex_text(image.run(kModelCode), kModelCode.size) + ")";
    plan.model = "Model " + model_text + ", " + (band[0] ? band : "unknown band");
    plan.blocks.push_back(key_block(radio, names));
    int total = 0;
    for (int g = 0; g < kMaxGroups; ++g) {
        const uint16_t group_at = group_record_offset(image, uint8_t(g));
        if (!group_at) continue;
        Block b;
        const std::string name = text_of(image.bytes + group_at + group_name, kNameSize);
        b.title = "Group " + std::to_string(g + 1) + (name.empty() ? "" : "  " + name);
        b.heads = {"   Ch  Name        Receive    Transmit   Rx tone  Tx tone  Power  Bandwidth"};
        for (int c = 0; c < kMaxChannels; ++c) {
            const uint16_t at = channel_record_offset(image, uint8_t(g), uint8_t(c));
            if (!at) continue;
            const uint8_t* r = image.bytes + at;
            std::snprintf(line, sizeof line, "  %3d  %-10s  %-9s  %-9s  %-7s  %-7s  %-5s  %s", c + 1, text_of(r + channel_name, kNameSize).c_str(),
                          frequency_cell(r + channel_rx_freq).c_str(), frequency_cell(r + channel_tx_freq).c_str(),
                          tone_cell(r + channel_rx_tone).c_str(), tone_cell(r + channel_tx_tone).c_str(), option_text(radio, "tx_power", r).c_str(),
                          option_text(radio, "bandwidth", r).c_str());
            b.rows.emplace_back(line);
            ++total;
        }
        plan.blocks.push_back(std::move(b));
    }
    plan.total = std::to_string(total) + (total == 1 ? " channel" : " channels");
    return plan;
}

// The lines of a page, its head set apart from the body, and 66 of them
// at most, as a printer's page of text takes them.
constexpr size_t kPageLines = 66;
constexpr size_t kHeadLines = 3;
constexpr size_t kBodyLines = kPageLines - kHeadLines;
constexpr int kPageWidth = 80;

// The bodies of the pages: a block starts on a page with room for its
// title, its heads and its first row, so that no title stands alone at a
// page's foot.
std::vector<std::vector<std::string>> page_bodies(const Plan& plan) {
    std::vector<std::vector<std::string>> pages(1);
    const auto room = [&] { return kBodyLines - pages.back().size(); };
    for (const Block& b : plan.blocks) {
        const size_t gap = pages.back().empty() ? 0 : 1;
        if (room() < gap + 1 + b.heads.size() + (b.rows.empty() ? 0 : 1)) pages.emplace_back();
        if (!pages.back().empty()) pages.back().emplace_back("");
        pages.back().push_back(b.title);
        pages.back().insert(pages.back().end(), b.heads.begin(), b.heads.end());
        for (const std::string& row : b.rows) {
            if (room() == 0) {
                pages.emplace_back(1, b.title + " (continued)");
                pages.back().insert(pages.back().end(), b.heads.begin(), b.heads.end());
            }
            pages.back().push_back(row);
        }
    }
    if (room() < 2) pages.emplace_back();
    if (!pages.back().empty()) pages.back().emplace_back("");
    pages.back().push_back(plan.total);
    return pages;
}

// left and right on one line of the page's width, or two spaces apart.
std::string spread(const std::string& left, const std::string& right) {
    const int gap = std::max(2, kPageWidth - int(left.size()) - int(right.size()));
    return left + std::string(size_t(gap), ' ') + right;
}

// The date the plan is made, as SOURCE_DATE_EPOCH gives it for a build
// that must come out the same, else today's.
std::string plan_date() {
    std::time_t t = std::time(nullptr);
    std::tm day{};
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        t = std::time_t(std::strtoll(epoch, nullptr, 10));
        gmtime_r(&t, &day);
    } else {
        localtime_r(&t, &day);
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

// Every page of a plan, each with the file, the model, the date and its
// number at its top.
std::vector<std::vector<std::string>> plan_pages(const Plan& plan, const std::string& date) {
    std::vector<std::vector<std::string>> pages = page_bodies(plan);
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<std::string> head = {spread("Channel plan of " + plan.file, date),
                                         spread(plan.model, "Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size())),
                                         ""};
        pages[i].insert(pages[i].begin(), head.begin(), head.end());
    }
    return pages;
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

// A4 pages in a fixed-width face, written as the plans are made, so that
// a fleet's plans need no more memory than one.
struct Pdf {
    std::string path;
    PdfOut out;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

// Empty when the file is open for pages, else why not.
std::string pdf_open(Pdf& pdf, const std::string& path) {
    pdf.path = path;
    pdf.out.file = std::fopen(path.c_str(), "wb");
    if (!pdf.out.file) return std::strerror(errno);
    // Unbuffered, each failed write is seen with its reason where it happens.
    std::setvbuf(pdf.out.file, nullptr, _IONBF, 0);
    pdf.surface = cairo_pdf_surface_create_for_stream(write_to, &pdf.out, 595, 842);
    if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(pdf.surface));
        cairo_surface_destroy(pdf.surface);
        std::fclose(pdf.out.file);
        if (plat::file_exists(path)) std::remove(path.c_str());
        return why;
    }
    pdf.cr = cairo_create(pdf.surface);
    cairo_select_font_face(pdf.cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(pdf.cr, 9.5);
    return "";
}

void pdf_page(Pdf& pdf, const std::vector<std::string>& lines) {
    constexpr double kMargin = 50, kLead = 11;
    double y = kMargin;
    for (const std::string& l : lines) {
        cairo_move_to(pdf.cr, kMargin, y);
        cairo_show_text(pdf.cr, l.c_str());
        y += kLead;
    }
    cairo_show_page(pdf.cr);
}

// Empty when the whole PDF is written, else why not; half a PDF is no
// plan and goes, but a device or pipe named by -o stays.
std::string pdf_close(Pdf& pdf) {
    std::string why;
    if (pdf.cr) cairo_destroy(pdf.cr);
    if (pdf.surface) {
        cairo_surface_finish(pdf.surface);
        if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS)
            why = pdf.out.err ? std::strerror(pdf.out.err) : cairo_status_to_string(cairo_surface_status(pdf.surface));
        cairo_surface_destroy(pdf.surface);
    }
    if (pdf.out.file && std::fclose(pdf.out.file) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty() && plat::file_exists(pdf.path)) std::remove(pdf.path.c_str());
    // The font caches are given back, so that a leak check of the tool
    // sees only its own memory.
    cairo_debug_reset_static_data();
    FcFini();
    return why;
}

}  // namespace

// Each file's plan starts on a page of its own; a file that cannot be read
// is told and the others are still printed.
int print_command(const std::vector<std::string>& files, const std::string& pdf_path) {
    const bool names = load_names();
    const std::string date = plan_date();
    Pdf pdf;
    bool open = false, first = true;
    int status = 0;
    for (const std::string& data : files) {
        DataFile file;
        if (const std::string e = read_data(data, file); !e.empty()) {
            std::fprintf(stderr, "vrdtool: %s: %s\n", data.c_str(), e.c_str());
            status = 2;
            continue;
        }
        const std::vector<std::vector<std::string>> pages = plan_pages(make_plan(file.view(), data, names), date);
        if (pdf_path.empty()) {
            for (const std::vector<std::string>& page : pages) {
                // A form feed starts every page after the first.
                if (!first) std::fputc('\f', stdout);
                first = false;
                for (const std::string& l : page) std::printf("%s\n", l.c_str());
            }
            continue;
        }
        if (!open) {
            if (const std::string why = pdf_open(pdf, pdf_path); !why.empty()) {
                std::fprintf(stderr, "vrdtool: %s: the PDF cannot be written: %s\n", pdf_path.c_str(), why.c_str());
                return 2;
            }
            open = true;
        }
        for (const std::vector<std::string>& page : pages) pdf_page(pdf, page);
    }
    if (open)
        if (const std::string why = pdf_close(pdf); !why.empty()) {
            std::fprintf(stderr, "vrdtool: %s: the PDF cannot be written: %s\n", pdf_path.c_str(), why.c_str());
            return 2;
        }
    return status;
}

}  // namespace vrd::tool
