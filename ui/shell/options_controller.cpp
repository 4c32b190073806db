/*
 * Connects the window to the store in use for option lists and preferences, asking the workspace
 * for that store on every call, so a switched store is picked up.
 */
#include "shell/options_controller.hpp"

#include "shell/option_lists.hpp"
#include "shell/preferences.hpp"
#include "storage/settings.hpp"

namespace norva::shell {

OptionsController::OptionsController(ui::AppWindowState& window, Workspace& workspace,
                                     QObject* parent)
    : QObject(parent), m_window(window), m_workspace(workspace) {}

Status OptionsController::refresh() {
    return refresh_option_lists(m_window, m_workspace.store());
}

void OptionsController::load_preferences() {
    apply_preferences(m_window, load_settings(m_workspace.store()));
}

} // namespace norva::shell
