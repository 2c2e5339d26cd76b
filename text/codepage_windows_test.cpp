// What code page 936 gives on the Windows conversion calls where the system chooses the
// substitutes: the tests of codepage_test.cpp that name the other build's substitutes skip
// themselves there, and these hold instead.
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/gbk_literal.h"

namespace tovmira {
namespace {

std::u16string units_of(TextView text) {
    ByteSet wide = ansi_to_wide(text, true);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
        units.push_back(static_cast<char16_t>(wide[i] | wide[i + 1] << 8));
    return units;
}

ByteSet wide_of(std::u16string_view units) {
    ByteSet wide;
    for (char16_t unit : units) {
        wide.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        wide.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return wide;
}

// Each invalid character is one substitute unit, and the bytes around it come through: a lone
// lead byte never takes an ASCII byte after it along.
TEST(AnsiToWideOnWindows, OneSubstitutePerInvalidCharacterAndTheRestKept) {
    struct Case {
        Text text;
        std::u16string kept;  // the expected units, '*' where a substitute stands
    } cases[] = {
        {"A\xD6", u"A*"},         {"\xD6", u"*"},       {"\xD6<a", u"*<a"}, {"\xD6\"", u"*\""},
        {"\xD6\xD0\xD6", u"中*"}, {"\xA1\x40z", u"*z"},  // an unassigned pair is one character
        {"\x81!\x81", u"*!*"},
    };
    for (const Case& c : cases) {
        std::u16string units = units_of(c.text);
        ASSERT_EQ(units.size(), c.kept.size()) << c.text;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (c.kept[i] == u'*') {
                // The system's choice: '?' here under Wine, a non-ASCII mark elsewhere.
                EXPECT_TRUE(units[i] == u'?' || units[i] >= 0x80) << c.text << " at " << i;
            } else {
                EXPECT_EQ(units[i], c.kept[i]) << c.text << " at " << i;
            }
        }
    }
    EXPECT_EQ(gbk_to_utf8("\xD6<").back(), '<');
}

// 0x80 is the euro sign and 0xFF a private-use character: both single bytes, both come back.
TEST(AnsiToWideOnWindows, SingleHighBytesAreOneUnitEach) {
    EXPECT_EQ(units_of("\x80\xFF\xD6\xD0").size(), 3u);
    EXPECT_EQ(wide_to_ansi(ansi_to_wide("\x80\xFF\xD6\xD0")), "\x80\xFF\xD6\xD0");
}

// A character code page 936 lacks becomes the system's default character '?', and the text
// around it is kept; a character beyond the Basic Multilingual Plane gives one or two of them.
TEST(WideToAnsiOnWindows, UnconvertibleCharactersBecomeQuestionMarks) {
    EXPECT_EQ(wide_to_ansi(wide_of(u"\u0E01中")), "?\xD6\xD0");
    EXPECT_EQ(wide_to_ansi(wide_of(u"\xD83D")), "?");
    Text emoji = wide_to_ansi(wide_of(u"\U0001F600A"));
    EXPECT_TRUE(emoji == "?A" || emoji == "??A") << emoji;
    Text utf8 = utf8_to_gbk("a\xF0\x9F\x98\x80z");
    EXPECT_TRUE(utf8 == "a?z" || utf8 == "a??z") << utf8;
    EXPECT_EQ(utf8_to_gbk("a\x80\xFFz"), "a??z");
    EXPECT_EQ(utf8_to_gbk("中a"),
              "\xD6\xD0"
              "a");
    EXPECT_EQ(gbk_to_utf8(utf8_to_gbk("单位净值 2020-08-28")), "单位净值 2020-08-28");
}

// Every pair that code page 936 assigns converts to one unit and back to itself; a pair it does
// not assign gives one substitute unit.
TEST(CodePageRoundTripOnWindows, HoldsForEveryDefinedDoubleByteCharacter) {
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            Text text{static_cast<char>(lead), static_cast<char>(trail)};
            ByteSet wide = ansi_to_wide(text, true);
            ASSERT_EQ(wide.size(), 2u) << std::hex << lead << ' ' << trail;
            if (wide_to_ansi(wide) == text) ++defined;
        }
    }
    EXPECT_GT(defined, 21000);
}

TEST(CodePageRoundTripOnWindows, HoldsForLongTexts) {
    Text text;
    for (int i = 0; i < 5000; ++i) {
        text += "日期"_gbk;
        text += static_cast<char>('a' + i % 26);
        text += "\xD6<";
    }
    std::u16string units = units_of(text);
    ASSERT_EQ(units.size(), 5000u * 5);
    Text back = wide_to_ansi(ansi_to_wide(text));
    EXPECT_EQ(back.size(), 5000u * 7);
    EXPECT_EQ(back.substr(0, 7), "日期"_gbk + "a?<");
}

}  // namespace
}  // namespace tovmira
