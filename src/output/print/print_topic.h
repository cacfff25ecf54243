// Printing a help topic of the page viewer on the first parallel printer:
// the question, the printer check with its not-ready question, and the
// pages, each under a heading with the product, the page number and the
// date and time.
#pragma once

namespace vrd {

// A topic as the help loader keeps it: its title, its text (lines ending
// in LF, the whole ending at a NUL) and its line count, which holds one
// page separator per 21 display lines.
struct PrintTopic {
    const char* title;
    const char* text;
    int lines;
};

// The dialog and the printing, in windows window, window + 1 and window + 2.
void print_topic_dialog(int window, const PrintTopic& topic);

// True when the printer is ready; the sink is then open for one job.
bool printer_ready();

// The bytes of the printed topic, headings and form feeds included; the
// date line takes the clock as it stands.
void print_topic(const PrintTopic& topic);

}  // namespace vrd
