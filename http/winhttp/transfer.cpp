// The transfer half of the winhttp layer: WinHttpSendRequest, WinHttpReceiveResponse, the body
// reads and the header query, each stepping the request's curl transfer until its own goal so
// that each reports its own failure. Redirects are followed hop by hop here, not by curl.
#include <algorithm>
#include <cstring>

#include "http/winhttp/transfer_parts.h"

namespace tovmira {

using namespace winhttp;

namespace {

// The transfer broke after the response's headers: the next read reports it.
bool broke(const Request& r) {
    return r.failed || (r.hop.finished && r.hop.result != CURLE_OK);
}

// Steps the transfer until body bytes wait to be read or it ends.
void wait_for_data(Request& r) {
    if (r.buffered() == 0 && !r.hop.finished && !r.failed) drive(r, Goal::data);
}

}  // namespace

BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength,
                        LPVOID lpOptional, DWORD dwOptionalLength, DWORD dwTotalLength,
                        DWORD_PTR dwContext) {
    Request* r = of_handle<Request>(hRequest);
    if (r == nullptr || r->easy) return 0;
    r->stop = reinterpret_cast<StopCheck*>(dwContext);
    if (dwTotalLength > dwOptionalLength || (lpOptional == nullptr && dwOptionalLength > 0))
        return 0;
    if (lpszHeaders != nullptr && dwHeadersLength != 0 &&
        !WinHttpAddRequestHeaders(hRequest, lpszHeaders, dwHeadersLength,
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
        return 0;
    }
    std::string_view body(static_cast<const char*>(lpOptional),
                          lpOptional == nullptr ? 0 : dwOptionalLength);
    if (!begin_transfer(*r, body)) return 0;
    // A transfer that ended cleanly before its request was seen to go out was sent all the same.
    if (drive(*r, Goal::sent) != Progress::reached &&
        !(r->hop.finished && r->hop.result == CURLE_OK)) {
        r->failed = true;
        return 0;
    }
    r->stage = Stage::sent;
    return 1;
}

BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID lpReserved) {
    (void)lpReserved;
    Request* r = of_handle<Request>(hRequest);
    if (r == nullptr || r->stage == Stage::opened || r->failed) return 0;
    if (r->stage != Stage::sent) return 1;
    if (drive(*r, Goal::headers) != Progress::reached && !goal_met(*r, Goal::headers)) {
        r->failed = true;
        return 0;
    }
    r->stage = Stage::received;
    return 1;
}

BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD lpdwNumberOfBytesAvailable) {
    Request* r = of_handle<Request>(hRequest);
    if (r == nullptr || r->stage != Stage::received) return 0;
    wait_for_data(*r);
    DWORD count = static_cast<DWORD>(std::min<std::size_t>(r->buffered(), 0xFFFFFFFFu));
    // A transfer that broke is reported by the read that follows, so it counts one byte here.
    if (count == 0 && broke(*r)) count = 1;
    if (lpdwNumberOfBytesAvailable != nullptr) *lpdwNumberOfBytesAvailable = count;
    return 1;
}

BOOL WinHttpReadData(HINTERNET hRequest, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                     LPDWORD lpdwNumberOfBytesRead) {
    Request* r = of_handle<Request>(hRequest);
    if (lpdwNumberOfBytesRead != nullptr) *lpdwNumberOfBytesRead = 0;
    if (r == nullptr || r->stage != Stage::received ||
        (lpBuffer == nullptr && dwNumberOfBytesToRead > 0)) {
        return 0;
    }
    if (dwNumberOfBytesToRead == 0) return 1;
    wait_for_data(*r);
    if (r->buffered() > 0) {
        std::size_t count = std::min<std::size_t>(r->buffered(), dwNumberOfBytesToRead);
        std::memcpy(lpBuffer, r->received_body.data() + r->body_offset, count);
        r->body_offset += count;
        if (lpdwNumberOfBytesRead != nullptr) *lpdwNumberOfBytesRead = static_cast<DWORD>(count);
        resume_if_drained(*r);
        return 1;
    }
    if (r->hop.finished && r->hop.result == CURLE_OK && !r->failed) return 1;  // the body's end
    r->stage = Stage::read_failed;
    return 0;
}

BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR pwszName, LPVOID lpBuffer,
                         LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) {
    (void)pwszName;
    (void)lpdwIndex;
    Request* r = of_handle<Request>(hRequest);
    if (r == nullptr || (r->stage != Stage::received && r->stage != Stage::read_failed) ||
        lpdwBufferLength == nullptr || dwInfoLevel != WINHTTP_QUERY_RAW_HEADERS_CRLF) {
        return 0;
    }
    std::string block;
    for (const std::string& line : r->hop.header_lines) {
        block += line;
        block += "\r\n";
    }
    block += "\r\n";
    std::erase(block, '\0');
    std::u16string wide = cp936_to_wide(block);
    DWORD needed = static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t));
    if (lpBuffer == nullptr || *lpdwBufferLength < needed) {
        *lpdwBufferLength = needed;
        return 0;
    }
    std::memcpy(lpBuffer, wide.c_str(), needed);
    *lpdwBufferLength = needed - sizeof(char16_t);
    return 1;
}

}  // namespace tovmira
