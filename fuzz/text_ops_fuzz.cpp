// Fuzzes the text operations and marker extraction against a plain reference walk over the
// characters: find_text (never a position on a second byte), replace_text, split_text,
// text_left/right/mid, trim_spaces, remove_spaces, compare_text, text_between and
// text_between_all with every option.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "text/find.h"
#include "text/markers.h"
#include "text/slice.h"
#include "text/spaces.h"

using namespace tovmira;
using tovmira::fuzz::character_starts;

namespace {

std::string without_zeros(std::string_view bytes) {
    std::string text;
    for (char c : bytes)
        if (c != '\0') text += c;
    return text;
}

bool is_lead(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool matches_at(std::string_view text, std::string_view sought, std::size_t at, bool ignore_case) {
    if (at + sought.size() > text.size()) return false;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        char a = text[at + i], b = sought[i];
        if (ignore_case ? fold(a) != fold(b) : a != b) return false;
    }
    return true;
}

// The first match at a stop of the walk from offset `from`; the walk ends at a lead byte with
// nothing after it. npos when none.
std::size_t reference_find(std::string_view text, std::string_view sought, std::size_t from,
                           bool ignore_case) {
    // The walk steps two bytes past any lead byte, so a match is tried only where a character
    // starts: in the bytes 81 'A' 'B' the sought "AB" is tried at offsets 0 and 2, never at 1, and
    // the result is npos.
    for (std::size_t at = from; at < text.size(); at += is_lead(text[at]) ? 2 : 1) {
        // A lead byte that is the last byte has no second byte; the walk stops there without
        // trying a match at it.
        if (is_lead(text[at]) && at + 1 == text.size()) break;
        if (matches_at(text, sought, at, ignore_case)) return at;
    }
    return std::string_view::npos;
}

// The characters of `text`, a lead byte with nothing after it dropped.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> result;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t width = is_lead(text[at]) ? 2 : 1;
        // A lead byte at the end would need a byte past the text, so it ends the list and is
        // dropped, as in reference_find.
        if (at + width > text.size()) break;
        result.push_back(text.substr(at, width));
        at += width;
    }
    return result;
}

bool is_space(std::string_view character) {
    // Only the ASCII space and the two-byte character A1 A1 count as spaces; tabs and line breaks
    // do not.
    return character == " " || character == "\xA1\xA1";
}

void check_find(std::string_view text, std::string_view sought, int start, bool ignore_case) {
    int found = find_text(text, sought, start, ignore_case);
    // Start positions are 1-based, and any start below 1 searches from the first byte, so -5 and 1
    // both give offset 0.
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    // A start at or past the end finds nothing, even an empty sought text.
    if (from >= text.size()) {
        FUZZ_CHECK(found == -1);
        return;
    }
    if (sought.empty()) {
        // An empty sought text inside the range is reported at 1, not at the start position.
        FUZZ_CHECK(found == 1);
        return;
    }
    // The reference works in 0-based offsets, hence the +1 when comparing with find_text.
    std::size_t expected = reference_find(text, sought, from, ignore_case);
    if (expected == std::string_view::npos) {
        FUZZ_CHECK(found == -1);
    } else {
        FUZZ_CHECK(found == static_cast<int>(expected) + 1);
        FUZZ_CHECK(found >= 1 && static_cast<std::size_t>(found) <= text.size());
        // Never on the second byte of a character of the walk from the start position.
        FUZZ_CHECK(character_starts(text, from)[static_cast<std::size_t>(found) - 1]);
    }
}

std::vector<std::string> reference_split(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty delimiter never matches, so the whole text is the only piece.
    if (delimiter.empty()) return {std::string(text)};
    std::size_t piece = 0, at = 0;
    while (at < text.size()) {
        if (is_lead(text[at]) && at + 1 == text.size()) break;
        if (matches_at(text, delimiter, at, false)) {
            pieces.emplace_back(text.substr(piece, at - piece));
            at += delimiter.size();
            piece = at;
        } else {
            at += is_lead(text[at]) ? 2 : 1;
        }
    }
    // A piece follows the last delimiter only when bytes remain: "a,b," gives "a" and "b", while
    // ",a" gives "" and "a"; a trailing lone lead byte stays in the last piece.
    if (piece < text.size()) pieces.emplace_back(text.substr(piece));
    return pieces;
}

void check_replace_and_split(std::string_view text, std::string_view sought,
                             std::string_view replacement, bool case_sensitive) {
    Text replaced = replace_text(text, sought, replacement, case_sensitive);
    std::string expected_replaced;
    if (text.empty() || sought.empty()) {
        expected_replaced = text;
    } else {
        std::size_t copied = 0;
        while (copied < text.size()) {
            // Each search starts right after the previous match, so matches never overlap and
            // replacement text is never searched: "aaa" with "aa" replaced by "b" gives "ba".
            std::size_t found = reference_find(text, sought, copied, !case_sensitive);
            if (found == std::string_view::npos) break;
            expected_replaced.append(text.substr(copied, found - copied));
            expected_replaced.append(replacement);
            copied = found + sought.size();
        }
        if (copied < text.size()) expected_replaced.append(text.substr(copied));
    }
    FUZZ_CHECK(std::string_view(replaced) == expected_replaced);

    TextArray pieces = split_text(text, sought);
    std::vector<std::string> expected_pieces = reference_split(text, sought);
    FUZZ_CHECK(pieces.size() == expected_pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        FUZZ_CHECK(std::string_view(pieces[i]) == expected_pieces[i]);
    // Joined again by the delimiter, the pieces give the text back, but for the one delimiter at
    // the very end that adds no piece.
    if (!sought.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) joined.append(sought);
            joined.append(pieces[i]);
        }
        // The second form covers a delimiter at the very end, which adds no piece and so is
        // missing from the join.
        FUZZ_CHECK(joined == text || joined + std::string(sought) == text);
    }
}

void check_slices(std::string_view text, int p, int n) {
    int length = static_cast<int>(text.size());
    FUZZ_CHECK(text_length(text) == length);
    Text left = text_left(text, n), right = text_right(text, n), mid = text_mid(text, p, n);
    // n is clamped to 0..size, so with 5 bytes and n = 9 both text_left and text_right give the
    // whole text; the slices count bytes and may cut a character in two.
    std::size_t take = n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
    FUZZ_CHECK(std::string_view(left) == text.substr(0, take));
    FUZZ_CHECK(std::string_view(right) == text.substr(text.size() - take));
    if (p < 1 || p > length || n <= 0) {
        FUZZ_CHECK(mid.empty());
    } else {
        // substr clamps the length, so "abcde" with p = 4 and n = 9 expects "de".
        FUZZ_CHECK(std::string_view(mid) ==
                   text.substr(static_cast<std::size_t>(p) - 1, static_cast<std::size_t>(n)));
    }
    // Left p bytes and the rest from p + 1 must rejoin to the text; when p is past the end the
    // left part is the whole text and the middle part is empty.
    if (p >= 0)
        FUZZ_CHECK(std::string_view(
                       text_concat(text_left(text, p), text_mid(text, p + 1, length))) == text);
}

void check_spaces(std::string_view text) {
    // Spaces are looked for in whole characters, so in B0 A1 A1 the pair A1 A1 is no space: B0 A1
    // is one character and the lone final A1 is dropped.
    std::vector<std::string_view> chars = characters(text);
    std::string expected_removed;
    for (std::string_view c : chars)
        if (!is_space(c)) expected_removed.append(c);
    std::size_t first = 0, last = chars.size();
    while (first < last && is_space(chars[first])) ++first;
    while (last > first && is_space(chars[last - 1])) --last;
    std::string expected_trimmed;
    for (std::size_t i = first; i < last; ++i) expected_trimmed.append(chars[i]);

    FUZZ_CHECK(std::string_view(trim_spaces(text)) == expected_trimmed);
    FUZZ_CHECK(std::string_view(remove_spaces(text)) == expected_removed);
}

int sign(int value) {
    // Maps any value to -1, 0 or 1, so only the direction of compare_text results is checked.
    return (value > 0) - (value < 0);
}

void check_compare(std::string_view a, std::string_view b) {
    FUZZ_CHECK(text_equals(a, b) == (a == b));
    FUZZ_CHECK(compare_text(a, a, true) == 0 && compare_text(a, a, false) == 0);
    for (bool case_sensitive : {true, false}) {
        int ab = compare_text(a, b, case_sensitive);
        FUZZ_CHECK(sign(ab) == -sign(compare_text(b, a, case_sensitive)));
    }
    FUZZ_CHECK((compare_text(a, b, true) == 0) == (a == b));
    // Only where no byte is 0x80 or above does folding reduce to A–Z, and only then is the
    // case-sensitive order checked against the plain byte order.
    bool ascii =
        std::none_of(a.begin(), a.end(), is_lead) && std::none_of(b.begin(), b.end(), is_lead);
    if (ascii) {
        std::string fa(a), fb(b);
        for (char& c : fa) c = fold(c);
        for (char& c : fb) c = fold(c);
        FUZZ_CHECK((compare_text(a, b, false) == 0) == (fa == fb));
        FUZZ_CHECK(sign(compare_text(a, b, true)) == sign(a.compare(b)));
    }
}

void check_between(std::string_view source, std::string_view left, std::string_view right,
                   int start, bool ignore_case) {
    Text piece = text_between(source, left, right, start, ignore_case);
    Text left_marker = replace_text(left, "#\xD2\xFD\xBA\xC5", "\"");  // "#引号"
    Text right_marker = replace_text(right, "#\xD2\xFD\xBA\xC5", "\"");
    std::string expected;
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    std::size_t left_at = std::string_view::npos;
    if (from < source.size())
        left_at = left_marker.empty() ? 0 : reference_find(source, left_marker, from, ignore_case);
    if (left_at != std::string_view::npos) {
        std::size_t piece_start = left_at + left_marker.size();
        // An empty right marker is found at byte 1, before the piece: no piece.
        if (!right_marker.empty() && piece_start < source.size()) {
            std::size_t right_at = reference_find(source, right_marker, piece_start, ignore_case);
            if (right_at != std::string_view::npos)
                expected = source.substr(piece_start, right_at - piece_start);
        }
    }
    FUZZ_CHECK(std::string_view(piece) == expected);
}

void check_between_all(std::string_view source, std::string_view left, std::string_view right,
                       std::uint8_t flags, int start, std::uint8_t dress) {
    BetweenAllOptions options;
    options.case_sensitive = flags & 1;
    // dress is read as a signed byte and divided by 4, giving -32..31: dress 40 keeps only pieces
    // shorter than 10 bytes, and any negative value drops every piece.
    options.max_length = (flags & 2) ? static_cast<std::int8_t>(dress) / 4 : 0;
    options.keep_left_marker = flags & 4;
    options.keep_right_marker = flags & 8;
    options.start_position = start;
    static const std::string_view prefixes[4] = {"", "\xC8\xD5\xC6\xDA", "P", " "};  // 日期
    static const std::string_view suffixes[4] = {"", "S", "", "\xA1\xA1"};
    options.prefix = prefixes[flags >> 4 & 3];
    options.suffix = suffixes[flags >> 6 & 3];
    TextArray pieces;
    // Because the count must equal the array size and the pieces must equal the expected ones, the
    // call has to clear this entry before filling the array.
    pieces.emplace_back("stale");
    int count = text_between_all(source, left, right, pieces, options);
    FUZZ_CHECK(count == static_cast<int>(pieces.size()));
    // An empty marker is the caller's mistake: whatever comes back, the call has ended.
    if (left.empty() || right.empty()) return;

    std::vector<std::string> expected;
    const bool ignore_case = !options.case_sensitive;
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    while (from < source.size()) {
        std::size_t left_at = reference_find(source, left, from, ignore_case);
        if (left_at == std::string_view::npos) break;
        std::size_t piece_start = left_at + left.size();
        std::size_t right_at = piece_start < source.size()
                                   ? reference_find(source, right, piece_start, ignore_case)
                                   : std::string_view::npos;
        if (right_at == std::string_view::npos) break;
        // The search resumes after the left marker when the piece is skipped as empty, and after
        // the right marker (below) otherwise, whether the length limit keeps the piece or not.
        from = piece_start;
        std::string piece(options.prefix);
        // Only the text between the markers is trimmed; a space prefix or an A1 A1 suffix stays on
        // the piece.
        piece += trim_spaces(source.substr(piece_start, right_at - piece_start));
        piece += options.suffix;
        // A piece counts as empty only when prefix, trimmed text and suffix are all empty; the
        // markers are added after this test, so they never save an empty piece.
        if (piece.empty()) continue;
        if (options.keep_left_marker) piece.insert(0, left);
        if (options.keep_right_marker) piece.append(right);
        if (options.max_length == 0 || static_cast<int>(piece.size()) < options.max_length)
            expected.push_back(piece);
        from = right_at;
    }
    FUZZ_CHECK(pieces.size() == expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        FUZZ_CHECK(std::string_view(pieces[i]) == expected[i]);
}

}  // namespace

// Input: flags, start, count, dress, then the text, the sought text and a third text, cut at
// the byte pair FF 00.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four header bytes come before the three texts; shorter inputs test nothing.
    if (size < 4) return 0;
    const std::uint8_t flags = data[0];
    // start and count are signed bytes, -128..127, so zero and negative positions and lengths are
    // exercised.
    const int start = static_cast<std::int8_t>(data[1]);
    const int count = static_cast<std::int8_t>(data[2]);
    const std::uint8_t dress = data[3];
    auto parts = tovmira::fuzz::split_input(data + 4, size - 4, 3);
    const std::string text = without_zeros(parts[0]);
    const std::string sought = without_zeros(parts[1]);
    const std::string other = without_zeros(parts[2]);
    // Bit 0 means ignore case for find and text_between and is inverted for replace_text, while
    // check_between_all reads the same bit as case_sensitive.
    const bool ignore_case = flags & 1;

    check_find(text, sought, start, ignore_case);
    check_replace_and_split(text, sought, other, !ignore_case);
    check_slices(text, start, count);
    check_spaces(text);
    check_compare(text, sought);
    check_between(text, sought, other, start, ignore_case);
    check_between_all(text, sought, other, flags, start, dress);
    return 0;
}
