#include "text/ascii.h"

#include <gtest/gtest.h>

namespace tovmira {
namespace {

TEST(AsciiTest, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(lower_ascii("Content-Type: TEXT/html"), "content-type: text/html");
    // GBK bytes, including trail bytes in the range of ASCII capitals, stay as they are.
    EXPECT_EQ(lower_ascii("\xB2\x41\xD6\x5A"), "\xB2\x61\xD6\x7A");
    EXPECT_EQ(lower_ascii("\xC0\xDA"), "\xC0\xDA");
    EXPECT_EQ(ascii_lower(u'\u00C0'), u'\u00C0');
}

TEST(AsciiTest, ComparesWithoutCase) {
    EXPECT_TRUE(equal_ignoring_ascii_case("Location", "lOCATION"));
    EXPECT_FALSE(equal_ignoring_ascii_case("Location", "Locations"));
    EXPECT_FALSE(equal_ignoring_ascii_case("[", "{"));  // 0x5B and 0x7B differ by 32 too
    EXPECT_TRUE(equal_ignoring_ascii_case(std::u16string_view(u"HTTPS"), "https"));
    EXPECT_FALSE(equal_ignoring_ascii_case(std::u16string_view(u"h\u0174tp"), "htTp"));
    // A byte above 0x7F compares as itself, not as a negative char against a UTF-16 unit.
    EXPECT_TRUE(equal_ignoring_ascii_case(std::u16string_view(u"\u00E9"), "\xE9"));
}

}  // namespace
}  // namespace tovmira
