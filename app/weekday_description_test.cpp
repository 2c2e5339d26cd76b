/*
 * Checks the sign and rounding of the mean-change text, each weekday's description as written to
 * both of its labels and then cleared, and that a day with an unknown change still counts as a
 * rise or fall but stays out of the mean.
 */
#include "app/weekday_description.h"

#include <gtest/gtest.h>

#include <limits>

#include "testing/recording_window.h"

namespace tovmira {
namespace {

TEST(MeanChangeText, TwoDecimalsWithTheSign) {
    struct Case {
        double sum;
        int known;
        const char* shown;
    } cases[] = {
        {0.4, 10, "+0.04%"},      {-12.0, 10, "-1.20%"}, {3.0, 1, "+3.00%"},
        {0.0, 5, "0.00%"},        {-0.04, 10, "0.00%"},   // -0.004 rounds to zero: no sign
        {0.05, 10, "+0.01%"},     {-0.05, 10, "-0.01%"},  // halves away from zero
        {123.456, 1, "+123.46%"}, {1.0, 0, "--"},         // no known change
    };
    // The streamed sum and count name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(mean_change_text(c.sum, c.known), c.shown) << c.sum << " / " << c.known;
}

TEST(WeekdayDescription, TellsTheDaysAndMeanOrThatThereAreNone) {
    PeriodCount count;
    count.tally.mon_rise = 412;
    count.tally.mon_fall = 371;
    // Monday's mean is 32.1 / 800 = 0.040125, shown as +0.04%; Tuesday is left unset, so its days
    // count is 0.
    count.weekdays[0] = {.days = 801, .unchanged = 18, .changes_known = 800, .change_sum = 32.1};
    count.tally.fri_rise = 2;  // days of only unknown changes
    count.weekdays[4] = {.days = 3, .unchanged = 1, .changes_known = 0, .change_sum = 0};

    RecordingWindow window;
    write_descriptions(window, count);
    const std::string monday = "周一：涨 412 天，跌 371 天，平 18 天，平均涨跌 +0.04%";
    const std::string tuesday = "周二：没有可统计的交易日";
    const std::string friday = "周五：涨 2 天，跌 0 天，平 1 天，平均涨跌 --";
    EXPECT_EQ(window.description("标签_1加"), monday);
    EXPECT_EQ(window.description("标签_1减"), monday);
    EXPECT_EQ(window.description("标签_2加"), tuesday);
    EXPECT_EQ(window.description("标签_2减"), tuesday);
    EXPECT_EQ(window.description("标签_5减"), friday);
    // Ten writes: each label is described exactly once, and no weekday is skipped.
    EXPECT_EQ(window.description_writes.size(), 10u);

    clear_descriptions(window);
    for (std::string_view name : result_label_names) EXPECT_EQ(window.description(name), "");
}

// From records to text: a day whose change is unknown counts by its markers but not in the mean.
TEST(WeekdayDescription, MeanLeavesOutUnknownChanges) {
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    const std::int32_t monday = 43941;  // 2020-04-20
    DayRecords records = {
        {.day = monday, .rise = true, .change = 1.25},
        {.day = monday - 7, .fall = true, .change = -0.5},
        {.day = monday - 14, .rise = true, .change = unknown},
        {.day = monday - 21, .change = 0.0},
    };
    // The four records are seven days apart and so share `monday`'s weekday. The expected mean is
    // (1.25 - 0.5 + 0.0) / 3 = 0.25: the NaN change is left out of both sum and count, while its
    // rise still counts.
    PeriodCount count = count_period(records, Period::since_inception, monday);
    EXPECT_EQ(gbk_to_utf8(weekday_description(count, 0)),
              "周一：涨 2 天，跌 1 天，平 1 天，平均涨跌 +0.25%");
}

}  // namespace
}  // namespace tovmira
