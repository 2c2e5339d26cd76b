// The whole history in one file: the script the service serves at prefix + code + ".js", asked
// for in one request, and its fund name and its Data_netWorthTrend array read into day records,
// oldest first (the oldest, the fund's first day, without a change).
//   SourceRead read = read_trend_file(sources, code, progress, stop);
#pragma once

#include <string_view>

#include "history/day_record.h"
#include "history/source_read.h"
#include "history/sources.h"
#include "text/types.h"

namespace tovmira {

struct TrendFile {
    enum class Kind {
        history,     // Data_netWorthTrend read whole, with at least one record
        money_fund,  // no (or an empty) Data_netWorthTrend, but the money-market series
        unreadable,  // neither, or an array that does not parse: not the history
    };
    Kind kind = Kind::unreadable;
    Text fund_name;  // fS_name in GBK, empty when the file names none
    DayRecords records;
};

// The file, in one request, reported to `progress` before it is asked for and asking `stop`
// while it waits: the history (or a money-market fund) it holds, with the fund's name; unanswered
// when the service gives no 2xx answer or something that is not the file.
SourceRead read_trend_file(const HistorySources& sources, TextView fund_code,
                           HistoryProgress& progress, StopCheck& stop);

// The address of the file for `fund_code`, the code as typed.
Text trend_file_address(TextView prefix, TextView fund_code);

// Reads the script's bytes (UTF-8).
TrendFile read_trend_file_script(std::string_view script);

// A name from the service (UTF-8) as the program's GBK text: characters without a GBK form are
// substituted, control characters become spaces, and a name is cut at 64 characters.
Text fund_name_text(std::string_view utf8);

}  // namespace tovmira
