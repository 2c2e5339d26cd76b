#include "http/stop_check.h"

namespace tovmira {
namespace {

class NeverStop final : public StopCheck {
  public:
    void handle_events() override {}
    bool may_go_on() override { return true; }
};

}  // namespace

StopCheck& never_stop() {
    static NeverStop never;
    return never;
}

bool keep_waiting(StopCheck* stop) {
    if (stop == nullptr) return true;
    // The events first: a click or a close met there already counts in the answer.
    stop->handle_events();
    return stop->may_go_on();
}

}  // namespace tovmira
