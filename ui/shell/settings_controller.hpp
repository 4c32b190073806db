#pragma once

#include "servers/servers_controller.hpp"
#include "shell/options_controller.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

namespace norva::shell {

/// The Settings page's actions: saving the preferences, adding managed choices, tag
/// suggestions and custom server fields, and the two preferences that other pages store on
/// their own (the text size step and the fit-columns flags). Each reports its outcome in the
/// status line except where a line below says otherwise.
class SettingsController : public QObject {
    Q_OBJECT

  public:
    SettingsController(ui::AppWindowState& window, Workspace& workspace, OptionsController& options,
                       ServersController& servers, QObject* parent = nullptr);

    /// save_preferences: clamp the eight values (theme 0..4, step 1..3, spacing 0..2, duplicate
    /// policy 1 or 2 kept and anything else 0, backups 1..30), store them over the stored
    /// preferences in one save, then write the clamped values back to the window and report
    /// "Preferences saved". A failure shows the store's error and changes no window property.
    void save_preferences(int theme_index, int font_size_step, int table_density,
                          bool show_cell_tooltips, bool fit_columns_on_open,
                          bool site_fit_columns_on_open, int import_duplicate_policy,
                          int backup_retention);
    /// set_font_size_step: store the step clamped to 1..3 and show it. Silent: a failure
    /// changes nothing.
    void set_font_size_step(int step);
    /// set_fit_columns_on_open: store both fit-columns flags; a failure puts the stored flags
    /// back into the window and shows the error.
    void set_fit_columns_on_open(bool servers, bool sites);
    /// add_managed_choice: a label blank after trimming is ignored. Otherwise add a choice of
    /// `kind` ("neutral", "slate", not the default), empty that kind's entry field, reload the
    /// option lists and report "Managed choice added"; a refusal shows the store's message.
    void add_managed_choice(const QString& kind, const QString& label);
    /// add_tag_suggestion: as add_managed_choice, for a tag suggestion ("Tag suggestion added").
    void add_tag_suggestion(const QString& tag);
    /// add_custom_column: add a visible server column of the type at `value_type` (1 number,
    /// 2 date, 3 url, 4 boolean, anything else text) with an empty default, empty the name
    /// field (the type stays), rebuild the Servers page and the option lists and report
    /// "Custom field added"; the store judges the name.
    void add_custom_column(const QString& name, int value_type);

  private:
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    OptionsController& m_options;
    ServersController& m_servers;
};

} // namespace norva::shell
