// Tovmira: the share of rising and falling days per weekday of a mutual fund's net value.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/details_window.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    // --help and --version answer without a display, so they are read before QApplication.
    if (const auto exit_code = tovmira::answer_command_line(argc, argv, std::cout, std::cerr)) {
        return *exit_code;
    }
    tovmira::prepare_floating_point();
    QApplication application(argc, argv);
    tovmira::QtMainWindow window;
    tovmira::DetailsWindow details(&window);
    tovmira::QtPlatform platform;
    tovmira::Program program(window, platform);
    program.set_details(&details);
    window.show();
    // Closing the window ends the loop with code 0, after any running query has stopped.
    return application.exec();
}
