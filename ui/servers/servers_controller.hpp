#pragma once

#include "base/app_error.hpp"
#include "tables/list_state.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/workspace.hpp"
#include "ui/servers/servers_refresh.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <QString>

namespace norva::ui {

class InventoryController;

/// The Servers area (QML `Servers`): the Servers page, its grid and cells, and the server
/// editor. Owns the page's list state (search, tag filter, hidden list, sort), the editor's
/// form and the records of its last read. List changes store their part of the state (texts
/// exactly as typed: trimming and case folding belong to the search) and rebuild the page; a
/// failed rebuild goes to the status line, a successful one writes no status text. The window
/// (`App`) gives it the status line, the preferences and the choice lists.
class ServersController final : public ui::ServersArea, public PageController {
    Q_OBJECT

  public:
    ServersController(ui::AppWindowState& window, Workspace& workspace, Navigation& navigation,
                      InventoryController& inventory, QObject* parent = nullptr);

    /// Rebuild the page from the store and the list state (see refresh_servers_page), with at
    /// most `first_rows` rows in the grid. Also what an import of servers, a change of the
    /// custom columns and a change of a port call.
    [[nodiscard]] Status refresh(std::size_t first_rows = kAllServerRows);
    /// Rebuild the page from `snapshot`, read elsewhere (see read_servers_snapshot) and marked
    /// with the store's change mark from before its read: while the store has not changed
    /// since, nothing is read again on this thread.
    [[nodiscard]] Status refresh_from(ServersSnapshot snapshot);
    /// The list state the page is built from.
    [[nodiscard]] const ServerListState& list_state() const { return m_list; }

    /// Blank `server_responsibility`; for an id other than 0, load that server's stored
    /// responsibility data into it. A failed read goes to the status line and leaves the
    /// record blank.
    void open_server_details(qint64 server_id);
    /// Fit the widths to the rows listed and install them, without storing them.
    void fit_columns_to_rows();

    // The area's actions.

    /// The search text, kept exactly as typed and mirrored in `server_search_text`.
    void server_search_changed(const QString& text) override;
    /// The tag filter, mirrored in `server_tag_filter`.
    void choose_server_tag_filter(const QString& tag) override;
    /// The sort key, a negative one taken as 0 (not saved as a setting).
    void sort_server_grid(int key) override;
    /// List the hidden servers (true) or the active ones, mirrored in `show_hidden_servers`;
    /// the tag filter is emptied (the search stays). The editor keeps the server or the draft
    /// it holds: only a save or Close ends what was typed there.
    void choose_hidden_servers(bool show) override;
    /// Empty the editor for a new server and open it: a blank responsibility record, id 0,
    /// empty name, IP address, ports, purpose and tags, the first environment and status the
    /// editor lists (empty while a list has none), an empty status text. Nothing is stored.
    void new_server() override;
    /// Open the listed server `id` in the editor with the texts of its row, load its
    /// responsibility data and empty the status text. A server no longer listed changes
    /// nothing.
    void edit_server(qint64 id) override;
    /// Validate and store the editor's server (an id below 1 adds a new one, whose ports are
    /// "22" whatever the form holds), rebuild the page, make the saved server the edited one
    /// with its stored fields, reload its responsibility data, close the first-run guide and
    /// report "Server saved" or "Server added. Review the pending SSH service in Services.". A
    /// refusal shows its message and changes nothing else; a failed rebuild shows its error and
    /// stops there (the server is saved all the same).
    void save_server() override;
    /// Hide the server, close the confirmation, empty the editor when it shows that server,
    /// rebuild and report "Server hidden". Hiding a server that is already hidden or gone
    /// succeeds. A failure keeps the confirmation open.
    void hide_server(qint64 id) override;
    /// Show a hidden server again, rebuild and report "Server restored"; the editor stays. When
    /// it was the last hidden one listed, the grid goes back to the active servers and
    /// `restored_server_listed` tells the view to put the keyboard on its row.
    void restore_server(qint64 id) override;
    /// Show the Services page filtered to the server, with a blank service in its record
    /// panel.
    void show_server_services(qint64 server_id) override;
    /// Set one width on screen (a negative column counts as 0); the store is not written, a
    /// drag reports many widths before it ends.
    void resize_server_column(int column, double width) override;
    /// A resize drag ended: save the whole width list, changed or not. A failing save is
    /// dropped: the widths on screen stay.
    void save_server_column_widths() override;
    /// Fit the widths to the rows shown, scroll the grid back to its left edge and save the
    /// widths (a failing save is dropped).
    void fit_server_columns() override;
    /// Open the edit-cell popup on a servers-grid cell. A column past the grid's last one
    /// opens nothing.
    void open_server_cell_editor(qint64 row, int column, const QString& text) override;
    /// Store the edited cell (a negative column counts as 0), close the popup, rebuild the page
    /// and report "Cell saved". A refusal shows the store's message and keeps the popup open;
    /// a column past the grid's last one is ignored.
    void save_server_cell(qint64 row, int column, const QString& text) override;

    // What navigation asks of the page.

    /// Entering the page fits the columns when the preference says so.
    void enter_page(int page) override;
    /// An active server opens in the editor (on the Servers page); any other id fails with
    /// "Server no longer exists" and changes nothing.
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    /// Another store's server ids mean nothing here: the editor is emptied, the search and
    /// the tag filter too (their mirrors with them), then the page is rebuilt; a failed
    /// rebuild goes to the status line.
    void workspace_switched() override;

  private:
    /// Rebuild; a failure goes to the status line. True when the page was rebuilt.
    bool refresh_or_report();
    /// The same for a new order of the rows, which first empties the status line.
    bool refresh_view_or_report();
    /// Fit the widths to the rows listed, store them and scroll to the left edge.
    void fit_and_save_columns();
    /// The list state for the hidden (true) or the active servers, without the rebuild.
    void show_list(bool hidden);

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

} // namespace norva::ui
