/*
 * Checks how one answer of the paged history is read and how many pages a total leads to. page_of
 * builds a page body around given rows, trailing members and fund type, and the cases cover
 * refusals, totals given as text, callback wrappers, truncation and lists that hold values of
 * other shapes. The request address and the Referer line, with the code's control characters
 * dropped, are checked too.
 */
#include "history/fund_pages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/dates.h"

namespace tovmira {
namespace {

std::int32_t day(const char* date) {
    return day_of_date(text_to_date(date));
}

// The tail puts ErrCode and TotalCount after the Data object, where the reader takes them as root
// members; another tail is how a case removes or changes them.
std::string page_of(std::string rows, std::string tail = R"(,"ErrCode":0,"TotalCount":3989)",
                    std::string fund_type = "001") {
    return R"({"Data":{"LSJZList":[)" + rows + R"(],"FundType":")" + fund_type +
           R"(","SYType":null,"isNewType":false,"Feature":"020,030"})" + tail +
           R"(,"Expansion":null,"PageSize":20,"PageIndex":1})";
}

const std::string row_a =
    R"({"FSRQ":"2026-03-13","DWJZ":"2.3026","LJJZ":"2.4026","JZZZL":"-1.35","SGZT":"开放申购","SHZT":"开放赎回","FHFCZ":"","FHFCBZ":"","NAVTYPE":"1","SDATE":null,"ACTUALSYI":"","DTYPE":null,"FHSP":""})";
// Its members come in another order, with an unknown one, and its change "0.00" rounds to neither
// rise nor fall.
const std::string row_b = R"({"JZZZL":"0.00","FHFCZ10":"","FSRQ":"2026-03-12","DWJZ":"2.3341"})";
// An empty change is no number, so the record keeps the default NaN change and no flag.
const std::string row_c = R"({"FSRQ":"2026-03-11","JZZZL":"","DWJZ":"2.3341"})";

TEST(ReadFundPage, ReadsTheDaysNewestFirstByName) {
    FundPage page = read_fund_page(page_of(row_a + "," + row_b + "," + row_c));
    EXPECT_EQ(page.kind, FundPage::Kind::page);
    EXPECT_EQ(page.total_count, 3989);
    EXPECT_FALSE(page.money_fund);
    // 3989 rows at 20 a page make 199.45, rounded up to 200; the limit on that day lies far above
    // 3989.
    EXPECT_EQ(fund_page_count(page, day("2026-03-13")), 200);
    ASSERT_EQ(page.records.size(), 3u);
    EXPECT_EQ(page.records[0].day, day("2026-03-13"));
    EXPECT_TRUE(page.records[0].fall);
    EXPECT_DOUBLE_EQ(page.records[0].change, -1.35);
    EXPECT_EQ(page.records[1].day, day("2026-03-12"));
    EXPECT_FALSE(page.records[1].rise || page.records[1].fall);
    EXPECT_FALSE(page.records[2].rise || page.records[2].fall);
    EXPECT_TRUE(std::isnan(page.records[2].change));
}

// Records are counted for every kind, since read_fund_page keeps what it read even when it then
// calls the page unreadable: the no-total and cut-short cases keep the rows closed before the
// failure. ErrCode as the text "-999" is read through change_of_text and refuses; the html, empty
// and null bodies hold no '{'. In the last case only the object in the list is a record, with no
// day and a change of 1; the array, string and null beside it are passed over.
TEST(ReadFundPage, TellsRefusalsUnknownCodesMoneyFundsAndBrokenAnswers) {
    struct Case {
        const char* name;
        std::string body;
        FundPage::Kind kind;
        double total;
        bool money;
        std::size_t records;
    } cases[] = {
        {"refused without the Referer",
         R"({"Data":"","ErrCode":-999,"ErrMsg":"","TotalCount":0,"Expansion":null,"PageSize":0,"PageIndex":0})",
         FundPage::Kind::refused, 0, false, 0},
        {"error code as text", R"({"Data":"","ErrCode":"-999","TotalCount":0})",
         FundPage::Kind::refused, 0, false, 0},
        {"unknown code", page_of("", R"(,"ErrCode":0,"TotalCount":0)"), FundPage::Kind::page, 0,
         false, 0},
        {"money fund", page_of(row_a, R"(,"ErrCode":0,"TotalCount":12)", "005"),
         FundPage::Kind::page, 12, true, 1},
        {"total as text", page_of(row_a, R"(,"ErrCode":0,"TotalCount":"41")"), FundPage::Kind::page,
         41, false, 1},
        {"wrapped in a callback", "jQuery123(" + page_of(row_a) + ")", FundPage::Kind::page, 3989,
         false, 1},
        {"no total", page_of(row_a, R"(,"ErrCode":0)"), FundPage::Kind::unreadable, 0, false, 1},
        {"negative total", page_of(row_a, R"(,"ErrCode":0,"TotalCount":-5)"),
         FundPage::Kind::unreadable, 0, false, 1},
        {"total without a list", R"({"Data":{"FundType":"001"},"ErrCode":0,"TotalCount":5})",
         FundPage::Kind::unreadable, 0, false, 0},
        {"cut short after a whole record", page_of(row_a + "," + row_b).substr(0, 400),
         FundPage::Kind::unreadable, 0, false, 2},
        {"html", "<html><body>502 Bad Gateway</body></html>", FundPage::Kind::unreadable, 0, false,
         0},
        {"empty", "", FundPage::Kind::unreadable, 0, false, 0},
        {"null", "null", FundPage::Kind::unreadable, 0, false, 0},
        {"list of another shape", page_of(R"([1,2],"x",null,{"FSRQ":null,"JZZZL":1})"),
         FundPage::Kind::page, 3989, false, 1},
    };
    for (const Case& c : cases) {
        FundPage page = read_fund_page(c.body);
        EXPECT_EQ(page.kind, c.kind) << c.name;
        if (c.kind == FundPage::Kind::page) {
            EXPECT_EQ(page.total_count, c.total) << c.name;
            EXPECT_EQ(page.money_fund, c.money) << c.name;
        }
        EXPECT_EQ(page.records.size(), c.records) << c.name;
    }
}

// A count is believed up to one day a calendar day since 1990-01-01: 13,496 days on 2026-12-13
// (675 pages), 20 on 1990-01-20, none before 1990.
TEST(FundPageCount, RoundsUpAndBelievesAtMostOneDayADaySince1990) {
    // Totals above the limit all give the same page count, 2e9 and 1e300 included, because the
    // minimum is taken before dividing; 21 rows on 1990-01-20 count as 20, one page.
    struct Case {
        double total;
        const char* today;
        int pages;
    } cases[] = {{0, "2026-12-13", 0},       {1, "2026-12-13", 1},      {20, "2026-12-13", 1},
                 {21, "2026-12-13", 2},      {3989, "2026-12-13", 200}, {13496, "2026-12-13", 675},
                 {13497, "2026-12-13", 675}, {2e9, "2026-12-13", 675},  {1e12, "2026-12-13", 675},
                 {1e300, "2026-12-13", 675}, {21, "1990-01-20", 1},     {21, "1990-01-21", 2},
                 {5, "1989-12-31", 0}};
    for (const Case& c : cases) {
        FundPage page;
        page.total_count = c.total;
        EXPECT_EQ(fund_page_count(page, day(c.today)), c.pages) << c.total << " on " << c.today;
    }
}

TEST(FundPageAddress, PutsTheCodeAsTypedAndKeepsTheRefererOneLine) {
    EXPECT_EQ(fund_page_address("https://api.fund.eastmoney.com/f10/lsjz", "160119", 3),
              "https://api.fund.eastmoney.com/f10/lsjz?fundCode=160119&pageIndex=3&pageSize=20"
              "&startDate=&endDate=");
    EXPECT_EQ(fund_page_referer("https://fundf10.eastmoney.com/jjjz_", "160119"),
              "Referer: https://fundf10.eastmoney.com/jjjz_160119.html");
    // The carriage return and line feed are below 0x20 and dropped, so the text after them joins
    // the address and no second header line begins.
    EXPECT_EQ(fund_page_referer("https://fundf10.eastmoney.com/jjjz_", "1\r\nX-Evil: 1"),
              "Referer: https://fundf10.eastmoney.com/jjjz_1X-Evil: 1.html");
}

}  // namespace
}  // namespace tovmira
