#include "text/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tovmira {
namespace {

// CP936 as glibc names it maps 0x80 to the euro sign, as Windows' code page 936 does.
constexpr const char* kGbk = "CP936";

// How many input bytes an unconvertible sequence at the front of `input` covers; at least 1.
using InvalidLength = std::size_t (*)(std::string_view input);

// A GBK lead byte with a byte from the trail range after it is one character, even where the
// pair is unassigned: one substitute stands for both, and a lone lead byte covers itself only,
// so an ASCII byte after it (a quote, a '<') is never swallowed.
std::size_t invalid_gbk_length(std::string_view input) {
    if (input.size() < 2) return 1;
    unsigned char lead = static_cast<unsigned char>(input[0]);
    unsigned char trail = static_cast<unsigned char>(input[1]);
    bool is_lead = lead >= 0x81 && lead <= 0xFE;
    bool is_trail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE);
    return is_lead && is_trail ? 2 : 1;
}

// A surrogate pair (a character beyond the Basic Multilingual Plane) is one character: four
// bytes; any other unit, a lone surrogate included, is two.
std::size_t invalid_utf16_length(std::string_view input) {
    if (input.size() < 4) return std::max<std::size_t>(1, std::min<std::size_t>(2, input.size()));
    auto unit = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(input[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(input[at + 1])) << 8;
    };
    bool high = unit(0) >= 0xD800 && unit(0) <= 0xDBFF;
    bool low = unit(2) >= 0xDC00 && unit(2) <= 0xDFFF;
    return high && low ? 4 : 2;
}

// A UTF-8 lead byte and the continuation bytes that follow it, up to the length the lead byte
// announces; a stray continuation byte or a malformed lead byte covers itself only.
std::size_t invalid_utf8_length(std::string_view input) {
    unsigned char lead = static_cast<unsigned char>(input[0]);
    std::size_t expected = lead >= 0xF0 && lead <= 0xF4   ? 4
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                                                          : 1;
    std::size_t length = 1;
    while (length < expected && length < input.size() &&
           (static_cast<unsigned char>(input[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// The iconv descriptors of one thread, one per direction, opened on first use and closed when
// the thread ends. Opening a descriptor costs more than converting a short text, and a request
// converts a dozen short texts.
class DescriptorCache {
  public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        for (const Entry& entry : entries_) iconv_close(entry.handle);
    }

    // The descriptor from `from` to `to` (both string literals), or (iconv_t)-1.
    iconv_t get(const char* to, const char* from) {
        for (const Entry& entry : entries_) {
            if (std::strcmp(entry.to, to) == 0 && std::strcmp(entry.from, from) == 0) {
                return entry.handle;
            }
        }
        iconv_t handle = iconv_open(to, from);
        if (handle != reinterpret_cast<iconv_t>(-1)) entries_.push_back({to, from, handle});
        return handle;
    }

  private:
    struct Entry {
        const char* to;
        const char* from;
        iconv_t handle;
    };
    std::vector<Entry> entries_;
};

// One conversion over this thread's descriptor for its direction, which starts from the
// initial shift state. Nothing a conversion calls converts again, so a descriptor is never
// used by two conversions at once.
class Converter {
  public:
    Converter(const char* to, const char* from) {
        thread_local DescriptorCache cache;
        handle_ = cache.get(to, from);
        if (ok()) iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `input`, appending to `out`. A sequence that cannot be converted, or an
    // incomplete one at the end, becomes `substitute` (in the target encoding) and the
    // conversion goes on after the bytes `invalid_length` says it covers.
    template <class Out>
    void run(std::string_view input, Out& out, std::string_view substitute,
             InvalidLength invalid_length) {
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char buffer[4096];
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            std::size_t rc = iconv(handle_, &in, &in_left, &dst, &dst_left);
            int error = errno;
            out.insert(out.end(), buffer, dst);
            if (rc != static_cast<std::size_t>(-1) || error == E2BIG) continue;
            if (error != EILSEQ && error != EINVAL) break;  // nothing else is expected; stop
            out.insert(out.end(), substitute.begin(), substitute.end());
            std::size_t step = std::min(invalid_length({in, in_left}), in_left);
            in += step;
            in_left -= step;
        }
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        iconv(handle_, nullptr, nullptr, &dst, &dst_left);
        out.insert(out.end(), buffer, dst);
    }

  private:
    iconv_t handle_;
};

}  // namespace

ByteSet ansi_to_wide(TextView text, bool omit_terminator) {
    ByteSet wide;
    // The text ends at its first zero byte, as a zero-terminated input does.
    text = text.substr(0, text.find('\0'));
    if (text.empty()) return wide;
    Converter converter("UTF-16LE", kGbk);
    if (!converter.ok()) return wide;
    wide.reserve(text.size() * 2 + 2);
    // ASCII bytes are their own UTF-16 units and are copied; only the runs of other characters
    // go through iconv, which is far slower per byte. A run is cut where code page 936 reads
    // the next character as ASCII: a lead byte of 0x81 to 0xFE takes the byte after it along,
    // 0x80 (the euro sign) and 0xFF stand alone.
    std::size_t at = 0;
    while (at < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            wide.push_back(byte);
            wide.push_back(0);
            ++at;
            continue;
        }
        std::size_t run_end = at;
        while (run_end < text.size() && static_cast<unsigned char>(text[run_end]) >= 0x80) {
            unsigned char lead = static_cast<unsigned char>(text[run_end]);
            run_end += lead == 0x80 || lead == 0xFF ? 1 : 2;
        }
        run_end = std::min(run_end, text.size());
        // Input that code page 936 does not define becomes U+FFFD, the replacement character.
        converter.run(text.substr(at, run_end - at), wide, std::string_view("\xFD\xFF", 2),
                      invalid_gbk_length);
        at = run_end;
    }
    if (!omit_terminator) {
        wide.push_back(0);
        wide.push_back(0);
    }
    return wide;
}

Text wide_to_ansi(std::span<const std::uint8_t> wide) {
    std::size_t units = wide.size() / 2;
    std::size_t end = 0;
    while (end < units && (wide[2 * end] != 0 || wide[2 * end + 1] != 0)) ++end;
    Text text;
    if (end == 0) return text;
    Converter converter(kGbk, "UTF-16LE");
    if (!converter.ok()) return text;
    text.reserve(end * 2);
    // Units below 0x80 are ASCII bytes and are copied; only the runs of other units go through
    // iconv. A surrogate pair lies inside one run, so no character is cut.
    auto unit = [&](std::size_t i) { return wide[2 * i] | wide[2 * i + 1] << 8; };
    std::size_t at = 0;
    while (at < end) {
        if (unit(at) < 0x80) {
            text.push_back(static_cast<char>(unit(at)));
            ++at;
            continue;
        }
        std::size_t run_end = at;
        while (run_end < end && unit(run_end) >= 0x80) ++run_end;
        // A character that code page 936 cannot hold becomes "?", the platform's default
        // character. Base characters and combining marks are kept as they are, not composed.
        converter.run(std::string_view(reinterpret_cast<const char*>(wide.data()) + 2 * at,
                                       2 * (run_end - at)),
                      text, "?", invalid_utf16_length);
        at = run_end;
    }
    return text;
}

Text utf8_to_gbk(std::string_view utf8) {
    Text text;
    Converter converter(kGbk, "UTF-8");
    if (!converter.ok()) return text;
    text.reserve(utf8.size());
    converter.run(utf8, text, "?", invalid_utf8_length);
    return text;
}

std::string gbk_to_utf8(TextView gbk) {
    std::string utf8;
    Converter converter("UTF-8", kGbk);
    if (!converter.ok()) return utf8;
    utf8.reserve(gbk.size() + gbk.size() / 2);
    converter.run(gbk, utf8, "\xEF\xBF\xBD", invalid_gbk_length);
    return utf8;
}

bool decode_to_utf16(std::span<const std::uint8_t> bytes, const char* charset,
                     const std::function<bool(std::span<const std::uint8_t>)>& take) {
    // A descriptor of its own: the name comes from a page and is seldom the same twice.
    struct Descriptor {
        iconv_t handle;
        ~Descriptor() {
            if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
        }
    } descriptor{iconv_open("UTF-16LE", charset)};
    if (descriptor.handle == reinterpret_cast<iconv_t>(-1)) return false;

    // Small pieces: the caller's work per piece may grow with the piece's length.
    std::uint8_t buffer[2 * 1024];
    auto piece = [&buffer](const char* end) {
        return std::span<const std::uint8_t>(buffer, reinterpret_cast<const std::uint8_t*>(end));
    };
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t in_left = bytes.size();
    // U+FFFD, the character a decoder gives for a byte it cannot read.
    static constexpr std::uint8_t kSubstitute[] = {0xFD, 0xFF};
    bool going = true;
    while (going && in_left > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = iconv(descriptor.handle, &in, &in_left, &out, &out_left);
        const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        going = take(piece(out));
        if (!going || error == 0 || error == E2BIG) continue;
        // EILSEQ or EINVAL: an invalid or cut-off sequence; substitute it and go on after its
        // first byte.
        going = take(kSubstitute);
        ++in;
        --in_left;
    }
    if (going) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t out_left = sizeof buffer;
        iconv(descriptor.handle, nullptr, nullptr, &out, &out_left);
        take(piece(out));
    }
    return true;
}

}  // namespace tovmira
