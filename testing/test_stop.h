// TestStop: a StopCheck for tests, answering from a function and counting how often it was
// asked and how often it let the window handle its events.
//   TestStop stop([&] { return ++calls < 4; });  http_fetch(url, {.stop = &stop});
#pragma once

#include <functional>
#include <utility>

#include "http/stop_check.h"

namespace tovmira {

class TestStop final : public StopCheck {
  public:
    // `go_on` answers may_go_on; `events`, when given, runs for handle_events.
    explicit TestStop(std::function<bool()> go_on, std::function<void()> events = {})
        : go_on_(std::move(go_on)), events_(std::move(events)) {}

    void handle_events() override {
        ++events_handled_;
        if (events_) events_();
    }
    bool may_go_on() override {
        ++asked_;
        return go_on_();
    }

    int asked() const { return asked_; }
    int events_handled() const { return events_handled_; }

  private:
    std::function<bool()> go_on_;
    std::function<void()> events_;
    int asked_ = 0;
    int events_handled_ = 0;
};

}  // namespace tovmira
