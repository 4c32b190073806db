#pragma once

#include "base/app_error.hpp"
#include "shell/navigation.hpp"
#include "shell/page_controller.hpp"
#include "shell/servers_refresh.hpp"
#include "shell/workspace.hpp"
#include "tables/list_state.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

namespace norva::shell {

/// The Servers page, its grid and the server editor: owns the page's list state (search, tag
/// filter, hidden list, sort) and the records of its last read, and serves the page's window
/// callbacks. List changes store their part of the state (texts exactly as typed: trimming
/// and case folding belong to the search) and rebuild the page; a failed rebuild goes to the
/// status line, a successful one writes no status text.
class InventoryController;

class ServersController : public QObject, public PageController {
    Q_OBJECT

  public:
    ServersController(ui::AppWindowState& window, Workspace& workspace, Navigation& navigation,
                      InventoryController& inventory, QObject* parent = nullptr);

    /// Rebuild the page from the store and the list state (see refresh_servers_page).
    [[nodiscard]] Status refresh();
    /// The list state the page is built from.
    [[nodiscard]] const ServerListState& list_state() const { return m_list; }

    // The window's callbacks.

    /// server_search_changed: the search text.
    void search_changed(const QString& text);
    /// server_tag_filter_changed: the tag filter, mirrored in `server_tag_filter`.
    void tag_filter_changed(const QString& tag);
    /// server_sort_changed: the sort key, a negative one taken as 0 (not saved as a setting).
    void sort_changed(int key);
    /// show_hidden_servers: list the hidden servers (true) or the active ones, mirrored in
    /// `show_hidden_servers`; the tag filter is emptied (the search stays) and the editor reset
    /// for a new server, since it no longer points at a server of the list shown.
    void show_hidden(bool show);
    /// save_server: validate and store the editor's server (an id below 1 adds a new one, whose
    /// ports are "22" whatever was typed), rebuild the page, make the saved server the edited
    /// one with its stored fields, reload its responsibility data, close the first-run guide
    /// and report "Server saved" or "Server added. Review the pending SSH service in
    /// Services.". A refusal shows its message and changes nothing else; a failed rebuild
    /// shows its error and stops there (the server is saved all the same).
    void save_server(qint64 id, const QString& name, const QString& ip_address,
                     const QString& ports, const QString& environment, const QString& status,
                     const QString& purpose, const QString& tags);
    /// hide_server (the confirmation's Hide): hide the server, close the confirmation, empty
    /// the editor when it shows that server, rebuild and report "Server hidden". Hiding a
    /// server that is already hidden or gone succeeds. A failure keeps the confirmation open.
    void hide_server(qint64 id);
    /// restore_server: show a hidden server again, rebuild and report "Server restored"; the
    /// editor and the list choice stay.
    void restore_server(qint64 id);
    /// open_server_details: blank `server_responsibility`; for an id other than 0, load that
    /// server's stored responsibility data into it. A failed read goes to the status line and
    /// leaves the record blank.
    void open_server_details(qint64 server_id);
    /// show_server_services: show the Services page filtered to the server, with a blank
    /// service in its record panel.
    void show_server_services(qint64 server_id);
    /// resize_server_column: set one width on screen (a negative column counts as 0); the
    /// store is not written, a drag reports many widths before it ends.
    void resize_column(int column, double width);
    /// save_server_column_widths (a resize drag ended): save the whole width list, changed or
    /// not. A failing save is dropped: the widths on screen stay.
    void save_widths_quietly();
    /// fit_server_columns: fit the widths to the rows shown, scroll the grid back to its left
    /// edge and save the widths (a failing save is dropped).
    void fit_columns();
    /// open_server_cell_editor: open the edit-cell popup on a servers-grid cell. A column past
    /// the grid's last one opens nothing.
    void open_cell_editor(qint64 row, int column, const QString& text);
    /// save_server_cell: store the edited cell (a negative column counts as 0), close the
    /// popup, rebuild the page and report "Cell saved". A refusal shows the store's message
    /// and keeps the popup open; a column past the grid's last one is ignored.
    void save_cell(qint64 row, int column, const QString& text);

    // What navigation asks of the page.

    /// Entering the page fits the columns when the preference says so.
    void enter_page(int page) override;
    /// An active server opens in the editor (on the Servers page); any other id fails with
    /// "Server no longer exists" and changes nothing.
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    void workspace_switched() override;

  private:
    /// Rebuild; a failure goes to the status line. True when the page was rebuilt.
    bool refresh_or_report();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation& m_navigation;
    InventoryController& m_inventory;
    ServerListState m_list;
    ServersSnapshot m_snapshot;
#ifndef NDEBUG
    bool m_refreshing = false;
#endif
};

} // namespace norva::shell
