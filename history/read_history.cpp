#include "history/read_history.h"

#include <utility>

#include "history/fund_pages.h"
#include "history/listing.h"
#include "history/trend_file.h"

namespace tovmira {
namespace {

// What the query makes of the last source's read: a source that did not answer as itself is
// the query's failure, for what that source said.
History history_of(SourceRead read) {
    History history;
    switch (read.kind) {
        case SourceRead::Kind::history:
            history.outcome = History::Outcome::counted;
            break;
        case SourceRead::Kind::money_fund:
            history.outcome = History::Outcome::money_fund;
            break;
        case SourceRead::Kind::not_found:
            history.outcome = History::Outcome::not_found;
            break;
        case SourceRead::Kind::unanswered:
        case SourceRead::Kind::failed:
            history.outcome = History::Outcome::failed;
            break;
        case SourceRead::Kind::stopped:
            history.outcome = History::Outcome::stopped;
            break;
    }
    history.records = std::move(read.records);
    history.fund_name = std::move(read.fund_name);
    history.failed_pages = read.failed_pages;
    history.failure = std::move(read.failure);
    return history;
}

}  // namespace

History read_history(const HistorySources& sources, TextView fund_code, HistoryProgress& progress,
                     StopCheck& stop) {
    // The sources in turn, until one answers as itself: the whole history in one file, the old
    // listing, the pages of 20. Each read's memory is let go before the next source is asked.
    SourceRead read = read_trend_file(sources, fund_code, progress, stop);
    if (read.kind == SourceRead::Kind::unanswered)
        read = read_listing(sources, fund_code, progress, stop);
    if (read.kind == SourceRead::Kind::unanswered)
        read = read_fund_pages(sources, fund_code, progress, stop);
    return history_of(std::move(read));
}

}  // namespace tovmira
