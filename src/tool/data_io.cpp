#include "tool/data_io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/data_file.h"
#include "data/image.h"
#include "data/catalogue.h"
#include "data/model.h"
#include "platform/files.h"

namespace vrd::tool {
namespace {

bool signature_accepted(const uint8_t* h) {
    static const uint8_t tail[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    return (std::memcmp(h, "VRD72m", 6) == 0 || std::memcmp(h, "VRD72M", 6) == 0) && std::memcmp(h + 6, tail, 4) == 0;
}

std::string reason(const plat::FileResult& r) {
    if (r.missing) return "no such file";
    if (r.not_regular) return "not a regular file (a device or a pipe is not replaced)";
    return r.err ? std::strerror(r.err) : "cannot be read";
}

// 32818 as "32,818".
std::string grouped(size_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Bytes as the signature is told: runs of letters and digits quoted, the
// rest in hex, as in "VRD72M" FF FF FF FF.
std::string bytes_told(const uint8_t* p, size_t n) {
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
        const bool plain = std::isalnum(p[i]) != 0;
        if (plain != quoted) {
            if (quoted) out += '"';
            if (plain) out += out.empty() ? "\"" : " \"";
            quoted = plain;
        }
        if (plain) {
            out += char(p[i]);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", p[i]);
            if (!out.empty()) out += ' ';
            out += hex;
        }
    }
    if (quoted) out += '"';
    return out;
}

std::string not_a_data_file(const std::vector<uint8_t>& bytes) {
    const std::string expected = "a data file has " + grouped(kDataFileSize) +
                                 " bytes and starts with \"VRD72M\" FF FF FF FF (or \"VRD72m\")";
    if (bytes.size() < size_t(kDataFileSize))
        return "not a data file: " + grouped(bytes.size()) + (bytes.size() == 1 ? " byte; " : " bytes; ") + expected;
    return "not a data file: it starts with " + bytes_told(bytes.data(), 10) + "; " + expected;
}

}  // namespace

std::string read_data(const std::string& path, DataFile& file) {
    std::vector<uint8_t> bytes;
    const plat::FileResult r = plat::read_file(path, bytes);
    if (!r.ok) return reason(r);
    if (bytes.size() > plat::kReadLimit) return "too large for a data file";
    if (bytes.size() < size_t(kDataFileSize) || !signature_accepted(bytes.data())) return not_a_data_file(bytes);
    std::memcpy(file.extras.header, bytes.data(), kHeaderSize);
    std::memcpy(file.image.bytes, bytes.data() + kHeaderSize, kImageSize);
    file.extras.trailer.assign(bytes.begin() + kDataFileSize, bytes.end());
    derive_model_flags(file.view());
    return "";
}

std::string write_data(const std::string& path, const DataFile& file) {
    std::vector<uint8_t> out(file.extras.header, file.extras.header + kHeaderSize);
    out.insert(out.end(), file.image.bytes, file.image.bytes + kImageSize);
    out.insert(out.end(), file.extras.trailer.begin(), file.extras.trailer.end());
    const plat::FileResult r = plat::write_file(path, out.data(), out.size());
    return r.ok ? "" : reason(r);
}

std::string read_text(const std::string& path, std::string& out) {
    std::FILE* in = stdin;
    if (path != "-") {
        errno = 0;
        in = std::fopen(path.c_str(), "rb");
        if (!in) return errno == ENOENT ? "no such file" : errno ? std::strerror(errno) : "cannot be read";
    }
    // One byte past the limit tells a text that goes on beyond it.
    out.resize(kTextLimit + 1);
    const size_t got = std::fread(out.data(), 1, out.size(), in);
    const int err = std::ferror(in) ? errno : 0;
    if (in != stdin) std::fclose(in);
    out.resize(got);
    if (err) return err == EISDIR ? "is a directory" : std::strerror(err);
    if (got > kTextLimit) return "is larger than the 8 MiB a text may have";
    return "";
}

}  // namespace vrd::tool
