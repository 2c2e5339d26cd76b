// The parts of the transfer that the request's calls share: the redirect policy, curl's
// callbacks, the curl set-up of a request and of each hop, and the loop that drives curl.
// Internal to the winhttp layer.
#pragma once

#include <string>
#include <string_view>

#include "http/winhttp/handles.h"

namespace tovmira::winhttp {

// Redirect policy (redirect_policy.cpp).

// The status number of an HTTP status line ("HTTP/1.1 302 Found" gives 302); 0 when it has none.
long status_of_line(std::string_view status_line);
bool is_https(std::string_view url);
// "scheme://host:port" of an absolute URL, for comparing origins; empty when curl refuses it.
std::string origin_of(const std::string& url);
// At the end of a final header block: sets the hop's next_url when the response is a redirect
// to follow, or redirect_refused when it would be one hop too many.
void decide_redirect(Request& r);

// curl's callbacks (curl_callbacks.cpp). No exception passes through them.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* request);
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* request);
int on_prerequest(void* request, char* ip, char* local_ip, int port, int local_port);
// After a hop ended without a connection: a proxy's refusal of the tunnel becomes the response.
void adopt_tunnel_refusal(Request& r);

// curl set-up (curl_setup.cpp).

// The options that stay the same for every hop: protocol, TLS, limits, cookies, callbacks,
// the header list.
void configure_transfer(Request& r);
// The proxy, the credentials, the method and the body for the current hop's URL.
void configure_hop(Request& r);
// Moves the transfer to the hop's redirect target on the same easy handle, so its cookie engine
// carries the cookies set so far. False when curl refuses the new hop.
bool start_next_hop(Request& r);

// The driving loop (drive.cpp).

enum class Goal { sent, headers, data };
enum class Progress {
    reached,  // the goal is met
    ended,    // the hop's transfer ended before it
    failed,   // an error, a time limit or the stop check stopped the transfer (`failed` is set)
};
bool goal_met(const Request& r, Goal goal);
// Steps the transfer until `goal` is met, the transfer ends or it fails; follows redirects on
// the way to Goal::headers.
Progress drive(Request& r, Goal goal);
// Starts the request's first hop; false when curl cannot.
bool begin_transfer(Request& r, std::string_view body);
// After bytes were handed out: drops what was read and lets a paused transfer go on.
void resume_if_drained(Request& r);

}  // namespace tovmira::winhttp
