/*
 * Turns what is typed or chosen on the Settings page into writes to the workspace's store, then
 * brings the page back in line with what was stored. Adding a choice, tag or field follows one
 * path: write first, on failure show the store's error and keep the entry, on success empty the
 * entry, reload the lists and report. Preferences are loaded whole, changed in part and saved
 * whole, so a value that an action does not touch keeps its stored setting. Priority and media
 * values go straight on to the options controller.
 */
#include "ui/settings/settings_controller.hpp"

#include "db/backups.hpp"
#include "db/options.hpp"
#include "db/settings.hpp"
#include "servers/servers.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/settings/preferences.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace norva::ui {
namespace {

// Choice texts the store keeps for what the Settings page adds.
constexpr std::string_view kNewChoiceSemantic = "neutral";
constexpr std::string_view kNewChoiceColour = "slate";

// Index 3 gives "url", while 5 or -1 falls back to "text". The range is tested before the cast
// because a negative index cast to size_t would become a huge subscript.
std::string_view custom_value_type(int index) {
    static constexpr std::array<std::string_view, 5> kTypes{"text", "number", "date", "url",
                                                            "boolean"};
    return index >= 1 && index <= 4 ? kTypes[static_cast<std::size_t>(index)] : kTypes[0];
}

// A 7 lands on CreateNew just as 0 does, so save_preferences can pass the area's number on without
// checking it.
DuplicatePolicy duplicate_policy(int value) {
    switch (value) {
    case 1:
        return DuplicatePolicy::SkipExisting;
    case 2:
        return DuplicatePolicy::UpdateExisting;
    default:
        return DuplicatePolicy::CreateNew;
    }
}

} // namespace

// The SettingsArea base is built before the members, so m_options can be given *this as its area.
// The window, workspace and servers are held by reference and must outlive this controller.
SettingsController::SettingsController(ui::AppWindowState& window, Workspace& workspace,
                                       SitesController& sites, ServersController& servers,
                                       QObject* parent)
    : ui::SettingsArea(parent), m_window(window), m_workspace(workspace), m_servers(servers),
      m_options(window, *this, sites, servers, workspace) {
    // The lists serve every page's editors, so they follow a write wherever the window is: an
    // import that made custom columns, a choice added by another program.
    connect(&workspace, &Workspace::store_changed, this,
            [this] { report_failure(m_window, m_options.follow_store()); });
}

void SettingsController::save_preferences() {
    Preferences preferences = load_settings(m_workspace.store());
    preferences.theme_index = std::clamp(m_window.theme_index(), 0, 4);
    preferences.font_size_step = std::clamp(m_window.font_size_step(), 1, 3);
    preferences.table_density = std::clamp(m_window.table_density(), 0, 2);
    preferences.show_cell_tooltips = m_window.show_cell_tooltips();
    preferences.fit_columns_on_open = m_window.fit_columns_on_open();
    preferences.site_fit_columns_on_open = m_window.site_fit_columns_on_open();
    preferences.import_duplicate_policy = duplicate_policy(import_duplicate_policy());
    // The clamp runs while the number is still signed: with limits of 1 and 30, -3 becomes 1. Cast
    // to unsigned first, it would turn into a very large number and end up as 30.
    preferences.backup_retention = static_cast<unsigned>(std::clamp(
        backup_retention(), static_cast<int>(kMinBackupsKept), static_cast<int>(kMaxBackupsKept)));
    if (Status saved = save_settings(m_workspace.store(), preferences); !saved) {
        show_status(m_window, saved.error());
        return;
    }
    // Reached only once the save has succeeded, so the page never shows a corrected value that was
    // not stored. A text size step of 5, for example, now reads 3 in the window as well.
    apply_preferences(m_window, *this, preferences);
    // The demo stores its preferences with its data, and both go at "Exit demo": a plain
    // "saved" there would promise a choice the user's own workspace never sees.
    show_success(m_window, m_workspace.demo_open()
                               ? QStringLiteral("Preferences saved in the demo workspace; your "
                                                "own workspace keeps its own")
                               : QStringLiteral("Preferences saved"));
}

void SettingsController::set_font_size_step(int step) {
    const int clamped = std::clamp(step, 1, 3);
    // The store goes first and the window follows, so after a failed write the text keeps the size
    // that is still stored.
    if (!save_font_size_step(m_workspace.store(), clamped))
        return;
    m_window.set_font_size_step(clamped);
}

// Success writes nothing to the window, so its flags must already hold the new values for the
// display and the store to agree.
void SettingsController::set_fit_columns_on_open(bool servers, bool sites) {
    Preferences preferences = load_settings(m_workspace.store());
    // Taken before the next lines overwrite them: the same object is what gets saved, and a failed
    // save needs the old flags to restore the window.
    const bool stored_servers = preferences.fit_columns_on_open;
    const bool stored_sites = preferences.site_fit_columns_on_open;
    preferences.fit_columns_on_open = servers;
    preferences.site_fit_columns_on_open = sites;
    if (Status saved = save_settings(m_workspace.store(), preferences); !saved) {
        m_window.set_fit_columns_on_open(stored_servers);
        m_window.set_site_fit_columns_on_open(stored_sites);
        show_status(m_window, saved.error());
    }
}

// False covers both a blank label, which gives no message, and a refusal, whose error is already
// shown. Callers treat them alike: they stop and leave the entry field as it is.
bool SettingsController::add_choice(std::string_view kind, const QString& label) {
    if (label.trimmed().isEmpty())
        return false;
    // The store trims and checks the label itself; it is handed over as typed.
    Result<std::int64_t> added =
        save_resource_option(m_workspace.store(), std::nullopt, kind, to_utf8(label),
                             kNewChoiceSemantic, kNewChoiceColour, false);
    if (!added) {
        show_status(m_window, added.error());
        return false;
    }
    return true;
}

void SettingsController::add_environment_choice() {
    if (!add_choice("environment", new_environment_choice()))
        return;
    // Emptied only after the store took the choice, so a refused label stays in the field to be
    // corrected. A reload that fails afterwards does not undo the write, which is why its status
    // is passed along with the success text.
    set_new_environment_choice(QString());
    show_write_outcome(m_window, QStringLiteral("Managed choice added"), m_options.refresh());
}

void SettingsController::add_status_choice() {
    if (!add_choice("status", new_status_choice()))
        return;
    set_new_status_choice(QString());
    show_write_outcome(m_window, QStringLiteral("Managed choice added"), m_options.refresh());
}

// Tags have their own store call, without a kind or semantic, so this repeats the blank check and
// error handling of add_choice instead of calling it.
void SettingsController::add_tag_suggestion() {
    const QString tag = new_tag_suggestion();
    if (tag.trimmed().isEmpty())
        return;
    Result<std::int64_t> added =
        save_managed_tag(m_workspace.store(), std::nullopt, to_utf8(tag), kNewChoiceColour);
    if (!added) {
        show_status(m_window, added.error());
        return;
    }
    set_new_tag_suggestion(QString());
    show_write_outcome(m_window, QStringLiteral("Tag suggestion added"), m_options.refresh());
}

// Unlike a blank choice, an empty name is not dropped silently here: it goes to the store, and a
// refusal is shown.
void SettingsController::add_custom_column() {
    Result<std::int64_t> added =
        save_custom_column(m_workspace.store(), std::nullopt, to_utf8(new_custom_column_name()),
                           custom_value_type(new_custom_column_type()), std::string_view{});
    if (!added) {
        show_status(m_window, added.error());
        return;
    }
    set_new_custom_column_name(QString());
    Status refreshed = m_servers.refresh();
    // The options reload sits in the initialiser, so it runs even when the Servers refresh has
    // failed. If both fail, the Servers error is the one reported.
    if (const Status options = m_options.refresh(); refreshed && !options)
        refreshed = options;
    show_write_outcome(m_window, QStringLiteral("Custom field added"), refreshed);
}

// This and the three methods below only pass on the field's value; checking it, reporting and
// emptying the field are not done here.
void SettingsController::add_priority_option() {
    m_options.add_priority_option(new_priority_option());
}

void SettingsController::delete_priority_option() {
    m_options.delete_priority_option(chosen_priority_option());
}

void SettingsController::add_media_option() {
    m_options.add_media_option(new_media_option());
}

void SettingsController::delete_media_option() {
    m_options.delete_media_option(chosen_media_option());
}

} // namespace norva::ui
