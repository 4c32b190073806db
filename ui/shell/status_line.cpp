/*
 * Puts outcomes on the window's status line and drops account credentials from its properties.
 * Failures and successes share one text property and differ only in the error flag set after it;
 * an AppError is turned into its message first.
 */
#include "shell/status_line.hpp"

#include "shell/qt_text.hpp"
#include "shell/secret_text.hpp"

namespace norva::shell {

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

void forget_account_user_name(ui::AppWindowState& window) {
    // `held` shares the property's characters, so wiping it zeroes them; emptying the property
    // alone would just release them unwiped.
    QString held = window.account_user_name();
    wipe_text(held);
    window.set_account_user_name(QString());
}

void forget_account_secret(ui::AppWindowState& window) {
    QString held = window.account_secret();
    wipe_text(held);
    window.set_account_secret(QString());
}

void clear_revealed_credentials(ui::AppWindowState& window) {
    forget_account_user_name(window);
    forget_account_secret(window);
    window.set_credentials_unlocked(false);
    window.set_remove_saved_account(false);
}

} // namespace norva::shell
