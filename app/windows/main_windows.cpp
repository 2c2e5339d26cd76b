// Tovmira on Windows: the share of rising and falling days per weekday of a mutual fund's net
// value, in one Win32 window.
#include <windows.h>

#include "app/query.h"
#include "app/windows/main_window_windows.h"
#include "app/windows/startup_windows.h"
#include "history/sources.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tovmira::prepare_floating_point();
    tovmira::MainWindow window;
    tovmira::QueryRunner query_runner(window, tovmira::built_in_history_sources());
    window.set_actions({
        .query = [&query_runner] { query_runner.on_query_clicked(); },
        .choose_period =
            [&query_runner](tovmira::Period period) { query_runner.on_period_chosen(period); },
        .closing = [&query_runner] { query_runner.close(); },
    });
    tovmira::WindowSeams seams(window, query_runner);
    window.show();
    // Closing the window ends the loop with code 0, after any running query has stopped.
    return tovmira::run_message_loop(window);
}
