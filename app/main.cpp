// Tovmira: the share of rising and falling days per weekday of a mutual fund's net value.
#include <QApplication>

#include "app/main_window.h"
#include "app/program.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    tovmira::prepare_floating_point();
    QApplication application(argc, argv);
    tovmira::QtMainWindow window;
    tovmira::QtPlatform platform;
    tovmira::Program program(window, platform);
    window.show();
    // Closing the window ends the loop with code 0, after any running query has stopped.
    return application.exec();
}
