#include "history/fund_pages.h"

#include <algorithm>
#include <cmath>

#include "history/json_records.h"
#include "text/numbers.h"

namespace tovmira {

Text fund_page_address(TextView address, TextView fund_code, int page) {
    Text text(address);
    text += "?fundCode=";
    text += fund_code;
    text += "&pageIndex=";
    text += integer_to_text(page);
    text += "&pageSize=";
    text += integer_to_text(fund_page_rows);
    text += "&startDate=&endDate=";
    return text;
}

Text fund_page_referer(TextView fund_code) {
    Text line = "Referer: https://fundf10.eastmoney.com/jjjz_";
    for (char c : fund_code)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line += c;
    line += ".html";
    return line;
}

FundPage read_fund_page(std::string_view body) {
    FundPage page;
    // Plain JSON, or JSON inside 'name(' ... ')': the object starts at the first '{'.
    const std::size_t start = body.find('{');
    if (start == std::string_view::npos) return page;
    JsonRecords read = read_json_records(body.substr(start), fund_page_shape);
    page.records = std::move(read.records);
    if (read.error_code.value_or(0) != 0) {
        page.kind = FundPage::Kind::refused;
        return page;
    }
    if (!read.parsed || !read.total_count || !(*read.total_count >= 0)) return page;
    // Days to list but no list of them: not the page it claims to be.
    if (!read.found_list && *read.total_count > 0) return page;
    page.kind = FundPage::Kind::page;
    page.total_count = *read.total_count;
    page.money_fund = read.fund_type == "005";
    return page;
}

double fund_days_limit(std::int32_t today) {
    constexpr std::int32_t first = 32874;  // 1990-01-01
    return today < first ? 0.0 : static_cast<double>(today) - first + 1;
}

int fund_page_count(const FundPage& page, std::int32_t today) {
    const double days = std::min(page.total_count, fund_days_limit(today));
    return static_cast<int>(std::ceil(days / fund_page_rows));
}

}  // namespace tovmira
