// Shows the details window with a report of four years' history and writes its picture to the
// file named on the command line: the README's picture of the details and their charts.
//   QT_QPA_PLATFORM=offscreen tovmira_details_screenshot_driver docs/details-linux.png
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "app/details_window.h"
#include "testing/details_reports.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_PNG\n", argv[0]);
        return 64;
    }
    tovmira::DetailsWindow window;
    window.show_report(tovmira::testing::long_details_report());
    window.resize(980, 760);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "png")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
