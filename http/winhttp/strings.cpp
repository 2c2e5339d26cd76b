// UTF-16 helpers of the winhttp layer: lengths, UTF-8, code page 936 and request-target escaping.
#include <algorithm>
#include <cstdint>

#include "http/winhttp/handles.h"
#include "text/codepage.h"

namespace tovmira::winhttp {

// A null pointer counts as length 0.
std::size_t wide_length(LPCWSTR text) {
    std::size_t length = 0;
    if (text != nullptr) {
        while (text[length] != 0) ++length;
    }
    return length;
}

std::u16string wide_string(LPCWSTR text, DWORD length) {
    if (text == nullptr) return {};
    // (DWORD)-1 means a terminated string; any other length takes exactly that many units.
    if (length == static_cast<DWORD>(-1)) return std::u16string(text, wide_length(text));
    return std::u16string(text, length);
}

// Every unit of `text` cut to its low byte, in one pass; `ascii` tells whether all were below
// 0x80, so that the bytes are the text.
std::string narrowed(std::u16string_view text, bool& ascii) {
    std::string out(text.size(), '\0');
    // The OR of all units stays below 0x80 only if each unit does.
    char16_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(text[i]);
        seen |= text[i];
    }
    ascii = seen < 0x80;
    return out;
}

std::string wide_to_utf8(std::u16string_view text) {
    // URLs, host names and verbs are ASCII as a rule, and their UTF-8 is their units as bytes.
    bool ascii = false;
    std::string out = narrowed(text, ascii);
    if (ascii) return out;
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as
            // F0 9F 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone surrogate
        }
        // One to four bytes, by the code point's range.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string wide_to_cp936(std::u16string_view text) {
    bool ascii = false;
    std::string out = narrowed(text, ascii);
    // A NUL unit sends the text through the conversion even when every unit is ASCII.
    if (ascii && out.find('\0') == std::string::npos) return out;
    ByteSet bytes;
    // Two bytes per unit, low byte first.
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    Text converted = wide_to_ansi(bytes);
    return std::string(converted.begin(), converted.end());
}

std::u16string cp936_to_wide(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII bytes widen one to one.
    if (ascii) return std::u16string(bytes.begin(), bytes.end());
    ByteSet wide = ansi_to_wide(bytes, true);
    std::u16string out;
    out.reserve(wide.size() / 2);
    // Bytes are paired back into units, low byte first; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
        out += static_cast<char16_t>(wide[i] | (wide[i + 1] << 8));
    }
    return out;
}

std::string escape_request_target(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    auto needs_escape = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Control bytes, space, DEL and every byte at or above 0x80 are escaped; '%' passes as it
        // is, so "%20" stays and "/a b" becomes "/a%20b".
        return byte <= 0x20 || byte >= 0x7F;
    };
    // Most targets need nothing escaped; the bytes before the first that does are copied whole.
    const std::size_t plain = static_cast<std::size_t>(
        std::find_if(path.begin(), path.end(), needs_escape) - path.begin());
    std::string out(path.substr(0, plain));
    if (plain == path.size()) return out;
    // Room for each remaining byte growing to three.
    out.reserve(path.size() + 2 * (path.size() - plain));
    for (char c : path.substr(plain)) {
        if (needs_escape(c)) {
            auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tovmira::winhttp
