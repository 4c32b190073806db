#include "ui/window/status_line.hpp"

#include "ui/common/qt_text.hpp"

namespace norva::ui {

void show_status(ui::AppWindowState& window, const QString& message) {
    window.set_status_text(message);
    window.set_status_is_error(true);
}

void show_status(ui::AppWindowState& window, const AppError& error) {
    show_status(window, to_qstring(error_message(error)));
}

void show_success(ui::AppWindowState& window, const QString& text) {
    window.set_status_text(text);
    window.set_status_is_error(false);
}

} // namespace norva::ui
