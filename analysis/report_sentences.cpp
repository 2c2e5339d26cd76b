/*
 * Builds the three Chinese sentences under the weekday table. Two come from the weekday tests
 * through one shared template, and one comes from the weekly plan's returns. weekday_name gives
 * GBK, which is converted to UTF-8 before joining.
 */
#include "analysis/report_sentences.h"

#include <cstddef>
#include <string_view>

#include "analysis/report_numbers.h"
#include "app/weekday_description.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

std::string_view reason_text(NoTest reason) {
    switch (reason) {
        case NoTest::fewer_than_two_weekdays:
            return "不到两个星期几有可比的交易日";
        case NoTest::no_rise_or_no_fall:
            return "期间没有上涨日或没有下跌日";
        case NoTest::all_changes_equal:
            return "每天的涨跌幅都相同";
    }
    // A reason outside the switch adds no text after the colon.
    return {};
}

// "<subject>在星期之间的差别(不)显著（<symbol> = 3.2，p = 0.52），..." or why there is no test.
std::string difference_sentence(std::string_view subject, std::string_view symbol,
                                const WeekdayTest& test) {
    std::string text(subject);
    text += "在星期之间的差别";
    if (!test.result) {
        text += "无法检验：";
        text += reason_text(test.no_test);
        return text;
    }
    // This is the same 0.05 line that p_value_text keeps, so the word and the shown p always
    // agree.
    const bool significant = test.result->p < 0.05;
    text += significant ? "显著（" : "不显著（";
    text += symbol;
    text += " = " + fixed_text(test.result->statistic, 1);
    text += "，p " + p_value_text(test.result->p) + "），";
    text += significant ? "不太可能只是随机波动" : "可能只是随机波动";
    return text;
}

}  // namespace

std::string rise_fall_sentence(const WeekdayTest& test) {
    return difference_sentence("涨跌比例", "χ²", test);
}

std::string change_sentence(const WeekdayTest& test) {
    return difference_sentence("涨跌幅", "H", test);
}

std::string plan_sentence(const WeekdayReport& report) {
    const auto return_of = [&](int weekday) -> const std::optional<double>& {
        return report.weekdays[static_cast<std::size_t>(weekday)].plan.return_percent;
    };
    // best and worst hold 0-based weekday indexes. The comparisons are strict, so a later weekday
    // that ties never replaces an earlier one.
    int best = -1;
    int worst = -1;
    int bought = 0;
    for (int weekday = 0; weekday < 5; ++weekday) {
        if (!return_of(weekday)) continue;
        ++bought;
        if (best < 0 || *return_of(weekday) > *return_of(best)) best = weekday;
        if (worst < 0 || *return_of(weekday) < *return_of(worst)) worst = weekday;
    }
    std::string text = "每周定投：";
    if (bought == 0) return text + "期间没有买入";
    // With one buying weekday, best is that weekday.
    if (bought == 1) return text + "只有" + gbk_to_utf8(weekday_name(best)) + "买入过";
    // The gap is compared as rounded text, so returns of 1.0 and 1.001 give 0.00 and count as
    // equal.
    const std::string gap = fixed_text(*return_of(best) - *return_of(worst), 2);
    if (gap == "0.00") return text + "各星期几的收益率没有差别";
    text += gbk_to_utf8(weekday_name(best));
    text += "最好，收益率比最差的";
    text += gbk_to_utf8(weekday_name(worst));
    text += "高 " + gap + " 个百分点";
    return text;
}

std::array<std::string, 3> report_sentences(const WeekdayReport& report) {
    return {rise_fall_sentence(report.rise_fall_test), change_sentence(report.change_test),
            plan_sentence(report)};
}

}  // namespace tovmira
