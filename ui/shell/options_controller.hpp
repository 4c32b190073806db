#pragma once

#include "shell/workspace.hpp"
#include "storage/app_error.hpp"
#include "window/app_window_state.hpp"

#include <QObject>

namespace norva::shell {

/// The option lists (environment and status choices, tag suggestions, custom field names)
/// and the saved preferences, as the window shows them. The callbacks that edit them join
/// with the Settings page.
class OptionsController : public QObject {
    Q_OBJECT

  public:
    OptionsController(ui::AppWindowState& window, Workspace& workspace, QObject* parent = nullptr);

    /// Reload the option lists from the store in use (see refresh_option_lists).
    [[nodiscard]] Status refresh();
    /// Put the store's saved preferences into the window (reading them cannot fail: missing
    /// or unreadable values take their defaults).
    void load_preferences();

  private:
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
};

} // namespace norva::shell
