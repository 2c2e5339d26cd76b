// Tovmira on Windows: the share of rising and falling days per weekday of a mutual fund's net
// value, in one Win32 window.
#include <windows.h>

#include "app/program.h"
#include "app/windows/details_window_windows.h"
#include "app/windows/main_window_windows.h"
#include "app/windows/startup_windows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tovmira::prepare_floating_point();
    tovmira::Win32MainWindow window;
    tovmira::DetailsWindow details(window.handle());
    tovmira::Win32Platform platform(window);
    tovmira::Program program(window, platform);
    program.set_details(&details);
    window.show();
    // Closing the window ends the loop with code 0, after any running query has stopped.
    return tovmira::run_message_loop(window);
}
