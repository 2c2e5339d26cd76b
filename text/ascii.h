// ASCII letter case: folding one character, a whole string, and comparing without case. Bytes
// and units outside A-Z are left as they are, so GBK and UTF-16 text passes through unchanged.
//   equal_ignoring_ascii_case("Content-Length", "content-length")  // true
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tovmira {

// `c` with A-Z turned into a-z; any other character as it is.
template <class Char>
constexpr Char ascii_lower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// A copy of `text` with A-Z turned into a-z.
inline std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// True when `a` and `b` have the same length and differ at most in the case of ASCII letters.
// `a` may be UTF-16; `b` is compared unit by unit as unsigned bytes.
template <class Char>
constexpr bool equal_ignoring_ascii_case(std::basic_string_view<Char> a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, char y) {
               return ascii_lower(x) ==
                      static_cast<Char>(ascii_lower(static_cast<unsigned char>(y)));
           });
}
constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return equal_ignoring_ascii_case<char>(a, b);
}

}  // namespace tovmira
