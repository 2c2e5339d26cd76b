// RegexObject on "VBScript.RegExp" under Wine. The tests of regex_object_test.cpp whose cases
// Wine's component cannot take (an empty match after a character, '$2' beyond the groups, the
// search limits, case folding beyond ASCII) or that name the other build's group positions are
// skipped in this build (GTEST_SKIP); these hold the rest of their cases and this build's positions.
#include "regex/regex_object.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace tovmira {
namespace {

TEST(RegexObjectOnWindows, OptionsAndDialect) {
    struct Case {
        Text pattern;
        Text subject;
        bool case_sensitive;
        bool multiline;
        bool global;
        int matches;
        Text first;
    } cases[] = {
        {"a", "A a", false, true, true, 2, "A"},
        {"a", "A a", true, true, true, 1, "a"},
        {"a", "A a", false, true, false, 1, "A"},
        {"^b", "a\nb", false, true, true, 1, "b"},
        {"^b", "a\nb", false, false, true, 0, ""},
        {"a$", "a\r\nb", false, true, true, 1, "a"},
        {"b$", "a\nb\n", false, false, true, 0, ""},
        {"a.b", "a\nb", false, true, true, 0, ""},
        {"a.b", "a\rb", false, false, false, 0, ""},
        {"a.b", "a b", false, true, true, 1, "a b"},
        {"\\w+", "中文abc"_gbk, false, true, true, 1, "abc"},
        {"<.+?>", "<a><b>", false, true, true, 2, "<a>"},
        {"\\u4e2d", "中"_gbk, true, true, true, 1, "中"_gbk},
        {"(a)?b\\1", "b", false, true, true, 1, "b"},
        {"", "ab", false, true, true, 3, ""},
    };
    for (const Case& c : cases) {
        RegexObject regex;
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
        EXPECT_TRUE(regex.create(c.pattern, c.subject, c.case_sensitive, c.multiline, c.global));
        EXPECT_EQ(regex.match_count(), c.matches);
        EXPECT_EQ(regex.match_text(1), c.first);
    }
}

TEST(RegexObjectOnWindows, ReplaceAndQuotePlaceholder) {
    struct Case {
        const char* pattern;
        Text subject;
        Text replacement;
        Text result;
    } cases[] = {
        {"\\d+", "a1b22", "#", "a#b#"},          {"(\\w)(\\d)", "a1 b2", "$2$1", "1a 2b"},
        {"b", "abc", "[$`|$&|$']", "a[a|b|c]c"}, {"b", "abc", "$$", "a$c"},
        {"b", "abc", "$0$1$x$", "a$0$1$x$c"},    {"(b)", "abc", "$12|$01", "ab2|bc"},
        {"(a)|(b)", "ab", "[$2]", "[][b]"},      {"b", "中b中"_gbk, "文"_gbk, "中文中"_gbk},
        {"A", "a-a", "$&$&", "aa-aa"},           {"x", "abc", "-", "abc"},
    };
    for (const Case& c : cases) {
        RegexObject regex;
        ASSERT_TRUE(regex.create(c.pattern, c.subject)) << c.pattern;
        EXPECT_EQ(regex.replace(c.replacement), c.result) << c.pattern << " " << c.replacement;
    }
    RegexObject regex;
    EXPECT_TRUE(
        regex.create("charset=#引号(\\w+)"_gbk, "charset=\"gbk\"", false, true, true, true));
    EXPECT_EQ(regex.submatch_text(1, 1), "gbk");
    EXPECT_EQ(regex.pattern_text(), "charset=\"(\\w+)");
}

// Matches have a character index that becomes their byte offset; groups have none of their own
// and are placed where their text first stands from the start of their match.
TEST(RegexObjectOnWindows, PositionsAreByteOffsets) {
    struct Case {
        const char* pattern;
        Text subject;
        int match;
        int group;  // 0: the whole match
        Text text;
        int position;
    } cases[] = {
        {"b", "中中bb"_gbk, 2, 0, "b", 5},
        {"\\d+", "中a12文34"_gbk, 2, 0, "34", 7},
        {"(\\d)\\d(\\d)", "中121"_gbk, 1, 2, "1", 2},
        {"(\\d)(\\d)", "中a12"_gbk, 1, 2, "2", 4},
        {"(a)(x)?", "中a"_gbk, 1, 2, "", -2},
        {"b",
         "\xa2\xe3"
         "b",
         1, 0, "b", 2},
        {"b", "abc", 2, 0, "", -2},
    };
    for (const Case& c : cases) {
        RegexObject regex;
        ASSERT_TRUE(regex.create(c.pattern, c.subject)) << c.pattern;
        int position = 99;
        Text text = c.group == 0 ? regex.match_text(c.match, &position)
                                 : regex.submatch_text(c.match, c.group, &position);
        EXPECT_EQ(text, c.text) << c.pattern << " over " << c.subject;
        EXPECT_EQ(position, c.position) << c.pattern << " over " << c.subject;
    }
}

}  // namespace
}  // namespace tovmira
