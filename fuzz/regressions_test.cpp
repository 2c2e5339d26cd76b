// The inputs with which the fuzz targets found faults, each kept with the property it broke, so
// the normal suite holds them. The inputs are given as bytes, the way the fuzz targets read them.
#include <gtest/gtest.h>

#include <string>

#include "history/listing.h"
#include "regex/regex_object.h"
#include "text/dates.h"
#include "text/find.h"

namespace tovmira {
namespace {

// regex_fuzz: the pattern in force is the given one with every "#引号" turned into '"', found
// the way replace_text finds it: a '#' that follows a byte of 0x80 or above is that character's
// second byte and starts no placeholder.
TEST(FuzzRegressions, QuotePlaceholderFollowsTextCharacters) {
#if defined(_WIN32)
    GTEST_SKIP() << "the pattern goes to VBScript.RegExp as UTF-16, and the bytes code page 936 "
                    "cannot hold come back as the system's substitutes ('?' under Wine)";
#endif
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

// weekday_tally_fuzz: a row counts for the weekday of its date. Before 1899-12-30 a date with a
// time has a negative whole part and a positive fraction, so its day is the whole part, not the
// next lower whole number.
TEST(FuzzRegressions, RowDatedBefore1900WithATimeCountsForItsOwnWeekday) {
    for (const char* date : {"1008-08-20 08:08:29", "1899-12-29 06:00:00", "1899-12-29",
                             "1899-12-30 12:00:00", "2020-04-24 23:59:59"}) {
        Text row = Text(date) + "</td><td class='tor bold red'>1%</td>";
        DayRecord record = read_listing_row(row);
        ASSERT_NE(record.day, no_day) << date;
        EXPECT_EQ(weekday_of_day(record.day), weekday_of(text_to_date(date))) << date;
    }
}

}  // namespace
}  // namespace tovmira
