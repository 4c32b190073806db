#include "ui/window/status_line.hpp"

#include "ui/common/qt_text.hpp"

namespace norva::ui {

QString status_message(const AppError& error) {
    if (error.is<errors::ReadOnlyStore>())
        return QStringLiteral("The workspace file is read-only: the change was not saved");
    if (error.is<errors::StoreFull>())
        return QStringLiteral("The disk is full: the change was not saved. Free some space and "
                              "save again");
    if (error.is<errors::StoreReplaced>())
        return QStringLiteral("The workspace file was moved or replaced while open: the change "
                              "was not saved. Restart NORVA to open the workspace again");
    return to_qstring(error_message(error));
}

void show_status(ui::AppWindowState& window, const QString& message) {
    window.set_status_text(message);
    window.set_status_is_error(true);
}

void show_status(ui::AppWindowState& window, const AppError& error) {
    show_status(window, status_message(error));
}

void show_refresh_failure(ui::AppWindowState& window, const QString& done, const AppError& error) {
    const QString failure = status_message(error);
    show_status(window,
                done.isEmpty()
                    ? QStringLiteral("The page could not be refreshed: ") + failure
                    : done + QStringLiteral(", but the page could not be refreshed: ") + failure);
}

void show_write_outcome(ui::AppWindowState& window, const QString& done, const Status& refreshed) {
    if (!refreshed)
        show_refresh_failure(window, done, refreshed.error());
    else if (!done.isEmpty())
        show_success(window, done);
}

void show_success(ui::AppWindowState& window, const QString& text) {
    window.set_status_text(text);
    window.set_status_is_error(false);
}

} // namespace norva::ui
