// HistorySources: where a fund's daily history is asked for; the query tries the whole history in
// one file first, then the old listing, then the history in pages of 20.
//   QueryRunner runner(window, built_in_history_sources());
#pragma once

#include "text/types.h"

namespace tovmira {

// Every address the query uses, here and nowhere else.
struct HistorySources {
    // The listing: prefix + code + "&page=n&per=40".
    Text listing_prefix;
    // The one-file history: prefix + code + ".js".
    Text trend_file_prefix;
    // The pages of 20: address + "?fundCode=" + code + "&pageIndex=n&pageSize=20&...", asked for
    // with the Referer referer_prefix + code + ".html".
    Text fund_pages_address;
    Text fund_pages_referer_prefix;
};

// The fund-data service's own addresses, the ones the program uses.
HistorySources built_in_history_sources();

}  // namespace tovmira
