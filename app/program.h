// Program: Tovmira put together, once for every platform and free of any window toolkit. It owns
// the query runner, and with it the period chosen last; it answers what the window reports (a
// click, a period chosen, closing); and while it lives it installs the platform's seams:
// process_events lets the platform's window handle its events, and a fatal error shows in the
// platform's box. The window is a view: it shows what the query writes and reports what the user
// does. A program without a window runs it over ConsolePlatform.
//   QtMainWindow window; QtPlatform platform; Program program(window, platform); window.show();
#pragma once

#include <functional>

#include "app/details_view.h"
#include "app/period.h"
#include "app/query.h"
#include "app/query_window.h"
#include "history/sources.h"
#include "text/fatal.h"
#include "text/types.h"

namespace tovmira {

// What the program needs of its platform beyond the window: the window's event handling and the
// fatal error's box.
class Platform {
  public:
    virtual ~Platform() = default;
    // Lets the window handle the events queued so far and returns without waiting.
    virtual void handle_events() = 0;
    // Shows a fatal error's `text` under `caption` (both GBK) and returns once the user has
    // seen it.
    virtual void show_fatal_error(const Text& caption, const Text& text) = 0;
};

// The platform of a program without a window: no events to handle, and a fatal error's text
// goes to stderr as UTF-8. A query run over it goes on until it ends.
class ConsolePlatform final : public Platform {
  public:
    void handle_events() override {}
    void show_fatal_error(const Text& caption, const Text& text) override;
};

// Masks every floating-point exception (0/0 gives a NaN, never a trap) and rounds to nearest:
// the state each program sets first, whatever its platform.
void prepare_floating_point();

class Program final : public WindowEvents {
  public:
    // Reports from `window` reach the program from now on, and the platform's seams are
    // installed; both must outlive the program. Queries go to `sources` and count their periods
    // back from `today`.
    Program(QueryWindow& window, Platform& platform,
            HistorySources sources = built_in_history_sources(),
            QueryRunner::DayClock today = local_today);
    // Stops any running query, stops the window's reports and puts back the seams it found.
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The details window that 详细分析… opens; it follows every query and period from then on.
    // Null: none. It must outlive the program.
    void set_details(DetailsView* details) { details_ = details; }

    // What the window reports.
    void query_clicked() override;
    void period_chosen(Period period) override;  // the period already chosen changes nothing
    void window_closing() override;
    void details_requested() override;

    Period period() const { return runner_.period(); }
    bool busy() const { return runner_.busy(); }

  private:
    // Shows the last result in the details window when it is open (or `opening`).
    void update_details(bool opening);

    QueryWindow& window_;
    DetailsView* details_ = nullptr;
    std::function<void()> previous_dispatcher_;
    MessageBoxFunction previous_message_box_;
    QueryRunner runner_;
};

}  // namespace tovmira
