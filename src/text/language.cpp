#include "text/language.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vrd {
namespace {

struct MessageTable {
    std::unique_ptr<char[]> pool;
    const char* text[kMessageCount] = {};
    bool loaded = false;
    unsigned version = 0;  // counts every change of the texts
};

MessageTable g_messages;

}  // namespace

int pool_size() {
    int sum = 0;
    for (uint8_t m : kMessageMax) sum += m;
    // Each text takes its maximum plus a terminating zero; the two extra
    // bytes are the pool's cleared start.
    return sum + kMessageCount + 2;
}

uint8_t memory_check() {
    if (!g_messages.pool) g_messages.pool.reset(new (std::nothrow) char[size_t(pool_size())]);
    return g_messages.pool ? 0 : 1;
}

void release_pool() {
    g_messages.pool.reset();
    for (const char*& t : g_messages.text) t = nullptr;
    g_messages.loaded = false;
    ++g_messages.version;
}

unsigned language_version() { return g_messages.version; }

const char* msg(int n) {
    if (n < 0 || n >= kMessageCount || !g_messages.text[n]) return "";
    return g_messages.text[n];
}

HotKey hot_key(const char* text) {
    for (int i = 0; text[i]; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') return {text[i], i};
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    return {c, 0};
}

namespace {

// Fills the pool from the file's bytes. A zero byte starts a text (or
// restarts the current one); a line feed or the text's maximum ends it;
// everything outside a text is ignored.
int parse_language(const std::vector<uint8_t>& bytes, char* pool) {
    char* const pool_end = pool + pool_size();
    char* at = pool;
    at[0] = at[1] = 0;

    const char* table[kMessageCount] = {};
    bool inside = false;
    int count = 0;  // texts completed
    int chars = 0;
    for (uint8_t c : bytes) {
        if (c == 0) {
            if (count >= kMessageCount) return load_failed;  // a 941st text
            inside = true;
            chars = 0;
            table[count] = at;
            continue;
        }
        if (!inside) continue;
        if (chars >= kMessageMax[count] || c == '\n') {
            *at++ = 0;
            inside = false;
            ++count;
            continue;
        }
        if (at + 1 >= pool_end) return load_failed;  // cannot happen with pool_size
        *at++ = char(c);
        ++chars;
    }
    if (count != kMessageCount) return load_failed;
    std::memcpy(g_messages.text, table, sizeof table);
    ++g_messages.version;
    return load_ok;
}

}  // namespace

int load_language(const char* install_dir, bool report, uint8_t* crit) {
    if (!g_messages.pool) return load_no_pool;

    std::vector<uint8_t> bytes;
    std::string path = plat::find_file(plat::native_dir(install_dir), kLanguageFile);
    // Reported, the class is handed to the caller to show.
    plat::FileResult r = plat::critical_call(report ? crit : nullptr, nullptr,
                                             [&] { return plat::read_file(path, bytes, true); });
    if (report && r.crit) return load_critical;
    if (!r.ok) {
        r = plat::read_file(plat::find_file(".", kLanguageFile), bytes, true);
        if (!r.ok) return load_failed;
    }
    // What lies past the read limit could begin a 941st text.
    if (r.cut) return load_failed;
    // A reload fills a second pool, so that a file that fails part-way
    // leaves the texts in use as they were.
    if (!g_messages.loaded) {
        int result = parse_language(bytes, g_messages.pool.get());
        g_messages.loaded = result == load_ok;
        return result;
    }
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[size_t(pool_size())]);
    if (!fresh) return load_no_pool;
    int result = parse_language(bytes, fresh.get());
    if (result == load_ok) g_messages.pool.swap(fresh);
    return result;
}

}  // namespace vrd
