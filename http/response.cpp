/*
 * Turns a received response into ResponseOutputs. read_response_headers respells every case of
 * "Set-Cookie", then walks the CR LF lines for the status, the cookies and the redirect target.
 * read_body_text makes text from the body in the charset that its start declares. process_response
 * runs the two in that order, and when the header block comes as bytes it first converts that
 * UTF-16LE block to GBK text.
 */
#include "http/response.h"

#include <algorithm>
#include <utility>

#include "http/charset.h"
#include "text/codepage.h"
#include "text/events.h"
#include "text/find.h"
#include "text/markers.h"
#include "text/slice.h"
#include "text/spaces.h"

namespace tovmira {
namespace {

constexpr TextView kSetCookie = "Set-Cookie";
constexpr TextView kSetCookieColon = "Set-Cookie:";
constexpr TextView kLocation = "Location: ";
constexpr TextView kLineEnd = "\r\n";
constexpr TextView kCookieJoin = "; ";
// The status starts after the 9 characters of 'HTTP/1.1 '.
constexpr int kStatusPosition = 10;

// Text positions count from 1. For "HTTP/1.1 302 Found\r\n" the CR LF is found at 19, so 19 - 10 =
// 9 characters taken from position 10 give "302 Found". A result of -1 means there is no line end,
// and the status stays empty.
Text status_of(TextView headers) {
    const int line_end = find_text(headers, kLineEnd, kStatusPosition);
    if (line_end == -1) return {};
    return text_mid(headers, kStatusPosition, line_end - kStatusPosition);
}

Text cookie_item(TextView line) {
    // With a ";" the item is what lies between "Set-Cookie:" and the first ";", so the attributes
    // are dropped. Without one, the whole line stays, less any "Set-Cookie:".
    if (find_text(line, ";") != -1) return trim_spaces(text_between(line, kSetCookieColon, ";"));
    return trim_spaces(replace_text(line, kSetCookieColon, {}, false));
}

bool is_location_line(TextView line) {
    // The comparison ignores case and takes the space as part of the prefix, so "location: x"
    // counts and "Location:a" does not.
    return compare_text(text_left(line, static_cast<int>(kLocation.size())), kLocation, false) == 0;
}

}  // namespace

ResponseOutputs read_response_headers(Text header_block) {
    ResponseOutputs outputs;
    outputs.status_text = status_of(header_block);
    outputs.response_headers = replace_text(header_block, kSetCookie, kSetCookie, false);

    for (const Text& line : split_text(outputs.response_headers, kLineEnd)) {
        if (find_text(line, kSetCookie) != -1) {
            outputs.response_cookies += cookie_item(line);
            outputs.response_cookies += kCookieJoin;
        }
        if (is_location_line(line)) {
            outputs.location =
                text_mid(line, static_cast<int>(kLocation.size()) + 1, text_length(line));
        }
        process_events();
    }
    Text& cookies = outputs.response_cookies;
    // Drops the "; " after the last item; with no cookies the size stays 0.
    cookies.resize(cookies.size() >= kCookieJoin.size() ? cookies.size() - kCookieJoin.size() : 0);
    return outputs;
}

Text read_body_text(ByteView body, bool as_text) {
    // The declaration is looked for in the text's first bytes only, so the whole text is made
    // once, after it is known whether it will be decoded instead.
    const std::optional<Text> charset =
        declared_charset(bytes_text_view(body.first(std::min(body.size(), kDeclarationReach))));
    if (!as_text) {
        if (charset) process_events();
        return {};
    }
    if (!charset) return bytes_to_text(body);
    Text text;
    // The page's own code page needs no decoding; the comparison is exact, so 'GBK' is decoded.
    if (!charset->empty() && *charset != "gbk" && *charset != "gb2312") {
        if (std::optional<Text> decoded = decode_charset(body, *charset)) {
            text = std::move(*decoded);
        } else {
            text = bytes_to_text(body);
        }
    } else {
        text = bytes_to_text(body);
    }
    process_events();
    return text;
}

ResponseOutputs process_response(ByteView wide_header_block, ByteView body, bool body_as_text) {
    return process_response(wide_to_ansi(wide_header_block), body, body_as_text);
}

ResponseOutputs process_response(Text header_block, ByteView body, bool body_as_text) {
    ResponseOutputs outputs = read_response_headers(std::move(header_block));
    outputs.body_text = read_body_text(body, body_as_text);
    return outputs;
}

}  // namespace tovmira
