#include "window/app_window_state.hpp"

#include <QJSEngine>

#include <chrono>
#include <limits>

namespace norva::ui {
namespace {

QPointer<AppWindowState>& provided_instance() {
    static QPointer<AppWindowState> instance;
    return instance;
}

} // namespace

AppWindowState::AppWindowState(QObject* parent)
    : AppWindowCallbacks(parent), m_timer_factory(&qt_timer_factory()) {}

AppWindowState::~AppWindowState() = default;

AppWindowState* AppWindowState::create(QQmlEngine*, QJSEngine*) {
    if (AppWindowState* state = provided_instance()) {
        // The application owns this one; the engine must never delete it.
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
        return state;
    }
    return new AppWindowState(nullptr);
}

void AppWindowState::provide_instance(AppWindowState* state) {
    provided_instance() = state;
}

void AppWindowState::set_timer_factory(TimerFactory& factory) {
    m_timer_factory = &factory;
}

void AppWindowState::invoke_open_appearance() {
    set_saved_theme_index(theme_index());
    set_saved_font_size_step(font_size_step());
    set_saved_table_density(table_density());
    set_saved_appearance_preview_pending(appearance_preview_pending());
    set_saved_appearance_status(appearance_status());
    set_saved_appearance_status_is_error(appearance_status_is_error());
    set_appearance_status(QString());
    set_appearance_status_is_error(false);
    set_appearance_open(true);
}

void AppWindowState::invoke_apply_appearance() {
    invoke_save_preferences(theme_index(), font_size_step(), table_density(), show_cell_tooltips(),
                            fit_columns_on_open(), site_fit_columns_on_open(),
                            import_duplicate_policy(), backup_retention());
    set_appearance_status(status_text());
    set_appearance_status_is_error(status_is_error());
    if (!status_is_error())
        set_appearance_preview_pending(false);
}

void AppWindowState::invoke_cancel_appearance() {
    set_theme_index(saved_theme_index());
    set_font_size_step(saved_font_size_step());
    set_table_density(saved_table_density());
    set_appearance_preview_pending(saved_appearance_preview_pending());
    set_appearance_status(saved_appearance_status());
    set_appearance_status_is_error(saved_appearance_status_is_error());
    set_appearance_open(false);
}

void AppWindowState::invoke_focus_navigation() {
    emit navigation_focus_requested();
}

void AppWindowState::invoke_open_import_dialog(bool sites) {
    emit import_dialog_opening();
    set_import_status(QString());
    set_import_loaded(false);
    set_import_target_is_sites(sites);
    if (sites) {
        set_import_default_1(QStringLiteral("production"));
        set_import_default_2(QStringLiteral("Active"));
        set_import_default_3(QString());
    } else {
        set_import_default_1(QStringLiteral("imported"));
        set_import_default_2(QString());
        set_import_default_3(QStringLiteral("443"));
    }
    set_import_default_4(QString());
    set_import_default_5(QStringLiteral("Production"));
    set_import_default_6(QStringLiteral("Active"));
    set_import_default_7(QString());
    set_show_import(true);
}

} // namespace norva::ui
