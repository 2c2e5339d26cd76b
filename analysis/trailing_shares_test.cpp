#include "analysis/trailing_shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "analysis/fund_report.h"
#include "analysis/test_days.h"

namespace tovmira {
namespace {

using namespace std::chrono;

sys_days calendar_day(std::int32_t day) {
    return sys_days{year{1899} / December / 30} + days{day};
}

// A fund's trading days from 2019-01-02 on, newest first as the pages give them: Monday to Friday
// with a few holidays left out, one Saturday that the source listed, one record without a date,
// one listing row marked both rise and fall (in a history of more than 300 days), and flat days
// among the changes.
DayRecords generated_history(int trading_days) {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> change(-3, 3);  // -0.3% ... +0.3%, zeros included
    DayRecords records;
    for (std::int32_t day = test_day("2019-01-02"); static_cast<int>(records.size()) < trading_days;
         ++day) {
        const weekday weekday{calendar_day(day)};
        const bool listed_saturday = day == test_day("2019-06-15");
        if ((weekday == Saturday || weekday == Sunday) && !listed_saturday) continue;
        if (day % 37 == 0) continue;  // a holiday
        records.push_back(record_of_change(day, change(random) / 10.0));
    }
    if (records.size() > 300) records[300].rise = records[300].fall = true;
    records.insert(records.begin() + 120, DayRecord{.day = no_day, .rise = true});
    std::ranges::reverse(records);
    return records;
}

// The points counted afresh at every month end: each point's window read again from scratch,
// with the calendar of the standard library.
std::vector<TrailingPoint> counted_by_hand(DayRecords records, std::size_t window) {
    std::erase_if(records, [](const DayRecord& r) { return r.day == no_day; });
    std::ranges::sort(records, {}, &DayRecord::day);
    std::vector<TrailingPoint> points;
    for (std::size_t i = window - 1; i < records.size(); ++i) {
        const year_month_day today{calendar_day(records[i].day)};
        if (i + 1 < records.size() &&
            year_month_day{calendar_day(records[i + 1].day)}.month() == today.month())
            continue;
        std::array<int, 5> rises{}, falls{};
        for (std::size_t j = i + 1 - window; j <= i; ++j) {
            const unsigned weekday = year_month_weekday{calendar_day(records[j].day)}
                                         .weekday()
                                         .iso_encoding();  // 1 Monday ... 7 Sunday
            if (weekday > 5) continue;
            rises[weekday - 1] += records[j].rise;
            falls[weekday - 1] += records[j].fall;
        }
        TrailingPoint point{.day = records[i].day, .rise_share = {}};
        for (std::size_t w = 0; w < 5; ++w)
            if (rises[w] + falls[w] > 0)
                point.rise_share[w] = 100.0 * rises[w] / (rises[w] + falls[w]);
        points.push_back(point);
    }
    return points;
}

void expect_same_points(const std::vector<TrailingPoint>& got,
                        const std::vector<TrailingPoint>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].day, expected[i].day) << i;
        for (std::size_t w = 0; w < 5; ++w) {
            ASSERT_EQ(got[i].rise_share[w].has_value(), expected[i].rise_share[w].has_value())
                << i << " " << w;
            if (expected[i].rise_share[w]) {
                EXPECT_NEAR(*got[i].rise_share[w], *expected[i].rise_share[w], 1e-9)
                    << i << " " << w;
            }
        }
    }
}

TEST(TrailingShares, MatchAFreshCountAtEveryMonthEnd) {
    const DayRecords records = generated_history(700);
    const TrailingShares shares = trailing_shares(records);
    EXPECT_EQ(shares.window_days, 250);
    EXPECT_EQ(shares.history_days, 700);
    EXPECT_EQ(shares.first_day, test_day("2019-01-02"));
    EXPECT_EQ(shares.last_day, records.front().day);
    const std::vector<TrailingPoint> expected = counted_by_hand(records, 250);
    ASSERT_GE(expected.size(), 20u);
    expect_same_points(shares.points, expected);
    // The newest day closes the month in progress.
    EXPECT_EQ(shares.points.back().day, records.front().day);

    // A short window over the same days, and the days in a shuffled order.
    expect_same_points(trailing_shares(records, 20).points, counted_by_hand(records, 20));
    DayRecords shuffled = records;
    std::ranges::shuffle(shuffled, std::mt19937(3));
    expect_same_points(trailing_shares(shuffled).points, expected);
}

TEST(TrailingShares, NeedAFullWindowBeforeTheFirstPoint) {
    // 249 trading days give no point; the 250th day gives one where its month ends.
    const DayRecords short_history = generated_history(249);
    const TrailingShares none = trailing_shares(short_history);
    EXPECT_EQ(none.history_days, 249);
    EXPECT_TRUE(none.points.empty());

    const TrailingShares first = trailing_shares(generated_history(250));
    ASSERT_EQ(first.points.size(), 1u);
    EXPECT_EQ(first.points[0].day, first.last_day);

    const TrailingShares empty = trailing_shares({});
    EXPECT_EQ(empty.history_days, 0);
    EXPECT_TRUE(empty.points.empty());

    // A weekday that neither rose nor fell in the window has no share.
    DayRecords flat;
    for (std::int32_t day = test_day("2020-01-06"); flat.size() < 5; ++day)
        flat.push_back(record_of_change(day, day == test_day("2020-01-08") ? 0.0 : 1.0));
    const TrailingShares flat_wednesday = trailing_shares(flat, 5);
    ASSERT_EQ(flat_wednesday.points.size(), 1u);
    EXPECT_FALSE(flat_wednesday.points[0].rise_share[2]);
    EXPECT_EQ(flat_wednesday.points[0].rise_share[0], 100.0);
}

TEST(TrailingShares, StandInTheReportOfACountedHistoryOnly) {
    History history;
    history.outcome = History::Outcome::counted;
    history.records = generated_history(300);
    const FundReport report =
        fund_report(Text("000001"), history, Period::one_year, test_day("2020-03-31"));
    EXPECT_EQ(report.period_first_day, test_day("2019-03-31"));
    ASSERT_TRUE(report.trailing);
    expect_same_points(report.trailing->points, counted_by_hand(history.records, 250));

    const FundReport whole =
        fund_report(Text("000001"), history, Period::since_inception, test_day("2020-03-31"));
    EXPECT_EQ(whole.period_first_day, no_day);

    History money_fund;
    money_fund.outcome = History::Outcome::money_fund;
    EXPECT_FALSE(
        fund_report(Text("000009"), money_fund, Period::one_year, test_day("2020-03-31")).trailing);
}

}  // namespace
}  // namespace tovmira
