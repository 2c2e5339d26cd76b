#include "http/fetch.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "http/cookies.h"
#include "http/fetch_messages.h"
#include "http/request_settings.h"
#include "http/response.h"
#include "http/winhttp/operations.h"
#include "text/bytes.h"
#include "text/events.h"

namespace tovmira {
namespace {

// The smallest and largest piece the body is read into after the first (see read_body).
constexpr std::size_t kSmallestPiece = 16 * 1024;
constexpr std::size_t kLargestPiece = 8 * 1024 * 1024;

// Owns one session, connection or request handle and closes it when it goes.
class InternetHandleOwner {
  public:
    InternetHandleOwner() = default;
    ~InternetHandleOwner() {
        if (handle_ != nullptr) winhttp_operations().WinHttpCloseHandle(handle_);
    }
    InternetHandleOwner(const InternetHandleOwner&) = delete;
    InternetHandleOwner& operator=(const InternetHandleOwner&) = delete;

    // Takes `handle`; false when it is null.
    bool reset(HINTERNET handle) {
        handle_ = handle;
        return handle_ != nullptr;
    }
    HINTERNET get() const { return handle_; }

  private:
    HINTERNET handle_ = nullptr;
};

// One call of http_fetch: the steps of the exchange in order, each with the failure it reports.
class Exchange {
  public:
    Exchange(TextView url, const FetchOptions& options) : url_(url), options_(options) {}

    Text run() {
        if (!api_.WinHttpCheckPlatform()) {
            fail(FetchFailure::platform);
            return {};
        }
        int entered = 0;  // steps that handle events on the way out
        for (const Step& step : steps()) {
            if (step.leaving == Leaving::handles_events) ++entered;
            if ((this->*step.run)()) continue;
            fail(step.failure);
            // An early end closes the handles and returns at once, without any event handling.
            if (step.leaving == Leaving::handles_events) handle_events(entered);
            return {};
        }
        read_and_process();
        handle_events(entered);
        return std::move(result_);
    }

  private:
    // What leaving a step involves: once the exchange leaves one of the eight steps that nest
    // the rest, the window handles its events once, whether the step succeeded or failed; a
    // failed credential or option step ends the exchange at once, without any.
    enum class Leaving { handles_events, ends_early };
    struct Step {
        bool (Exchange::*run)();
        FetchFailure failure;
        Leaving leaving;
    };
    static std::span<const Step> steps() {
        static constexpr Step kSteps[] = {
            {&Exchange::crack, FetchFailure::crack_url, Leaving::handles_events},
            {&Exchange::open_session, FetchFailure::open_session, Leaving::handles_events},
            {&Exchange::connect, FetchFailure::connect, Leaving::handles_events},
            {&Exchange::open_request, FetchFailure::open_request, Leaving::handles_events},
            {&Exchange::set_timeouts, FetchFailure::set_timeouts, Leaving::handles_events},
            {&Exchange::set_server_credentials, FetchFailure::server_credentials,
             Leaving::ends_early},
            {&Exchange::set_proxy_credentials, FetchFailure::proxy_credentials,
             Leaving::ends_early},
            {&Exchange::set_cookie_option, FetchFailure::cookie_option, Leaving::ends_early},
            {&Exchange::set_redirect_option, FetchFailure::redirect_option, Leaving::ends_early},
            {&Exchange::add_headers, FetchFailure::add_headers, Leaving::handles_events},
            {&Exchange::send, FetchFailure::send_request, Leaving::handles_events},
            {&Exchange::receive, FetchFailure::receive_response, Leaving::handles_events},
        };
        return kSteps;
    }

    void fail(FetchFailure failure) {
        if (options_.status_text != nullptr) *options_.status_text = fetch_message(failure);
    }

    static void handle_events(int times) {
        for (int i = 0; i < times; ++i) process_events();
    }

    bool crack() {
        std::optional<UrlParts> parts = crack_url(url_);
        if (!parts) return false;
        url_parts_ = std::move(*parts);
        proxy_ = proxy_setting(options_.proxy, url_parts_.secure);
        return true;
    }

    bool open_session() {
        return session_.reset(
            api_.WinHttpOpen(nullptr, proxy_.access_type, proxy_.name.c_str(), nullptr, 0));
    }

    bool connect() {
        const WideString host = to_wide(url_parts_.host);
        return connection_.reset(
            api_.WinHttpConnect(session_.get(), host.c_str(), url_parts_.port, 0));
    }

    bool open_request() {
        const WideString verb = to_wide(method_name(options_.method));
        const DWORD flags = url_parts_.secure ? WINHTTP_FLAG_SECURE : 0;
        return request_.reset(api_.WinHttpOpenRequest(connection_.get(), verb.c_str(),
                                                      url_parts_.object_name.c_str(), nullptr,
                                                      nullptr, nullptr, flags));
    }

    bool set_timeouts() {
        const int limit = timeout_milliseconds(options_.timeout_seconds);
        return api_.WinHttpSetTimeouts(request_.get(), limit, limit, limit, limit);
    }

    bool set_server_credentials() {
        if (options_.server_user.empty() || options_.server_password.empty()) return true;
        return set_credentials(WINHTTP_AUTH_TARGET_SERVER, options_.server_user,
                               options_.server_password);
    }

    bool set_proxy_credentials() {
        if (options_.proxy_user.empty() || options_.proxy_password.empty()) return true;
        return set_credentials(WINHTTP_AUTH_TARGET_PROXY, options_.proxy_user,
                               options_.proxy_password);
    }

    bool set_credentials(DWORD target, TextView user, TextView password) {
        const WideString wide_user = to_wide(user);
        const WideString wide_password = to_wide(password);
        return api_.WinHttpSetCredentials(request_.get(), target, WINHTTP_AUTH_SCHEME_BASIC,
                                          wide_user.c_str(), wide_password.c_str(), nullptr);
    }

    // Cookies given (even empty) let the layer keep the cookies of the request's own redirects;
    // left out, its cookie handling is off.
    bool set_cookie_option() {
        const bool cookies_given = options_.cookies != nullptr;
        DWORD value = cookies_given ? WINHTTP_ENABLE_SSL_REVOCATION : WINHTTP_DISABLE_COOKIES;
        return api_.WinHttpSetOption(
            request_.get(),
            cookies_given ? WINHTTP_OPTION_ENABLE_FEATURE : WINHTTP_OPTION_DISABLE_FEATURE, &value,
            sizeof value);
    }

    bool set_redirect_option() {
        if (!options_.no_redirect) return true;
        DWORD value = WINHTTP_DISABLE_REDIRECTS;
        return api_.WinHttpSetOption(request_.get(), WINHTTP_OPTION_DISABLE_FEATURE, &value,
                                     sizeof value);
    }

    bool add_headers() {
        const TextView cookies = options_.cookies != nullptr ? TextView(*options_.cookies) : "";
        const WideString block =
            to_wide(assemble_header_block(options_.request_headers, options_.method, cookies));
        return api_.WinHttpAddRequestHeaders(request_.get(), block.c_str(),
                                             static_cast<DWORD>(block.size()),
                                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }

    bool send() {
        ByteSet body = text_to_bytes(options_.request_body);
        const DWORD length = static_cast<DWORD>(body.size());
        // The request's context value is the stop check, which the layer asks while it waits.
        return api_.WinHttpSendRequest(request_.get(), nullptr, 0,
                                       body.empty() ? nullptr : body.data(), length, length,
                                       reinterpret_cast<DWORD_PTR>(options_.stop));
    }

    bool receive() { return api_.WinHttpReceiveResponse(request_.get(), nullptr); }

    // Reads the body and hands the response to its processing, which handles events of its own
    // and once more at its end, also when the header query fails.
    void read_and_process() {
        ByteSet body = read_body();
        ByteSet header_block;
        if (query_headers(header_block))
            deliver(process_response(header_block, body, options_.result_text), body);
        process_events();
    }

    // The body; a read that fails stores 713 and keeps what arrived before it. The reads go
    // into pieces that grow with the body and are joined once at the end, so a long body is
    // never copied while it grows and is held at most twice over.
    ByteSet read_body() {
        std::vector<ByteSet> pieces;
        std::size_t total = 0;
        for (;;) {
            DWORD available = 0;
            if (!api_.WinHttpQueryDataAvailable(request_.get(), &available) || available < 1) break;
            if (pieces.empty() || pieces.back().capacity() - pieces.back().size() < available) {
                // The first piece fits the first read exactly: a body read at once is kept as
                // it is, without a copy.
                const std::size_t size =
                    pieces.empty() ? 0 : std::clamp(total, kSmallestPiece, kLargestPiece);
                pieces.emplace_back().reserve(std::max<std::size_t>(size, available));
            }
            ByteSet& piece = pieces.back();
            const std::size_t old_size = piece.size();
            piece.resize(old_size + available);
            DWORD read = 0;
            const bool ok =
                api_.WinHttpReadData(request_.get(), piece.data() + old_size, available, &read);
            if (!ok) read = 0;
            piece.resize(old_size + std::min(read, available));
            total += std::min(read, available);
            if (!ok) {
                fail(FetchFailure::read_data);
                break;
            }
        }
        if (pieces.size() == 1 && pieces.front().size() == pieces.front().capacity()) {
            return std::move(pieces.front());
        }
        // Joined by memcpy: an insert into a ByteSet, whose allocator is not the standard one,
        // copies byte by byte.
        ByteSet body(total);
        std::size_t joined = 0;
        for (ByteSet& piece : pieces) {
            if (!piece.empty()) std::memcpy(body.data() + joined, piece.data(), piece.size());
            joined += piece.size();
            ByteSet().swap(piece);
        }
        return body;
    }

    bool query_headers(ByteSet& header_block) {
        DWORD length = 0;
        DWORD index = 0;
        api_.WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr,
                                 &length, &index);
        header_block.assign(length, 0);
        index = 0;
        if (!api_.WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr,
                                      header_block.data(), &length, &index)) {
            return false;
        }
        header_block.resize(std::min<std::size_t>(length, header_block.size()));
        return true;
    }

    void deliver(ResponseOutputs outputs, ByteSet& body) {
        if (options_.response_headers != nullptr) {
            *options_.response_headers = std::move(outputs.response_headers);
        }
        // After a read failure too: the status replaces 713, and the result below is the
        // text of the part of the body that did arrive.
        if (options_.status_text != nullptr) *options_.status_text = std::move(outputs.status_text);
        if (options_.cookies != nullptr && options_.auto_merge_cookies.value_or(true)) {
            outputs.response_cookies = merge_cookies(*options_.cookies, outputs.response_cookies);
        }
        if (options_.response_cookies != nullptr) {
            *options_.response_cookies = std::move(outputs.response_cookies);
        }
        if (options_.location != nullptr && outputs.location) {
            *options_.location = std::move(*outputs.location);
        }
        if (options_.response_body != nullptr) *options_.response_body = std::move(body);
        result_ = std::move(outputs.body_text);
    }

    const WinHttpOperations& api_ = winhttp_operations();
    TextView url_;
    const FetchOptions& options_;
    UrlParts url_parts_;
    ProxySetting proxy_;
    // Declared in opening order, so they close request first, then connection, then session.
    InternetHandleOwner session_;
    InternetHandleOwner connection_;
    InternetHandleOwner request_;
    Text result_;
};

}  // namespace

Text http_fetch(TextView url, const FetchOptions& options) {
    return Exchange(url, options).run();
}

}  // namespace tovmira
