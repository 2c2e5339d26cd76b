/*
 * Qt-backed Platform: handle_events runs one processEvents pass, and a fatal error shows in a
 * critical message box.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/main_window.h"

namespace tovmira {

void QtPlatform::handle_events() {
    QCoreApplication::processEvents();
}

void QtPlatform::show_fatal_error(const Text& caption, const Text& text) {
    QMessageBox::critical(nullptr, to_qstring(caption), to_qstring(text));
}

}  // namespace tovmira
