#include "platform/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace vrd::plat::script {
namespace {

struct State {
    std::optional<std::string> pending_script;  // from use_text
    std::string screen_file;                    // empty: snapshots kept in memory only
    std::string log;                            // every block written this run
    std::string write_error;                    // the first failure to write screen_file
    bool reader_gone = false;                   // that failure was EPIPE
    int snaps = 0;
    int bells = 0;  // the speaker's rising edges, which a headless run cannot sound
    bool open = false;
    bool final_written = false;
    size_t before_hand_over = 0;     // the log's length before a hand-over's final block
    off_t file_before_hand_over = -1;  // and the screen file's
    std::optional<std::vector<std::string>> final_screen;  // kept when the script ran out
    std::vector<uint8_t> final_cells;                      // the same screen's cells
    void (*used_up_hook)() = nullptr;                      // a test's, see on_used_up
    void (*snap_hook)() = nullptr;                         // a test's, see on_snap
    std::FILE* frames = nullptr;                           // --frames, open for the run
    std::string frames_file;
    std::vector<uint8_t> last_frame;                       // the last one written there
};

State g;

// The modifiers: tapped alone by name, or held for one key by prefix.
struct ModifierToken {
    const char* name;   // the key pressed and released alone
    const char* prefix; // held for one key
    uint8_t bit;
    Modifier mod;
};

constexpr ModifierToken kModifiers[] = {
    {"Shift", "S-", kLeftShift, mod_shift},
    {"Ctrl", "C-", kCtrl, mod_ctrl},
    {"Alt", "A-", kAlt, mod_alt},
};

KeyEvent flags_event(uint8_t shift) { return KeyEvent{KeyEvent::flags, shift, 0}; }
KeyEvent key_event(uint16_t word) { return KeyEvent{KeyEvent::key, 0, word}; }

std::string line_error(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A bare token names a key by its table name; the one-character names
// (letters, digits, punctuation) stand only behind a prefix, since plain
// characters are typed as quoted text.
bool parse_key(const std::string& token, std::vector<KeyEvent>& events) {
    if (token == "snap") {
        events.push_back(KeyEvent{KeyEvent::snap, 0, 0});
        return true;
    }
    for (const ModifierToken& m : kModifiers) {
        if (token == m.name) {
            events.push_back(flags_event(m.bit));
            events.push_back(flags_event(0));
            return true;
        }
        if (token.size() > 2 && token.compare(0, 2, m.prefix) == 0) {
            const BiosKey* key = bios_key_by_name(std::string_view(token).substr(2));
            uint16_t word = key ? bios_key_word(*key, m.mod) : 0;
            if (word == 0) return false;
            events.push_back(flags_event(m.bit));
            events.push_back(key_event(word));
            events.push_back(flags_event(0));
            return true;
        }
    }
    const BiosKey* key = bios_key_by_name(token);
    if (!key || token.size() < 2 || key->plain == 0) return false;
    events.push_back(key_event(key->plain));
    return true;
}

// A token as an error message shows it: printable ASCII, other bytes as
// \xHH, and cut short, since a file that is no key script may hold one
// token as long as itself.
std::string shown_token(const std::string& token) {
    constexpr size_t kShown = 40;
    std::string out;
    for (size_t i = 0; i < token.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c > 0x20 && c < 0x7F) {
            out += char(c);
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
    }
    if (token.size() > kShown) out += "...";
    return out;
}

// Decodes one UTF-8 sequence at s[i]; -1 when it is not valid UTF-8.
long next_code_point(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int more = c >= 0xF5 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (more < 0) return -1;
    long cp = c & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= s.size()) return -1;
        unsigned char d = static_cast<unsigned char>(s[i]);
        if ((d & 0xC0) != 0x80) return -1;
        cp = cp << 6 | (d & 0x3F);
        ++i;
    }
    static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

// The key word of each CP437 character, looked up once: a script types
// thousands of characters, and each lookup walks the whole key table.
uint16_t char_key(uint8_t code) {
    static uint16_t keys[256];
    static bool made = false;
    if (!made) {
        for (int c = 0; c < 256; ++c) keys[c] = bios_key_for_char(uint8_t(c));
        made = true;
    }
    return keys[code];
}

// Types the characters of a quoted text; the text is already unescaped.
bool type_text(std::string_view text, int line, std::vector<KeyEvent>& events, std::string& error) {
    for (size_t i = 0; i < text.size();) {
        long cp = next_code_point(text, i);
        int code = cp < 0 ? -1 : unicode_to_cp437(char32_t(cp));
        if (code <= 0) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "U+%04lX", cp < 0 ? 0L : cp);
            error = line_error(line, cp < 0 ? std::string("text is not valid UTF-8")
                                            : std::string("character ") + hex + " has no CP437 code");
            return false;
        }
        events.push_back(key_event(char_key(uint8_t(code))));
    }
    return true;
}

std::string screen_file_error(int err) {
    return "cannot write screen file '" + g.screen_file + "': " + std::strerror(err);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void append_block(const std::string& title, const std::vector<std::string>& lines) {
    std::string block = "=== " + title + " ===\n";
    for (const std::string& l : lines) block += l + "\n";
    g.log += block;
    // After a failure the file is left alone, so that it does not hold
    // later blocks with a gap before them.
    if (g.screen_file.empty() || !g.write_error.empty()) return;
    std::FILE* f = std::fopen(g.screen_file.c_str(), "ab");
    int err = f ? 0 : errno;
    if (f && std::fwrite(block.data(), 1, block.size(), f) != block.size()) err = errno;
    if (f && std::fclose(f) != 0 && err == 0) err = errno;
    if (err != 0) {
        g.write_error = screen_file_error(err);
        g.reader_gone = err == EPIPE;
    }
}

// A key script may come down a pipe or a FIFO (`--keys -`, `<(...)`), so
// unlike a data file it is read to its end however long the writer takes.
// One past the read limit is refused whole rather than run cut short.
bool read_script(const std::string& file, std::string& text, std::string& error) {
    const bool from_stdin = file == "-";
    const std::string name = from_stdin ? "standard input" : "'" + file + "'";
    const int fd = from_stdin ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    char buf[65536];
    while (err == 0 && text.size() <= kReadLimit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno == EAGAIN) {
            // Standard input may have been left non-blocking by the shell.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, -1);
        } else if (errno != EINTR) {
            err = errno;
        }
    }
    if (fd >= 0 && !from_stdin) ::close(fd);
    if (err != 0) {
        error = "cannot read key script " + name + ": " + std::strerror(err);
        return false;
    }
    if (text.size() > kReadLimit) {
        error = "key script " + name + " is too long (more than " + std::to_string(kReadLimit) + " bytes)";
        return false;
    }
    return true;
}

std::string frames_error() { return "cannot write frames file '" + g.frames_file + "': " + std::strerror(errno); }

void close_frames() {
    if (g.frames && std::fclose(g.frames) != 0 && g.write_error.empty()) g.write_error = frames_error();
    g.frames = nullptr;
}

}  // namespace

bool parse(std::string_view script, std::vector<KeyEvent>& events, std::string& error) {
    events.clear();
    int line = 1;
    size_t i = 0;
    while (i < script.size()) {
        char c = script[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (is_space(c)) {
            ++i;
        } else if (c == '#') {
            while (i < script.size() && script[i] != '\n') ++i;
        } else if (c == '"') {
            int start_line = line;
            std::string text;
            ++i;
            while (i < script.size() && script[i] != '"') {
                if (script[i] == '\n') ++line;
                // Only \" and \\ are escapes; any other backslash is typed,
                // so DOS paths can be written as they are.
                if (script[i] == '\\' && i + 1 < script.size() &&
                    (script[i + 1] == '"' || script[i + 1] == '\\'))
                    ++i;
                text += script[i++];
            }
            if (i >= script.size()) {
                error = line_error(start_line, "text without its closing '\"'");
                return false;
            }
            ++i;
            if (!type_text(text, start_line, events, error)) return false;
        } else {
            size_t end = i;
            while (end < script.size() && !is_space(script[end]) && script[end] != '#') ++end;
            std::string token(script.substr(i, end - i));
            if (!parse_key(token, events)) {
                error = line_error(line, "unknown key '" + shown_token(token) + "'");
                return false;
            }
            i = end;
        }
    }
    return true;
}

void frame(const uint8_t* cells) {
    if (!g.frames) return;
    if (g.last_frame.size() == kFrameCells && std::memcmp(g.last_frame.data(), cells, kFrameCells) == 0) return;
    g.last_frame.assign(cells, cells + kFrameCells);
    if (std::fwrite(cells, 1, kFrameCells, g.frames) != kFrameCells) {
        if (g.write_error.empty()) {
            g.write_error = frames_error();
            g.reader_gone = errno == EPIPE;
        }
        std::fclose(g.frames);
        g.frames = nullptr;
    }
}

bool open(const Options& options, std::string& error) {
    std::string text;
    if (g.pending_script) {
        text = std::move(*g.pending_script);
        g.pending_script.reset();
    } else if (!read_script(options.keys_file, text, error)) {
        return false;
    }
    std::vector<KeyEvent> events;
    if (!parse(text, events, error)) return false;

    g.screen_file = options.screen_file;
    if (!g.screen_file.empty()) {
        std::FILE* f = std::fopen(g.screen_file.c_str(), "wb");
        if (!f || std::fclose(f) != 0) {
            error = screen_file_error(errno);
            return false;
        }
    }
    close_frames();
    g.frames_file = options.frames_file;
    g.last_frame.clear();
    if (!g.frames_file.empty()) {
        g.frames = std::fopen(g.frames_file.c_str(), "wb");
        if (!g.frames) {
            error = frames_error();
            return false;
        }
    }
    g.log.clear();
    g.write_error.clear();
    g.reader_gone = false;
    g.snaps = 0;
    g.final_written = false;
    g.final_screen.reset();
    g.final_cells.clear();
    key_queue_reset();
    for (const KeyEvent& e : events) key_queue_push(e);
    g.open = true;
    return true;
}

void close() {
    if (!g.open || g.final_written) return;
    g.final_written = true;
    close_frames();
    append_block("final", g.final_screen ? *g.final_screen : screen_lines());
}

void handing_over() {
    g.before_hand_over = g.log.size();
    struct stat st {};
    g.file_before_hand_over = !g.screen_file.empty() && ::stat(g.screen_file.c_str(), &st) == 0 ? st.st_size : -1;
    close();
}

void hand_over_failed() {
    if (!g.final_written) return;
    g.log.resize(g.before_hand_over);
    if (g.file_before_hand_over >= 0 && ::truncate(g.screen_file.c_str(), g.file_before_hand_over) != 0 &&
        g.write_error.empty())
        g.write_error = screen_file_error(errno);
    g.final_written = false;
}

void snap() {
    append_block("snap " + std::to_string(++g.snaps), screen_lines());
    if (g.snap_hook) g.snap_hook();
}

void input_used_up() {
    if (!g.final_screen) {
        g.final_screen = screen_lines();
        g.final_cells.assign(screen(), screen() + kScreenBytes);
        if (g.used_up_hook) g.used_up_hook();
    }
    throw InputEnded{};
}

bool pending() { return g.pending_script.has_value(); }

void use_text(std::string script) { g.pending_script = std::move(script); }

void on_used_up(void (*record)()) { g.used_up_hook = record; }

void on_snap(void (*record)()) { g.snap_hook = record; }

std::vector<std::string> screen_lines() {
    std::vector<std::string> lines;
    const uint8_t* cells = screen();
    for (int y = 0; y < kRows; ++y) {
        std::string line;
        size_t kept = 0;
        for (int x = 0; x < kCols; ++x) {
            uint8_t code = cells[(y * kCols + x) * 2];
            append_utf8(line, cp437_to_unicode(code));
            if (code != 0 && code != ' ') kept = line.size();
        }
        line.resize(kept);
        lines.push_back(std::move(line));
    }
    return lines;
}

uint8_t cell_char(int x, int y) {
    if (x < 0 || x >= kCols || y < 0 || y >= kRows) return 0;
    return screen()[(y * kCols + x) * 2];
}

uint8_t cell_attr(int x, int y) {
    if (x < 0 || x >= kCols || y < 0 || y >= kRows) return 0;
    return screen()[(y * kCols + x) * 2 + 1];
}

uint8_t final_cell_attr(int x, int y) {
    if (x < 0 || x >= kCols || y < 0 || y >= kRows) return 0;
    const uint8_t* cells = g.final_cells.empty() ? screen() : g.final_cells.data();
    return cells[(y * kCols + x) * 2 + 1];
}

const std::string& snapshots() { return g.log; }

const std::string& write_error() { return g.write_error; }

bool reader_gone() { return g.reader_gone; }

void bell() { ++g.bells; }

int bells() { return g.bells; }

void reset() {
    stop();
    close_frames();
    g = State{};
    key_queue_reset();
    inject_write_failure(0);
    uint8_t* cells = screen();
    for (int i = 0; i < kScreenBytes; i += 2) {
        cells[i] = ' ';
        cells[i + 1] = 7;
    }
    cursor_shape(CursorShape::normal);
    cursor_goto(0, 0);
}

}  // namespace vrd::plat::script
