#include "history/sources.h"

#include "history/listing.h"

namespace tovmira {

HistorySources built_in_history_sources() {
    return {
        .listing_prefix = Text(history_url_prefix),
        .trend_file_prefix = Text("https://fund.eastmoney.com/pingzhongdata/"),
        .fund_pages_address = Text("https://api.fund.eastmoney.com/f10/lsjz"),
    };
}

}  // namespace tovmira
