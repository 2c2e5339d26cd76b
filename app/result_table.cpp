/*
 * Builds the pasteable table from what the window's labels show now, not from any count: weekday
 * names as the header, a 涨 row from the first five result labels, a 跌 row from the last five, then
 * the status text as one cell.
 */
#include "app/result_table.h"

#include "app/weekday_description.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

void append_cell(Text& table, TextView text) {
    // Each character is replaced on its own, so "\r\n" gives two spaces.
    for (char c : text) table += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

void append_row(Text& table, const Text& heading, const QueryWindow& window, int first_label) {
    table += heading;
    for (int day = 0; day < 5; ++day) {
        table += '\t';
        append_cell(table, window.control_text(result_label_names[first_label + day]));
    }
    table += '\n';
}

}  // namespace

Text result_table_text(const QueryWindow& window) {
    Text table;
    for (int day = 0; day < 5; ++day) {
        table += '\t';
        table += weekday_name(day);
    }
    table += '\n';
    append_row(table, "涨"_gbk, window, 0);
    append_row(table, "跌"_gbk, window, 5);
    append_cell(table, window.control_text(status_label_name));
    table += '\n';
    return table;
}

}  // namespace tovmira
