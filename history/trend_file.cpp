#include "history/trend_file.h"

#include <utility>

#include "history/json_records.h"
#include "text/codepage.h"

namespace tovmira {

SourceRead read_trend_file(const HistorySources& sources, TextView fund_code,
                           HistoryProgress& progress, StopCheck& stop) {
    progress.reading_history_file();
    Text status;
    const ByteSet script =
        fetch_source_bytes(trend_file_address(sources.trend_file_prefix, fund_code), status, stop);
    if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
    if (!answered_ok(status)) return read_ended(SourceRead::Kind::unanswered, std::move(status));
    TrendFile file = read_trend_file_script(view_of(script));
    if (file.kind == TrendFile::Kind::unreadable)
        return read_ended(SourceRead::Kind::unanswered, unreadable_history());
    SourceRead read;
    read.kind = file.kind == TrendFile::Kind::history ? SourceRead::Kind::history
                                                      : SourceRead::Kind::money_fund;
    read.records = std::move(file.records);
    read.fund_name = std::move(file.fund_name);
    return read;
}

Text trend_file_address(TextView prefix, TextView fund_code) {
    Text address(prefix);
    address += fund_code;
    address += ".js";
    return address;
}

TrendFile read_trend_file_script(std::string_view script) {
    TrendFile file;
    if (std::size_t at = script_value_at(script, "fS_name"); at != std::string_view::npos) {
        if (std::optional<std::string> name = read_json_string(script.substr(at)))
            file.fund_name = fund_name_text(*name);
    }
    if (std::size_t at = script_value_at(script, "Data_netWorthTrend");
        at != std::string_view::npos) {
        JsonRecords read = read_json_records(script.substr(at), trend_shape);
        // An array cut short or broken is not the fund's history: its records are dropped.
        if (read.parsed && read.found_list && !read.records.empty()) {
            file.kind = TrendFile::Kind::history;
            file.records = std::move(read.records);
            // The fund's first day, the oldest record, has no change to a day before it: the
            // file's 0 there is no figure, as the pages' "" and the listing's "---" are not. It
            // is neither a rise nor a fall and counts in no mean, whichever source gave it.
            file.records.front() = DayRecord{.day = file.records.front().day};
            drop_repeated_days(file.records);
            return file;
        }
    }
    // A money-market fund has no net-value series (or an empty one), but its income series.
    if (script_value_at(script, "Data_millionCopiesIncome") != std::string_view::npos)
        file.kind = TrendFile::Kind::money_fund;
    return file;
}

Text fund_name_text(std::string_view utf8) {
    // At most 64 characters, cut before a UTF-8 character's start byte.
    constexpr int max_characters = 64;
    std::size_t end = 0;
    int characters = 0;
    while (end < utf8.size()) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && ++characters > max_characters)
            break;
        ++end;
    }
    Text name = utf8_to_gbk(utf8.substr(0, end));
    // Control bytes are ASCII, so they never sit inside a double-byte character.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return name;
}

}  // namespace tovmira
