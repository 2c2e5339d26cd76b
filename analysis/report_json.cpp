/*
 * Turns a FundReport into one indented JSON object for scripts. It writes the top-level keys in a
 * fixed order, with five weekday objects and two test objects when the report has details and
 * nulls in their places when it does not. Missing or non-finite figures become null, because JSON
 * has no NaN or infinity.
 */
#include "analysis/report_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "analysis/period_key.h"

namespace tovmira {
namespace {

using Json = nlohmann::ordered_json;

Json number_or_null(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value)) return nullptr;
    return *value;
}

// Only the figures of a test that ran are written; the reason a test could not run is left out.
Json test_json(const WeekdayTest& test) {
    if (!test.result) return nullptr;
    return Json{
        {"statistic", test.result->statistic}, {"df", test.result->df}, {"p", test.result->p}};
}

// An absent interval yields null for both its low and high keys; the plan's buys, invested and
// value are written as they are.
Json weekday_json(int weekday, const WeekdayFigures& figures) {
    const auto low = [](const std::optional<Interval>& interval) {
        return interval ? Json(interval->low) : Json(nullptr);
    };
    const auto high = [](const std::optional<Interval>& interval) {
        return interval ? Json(interval->high) : Json(nullptr);
    };
    const PlanResult& plan = figures.plan;
    return Json{
        {"weekday", weekday},
        {"days", figures.days},
        {"rises", figures.rises},
        {"falls", figures.falls},
        {"flat", figures.flat},
        {"rise_share", number_or_null(figures.rise_share)},
        {"rise_share_low", low(figures.rise_share_interval)},
        {"rise_share_high", high(figures.rise_share_interval)},
        {"mean_change", number_or_null(figures.mean_change.mean)},
        {"mean_change_low", low(figures.mean_change.interval)},
        {"mean_change_high", high(figures.mean_change.interval)},
        {"plan_buys", plan.purchases},
        {"plan_invested", plan.invested},
        {"plan_value", plan.value},
        {"plan_return", number_or_null(plan.return_percent)},
        {"plan_annual", number_or_null(plan.annual_percent)},
    };
}

}  // namespace

std::string report_json(const FundReport& report) {
    // ordered_json keeps the keys in this order, and the null placeholders fix the places of the
    // three detail keys that details later fill.
    Json json = {
        {"code", report.code},
        {"name", report.name},
        {"period", period_key(report.period)},
        {"status", report.status},
        {"labels", report.labels},
        {"weekdays", nullptr},
        {"rise_fall_test", nullptr},
        {"change_test", nullptr},
    };
    if (report.details) {
        Json weekdays = Json::array();
        // The 0-based index picks the figures, and the written weekday counts from 1, so Monday is
        // 1.
        for (int weekday = 0; weekday < 5; ++weekday)
            weekdays.push_back(weekday_json(
                weekday + 1, report.details->weekdays[static_cast<std::size_t>(weekday)]));
        json["weekdays"] = std::move(weekdays);
        json["rise_fall_test"] = test_json(report.details->rise_fall_test);
        json["change_test"] = test_json(report.details->change_test);
    }
    // Text that is not valid UTF-8 (it cannot come from the GBK conversions) is replaced rather
    // than thrown over.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace tovmira
