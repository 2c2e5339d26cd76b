// Reading day records out of JSON with an event reader of our own, strict as RFC 8259 asks: the
// records array is found by the keys that lead to it and each record's fields are read by name,
// so neither added fields nor their order matter, and no tree of the whole answer is ever built.
//   JsonRecords read = read_json_records(body, trend_shape);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/day_record.h"

namespace tovmira {

// Where the records sit and what their fields are called.
struct RecordShape {
    // Keys from the outermost object to the array of records; empty: the value itself is it.
    std::string_view data_key;  // "Data", or empty
    std::string_view list_key;  // "LSJZList", or empty
    std::string_view date_key;  // "x" (milliseconds) or "FSRQ" (a date text)
    bool date_in_milliseconds = false;
    std::string_view change_key;  // "equityReturn" or "JZZZL"
};

inline constexpr RecordShape trend_shape{.data_key = {},
                                         .list_key = {},
                                         .date_key = "x",
                                         .date_in_milliseconds = true,
                                         .change_key = "equityReturn"};
inline constexpr RecordShape fund_page_shape{
    .data_key = "Data", .list_key = "LSJZList", .date_key = "FSRQ", .change_key = "JZZZL"};

struct JsonRecords {
    bool parsed = false;      // one whole JSON value was read (what follows it is not looked at)
    bool found_list = false;  // the records array was there
    DayRecords records;       // one per object in the array, no_day where the date is unreadable
    // Numbers and texts of the outermost object (and of "Data" for `fund_type`), when given.
    std::optional<double> error_code;   // "ErrCode"
    std::optional<double> total_count;  // "TotalCount"
    std::string fund_type;              // "Data"."FundType"
};

// Reads the JSON value at the start of `json` (spaces before it skipped). Records of an array
// that breaks off are kept up to the last whole one; `parsed` then stays false.
JsonRecords read_json_records(std::string_view json, const RecordShape& shape);

// The JSON string at the start of `json` (as in 'var fS_name = "...";'), UTF-8; nullopt when
// it is not a string.
std::optional<std::string> read_json_string(std::string_view json);

// Where the value of the script statement 'NAME = VALUE' starts in `script`: after the first
// "NAME" that is followed, past spaces, by '='; npos when there is none.
std::size_t script_value_at(std::string_view script, std::string_view name);

}  // namespace tovmira
