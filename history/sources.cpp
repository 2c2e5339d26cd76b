/*
 * Fills each address with the fund-data service's fixed ones; the listing alone goes over plain
 * http, the other three over https.
 */
#include "history/sources.h"

namespace tovmira {

HistorySources built_in_history_sources() {
    return {
        .listing_prefix = Text("http://fund.eastmoney.com/f10/F10DataApi.aspx?type=lsjz&code="),
        .trend_file_prefix = Text("https://fund.eastmoney.com/pingzhongdata/"),
        .fund_pages_address = Text("https://api.fund.eastmoney.com/f10/lsjz"),
        .fund_pages_referer_prefix = Text("https://fundf10.eastmoney.com/jjjz_"),
    };
}

}  // namespace tovmira
