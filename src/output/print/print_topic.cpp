#include "output/print/print_topic.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/printer.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/boxes.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"

namespace vrd {
namespace {

constexpr int kMsgQuestion = 651;
constexpr int kMsgNotReady = 117;
constexpr int kMsgPrinting1 = 652;
constexpr int kMsgPrinting2 = 653;
constexpr int kMsgCompleted = 118;
constexpr int kMsgPage = 727;
constexpr int kMsgProduct = 728;
constexpr char kProduct[] = "VRD-72M";
constexpr int kPageLines = 21;
constexpr int kLinesPerPage = 55;  // the heading's first line and 54 more
constexpr int kTitleIndent = 8;

constexpr const char* kMonths[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May ", "Jun.",
                                     "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

void send(const char* text) { plat::printer_send(reinterpret_cast<const uint8_t*>(text), std::strlen(text)); }

void send_byte(uint8_t b) { plat::printer_send(&b, 1); }

void spaces(int n) {
    for (int i = 0; i < n; ++i) send_byte(' ');
}

// The printer wants line feed first, then carriage return.
void print_line_end() {
    send_byte(10);
    send_byte(13);
}

void print_page_end() { send_byte(12); }

// Sends indent spaces and the text up to its NUL or LF, then the line end
// when newline is set; returns where the next line begins.
const char* print_line(bool newline, int indent, const char* text) {
    spaces(indent);
    const char* p = text;
    while (*p && *p != '\n') ++p;
    plat::printer_send(reinterpret_cast<const uint8_t*>(text), size_t(p - text));
    if (newline) print_line_end();
    // At the NUL the pointer stays where it is, so a further call sends an empty line instead of
    // reading past the text.
    return *p ? p + 1 : p;
}

// A message cut to the length its place takes.
void message_cut(char* out, size_t size, int n, int max) {
    // The precision limits the bytes taken from the message, whatever size the buffer has.
    std::snprintf(out, size, "%.*s", max, msg(n));
}

void print_date_line() {
    const plat::DosTime t = plat::now();
    const int hour = t.hour > 12 ? t.hour - 12 : t.hour;
    const char* half = t.hour >= 12 ? "PM" : "AM";
    char line[80];
    // Months count from 1: January gives (1 + 11) % 12 = 0 and December 23 % 12 = 11. Hour 13
    // prints as 1 PM, and 12 stays 12 PM.
    std::snprintf(line, sizeof line, "%s %d %d\t%2d:%02d %s", kMonths[(t.month + 11) % 12], t.day, t.year, hour,
                  t.minute, half);
    spaces(48);
    send(line);
    print_line_end();
}

void print_heading(int page, const char* product) {
    char text[128];
    char part[64];
    message_cut(part, sizeof part, kMsgProduct, 60);
    std::snprintf(text, sizeof text, "<< HALVERN %s %s >>", product, part);
    spaces(5);
    send(text);
    print_line_end();
    message_cut(part, sizeof part, kMsgPage, 10);
    std::snprintf(text, sizeof text, "%s : %d", part, page);
    spaces(65);
    send(text);
    print_line_end();
    print_line_end();
    print_date_line();
    print_line_end();
}

// A print command's complaint, as much as a box line holds.
constexpr int kErrorLineMax = 60;

// The two-answer question over window + 1, with a second line when one is
// given; true for the left answer.
bool ask(int window, uint8_t attr, int message, int max, int title, const char* reason = nullptr) {
    char line[64];
    message_cut(line, sizeof line, message, max);
    return confirm(window + 1, attr, line, reason, nullptr, title) == 1;
}

// Prints the topic under the wait box; false when the sink stopped taking
// the pages, which is then asked about as a printer that is not ready. The
// wait box goes before the box that says the job is done.
bool print_job(int window, const PrintTopic& topic) {
    win_open(window + 1);
    box_wait(msg(kMsgPrinting1), msg(kMsgPrinting2));
    print_topic(topic);
    const bool delivered = plat::printer_close();
    win_close(window + 1);
    if (delivered) {
        char done[32], key[40];
        message_cut(done, sizeof done, kMsgCompleted, 22);
        message_cut(key, sizeof key, kMsgPressKey, 30);
        win_open(window + 1);
        box_pause(done, key);
        win_close(window + 1);
    }
    return delivered;
}

}  // namespace

bool printer_ready() { return plat::printer_open(); }

void print_topic(const PrintTopic& topic) {
    // Page separators are not printed: a count of 45 holds 45 / 21 = 2 of them, which leaves 43
    // text lines.
    int lines = topic.lines - topic.lines / kPageLines;
    int page = 1;
    const char* next = topic.text;
    int i = 0;
    for (; i < lines; ++i) {
        if (i % kLinesPerPage == 0) {
            print_heading(page, kProduct);
            print_line(true, kTitleIndent, topic.title);
            print_line_end();
            ++page;
            // The heading uses up one pass of the loop, so the limit grows by one to keep the last
            // text line. With 96 text lines, i = 0 and i = 55 are headings, the pages take 54 and
            // 42 lines, and the limit ends at 98.
            ++lines;
        } else {
            next = print_line(true, 0, next);
        }
        if (i % kLinesPerPage == kLinesPerPage - 1) print_page_end();
    }
    // A last page that is exactly full has already had its form feed in the loop, so a second one
    // would eject a blank sheet. An empty topic still sends one.
    if (i == 0 || (i - 1) % kLinesPerPage != kLinesPerPage - 1) print_page_end();
}

void print_topic_dialog(int window, const PrintTopic& topic) {
    win_open(window);
    bool print = ask(window, colour_window, kMsgQuestion, 30, title_none);
    while (print) {
        if (printer_ready() && print_job(window, topic)) break;
        beep(1);
        char reason[kErrorLineMax + 1];
        std::snprintf(reason, sizeof reason, "%s", plat::printer_error().c_str());
        print = ask(window, colour_error, kMsgNotReady, 24, title_error, reason);
    }
    if (g_keys.cmd != CMD_ESC)
        win_close(window);
    else
        win_discard(window);
}

}  // namespace vrd
