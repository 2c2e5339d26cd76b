/*
 * Shared steps of the history sources: read_ended makes a read that carries only a kind and a
 * failure, answered_ok tests a status for 2xx, and both fetches clear `status` first so that
 * nothing from an earlier request is left in it.
 */
#include "history/source_read.h"

#include <utility>

#include "http/fetch.h"
#include "text/gbk_literal.h"

namespace tovmira {

SourceRead read_ended(SourceRead::Kind kind, Text failure) {
    SourceRead read;
    read.kind = kind;
    read.failure = std::move(failure);
    return read;
}

const Text& unreadable_history() {
    return "读不到净值历史"_gbk;
}

bool answered_ok(TextView status_text) {
    // Only the first three characters count: '204 No Content' passes, '712 服务器未响应!' fails on its
    // first digit, and an empty or shorter status fails.
    return status_text.size() >= 3 && status_text[0] == '2' && status_text[1] >= '0' &&
           status_text[1] <= '9' && status_text[2] >= '0' && status_text[2] <= '9';
}

Text fetch_source_text(TextView address, Text& status, StopCheck& stop) {
    status.clear();
    return http_fetch(address, {.method = 0, .status_text = &status, .stop = &stop});
}

ByteSet fetch_source_bytes(TextView address, Text& status, StopCheck& stop, TextView header_lines) {
    status.clear();
    ByteSet body;
    http_fetch(address, {.method = 0,
                         .request_headers = header_lines,
                         .status_text = &status,
                         .response_body = &body,
                         .result_text = false,
                         .stop = &stop});
    return body;
}

std::string_view view_of(const ByteSet& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tovmira
