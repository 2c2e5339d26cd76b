// StopCheck: whether the work a request belongs to may go on, and the window's chance to handle
// its events meanwhile. A query makes one and hands it down: read_history asks it between
// requests, http_fetch (FetchOptions::stop) while a request waits on the network. A program
// without a window, or a fetch on its own, uses never_stop().
//   http_fetch(address, {.status_text = &status, .stop = &stop});
#pragma once

namespace tovmira {

class StopCheck {
  public:
    virtual ~StopCheck() = default;
    // Lets the window handle the events queued so far and returns without waiting. What the
    // user does there (a newer click, closing the window) may end the work this check is for.
    virtual void handle_events() = 0;
    // False once the work is no longer wanted: a waiting request then fails at once, as on a
    // broken connection, and a reader stops before its next request.
    virtual bool may_go_on() = 0;
};

// Always goes on and handles no events.
StopCheck& never_stop();

// What a request does while it waits on the network, about every 50 ms: the window handles its
// events, then `stop` is asked whether the request may go on. Null goes on.
bool keep_waiting(StopCheck* stop);

}  // namespace tovmira
