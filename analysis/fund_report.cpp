/*
 * Builds the UTF-8 FundReport for one query and period by running the main window's label writer
 * into a window that only captures text. fund_report converts the GBK code, name and status to
 * UTF-8. It fills the weekday details and trailing shares only for a counted history. write_shares
 * then pushes the ten share labels through LabelTexts, which stores each one at its name's index
 * in result_label_names. details_report either forwards a stored query result to fund_report or
 * builds a report with no details from the given status.
 */
#include "analysis/fund_report.h"

#include <algorithm>
#include <iterator>

#include "app/query.h"
#include "app/query_window.h"
#include "app/weekday_tally.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// Takes the ten labels' texts as the main window's query writes them.
class LabelTexts final : public QueryWindow {
  public:
    explicit LabelTexts(std::array<std::string, 10>& labels) : labels_(labels) {}
    void report_to(WindowEvents*) override {}
    Text control_text(std::string_view) const override { return {}; }
    // Only names found in result_label_names are stored; any other control name, such as a status
    // label, is dropped here.
    void set_control_text(std::string_view name, TextView text) override {
        const auto* found = std::ranges::find(result_label_names, name);
        if (found != std::end(result_label_names))
            labels_[static_cast<std::size_t>(found - std::begin(result_label_names))] =
                gbk_to_utf8(text);
    }
    void set_control_description(std::string_view, TextView) override {}

  private:
    std::array<std::string, 10>& labels_;
};

}  // namespace

FundReport fund_report(TextView fund_code, const History& history, Period period,
                       std::int32_t query_day) {
    FundReport report;
    report.code = gbk_to_utf8(fund_code);
    report.name = gbk_to_utf8(history.fund_name);
    report.period = period;
    report.period_first_day = period_first_day(period, query_day);
    // Unless the history was counted, count keeps nothing but its period, so final_status and
    // write_shares receive a default tally.
    PeriodCount count;
    count.period = period;
    if (history.outcome == History::Outcome::counted) {
        report.details = weekday_report(history.records, period, query_day);
        count = report.details->count;
        report.trailing = trailing_shares(history.records);
    }
    report.status = gbk_to_utf8(final_status(history, count));
    LabelTexts labels(report.labels);
    write_shares(labels, count.tally);
    return report;
}

FundReport details_report(const std::optional<QueryResult>& result, TextView status) {
    if (result)
        return fund_report(result->code, result->history, result->period, result->query_day);
    FundReport report;
    report.status = gbk_to_utf8(status);
    report.labels.fill("--");
    return report;
}

}  // namespace tovmira
