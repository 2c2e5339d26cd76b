// The inputs with which the fuzz targets found faults, each kept with the property it broke, so
// the normal suite holds them. The inputs are given as bytes, the way the fuzz targets read them.
#include <gtest/gtest.h>

#include <string>

#include "regex/regex_object.h"
#include "text/find.h"

namespace tovmira {
namespace {

// regex_fuzz: the pattern in force is the given one with every "#引号" turned into '"', found
// the way replace_text finds it: a '#' that follows a byte of 0x80 or above is that character's
// second byte and starts no placeholder.
TEST(FuzzRegressions, QuotePlaceholderFollowsTextCharacters) {
    struct Case {
        const char* pattern;
        const char* in_force;
    } cases[] = {
        // Found by the fuzzer: lead bytes of which the converter makes single characters.
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF#\xD2\xFD\xBA\xC5(",
         "\xFF\xFF\xFF\xFF\xFF\xFF\xFF#\xD2\xFD\xBA\xC5("},
        {"\xD6#\xD2\xFD\xBA\xC5", "\xD6#\xD2\xFD\xBA\xC5"},
        {"\x80#\xD2\xFD\xBA\xC5x", "\x80#\xD2\xFD\xBA\xC5x"},
        // A whole character before it leaves the placeholder whole.
        {"\xD6\xD0#\xD2\xFD\xBA\xC5", "\xD6\xD0\""},
    };
    for (const Case& c : cases) {
        RegexObject regex;
        regex.create(c.pattern, "", false, true, true, true);
        EXPECT_EQ(regex.pattern_text(), c.in_force) << c.pattern;
        EXPECT_EQ(regex.pattern_text(), replace_text(c.pattern, "#\xD2\xFD\xBA\xC5", "\"", true));
    }
}

}  // namespace
}  // namespace tovmira
