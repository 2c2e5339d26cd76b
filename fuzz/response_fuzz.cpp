// Fuzzes the response processing behind http_fetch, with no network: a raw header block and a
// body in, every output checked against the block read line by line: the status from byte 10 to
// the first CR LF, the headers with only "Set-Cookie" respelled, the cookie items of the cookie
// lines, the last "Location: " target, the merge with the caller's cookies, and a body text
// that is the body up to its first zero byte whenever no charset other than gbk is declared.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "http/cookies.h"
#include "http/response.h"
#include "regex/regex_object.h"
#include "text/codepage.h"
#include "text/find.h"
#include "text/markers.h"
#include "text/slice.h"
#include "text/spaces.h"

using namespace tovmira;

namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool equal_without_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

Text without_zeros(std::string_view bytes) {
    Text text;
    for (char c : bytes)
        if (c != '\0') text += c;
    return text;
}

struct Expected {
    Text status_text;
    Text response_cookies;
    std::optional<Text> location;
};

// The header outputs read from the block as the routine's steps describe them.
Expected expected_from(const Text& block, const Text& headers) {
    Expected expected;
    int line_end = find_text(block, "\r\n", 10);
    if (line_end != -1) expected.status_text = text_mid(block, 10, line_end - 10);
    Text cookies;
    for (const Text& line : split_text(headers, "\r\n")) {
        if (find_text(line, "Set-Cookie") >= 1) {
            Text item = find_text(line, ";") >= 1 ? text_between(line, "Set-Cookie:", ";")
                                                  : replace_text(line, "Set-Cookie:", {}, false);
            cookies += trim_spaces(item);
            cookies += "; ";
        }
        if (compare_text(text_left(line, 10), "Location: ", false) == 0)
            expected.location = text_mid(line, 11, text_length(line));
    }
    expected.response_cookies = text_left(cookies, text_length(cookies) - 2);
    return expected;
}

// The charset the body declares in its first 1024 bytes, found as the routine finds it.
Text declared_name(const Text& body_text) {
    RegexObject regex;
    if (!regex.create("<meta.+?charset=[^\\w]?([-\\w]+)", text_left(body_text, 1024))) return {};
    return regex.submatch_text(1, 1);
}

// Whether `bytes` is well-formed UTF-8: no stray, overlong or surrogate sequence.
bool valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static const unsigned smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void check_outputs(const ResponseOutputs& out, const Text& block, std::string_view body) {
    // Only the spelling of "Set-Cookie" changes, and every one is spelled so.
    FUZZ_CHECK(equal_without_case(out.response_headers, block));
    FUZZ_CHECK(out.response_headers == replace_text(block, "Set-Cookie", "Set-Cookie", false));
    for (int at = find_text(out.response_headers, "set-cookie", 1, true); at != -1;
         at = find_text(out.response_headers, "set-cookie", at + 10, true))
        FUZZ_CHECK(TextView(out.response_headers).substr(at - 1, 10) == "Set-Cookie");

    Expected expected = expected_from(block, out.response_headers);
    FUZZ_CHECK(out.status_text == expected.status_text);
    FUZZ_CHECK(out.response_cookies == expected.response_cookies);
    FUZZ_CHECK(out.location == expected.location);
    if (find_text(out.response_headers, "Set-Cookie") == -1)
        FUZZ_CHECK(out.response_cookies.empty());

    FUZZ_CHECK(out.body_text.find('\0') == Text::npos);
    std::string_view body_text = tovmira::fuzz::before_zero(body);
    Text name = declared_name(Text(body_text));
    if (name.empty() || name == "gbk" || name == "gb2312") FUZZ_CHECK(out.body_text == body_text);
    // A page declared as UTF-8 comes out in GBK.
    if (equal_without_case(name, "utf-8") && valid_utf8(body_text) &&
        !body_text.starts_with("\xEF\xBB\xBF"))
        FUZZ_CHECK(out.body_text == utf8_to_gbk(body_text));
}

}  // namespace

// Input: a flag byte, then the header block, the body and the caller's cookie text, cut at the
// byte pair FF 00. Flag bit 1 puts "HTTP/1.1 200 OK" CR LF in front of the block.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto parts = tovmira::fuzz::split_input(data + 1, size - 1, 3);
    Text block = without_zeros(parts[0]);
    if (data[0] & 1) block.insert(0, "HTTP/1.1 200 OK\r\n");
    ByteView body(reinterpret_cast<const std::uint8_t*>(parts[1].data()), parts[1].size());

    ResponseOutputs out = process_response(block, body);
    check_outputs(out, block, parts[1]);

    // The caller's cookies merged with the received ones: both of its texts hold the result.
    Text cookies = without_zeros(parts[2]);
    Text received = out.response_cookies;
    Text merged = merge_cookies(cookies, received);
    FUZZ_CHECK(cookies == merged);

    // The same block as the layer hands it over, in UTF-16: the outputs of its GBK text.
    ByteSet wide = ansi_to_wide(block);
    ResponseOutputs from_wide = process_response(ByteView(wide), body);
    ResponseOutputs from_text = process_response(wide_to_ansi(wide), body);
    FUZZ_CHECK(from_wide.status_text == from_text.status_text);
    FUZZ_CHECK(from_wide.response_headers == from_text.response_headers);
    FUZZ_CHECK(from_wide.response_cookies == from_text.response_cookies);
    FUZZ_CHECK(from_wide.location == from_text.location);
    FUZZ_CHECK(from_wide.body_text == from_text.body_text);
    return 0;
}
