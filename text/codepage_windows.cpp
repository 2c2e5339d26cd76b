#include "text/codepage.h"

#include <windows.h>

#include <climits>
#include <string>

// Code page 936 on the Windows conversion calls. Input they cannot convert is replaced by the
// system's own default characters (never an error): flags 0 towards UTF-16, WC_COMPOSITECHECK
// from UTF-16 to code page 936, as the program has always called them.
namespace tovmira {
namespace {

constexpr UINT kGbk = 936;

// Appends the UTF-16 units of `bytes` in `code_page` to `wide`; nothing when the conversion
// fails or the input is longer than the calls take.
void append_wide(UINT code_page, std::string_view bytes, std::wstring& wide) {
    if (bytes.empty() || bytes.size() > INT_MAX) return;
    int length = static_cast<int>(bytes.size());
    int units = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0) return;
    std::size_t start = wide.size();
    wide.resize(start + static_cast<std::size_t>(units));
    units = MultiByteToWideChar(code_page, 0, bytes.data(), length, wide.data() + start, units);
    wide.resize(start + static_cast<std::size_t>(units > 0 ? units : 0));
}

std::wstring to_wide(UINT code_page, std::string_view bytes) {
    std::wstring wide;
    append_wide(code_page, bytes, wide);
    return wide;
}

bool is_lead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool is_trail(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// GBK to UTF-16. A lead byte before a byte that cannot be a trail byte is converted on its own:
// the system then gives one substitute for it and keeps the byte after it. Converted together,
// the pair becomes one substitute, and an ASCII byte such as '<' or '"' would be lost, with every
// character offset after it one short of the text's own characters.
std::wstring gbk_to_wide(TextView text) {
    std::wstring wide;
    wide.reserve(text.size());
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!is_lead(static_cast<unsigned char>(text[at]))) {
            ++at;
        } else if (at + 1 < text.size() && is_trail(static_cast<unsigned char>(text[at + 1]))) {
            at += 2;
        } else {
            append_wide(kGbk, text.substr(start, at - start), wide);
            append_wide(kGbk, text.substr(at, 1), wide);
            start = ++at;
        }
    }
    append_wide(kGbk, text.substr(start), wide);
    return wide;
}

// The bytes of `wide` in `code_page`, appended to `out`; nothing when the conversion fails.
template <class Out>
void append_from_wide(UINT code_page, DWORD flags, std::wstring_view wide, Out& out) {
    if (wide.empty() || wide.size() > INT_MAX) return;
    int length = static_cast<int>(wide.size());
    int bytes =
        WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(bytes));
    bytes = WideCharToMultiByte(code_page, flags, wide.data(), length, out.data() + start, bytes,
                                nullptr, nullptr);
    out.resize(start + static_cast<std::size_t>(bytes > 0 ? bytes : 0));
}

}  // namespace

ByteSet ansi_to_wide(TextView text, bool omit_terminator) {
    ByteSet result;
    // The text ends at its first zero byte, as a zero-terminated input does.
    text = text.substr(0, text.find('\0'));
    std::wstring wide = gbk_to_wide(text);
    if (wide.empty()) return result;
    result.resize(wide.size() * 2 + (omit_terminator ? 0 : 2));
    for (std::size_t i = 0; i < wide.size(); ++i) {
        result[2 * i] = static_cast<std::uint8_t>(wide[i] & 0xFF);
        result[2 * i + 1] = static_cast<std::uint8_t>(wide[i] >> 8);
    }
    return result;
}

Text wide_to_ansi(std::span<const std::uint8_t> wide) {
    // The units up to the first zero unit; an odd last byte is ignored. They are copied because
    // the bytes need not lie on a two-byte boundary.
    std::wstring units;
    units.reserve(wide.size() / 2);
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
        wchar_t unit = static_cast<wchar_t>(wide[i] | wide[i + 1] << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    Text text;
    append_from_wide(kGbk, WC_COMPOSITECHECK, units, text);
    return text;
}

Text utf8_to_gbk(std::string_view utf8) {
    Text text;
    append_from_wide(kGbk, 0, to_wide(CP_UTF8, utf8), text);
    return text;
}

std::string gbk_to_utf8(TextView gbk) {
    std::string utf8;
    append_from_wide(CP_UTF8, 0, gbk_to_wide(gbk), utf8);
    return utf8;
}

}  // namespace tovmira
