#include "history/json_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tovmira {
namespace {

// The records of a trend-shaped array holding `records`.
JsonRecords read_trend(const std::string& records) {
    return read_json_records("[" + records + "]", trend_shape);
}

TEST(ReadJsonString, DecodesEveryEscapeAndStopsAfterTheValue) {
    EXPECT_EQ(read_json_string(R"("abc")"), "abc");
    EXPECT_EQ(read_json_string(" \t\r\n\"abc\";var next = 1;"), "abc");
    EXPECT_EQ(read_json_string(R"("\"\\\/\b\f\n\r\t")"), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(read_json_string(R"("\u534e\u590F A")"), "华夏 A");
    EXPECT_EQ(read_json_string(R"("\ud83d\ude00")"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(read_json_string(R"("a\u0000b")"), std::string("a\0b", 3));
    EXPECT_EQ(read_json_string("\"中文 \xF0\x9F\x98\x80\""), "中文 \xF0\x9F\x98\x80");
    EXPECT_EQ(read_json_string(R"("")"), "");
}

TEST(ReadJsonString, RefusesWhatIsNoJsonString) {
    const char* cases[] = {
        "",                      // nothing
        "abc",                   // no quotes
        "123",                   // another value
        "\"abc",                 // not closed
        R"("\x")",               // no such escape
        R"("\u12")",             // too few hex digits
        R"("\u12G4")",           // not hex
        R"("\udc00")",           // a low surrogate alone
        R"("\ud83d")",           // a high surrogate alone
        R"("\ud83d\u0041")",     // a high surrogate before no low one
        "\"a\x01z\"",            // a control character unescaped
        "\"a\nz\"",              // a line break unescaped
        "\"\xFF\"",              // no UTF-8
        "\"\xC0\xAF\"",          // an overlong form
        "\"\xED\xA0\x80\"",      // a surrogate in UTF-8
        "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
        "\"\xE4\xB8\"",          // a sequence cut short
    };
    for (const char* c : cases) EXPECT_EQ(read_json_string(c), std::nullopt) << c;
}

TEST(ReadJsonRecords, ReadsNumbersAsJsonWritesThem) {
    struct Case {
        const char* change;
        double value;
    } cases[] = {
        {"0", 0},       {"-0", 0},
        {"1.5", 1.5},   {"-1.25", -1.25},
        {"1e2", 100},   {"1E+2", 100},
        {"25e-1", 2.5}, {"12345678901234567890", 12345678901234567890.0},
    };
    for (const Case& c : cases) {
        JsonRecords read = read_trend(R"({"x":0,"equityReturn":)" + std::string(c.change) + "}");
        ASSERT_TRUE(read.parsed) << c.change;
        ASSERT_EQ(read.records.size(), 1u) << c.change;
        EXPECT_DOUBLE_EQ(read.records[0].change, c.value) << c.change;
    }
    // Beyond a double's range: an infinity, as strtod gives it.
    JsonRecords huge = read_trend(R"({"x":0,"equityReturn":1e400})");
    ASSERT_TRUE(huge.parsed);
    EXPECT_TRUE(std::isinf(huge.records[0].change));
}

TEST(ReadJsonRecords, RefusesWhatIsNoJsonValue) {
    const char* cases[] = {
        "[01]", "-",    "1.",    ".5",         "1e",         "+1",        "tru",      "nul",
        "True", "[1,]", "[1 2]", "[}",         "{\"a\":1,}", "{\"a\" 1}", "{a:1}",    "{\"a\":1]",
        "[",    "{",    "[1,",   "\"unclosed", "[\"\\q\"]",  "NaN",       "Infinity",
    };
    for (const char* c : cases) {
        EXPECT_FALSE(read_json_records(c, trend_shape).parsed) << c;
        EXPECT_FALSE(read_json_records(c, fund_page_shape).parsed) << c;
    }
    // Spaces of JSON's four kinds anywhere between tokens; what follows the value is not read.
    EXPECT_TRUE(read_trend(" \t\r\n{ \"x\" :\t1 ,\n\"equityReturn\"\r: 2 } ").parsed);
    EXPECT_TRUE(read_json_records("[true,false,null,{},[],\"\"] and then ]]", trend_shape).parsed);
}

TEST(ReadJsonRecords, KeepsTheWholeRecordsOfAnArrayThatBreaksOff) {
    JsonRecords read = read_trend(
        R"({"x":1446480000000,"equityReturn":1},{"x":1446566400000,"equityReturn":-1},{"x":14)");
    EXPECT_FALSE(read.parsed);
    EXPECT_TRUE(read.found_list);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_TRUE(read.records[0].rise);
    EXPECT_TRUE(read.records[1].fall);
}

TEST(ReadJsonRecords, NestingOfAnyDepthCostsNoStack) {
    const std::string deep(1 << 22, '[');
    EXPECT_FALSE(read_json_records(deep, trend_shape).parsed);
    EXPECT_TRUE(
        read_json_records(std::string(100000, '[') + std::string(100000, ']'), trend_shape).parsed);
    const std::string nested_objects = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += "{\"a\":";
        text += "1";
        text += std::string(100000, '}');
        return text;
    }();
    EXPECT_TRUE(read_json_records(nested_objects, fund_page_shape).parsed);
}

TEST(ReadJsonRecords, FindsThePageFieldsByTheirKeys) {
    JsonRecords read = read_json_records(
        R"({"Data":{"LSJZList":[{"FSRQ":"2026-03-13","JZZZL":"-1.35"}],"FundType":"005"},)"
        R"("ErrCode":0,"TotalCount":"3989"})",
        fund_page_shape);
    EXPECT_TRUE(read.parsed);
    EXPECT_TRUE(read.found_list);
    EXPECT_EQ(read.error_code, 0);
    EXPECT_EQ(read.total_count, 3989);
    EXPECT_EQ(read.fund_type, "005");
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_TRUE(read.records[0].fall);
    // Escaped keys are the keys they spell.
    JsonRecords escaped = read_json_records(
        R"({"\u0044ata":{"LSJZList":[{"FSRQ":"2026-03-13","JZZZL":"1"}]},"TotalCount":1})",
        fund_page_shape);
    ASSERT_EQ(escaped.records.size(), 1u);
    EXPECT_TRUE(escaped.records[0].rise);
}

}  // namespace
}  // namespace tovmira
