// Fuzzes the readers of the live sources: any bytes read as the one-file history and as a page of
// 20 give records only for what they could read, days only within the calendar, and no rise that
// is also a fall; a history built from the input reads the same through both sources.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "history/fund_pages.h"
#include "history/trend_file.h"

using namespace tovmira;

namespace {

void check_records(const DayRecords& records) {
    for (const DayRecord& record : records) {
        FUZZ_CHECK(record.day == no_day || (record.day >= -657434 && record.day <= 2958465));
        FUZZ_CHECK(!(record.rise && record.fall));
        if (record.rise) FUZZ_CHECK(record.change > 0);
        if (record.fall) FUZZ_CHECK(record.change < 0);
    }
}

// The history of the input, three bytes a day: two for the day (from 2000-01-01), one for the
// change in hundredths of a percent (-128 to 127), as the file and as one page of 20 give it; the
// first day is the fund's first, without a change.
void build_sources(std::string_view input, std::string& script, std::string& page, int& days) {
    using namespace std::chrono;
    script = "var fS_name = \"\\u57fa\\u91d1\";var Data_netWorthTrend = [";
    page = R"({"Data":{"LSJZList":[)";
    days = 0;
    for (std::size_t i = 0; i + 3 <= input.size() && days < 20; i += 3, ++days) {
        int offset = static_cast<unsigned char>(input[i]) | static_cast<unsigned char>(input[i + 1])
                                                                << 8;
        int hundredths = static_cast<signed char>(input[i + 2]);
        sys_days day = sys_days{year(2000) / January / 1} + std::chrono::days(offset);
        year_month_day ymd{day};
        long long ms =
            static_cast<long long>(day.time_since_epoch().count()) * 86400000LL - 8 * 3600000LL;
        char change[16];
        std::snprintf(change, sizeof change, "%s%d.%02d", hundredths < 0 ? "-" : "",
                      (hundredths < 0 ? -hundredths : hundredths) / 100,
                      (hundredths < 0 ? -hundredths : hundredths) % 100);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        if (days > 0) {
            script += ",";
            page += ",";
        }
        // The first day is the fund's first: no change, which the file gives as 0, the page as "".
        script +=
            "{\"x\":" + std::to_string(ms) + ",\"equityReturn\":" + (days > 0 ? change : "0") + "}";
        page += std::string("{\"FSRQ\":\"") + date + "\",\"JZZZL\":\"" + (days > 0 ? change : "") +
                "\"}";
    }
    script += "];";
    page += R"(],"FundType":"001"},"ErrCode":0,"TotalCount":)" + std::to_string(days) + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    TrendFile file = read_trend_file_script(input);
    check_records(file.records);
    if (file.kind != TrendFile::Kind::history) FUZZ_CHECK(file.records.empty());
    for (char c : file.fund_name) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);

    FundPage page = read_fund_page(input);
    check_records(page.records);
    if (page.kind == FundPage::Kind::page) FUZZ_CHECK(page.total_count >= 0);
    const int pages = fund_page_count(page, beijing_today());
    FUZZ_CHECK(pages >= 0 && pages <= std::ceil(fund_days_limit(beijing_today()) / fund_page_rows));

    std::string script, page_json;
    int days = 0;
    build_sources(input, script, page_json, days);
    TrendFile built_file = read_trend_file_script(script);
    FundPage built_page = read_fund_page(page_json);
    FUZZ_CHECK(built_page.kind == FundPage::Kind::page);
    FUZZ_CHECK(static_cast<int>(built_page.records.size()) == days);
    if (days == 0) return 0;
    FUZZ_CHECK(built_file.kind == TrendFile::Kind::history);
    // The file drops repeated days; the page keeps them (the query drops them after all pages).
    DayRecords paged = built_page.records;
    drop_repeated_days(paged);
    FUZZ_CHECK(paged.size() == built_file.records.size());
    for (std::size_t i = 0; i < paged.size(); ++i) {
        FUZZ_CHECK(paged[i].day == built_file.records[i].day);
        FUZZ_CHECK(paged[i].rise == built_file.records[i].rise);
        FUZZ_CHECK(paged[i].fall == built_file.records[i].fall);
    }
    return 0;
}
