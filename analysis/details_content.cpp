#include "analysis/details_content.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "analysis/report_sentences.h"
#include "analysis/report_text.h"

namespace tovmira {
namespace {

// What each of report_table's columns holds, in its order.
constexpr std::array<std::string_view, 11> column_descriptions = {
    "星期几",
    "期间这个星期几的交易日数",
    "净值上涨的交易日数",
    "净值下跌的交易日数",
    "涨跌为 0.00% 或不明的交易日数",
    "上涨日在涨跌日中的比例",
    "上涨比例的 95% 置信区间（Wilson）",
    "日涨跌幅的平均值",
    "平均涨跌的 95% 置信区间（t 分布）",
    "每周这一天定投 100 元，到期末的收益率",
    "这项定投的年化收益率（按实际天数的内部收益率）",
};

constexpr std::string_view no_figure = "--";

// A figure as a screen reader should say it: "无" for a missing one, and "至" between an
// interval's bounds, which "~" would be read out as a symbol.
std::string spoken(std::string_view text) {
    if (text == no_figure) return "无";
    std::string said(text);
    constexpr std::string_view tilde = " ~ ";
    if (const std::size_t at = said.find(tilde); at != std::string::npos)
        said.replace(at, tilde.size(), " 至 ");
    return said;
}

// The header of the column that holds the interval of the column headed `header`.
std::string interval_header(std::string_view header) {
    return std::string(header) + "区间";
}

std::vector<DetailsCell> row_of(const ReportRow& header, const ReportRow& row) {
    std::vector<DetailsCell> cells;
    cells.reserve(row.size());
    const std::string& weekday = row[0];
    cells.push_back({weekday, weekday});
    for (std::size_t column = 1; column < row.size(); ++column) {
        std::string name = weekday + " " + header[column] + " " + spoken(row[column]);
        // A share or a mean says its interval with it, where it has one.
        const bool interval_follows =
            column + 1 < row.size() && header[column + 1] == interval_header(header[column]);
        if (interval_follows && row[column + 1] != no_figure)
            name += "（95% 区间 " + spoken(row[column + 1]) + "）";
        cells.push_back({row[column], std::move(name)});
    }
    return cells;
}

}  // namespace

DetailsContent details_content(const FundReport& report) {
    DetailsContent content;
    content.status = report.status;
    content.copied_text = report_tsv(report);
    // The headers stand without details too; an empty report gives them.
    const std::array<ReportRow, 6> table = report_table(report.details.value_or(WeekdayReport{}));
    const ReportRow& header = table[0];
    for (std::size_t column = 0; column < header.size(); ++column)
        content.columns.push_back({header[column], column < column_descriptions.size()
                                                       ? std::string(column_descriptions[column])
                                                       : std::string()});
    if (!report.details) return content;
    for (std::size_t row = 1; row < table.size(); ++row)
        content.rows.push_back(row_of(header, table[row]));
    for (std::string& sentence : report_sentences(*report.details))
        content.sentences.push_back(std::move(sentence));
    return content;
}

}  // namespace tovmira
