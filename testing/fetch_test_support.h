// Helpers shared by the http_fetch tests: a process_events counter that also notes how many
// WinHttp handles were open while events ran, and the line count of a header block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include "testing/winhttp_hooks.h"
#include "text/events.h"
#include "text/types.h"

namespace tovmira {

// Counts process_events calls for as long as it lives.
class EventCounter {
  public:
    EventCounter()
        : previous_(set_event_dispatcher([this] {
              ++count_;
              most_open_handles_ = std::max(most_open_handles_, open_winhttp_handles_for_tests());
          })) {}
    ~EventCounter() { set_event_dispatcher(std::move(previous_)); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count() const { return count_; }
    // The most WinHttp handles open at any one call.
    std::size_t most_open_handles() const { return most_open_handles_; }

  private:
    int count_ = 0;
    std::size_t most_open_handles_ = 0;
    std::function<void()> previous_;
};

// The number of CR LF pairs in `block`: for a header block ended by an empty line, the number
// of lines http_fetch goes through.
inline int line_count(TextView block) {
    int count = 0;
    for (std::size_t at = block.find("\r\n"); at != TextView::npos;
         at = block.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

}  // namespace tovmira
