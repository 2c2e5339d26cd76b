/*
 * Program connects the window's reports to a QueryRunner and, while it lives, routes event
 * handling and fatal-error boxes to the platform. The constructor swaps in these seams and keeps
 * the ones it replaced. The destructor stops the runner first, detaches the window, and then
 * restores the seams in reverse order.
 */
#include "app/program.h"

#include <utility>

#include "text/events.h"

namespace tovmira {

void ConsolePlatform::show_fatal_error(const Text&, const Text& text) {
    write_fatal_error(text);
}

Program::Program(QueryWindow& window, Platform& platform, HistorySources sources,
                 QueryRunner::DayClock today)
    : window_(window),
      previous_dispatcher_(set_event_dispatcher([&platform] { platform.handle_events(); })),
      previous_message_box_(set_message_box([&platform](const Text& caption, const Text& text) {
          platform.show_fatal_error(caption, text);
      })),
      runner_(window, std::move(sources), std::move(today)) {
    window_.report_to(this);
}

Program::~Program() {
    runner_.close();
    window_.report_to(nullptr);
    set_message_box(std::move(previous_message_box_));
    set_event_dispatcher(std::move(previous_dispatcher_));
}

void Program::query_clicked() {
    runner_.on_query_clicked();
    // The query has ended here, or a newer one that started inside it has: either way the
    // details show what the main window shows now.
    update_details(false);
}

void Program::period_chosen(Period period) {
    if (period == runner_.period()) return;
    runner_.on_period_chosen(period);
    update_details(false);
}

void Program::window_closing() {
    runner_.close();
}

void Program::details_requested() {
    if (!details_) return;
    update_details(true);
    details_->open();
}

void Program::update_details(bool opening) {
    // A closed details window is refreshed only when it is about to open.
    if (!details_ || (!opening && !details_->is_open())) return;
    details_->show_result(runner_.last_result(), window_.control_text(status_label_name));
}

}  // namespace tovmira
