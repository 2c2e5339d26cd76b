// WiredQtWindow: the Qt program as main() puts it together (the window, its details window, the
// Qt platform and Program), over the sources and the day a test gives.
//   WiredQtWindow wired(service.sources());  wired.window.show();
#pragma once

#include <utility>

#include "app/details_window.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/startup.h"

namespace tovmira {

struct WiredQtWindow {
    explicit WiredQtWindow(HistorySources sources, QueryRunner::DayClock today = local_today)
        : program(window, platform, std::move(sources), std::move(today)) {
        program.set_details(&details);
    }

    QtMainWindow window;
    DetailsWindow details{&window};
    QtPlatform platform;
    Program program;
};

}  // namespace tovmira
