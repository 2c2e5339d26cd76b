// Fuzzes both code-page conversions. Over arbitrary bytes, ansi_to_wide and wide_to_ansi keep
// their shapes (whole units, one terminator, no zero byte in a text, the end at the first zero
// unit, an odd last byte ignored). A text of valid GBK, built from the input out of ASCII and
// the assigned double-byte areas, comes back unchanged through UTF-16 and through UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/codepage.h"

using namespace tovmira;

namespace {

void check_wide_shape(const ByteSet& wide, std::size_t text_bytes, bool omit_terminator) {
    FUZZ_CHECK(wide.size() % 2 == 0);
    if (text_bytes == 0) {
        FUZZ_CHECK(wide.empty());
        return;
    }
    std::size_t units = wide.size() / 2;
    std::size_t content = omit_terminator ? units : units - 1;
    FUZZ_CHECK(omit_terminator ||
               (units >= 1 && wide[2 * content] == 0 && wide[2 * content + 1] == 0));
    // At most one unit per byte: a byte, a pair or a bad sequence each give one character.
    FUZZ_CHECK(content >= 1 && content <= text_bytes);
    for (std::size_t u = 0; u < content; ++u) FUZZ_CHECK(wide[2 * u] != 0 || wide[2 * u + 1] != 0);
}

// The double-byte areas of GBK in which every code is assigned: GB2312's hanzi (B0-F7 A1-FE,
// but for D7 FA-FE), GBK/3 (81-A0 40-FE) and GBK/4 (AA-FE 40-A0, but for FE 50-A0), never a 7F
// second byte.
bool assigned_pair(unsigned lead, unsigned trail) {
    if (trail == 0x7F) return false;
    if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE)
        return !(lead == 0xD7 && trail >= 0xFA);
    if (lead >= 0x81 && lead <= 0xA0 && trail >= 0x40 && trail <= 0xFE) return true;
    if (lead == 0xFE) return trail >= 0x40 && trail < 0x50;
    return lead >= 0xAA && lead <= 0xFE && trail >= 0x40 && trail <= 0xA0;
}

// Valid GBK text made of the input: an ASCII byte (not zero) stays, a pair becomes a character
// of an assigned area by moving its second byte into range.
std::string valid_gbk(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            if (lead != 0) text += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (i + 1 == bytes.size()) break;
        unsigned trail = static_cast<unsigned char>(bytes[i + 1]);
        i += 2;
        if (lead < 0x81 || lead > 0xFE) continue;
        if (!assigned_pair(lead, trail)) trail = 0x40 + trail % 0x3F;  // 40..7E
        if (!assigned_pair(lead, trail)) trail = 0xA1 + trail % 0x5E;  // A1..FE
        if (!assigned_pair(lead, trail)) continue;
        text += static_cast<char>(lead);
        text += static_cast<char>(trail);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view text = tovmira::fuzz::before_zero(bytes);
    const bool omit = size > 0 && (data[0] & 1);

    // Arbitrary bytes as a text: the text ends at the first zero byte.
    ByteSet wide = ansi_to_wide(bytes, omit);
    check_wide_shape(wide, text.size(), omit);

    // Arbitrary bytes as UTF-16: the text ends at the first zero unit, an odd byte is ignored.
    std::span<const std::uint8_t> units(data, size);
    Text back = wide_to_ansi(units);
    FUZZ_CHECK(back.find('\0') == Text::npos);
    FUZZ_CHECK(back.size() <= size);
    std::size_t end = 0;
    while (end + 1 < size && (data[end] != 0 || data[end + 1] != 0)) end += 2;
    FUZZ_CHECK(wide_to_ansi(units.first(end)) == back);
    if (end == 0) FUZZ_CHECK(back.empty());

    std::string valid = valid_gbk(bytes);
    ByteSet valid_wide = ansi_to_wide(valid);
    // Each GBK character is one UTF-16 unit, and none is the replacement character.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < valid.size();
         i += static_cast<unsigned char>(valid[i]) >= 0x80 ? 2 : 1)
        ++characters;
    FUZZ_CHECK(valid_wide.size() == (valid.empty() ? 0 : 2 * characters + 2));
    for (std::size_t u = 0; u + 1 < valid_wide.size(); u += 2)
        FUZZ_CHECK(!(valid_wide[u] == 0xFD && valid_wide[u + 1] == 0xFF));
    FUZZ_CHECK(std::string_view(wide_to_ansi(valid_wide)) == valid);
    ByteSet bare = ansi_to_wide(valid, true);
    FUZZ_CHECK(bare.size() + (valid.empty() ? 0 : 2) == valid_wide.size());
    FUZZ_CHECK(std::string_view(wide_to_ansi(bare)) == valid);
    FUZZ_CHECK(std::string_view(utf8_to_gbk(gbk_to_utf8(valid))) == valid);
    return 0;
}
