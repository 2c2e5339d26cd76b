/*
 * Converts between GBK Text, UTF-8 and the UTF-16 strings of Win32. GBK goes through the text
 * library's code-page functions as UTF-16LE bytes, and UTF-8 through MultiByteToWideChar.
 */
#include "app/windows/wide_text_windows.h"

#include <cstdint>
#include <cstring>
#include <span>

#include <windows.h>

#include "text/codepage.h"

namespace tovmira {

std::wstring gbk_to_wide(TextView text) {
    const ByteSet units = ansi_to_wide(text, true);
    // Each UTF-16 unit takes two bytes in `units`, so halving the byte count gives the length in
    // wchar_t.
    std::wstring wide(units.size() / 2, L'\0');
    std::memcpy(wide.data(), units.data(), wide.size() * 2);  // UTF-16LE, as wchar_t is here
    return wide;
}

Text wide_to_gbk(std::wstring_view wide) {
    return wide_to_ansi(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(wide.data()), wide.size() * 2));
}

std::wstring utf8_to_wide(std::string_view utf8) {
    // An empty input returns at once, since MultiByteToWideChar fails on a length of zero.
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // With a null buffer the call returns only the needed length in wchar_t; the second call fills
    // the string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

}  // namespace tovmira
