#pragma once

#include "base/app_error.hpp"
#include "shell/page_controller.hpp"
#include "shell/sites_refresh.hpp"
#include "shell/workspace.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

#include <vector>

namespace norva::shell {

/// The Sites page, its grid and the site editor: owns the page's list state (search, hidden
/// list, sort) and the records of its last read, and serves the page's window callbacks.
/// List changes store their part of the state (the search exactly as typed) and rebuild the
/// page; a failed rebuild goes to the status line, a successful one writes no status text.
class SitesController : public QObject, public PageController {
    Q_OBJECT

  public:
    SitesController(ui::AppWindowState& window, Workspace& workspace, QObject* parent = nullptr);

    /// Rebuild the page from the store and the list state (see refresh_sites_page). Also what
    /// an import of sites calls once it has stored them.
    [[nodiscard]] Status refresh();
    /// The list state the page is built from.
    [[nodiscard]] const SiteListState& list_state() const { return m_list; }

    // The window's callbacks.

    /// site_search_changed: the search text.
    void search_changed(const QString& text);
    /// site_sort_changed: the sort key, a negative one taken as 0 (not saved as a setting).
    void sort_changed(int key);
    /// show_hidden_sites: list the hidden sites (true) or the active ones, mirrored in the
    /// window's `show_hidden_sites`. The search and the editor stay; a failed rebuild is shown
    /// and the new choice stays.
    void show_hidden(bool show);
    /// new_site: empty the editor for a new site and open it: id 0, empty name and URL, the
    /// environment and status a new site starts with (the choice marked default, else the
    /// first; empty when there is none), empty purpose and tags, an empty status text (its
    /// error flag kept), and the editor shown. Nothing is stored.
    void new_site();
    /// save_site: validate and store the editor's site (an id below 1 adds one at the end of
    /// the list), make the saved site the edited one, rebuild and report "Site saved". A
    /// refusal (a site hidden or gone meanwhile included) shows its message and changes
    /// nothing else; a failed rebuild shows its error (the site is saved all the same).
    void save_site(qint64 id, const QString& name, const QString& url, const QString& environment,
                   const QString& status, const QString& purpose, const QString& tags);
    /// hide_site (the confirmation's Hide): hide the site, close the confirmation, turn the
    /// editor into a new-site form (its texts kept) when it shows that site, rebuild and
    /// report "Site hidden". Hiding a site that is already hidden or gone succeeds. A failure
    /// keeps the confirmation open.
    void hide_site(qint64 id);
    /// restore_site: show a hidden site again, rebuild and report "Site restored".
    void restore_site(qint64 id);
    /// resize_site_column: set one width on screen, clamped to 96..420 (a negative column
    /// counts as 0, a column past the last one changes nothing), and the grid's width.
    void resize_column(int column, double width);
    /// fit_site_columns: fit the widths to the rows listed, set the grid's width and scroll it
    /// back to its left edge. Nothing is stored.
    void fit_columns();
    /// open_site_cell_editor: open the edit-cell popup on a sites-grid cell.
    void open_cell_editor(qint64 row, int column, const QString& text);
    /// save_site_cell: store the edited cell (a negative column counts as 0), close the popup,
    /// rebuild and report "Cell saved". A refusal shows the store's message and keeps the
    /// popup open.
    void save_cell(qint64 row, int column, const QString& text);

    // What navigation asks of the page.

    /// Entering the page fits the columns when the preference says so.
    void enter_page(int page) override;
    /// Another store's site ids mean nothing here: the editor is emptied for a new site, then
    /// the page is rebuilt.
    void workspace_switched() override;

  private:
    /// Rebuild; a failure goes to the status line. True when the page was rebuilt.
    bool refresh_or_report();
    /// The editor's form for a new site (id 0, blank texts, the starting choices).
    void reset_site_form();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    SiteListState m_list;
    SitesSnapshot m_snapshot;
    /// The rows listed by the last rebuild, for fitting the columns.
    std::vector<SiteRowData> m_rows;
};

} // namespace norva::shell
