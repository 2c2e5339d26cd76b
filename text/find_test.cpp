/*
 * Tests the 1-based search, replacement and splitting of text that may hold double-byte
 * characters. A byte of 0x80 or above opens a two-byte character, and no match may begin on its
 * second byte. Tables pin single cases, and two sweeps compare find_text with simple references: a
 * stepping scan over runs of high bytes, and std::string::find around the sixteen-place blocks and
 * the 32-byte limit.
 */
#include "text/find.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "text/gbk_literal.h"

namespace tovmira {
namespace {

std::string str(TextView text) {
    return std::string(text);
}

// One row: start is 1-based, and values below 1 mean the first byte; expected is a 1-based offset
// or -1.
struct FindCase {
    const char* name;
    std::string text;
    std::string sought;
    int start;
    bool ignore_case;
    int expected;
};

TEST(FindText, Table) {
    // In the row after a trail match, offset 1 follows one high byte, an odd run, so it is a
    // second byte and offset 0 becomes the known start. The run from there to offset 2 holds two
    // high bytes, even, so offset 2 starts a character and 3 is returned.
    const std::vector<FindCase> cases = {
        {"first", "abcabc", "c", 1, false, 3},
        {"from start", "abcabc", "c", 4, false, 6},
        {"start past last match", "abcabc", "c", 7, false, -1},
        {"start zero", "abcabc", "c", 0, false, 3},
        {"start negative", "abcabc", "c", -5, false, 3},
        {"start on match", "abcabc", "c", 3, false, 3},
        {"empty sought", "abc", "", 1, false, 1},
        {"empty sought found at 1 not at start", "abc", "", 3, false, 1},
        {"empty sought nothing left", "abc", "", 4, false, -1},
        {"empty sought empty text", "", "", 1, false, -1},
        {"empty text", "", "a", 1, false, -1},
        {"sought longer than text", "ab", "abc", 1, false, -1},
        {"match ends the text", "xxab", "ab", 1, false, 3},
        {"fold", "USER-AGENT: x", "user-agent: ", 1, true, 1},
        {"no fold", "USER-AGENT: x", "user-agent: ", 1, false, -1},
        {"fold mixed", "aXbYc", "xBy", 1, true, 2},
        {"fold all letters anchor", "zzZZabAB", "ABab", 1, true, 5},
        {"fold skips non-letters only equal", "a_b a-b", "A-B", 1, true, 5},
        {"second byte never a start",
         "\x81"
         "AB",
         "AB", 1, false, -1},
        {"byte after double-byte character",
         "\x81"
         "AB",
         "B", 1, false, 3},
        {"second byte never a start folded",
         "\x81"
         "aB",
         "AB", 1, true, -1},
        {"even run of high bytes", "\xB0\xA1\xB0\xA1x", "x", 1, false, 5},
        {"odd run hides a trail", "a\xB0\xA1\xB0x", "x", 1, false, -1},
        {"start on a second byte steps from there",
         "\x81"
         "AB",
         "AB", 2, false, 2},
        {"high-byte needle on boundaries only", "\xB0\xB0\xB0\xB0\xB0\xB0", "\xB0\xB0", 2, false,
         2},
        {"high-byte needle found after a trail match", "\xC1\xB0\xB0\xB0", "\xB0\xB0", 1, false, 3},
        {"malformed tail ends the scan", "ab\x81", "\x81", 1, false, -1},
        {"lead byte before its trail is found", "ab\x81z", "\x81", 1, false, 3},
        {"second byte equal to sought after tail", "\x81", "\x81", 1, false, -1},
        // Folding covers every byte, second bytes of double-byte characters too.
        {"fold reaches a second byte",
         "\x81"
         "a",
         "\x81"
         "A",
         1, true, 1},
        {"no fold of a second byte",
         "\x81"
         "a",
         "\x81"
         "A",
         1, false, -1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(find_text(c.text, c.sought, c.start, c.ignore_case), c.expected) << c.name;
    }
}

TEST(FindText, OptionalArgumentsAndGbkText) {
    const Text& text = "净值日期2020-04-24日期"_gbk;
    // In GBK each of the four Chinese characters before the date takes two bytes, so the first
    // pair is at byte 5 and the date at 9. Past the date's ten bytes, the second pair is at 19;
    // starting at 6, on a second byte, still finds 19.
    EXPECT_EQ(find_text(text, "日期"_gbk), 5);
    EXPECT_EQ(find_text(text, "日期"_gbk, 6), 19);
    EXPECT_EQ(find_text(text, "2020"), 9);
}

// Long runs of double-byte characters with many near-matches: every answer must agree with a
// plain stepping scan, whatever the start.
TEST(FindText, AgreesWithSteppingScanOnHighByteRuns) {
    std::string text;
    // 43 single letters (i = 0, 7, ..., 294) and 257 pairs of high bytes give 557 bytes, and a
    // lone high byte at the end makes 558.
    for (int i = 0; i < 300; ++i) text += (i % 7 == 0) ? "a" : "\xB0\xB0";
    text += "\xB0";
    // The reference steps over a high byte and its follower together and compares whole at each
    // step.
    auto stepping_find = [&](const std::string& sought, int start) {
        std::size_t offset = start < 1 ? 0 : start - 1;
        while (offset + sought.size() <= text.size()) {
            bool lead = static_cast<unsigned char>(text[offset]) >= 0x80;
            // A high byte with nothing after it is not a character start, just as find_text
            // refuses a malformed tail.
            if (lead && offset + 1 == text.size()) break;
            if (text.compare(offset, sought.size(), sought) == 0)
                return static_cast<int>(offset) + 1;
            offset += lead ? 2 : 1;
        }
        return -1;
    };
    // Each sought text fits both at real starts and straddling a pair, so the parity of the run
    // decides every answer.
    for (const std::string sought : {"\xB0\xB0",
                                     "\xB0"
                                     "a",
                                     "a\xB0", "\xB0\xB0\xB0"}) {
        // Starts run from 0 through one past the end, where both sides must answer -1.
        for (int start = 0; start <= static_cast<int>(text.size()) + 1; start += 3) {
            ASSERT_EQ(find_text(text, sought, start), stepping_find(sought, start))
                << "start " << start << " sought length " << sought.size();
        }
    }
}

// The search tests sixteen places at a time and ends with a block that overlaps the one before:
// a sought text at every place of texts of every length up to 80, amid near-misses whose first
// and last bytes fit, must be found where it is, from every start, with and without case.
TEST(FindText, FindsEveryPlaceAroundTheBlocks) {
    const std::string letters = "QwertYuiopAsdfgHjklZxcvbNmQwertYuiopAsdfgH";
    // Lengths 15 to 17 sit around the sixteen-byte compare and blocks, and 33 and 40 pass the 32
    // bytes above which an exact search goes to memmem.
    for (std::size_t length : {1, 2, 3, 5, 15, 16, 17, 31, 32, 33, 40}) {
        const std::string sought = letters.substr(0, length);
        // A near-miss: the sought text with its inner bytes spoiled, so only a whole compare
        // tells it apart.
        std::string miss = sought;
        for (std::size_t i = 1; i + 1 < miss.size(); ++i) miss[i] = '#';
        // With two bytes the loop spoils nothing, so the last byte is spoiled instead; a single
        // byte is left as it is, so its near-misses are copies of it.
        if (miss.size() == 2) miss[1] = '#';
        for (std::size_t size = length; size <= 80; ++size) {
            for (std::size_t place = 0; place + length <= size; ++place) {
                std::string text(size, '.');
                for (std::size_t at = 0; at + miss.size() <= size; at += miss.size() + 1)
                    text.replace(at, miss.size(), miss);
                std::string upper = sought;
                for (char& c : upper) c = static_cast<char>(std::toupper(c));
                text.replace(place, length, upper);
                // The expected place comes from std::string::find rather than from place, since
                // for length 1 an earlier near-miss is the sought byte itself. No byte here is
                // 0x80 or above, so every byte starts a character and plain find is a fit
                // reference.
                const int expected = static_cast<int>(text.find(upper)) + 1;
                std::string lower = sought;
                for (char& c : lower) c = static_cast<char>(std::tolower(c));
                for (int start = 1; start <= expected; start += 7) {
                    ASSERT_EQ(find_text(text, upper, start), expected)
                        << "size " << size << " place " << place << " length " << length;
                    // The case-ignored search always takes the first-and-last-byte filter,
                    // whatever the length, so this covers the folding blocks.
                    ASSERT_EQ(find_text(text, lower, start, true), expected)
                        << "size " << size << " place " << place << " length " << length;
                }
                ASSERT_EQ(find_text(text, lower, 1), text.find(lower) == std::string::npos
                                                         ? -1
                                                         : static_cast<int>(text.find(lower)) + 1);
            }
        }
    }
}

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string sought;
    std::string replacement;
    bool case_sensitive;
    std::string expected;
};

TEST(ReplaceText, Table) {
    // In the odd leftover row, the match at offset 0 moves the copy point to 2, and the single
    // byte left holds no match, so it is appended as it is.
    const std::vector<ReplaceCase> cases = {
        {"each", "a-b-c", "-", "+", true, "a+b+c"},
        {"delete", "a-b-c", "-", "", true, "abc"},
        {"fold makes occurrences exact", "set-cookie SET-COOKIE Set-Cookie", "Set-Cookie",
         "Set-Cookie", false, "Set-Cookie Set-Cookie Set-Cookie"},
        {"case kept when sensitive", "set-cookie", "Set-Cookie", "X", true, "set-cookie"},
        {"non-overlapping left to right", "aaaa", "aa", "b", true, "bb"},
        {"odd leftover", "aaa", "aa", "b", true, "ba"},
        {"inserted text not searched", "ab", "a", "aa", true, "aab"},
        {"empty sought", "abc", "", "x", true, "abc"},
        {"empty text", "", "a", "x", true, ""},
        {"match at end", "xab", "ab", "!", true, "x!"},
        {"second byte not replaced",
         "\x81"
         "A-A",
         "A", "b", true,
         "\x81"
         "A-b"},
        {"malformed tail kept", "a-\x81", "-", "+", true, "a+\x81"},
        {"fold reaches a second byte",
         "\x81"
         "a",
         "\x81"
         "A",
         "x", false, "x"},
        {"restart after match steps fresh",
         "x\x81"
         "A",
         "x", "", true,
         "\x81"
         "A"},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(str(replace_text(c.text, c.sought, c.replacement, c.case_sensitive)), c.expected)
            << c.name;
    }
    // The call without a replacement deletes each match.
    EXPECT_EQ(str(replace_text("a-b", "-")), "ab") << "replacement left out";
}

TEST(SplitText, Table) {
    struct SplitCase {
        std::string text;
        std::string delimiter;
        std::vector<std::string> expected;
    };
    // A delimiter at the end adds no empty last piece, because the scan stops once the piece start
    // reaches the end; one at the start gives an empty first piece. In the row opening with 0x81,
    // the first semicolon is that byte's second byte, so only the second one splits.
    const std::vector<SplitCase> cases = {
        {"a;;b", ";", {"a", "", "b"}},
        {";a", ";", {"", "a"}},
        {"a;", ";", {"a"}},
        {";", ";", {""}},
        {"", ";", {}},
        {"abc", "", {"abc"}},
        {"", "", {}},
        {"a<>b<>", "<>", {"a", "b"}},
        {"a<b", "<>", {"a<b"}},
        {"a;B;b", "b", {"a;B;"}},
        {"\x81;a;b", ";", {"\x81;a", "b"}},
        {"a;\x81", ";", {"a", "\x81"}},
    };
    for (const SplitCase& c : cases) {
        TextArray pieces = split_text(c.text, c.delimiter);
        std::vector<std::string> got;
        for (const Text& piece : pieces) got.push_back(str(piece));
        EXPECT_EQ(got, c.expected) << "'" << c.text << "' by '" << c.delimiter << "'";
    }
}

}  // namespace
}  // namespace tovmira
