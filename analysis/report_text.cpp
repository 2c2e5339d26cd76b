#include "analysis/report_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analysis/report_numbers.h"
#include "analysis/report_sentences.h"
#include "app/weekday_description.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

ReportRow row_of(std::string_view name, const WeekdayFigures& figures) {
    return {
        std::string(name),
        std::to_string(figures.days),
        std::to_string(figures.rises),
        std::to_string(figures.falls),
        std::to_string(figures.flat),
        percent_text(figures.rise_share),
        interval_text(figures.rise_share_interval, false),
        signed_percent_text(figures.mean_change.mean),
        interval_text(figures.mean_change.interval, true),
        signed_percent_text(figures.plan.return_percent),
        signed_percent_text(figures.plan.annual_percent),
    };
}

// The columns a text takes on a terminal: two for each wide (East Asian) character, one for
// the others. UTF-8 continuation bytes take none.
std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        // Lead bytes 0xE1 and up start U+1000 and up, where the wide scripts and the
        // full-width forms are; the two-byte Latin and Greek letters are narrow.
        width += byte >= 0xE1 ? 2 : 1;
    }
    return width;
}

std::string header_line(const FundReport& report) {
    return report.code + "  " + report.status + "\n";
}

}  // namespace

std::array<ReportRow, 6> report_table(const WeekdayReport& report) {
    std::array<ReportRow, 6> table;
    table[0] = {"星期",         "交易日",   "涨",           "跌",         "平",      "上涨比例",
                "上涨比例区间", "平均涨跌", "平均涨跌区间", "定投收益率", "定投年化"};
    for (std::size_t weekday = 0; weekday < 5; ++weekday)
        table[weekday + 1] =
            row_of(gbk_to_utf8(weekday_name(static_cast<int>(weekday))), report.weekdays[weekday]);
    return table;
}

std::string report_text(const FundReport& report) {
    std::string text = header_line(report);
    if (!report.details) return text;
    const std::array<ReportRow, 6> table = report_table(*report.details);
    std::vector<std::size_t> widths(table[0].size(), 0);
    for (const ReportRow& row : table)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], display_width(row[column]));
    text += "\n";
    for (const ReportRow& row : table) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string padding(widths[column] - display_width(row[column]), ' ');
            // The weekday names to the left, the figures to the right of their columns.
            if (column == 0) {
                line += row[column] + padding;
            } else {
                line += "  " + padding + row[column];
            }
        }
        text += line + "\n";
    }
    text += "\n";
    for (const std::string& sentence : report_sentences(*report.details)) text += sentence + "\n";
    return text;
}

std::string report_tsv(const FundReport& report) {
    if (!report.details) return report.status + "\n";
    std::string text;
    for (const ReportRow& row : report_table(*report.details)) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) text += "\t";
            text += row[column];
        }
        text += "\n";
    }
    for (const std::string& sentence : report_sentences(*report.details)) text += sentence + "\n";
    return text;
}

}  // namespace tovmira
